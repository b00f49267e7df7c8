// Synthesises the game's sound set into content/audio/ from noise, oscillators, resonant
// filters and envelopes. Every sound draws from its own random stream (seed + sound name), so a
// run with the same seed writes the same bytes, and changing one sound leaves the others alone.
//
//     soundgen [--seed N] [--out DIR] [--list]
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each sound is a function that fills a mono float buffer and returns it. The building blocks all
// mix into that buffer through `add`, which calls a per-sample function in time order, so
// oscillator phases and filter histories can live in the captured variables. An optional `reverb`
// follows, then in nearly every sound `finish`, which sets the final level. `main` walks the table
// from `soundSet`, gives each entry a fresh `Rng`, and hands the result to `writeWav`. Random
// draws within a sound come from one sequence, so adding, removing or reordering a draw changes
// everything drawn after it in that sound.
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kPeak = 0.891f;  // -1 dBFS: headroom for the decoder and resampler

using Buffer = std::vector<float>;

// ---- random numbers: splitmix64, one stream per sound -------------------------------------
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    // Steps the state by a fixed odd constant and scrambles a copy of it; the state itself is
    // never scrambled. The unsigned overflow in the sum and the products is well defined and part
    // of the algorithm.
    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) /
    // 2^24 and never rounds up to 1. Code that scales this to an integer, such as the bubble count
    // in `footstep`, relies on that.
    float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    float noise() { return uniform() * 2 - 1; }

private:
    uint64_t m_state;
};

// The result selects a sound's random stream, so renaming a sound also changes how it comes out.
uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Read as unsigned so that a byte above 127 is not sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// ---- filters --------------------------------------------------------------------------------
/// Second-order filter (the usual cookbook forms); coefficients may change every sample.
class Biquad {
public:
    enum Kind { Lowpass, Highpass, Bandpass };
    Biquad(Kind kind, float freq, float q) : m_kind(kind) { set(freq, q); }
    // Recomputes the coefficients but leaves the sample history alone, which is what lets callers
    // sweep the frequency on every sample without restarting the filter.
    void set(float freq, float q) {
        // The upper limit is 19845 Hz, just under half the sample rate. It keeps w below pi, where
        // sin(w) and therefore alpha stay positive.
        freq = std::clamp(freq, 10.0f, kRate * 0.45f);
        float w = 2 * kPi * freq / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float b0, b1, b2;
        switch (m_kind) {
            case Lowpass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                break;
            case Highpass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                break;
            default:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;  // 0 dB peak
        }
        // Dividing everything by a0 makes the leading feedback coefficient 1, so the per-sample
        // step needs no division.
        float a0 = 1 + alpha;
        m_b0 = b0 / a0, m_b1 = b1 / a0, m_b2 = b2 / a0, m_a1 = -2 * cw / a0, m_a2 = (1 - alpha) / a0;
    }
    // Must be called once for every sample, including silent ones, because the ringing comes from
    // the stored past outputs.
    float operator()(float x) {
        float y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older slot is filled before the newer one is overwritten; swapping the assignments
        // would lose a sample of history.
        m_x2 = m_x1, m_x1 = x, m_y2 = m_y1, m_y1 = y;
        return y;
    }

private:
    Kind m_kind;
    float m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

/// A small room: Schroeder's parallel combs into series all-passes.
void reverb(Buffer& b, float mix, float size) {
    // Delays in samples: 1557 is about 35 ms at size 1. The unequal lengths keep the echoes from
    // piling up on the same instants.
    const int combs[] = {1557, 1617, 1491, 1422}, passes[] = {225, 556};
    Buffer wet(b.size(), 0.0f);
    for (int length : combs) {
        std::vector<float> line(static_cast<size_t>(length * size), 0.0f);
        float damp = 0;
        for (size_t i = 0, p = 0; i < b.size(); ++i, p = (p + 1) % line.size()) {
            float out = line[p];
            // A one-pole low-pass inside the feedback path: every trip round the line loses some
            // treble as well as level, so the tail grows duller as it fades. The 0.8 below must
            // stay under 1 or the echoes would build up instead of dying.
            damp = out * 0.6f + damp * 0.4f;
            line[p] = b[i] + damp * 0.8f;
            // A quarter from each of the four combs, so their sum stays comparable to a single
            // one.
            wet[i] += out * 0.25f;
        }
    }
    for (int length : passes) {
        std::vector<float> line(static_cast<size_t>(length * size), 0.0f);
        for (size_t i = 0, p = 0; i < wet.size(); ++i, p = (p + 1) % line.size()) {
            float delayed = line[p];
            // The line has to take wet[i] before the next statement overwrites that sample with
            // the output.
            line[p] = wet[i] + delayed * 0.5f;
            wet[i] = delayed - wet[i] * 0.5f;
        }
    }
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = b[i] * (1 - mix) + wet[i] * mix;
}

// ---- building blocks --------------------------------------------------------------------------
size_t frames(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}
float timeOf(size_t i) {
    return static_cast<float>(i) / kRate;
}

/// Adds `fn(t)` for t from `start` over `seconds` (t is local to the event).
void add(Buffer& b, float start, float seconds, const std::function<float(float)>& fn) {
    size_t from = frames(start), to = std::min(b.size(), from + frames(seconds));
    for (size_t i = from; i < to; ++i)
        b[i] += fn(timeOf(i - from));
}

// Falls to about 37% after one `tau` and below 1% after five, which is how callers judge how long
// an event must last.
float decay(float t, float tau) {
    return std::exp(-t / tau);
}
// Rises in a straight line to 1 and then decays from there, so the two halves meet without a jump.
// An attack of 0 is fine for t >= 0, because the division is then never reached.
float attackDecay(float t, float attack, float tau) {
    return t < attack ? t / attack : decay(t - attack, tau);
}

/// Filtered noise burst.
void noiseHit(Buffer& b, Rng& r, float start, float seconds, Biquad filter, float attack, float tau, float amp) {
    add(b, start, seconds, [&](float t) { return filter(r.noise()) * attackDecay(t, attack, tau) * amp; });
}
/// Damped sine, optionally gliding from f0 to f1 over `glide` seconds.
void tone(Buffer& b, float start, float seconds, float f0, float f1, float glide, float tau, float amp,
          float attack = 0.001f) {
    // The phase is accumulated instead of computed as f * t, so the wave stays continuous while
    // the pitch moves.
    float phase = 0;
    add(b, start, seconds, [&](float t) {
        // Halfway through a glide from 75 to 48 Hz the pitch is 61.5 Hz, and after the glide it
        // stays at f1. The small floor avoids dividing by zero when `glide` is 0.
        float f = f0 + (f1 - f0) * std::min(1.0f, t / std::max(glide, 1e-6f));
        phase += 2 * kPi * f / kRate;
        return std::sin(phase) * attackDecay(t, attack, tau) * amp;
    });
}
/// Struck metal: a few inharmonic modes.
void metalHit(Buffer& b, Rng& r, float start, float base, float tau, float amp) {
    // The ratios are not whole multiples of the base, which is what makes the ear hear metal and
    // not a musical note.
    const float ratios[] = {1, 2.32f, 3.71f, 5.12f, 6.93f}, weights[] = {1, 0.6f, 0.45f, 0.3f, 0.2f};
    for (int m = 0; m < 5; ++m) {
        // Up to 2% of random detuning per mode, so repeated hits do not sound identical.
        float f = base * ratios[m] * r.range(0.98f, 1.02f);
        // Higher modes die sooner, as in real metal: with tau 0.22 the fifth one decays with 0.22
        // / 3, about 0.073. Six tau lets the lowest mode fall to about 0.25% before it stops.
        tone(b, start, tau * 6, f, f, 0, tau / (1 + m * 0.5f), amp * weights[m], 0.0005f);
    }
    noiseHit(b, r, start, 0.01f, Biquad(Biquad::Highpass, 2000, 0.7f), 0.0005f, 0.002f, amp * 0.6f);
}
/// A sawtooth whose frequency follows `freq(t)`.
void saw(Buffer& b, float start, float seconds, const std::function<float(float)>& freq,
         const std::function<float(float)>& env, Biquad filter) {
    float phase = 0;
    add(b, start, seconds, [&](float t) {
        // The phase counts cycles and is wrapped into [0, 1), then stretched to [-1, 1) as the
        // ramp.
        phase += freq(t) / kRate;
        phase -= std::floor(phase);
        return filter(phase * 2 - 1) * env(t);
    });
}

/// Removes DC, fades the ends so nothing clicks, and normalises the peak.
void finish(Buffer& b, float fadeIn = 0.002f, float fadeOut = 0.02f) {
    Biquad dc(Biquad::Highpass, 25, 0.707f);
    for (float& x : b)
        x = dc(x);
    size_t in = frames(fadeIn), out = std::min(b.size(), frames(fadeOut));
    for (size_t i = 0; i < in && i < b.size(); ++i)
        b[i] *= static_cast<float>(i) / in;
    // Counts back from the end: the last sample is multiplied by 0 and the gain rises along a half
    // cosine towards 1.
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * i / out);
    float peak = 0;
    for (float x : b)
        peak = std::max(peak, std::abs(x));
    // An all-zero buffer is left as it is, which avoids dividing by zero.
    if (peak > 0)
        for (float& x : b)
            x *= kPeak / peak;
}

// ---- footsteps --------------------------------------------------------------------------------
enum class Surface { Concrete, Metal, Water, Carpet };

/// A heel then a toe, as a foot rolls.
Buffer footstep(Surface s, Rng& r) {
    // Metal gets the longest buffer because its modes ring on. They would last tau * 6 = 1.32 s,
    // so `add` cuts them at 0.6 s and the fade in `finish` hides the cut.
    Buffer b(frames(s == Surface::Metal ? 0.6f : s == Surface::Water ? 0.5f : 0.32f), 0.0f);
    float heel = 0.004f, toe = heel + r.range(0.035f, 0.065f);
    for (int part = 0; part < 2; ++part) {
        // The toe lands 35 to 65 ms after the heel and is always softer.
        float at = part == 0 ? heel : toe, amp = part == 0 ? 1.0f : r.range(0.45f, 0.7f);
        switch (s) {
            case Surface::Concrete:
                noiseHit(b, r, at, 0.08f, Biquad(Biquad::Bandpass, r.range(1200, 2200), 0.8f), 0.0008f, 0.012f, amp);
                noiseHit(b, r, at, 0.12f, Biquad(Biquad::Lowpass, 450, 0.7f), 0.001f, 0.025f, amp * 0.9f);
                tone(b, at, 0.12f, r.range(90, 115), 70, 0.05f, 0.025f, amp * 0.45f);
                for (int g = 0; g < 5; ++g) {  // grit under the sole
                    const float loud = r.range(0.1f, 0.3f);  // one draw at a time (see doorClose)
                    const float when = at + r.range(0.005f, 0.07f);
                    noiseHit(b, r, when, 0.006f, Biquad(Biquad::Highpass, 3500, 0.7f), 0.0003f, 0.0015f, amp * loud);
                }
                break;
            case Surface::Metal:
                metalHit(b, r, at, r.range(380, 520), 0.22f, amp * 0.5f);
                noiseHit(b, r, at, 0.06f, Biquad(Biquad::Bandpass, 900, 0.9f), 0.0005f, 0.01f, amp * 0.7f);
                tone(b, at, 0.12f, 120, 80, 0.04f, 0.03f, amp * 0.35f);
                break;
            case Surface::Water: {
                Biquad sweep(Biquad::Bandpass, 2500, 1.2f);
                add(b, at, 0.25f, [&](float t) {
                    // The splash drops from 2600 to 800 Hz over 0.12 s, passing 1700 Hz halfway,
                    // and then stays there.
                    sweep.set(2600 - 1800 * std::min(1.0f, t / 0.12f), 1.2f);
                    return sweep(r.noise()) * attackDecay(t, 0.006f, 0.06f) * amp;
                });
                noiseHit(b, r, at, 0.25f, Biquad(Biquad::Lowpass, 320, 0.8f), 0.01f, 0.07f, amp * 0.8f);
                // Gives 3 to 6 bubbles, since `uniform` stays below 1.
                int bubbles = 3 + static_cast<int>(r.uniform() * 4);
                for (int k = 0; k < bubbles; ++k) {
                    float f = r.range(500, 1400), tau = r.range(0.015f, 0.035f);
                    const float loud = r.range(0.15f, 0.35f);  // one draw at a time (see doorClose)
                    // Each bubble rises in pitch as it fades, for example from 500 to 1100 Hz.
                    tone(b, at + r.range(0.01f, 0.16f), tau * 5, f, f * 2.2f, tau * 4, tau, amp * loud);
                }
                break;
            }
            case Surface::Carpet:
                noiseHit(b, r, at, 0.15f, Biquad(Biquad::Lowpass, r.range(450, 700), 0.9f), 0.008f, 0.045f, amp);
                tone(b, at, 0.12f, 75, 60, 0.05f, 0.03f, amp * 0.3f);
                noiseHit(b, r, at, 0.12f, Biquad(Biquad::Bandpass, 3000, 1.0f), 0.01f, 0.04f, amp * 0.06f);
                break;
        }
    }
    finish(b, 0.002f, 0.03f);
    return b;
}

// ---- the player -------------------------------------------------------------------------------
Buffer jump(Rng& r) {
    Buffer b(frames(0.45f), 0.0f);
    noiseHit(b, r, 0.003f, 0.08f, Biquad(Biquad::Bandpass, 1600, 0.8f), 0.001f, 0.012f, 0.7f);
    noiseHit(b, r, 0.003f, 0.1f, Biquad(Biquad::Lowpass, 400, 0.7f), 0.001f, 0.02f, 0.6f);
    Biquad whoosh(Biquad::Bandpass, 400, 1.5f);
    add(b, 0.02f, 0.38f, [&](float t) {
        // An exponential sweep sounds even to the ear: 400 Hz at the start, 1400 Hz at 0.3 s, and
        // still rising until the event ends.
        whoosh.set(400 * std::pow(3.5f, t / 0.3f), 1.5f);
        // Squared below, so the whoosh starts and ends at zero with no abrupt slope.
        float env = std::sin(kPi * std::min(1.0f, t / 0.38f));
        return whoosh(r.noise()) * env * env * 0.55f;
    });
    Biquad cloth(Biquad::Highpass, 2500, 0.7f);
    float flutter = 0;
    add(b, 0.03f, 0.3f, [&](float t) {
        // Heavily smoothed noise that serves as a slow random loudness. Smoothing leaves it very
        // small, hence the factor 8 in the next statement.
        flutter = flutter * 0.995f + r.noise() * 0.005f;
        return cloth(r.noise()) * std::abs(flutter) * 8 * decay(t, 0.12f);
    });
    finish(b);
    return b;
}

Buffer land(Rng& r) {
    Buffer b(frames(0.6f), 0.0f);
    tone(b, 0.002f, 0.5f, 75, 48, 0.1f, 0.09f, 1.0f);
    tone(b, 0.002f, 0.3f, 110, 85, 0.08f, 0.05f, 0.4f);
    // Two impacts 16 ms apart, for two feet that do not land quite together.
    for (float at : {0.002f, 0.018f}) {
        noiseHit(b, r, at, 0.2f, Biquad(Biquad::Lowpass, 800, 0.7f), 0.001f, 0.05f, 0.8f);
        noiseHit(b, r, at, 0.08f, Biquad(Biquad::Bandpass, 1700, 0.8f), 0.0008f, 0.012f, 0.6f);
    }
    noiseHit(b, r, 0.02f, 0.4f, Biquad(Biquad::Highpass, 3000, 0.7f), 0.01f, 0.08f, 0.06f);
    finish(b, 0.002f, 0.05f);
    return b;
}

// ---- doors and props --------------------------------------------------------------------------
Buffer doorOpen(Rng& r) {
    Buffer b(frames(1.7f), 0.0f);
    metalHit(b, r, 0.005f, 1300, 0.02f, 0.05f);  // the latch lets go
    // Stick-slip: the hinge jerks in an uneven pulse train that rings the door's wood modes.
    Biquad modes[] = {{Biquad::Bandpass, 430, 12},
                      {Biquad::Bandpass, 980, 14},
                      {Biquad::Bandpass, 1780, 12},
                      {Biquad::Bandpass, 2950, 10}};
    // One weight per entry in `modes`; the loop over 4 below must match both arrays.
    const float weights[] = {1.0f, 0.8f, 0.55f, 0.3f};
    float phase = 0, wander = 0, pulse = 0;
    add(b, 0.12f, 1.5f, [&](float t) {
        // A bounded random walk, so the pulse rate drifts instead of jumping from sample to
        // sample.
        wander = std::clamp(wander + r.noise() * 0.6f, -12.0f, 12.0f);
        float rate = 38 + 22 * std::sin(2 * kPi * 0.6f * t) + 10 * std::sin(2 * kPi * 1.7f * t + 1) + wander;
        // At the middle rate of 38 pulses a second this reaches 1 about every 1160 samples.
        phase += rate / kRate;
        float x = 0;
        if (phase >= 1) {
            // Subtracting 1 instead of resetting keeps the fraction left over, so the average rate
            // stays exact.
            phase -= 1;
            pulse = r.range(0.6f, 1.0f);
            x = pulse;
        }
        float y = 0;
        // The filters also run on the zeros between pulses; that is when the wood is heard
        // ringing.
        for (int m = 0; m < 4; ++m)
            y += modes[m](x) * weights[m];
        // The 1.5 here is the duration passed to `add`, so the two have to change together for the
        // fade to reach zero at the end.
        float env = std::min(1.0f, t / 0.12f) * std::min(1.0f, (1.5f - t) / 0.35f) *
                    (0.75f + 0.25f * std::sin(2 * kPi * 1.1f * t));
        return y * env * 3;
    });
    noiseHit(b, r, 0.1f, 1.4f, Biquad(Biquad::Lowpass, 180, 0.7f), 0.4f, 0.5f, 0.15f);  // air moved
    reverb(b, 0.18f, 0.8f);
    finish(b, 0.002f, 0.1f);
    return b;
}

Buffer doorClose(Rng& r) {
    Buffer b(frames(1.3f), 0.0f);
    tone(b, 0.001f, 1.0f, 62, 46, 0.12f, 0.18f, 1.0f);
    tone(b, 0.001f, 0.6f, 92, 75, 0.1f, 0.09f, 0.5f);
    noiseHit(b, r, 0.001f, 0.3f, Biquad(Biquad::Bandpass, 260, 1.5f), 0.0008f, 0.05f, 1.3f);
    noiseHit(b, r, 0.001f, 0.2f, Biquad(Biquad::Bandpass, 720, 1.2f), 0.0008f, 0.03f, 0.8f);
    metalHit(b, r, 0.012f, 1900, 0.03f, 0.4f);  // the latch catches
    for (int k = 0; k < 4; ++k) {  // the frame rattles
        // Drawn one by one: the order of a call's arguments differs between compilers. The
        // pitch first, as the committed sounds were made.
        const float pitch = r.range(900, 1400);
        // The offset is drawn even for k = 0, where it is multiplied away; skipping that draw
        // would shift all later ones. For k = 3 the rattle falls between 0.19 and 0.28 s.
        const float at = 0.07f + k * r.range(0.04f, 0.07f);
        metalHit(b, r, at, pitch, 0.015f, 0.12f / (1 + k));
    }
    reverb(b, 0.28f, 1.1f);
    finish(b, 0.001f, 0.15f);
    return b;
}

Buffer beep(const std::vector<float>& pitches, float each, float gap, bool buzzy) {
    Buffer b(frames((each + gap) * pitches.size() + 0.03f), 0.0f);
    for (size_t k = 0; k < pitches.size(); ++k) {
        float f = pitches[k];
        // Created anew for each note, so nothing of the previous note rings into the next.
        Biquad soften(Biquad::Lowpass, buzzy ? 1800 : 6000, 0.7f);
        add(b, k * (each + gap), each, [&, f](float t) {
            // The smallest of the three wins: a 4 ms rise, a flat top at 1, and a 15 ms fall that
            // ends with the note.
            float env = std::min({1.0f, t / 0.004f, (each - t) / 0.015f});
            // The buzzy form is a square wave; the other is a sine with a quieter third harmonic.
            float x = buzzy ? (std::sin(2 * kPi * f * t) > 0 ? 0.5f : -0.5f)
                            : std::sin(2 * kPi * f * t) + 0.2f * std::sin(6 * kPi * f * t);
            return soften(x) * std::max(env, 0.0f);
        });
    }
    finish(b, 0.001f, 0.01f);
    return b;
}

// ---- the device -------------------------------------------------------------------------------
Buffer deviceFire(Rng& r) {
    Buffer b(frames(0.65f), 0.0f);
    metalHit(b, r, 0.002f, 2100, 0.01f, 0.3f);
    noiseHit(b, r, 0.002f, 0.2f, Biquad(Biquad::Highpass, 1000, 0.7f), 0.002f, 0.04f, 0.9f);  // pneumatic
    // The motor climbs from 180 to 720 Hz in 0.45 s and holds there while the envelope closes over
    // the last 0.2 s.
    saw(
        b, 0.01f, 0.6f, [](float t) { return 180 * std::pow(4.0f, std::min(t, 0.45f) / 0.45f); },
        [](float t) { return std::min(1.0f, t / 0.02f) * std::min(1.0f, (0.6f - t) / 0.2f) * 0.45f; },
        Biquad(Biquad::Lowpass, 2400, 1.2f));
    noiseHit(b, r, 0.02f, 0.55f, Biquad(Biquad::Bandpass, 4200, 1.0f), 0.05f, 0.25f, 0.15f);  // cable hiss
    finish(b, 0.001f, 0.05f);
    return b;
}

Buffer deviceGrab(Rng& r) {
    Buffer b(frames(0.45f), 0.0f);
    metalHit(b, r, 0.002f, 600, 0.06f, 0.6f);
    tone(b, 0.002f, 0.2f, 115, 90, 0.05f, 0.04f, 0.6f);
    Biquad band(Biquad::Bandpass, 900, 2.0f);
    float p1 = 0, p2 = 0;
    add(b, 0.01f, 0.4f, [&](float t) {
        // Two sawtooths 1.7 Hz apart slowly drift against each other, which gives the hum its
        // movement. Subtracting 1 from their sum centres it on zero.
        p1 += 120.0f / kRate, p2 += 121.7f / kRate;
        p1 -= std::floor(p1), p2 -= std::floor(p2);
        return band(p1 + p2 - 1) * attackDecay(t, 0.02f, 0.09f) * 0.8f;
    });
    finish(b, 0.001f, 0.04f);
    return b;
}

Buffer deviceRetract(Rng& r) {
    Buffer b(frames(0.85f), 0.0f);
    saw(
        b, 0.0f, 0.7f, [](float t) { return 650 * std::pow(220.0f / 650, t / 0.7f); },
        [](float t) { return std::min(1.0f, t / 0.03f) * std::min(1.0f, (0.7f - t) / 0.1f) * 0.35f; },
        Biquad(Biquad::Lowpass, 2000, 1.0f));
    float clickPhase = 0;
    Biquad ratchet(Biquad::Bandpass, 3200, 3.0f);
    add(b, 0.0f, 0.66f, [&](float t) {
        // The ratchet slows from 35 to 12 clicks a second. Each click is a single-sample impulse
        // that the band-pass turns into a short ring.
        clickPhase += (35 - 23 * t / 0.66f) / kRate;
        float x = 0;
        if (clickPhase >= 1) {
            clickPhase -= 1;
            x = r.range(0.7f, 1.0f);
        }
        return ratchet(x) * 2.0f;
    });
    // Placed just after the ratchet stops at 0.66 s, so the clicks do not run over the docking.
    metalHit(b, r, 0.68f, 700, 0.04f, 0.6f);  // the hand docks
    tone(b, 0.68f, 0.15f, 100, 80, 0.05f, 0.03f, 0.5f);
    finish(b, 0.002f, 0.04f);
    return b;
}

Buffer electricBuzz(Rng& r) {
    Buffer b(frames(0.75f), 0.0f);
    saw(
        b, 0, 0.75f, [](float) { return 100.0f; }, [](float t) { return attackDecay(t, 0.01f, 0.3f) * 0.5f; },
        Biquad(Biquad::Bandpass, 1200, 0.8f));
    // The third harmonic of 100 Hz and the second of 150.3 Hz lie 0.6 Hz apart, so the pair wavers
    // slowly.
    saw(
        b, 0, 0.75f, [](float) { return 150.3f; }, [](float t) { return attackDecay(t, 0.01f, 0.25f) * 0.35f; },
        Biquad(Biquad::Bandpass, 2000, 1.0f));
    for (int k = 0; k < 40; ++k) {  // crackle, one draw at a time (see doorClose)
        const float loud = r.range(0.2f, 0.6f);
        // Only the start time is drawn among the arguments, so their evaluation order cannot
        // change the result; the noise is drawn once the call has begun.
        noiseHit(b, r, r.range(0, 0.6f), 0.004f, Biquad(Biquad::Highpass, 3000, 0.7f), 0.0002f, 0.001f, loud);
    }
    finish(b, 0.001f, 0.05f);
    return b;
}

Buffer flareShot(Rng& r) {
    Buffer b(frames(0.9f), 0.0f);
    noiseHit(b, r, 0.001f, 0.1f, Biquad(Biquad::Highpass, 800, 0.7f), 0.0005f, 0.012f, 1.0f);
    tone(b, 0.001f, 0.15f, 160, 90, 0.05f, 0.03f, 0.6f);
    Biquad fizz(Biquad::Bandpass, 5000, 0.5f);
    float flicker = 0;
    add(b, 0.01f, 0.88f, [&](float t) {
        // Smoothed uniform noise that starts at 0 and settles around 0.5 within a few
        // milliseconds, so the gain below moves from 0.5 to roughly 1 and then flickers.
        flicker = flicker * 0.99f + r.uniform() * 0.01f;
        return fizz(r.noise()) * (0.5f + flicker) * attackDecay(t, 0.02f, 0.35f) * 0.5f;
    });
    finish(b, 0.001f, 0.1f);
    return b;
}

// Power flowing into the green hand: a hum that rises and settles, with crackle on the way.
Buffer powerTake(Rng& r) {
    Buffer b(frames(0.9f), 0.0f);
    // Rises from 70 to 175 Hz. The second layer goes from 105 to 262.5 Hz, keeping a 3:2 ratio
    // apart from its 20 ms delay.
    saw(
        b, 0, 0.85f, [](float t) { return 70 * std::pow(2.5f, std::min(t, 0.35f) / 0.35f); },
        [](float t) { return attackDecay(t, 0.05f, 0.4f) * 0.5f; }, Biquad(Biquad::Bandpass, 900, 0.9f));
    saw(
        b, 0.02f, 0.8f, [](float t) { return 105 * std::pow(2.5f, std::min(t, 0.35f) / 0.35f); },
        [](float t) { return attackDecay(t, 0.05f, 0.35f) * 0.3f; }, Biquad(Biquad::Bandpass, 1800, 1.0f));
    for (int k = 0; k < 25; ++k) {  // one draw at a time (see doorClose)
        const float loud = r.range(0.2f, 0.5f);
        noiseHit(b, r, r.range(0, 0.5f), 0.004f, Biquad(Biquad::Highpass, 3500, 0.7f), 0.0002f, 0.001f, loud);
    }
    finish(b, 0.002f, 0.1f);
    return b;
}

// A battery seated in its socket: a heavy clunk and a short rising confirmation tone.
Buffer socketClunk(Rng& r) {
    Buffer b(frames(0.7f), 0.0f);
    metalHit(b, r, 0.002f, 420, 0.08f, 0.8f);
    tone(b, 0.002f, 0.18f, 90, 60, 0.05f, 0.05f, 0.7f);
    // Starts once the clunk has mostly died away and jumps from 440 to 660 Hz in 20 ms, so it is
    // heard as a quick upward step.
    tone(b, 0.18f, 0.4f, 440, 660, 0.02f, 0.25f, 0.25f);
    finish(b, 0.001f, 0.08f);
    return b;
}

// ---- atmosphere and creatures ---------------------------------------------------------------
/// A 16 s loop: every tone completes whole cycles in the loop and the air noise is cross-faded
/// across the seam, so it repeats without a bump.
Buffer ambientDrone(Rng& r) {
    const float loopSeconds = 16;
    const size_t n = frames(loopSeconds), fade = frames(2);
    // Rounds to a multiple of 1/16 Hz: 41.2 Hz makes 659.2 cycles in the loop, so it becomes 659
    // cycles, or 41.1875 Hz. The slow modulations are whole multiples of 1 / loopSeconds for the
    // same reason, and the 0.25 Hz offset below adds exactly 4 cycles.
    auto cyc = [&](float hz) { return std::round(hz * loopSeconds) / loopSeconds; };  // whole cycles
    Buffer b(n, 0.0f);
    struct Partial {
        float hz, amp, lfoHz, lfoDepth;
    };
    const Partial partials[] = {
        {cyc(41.2f), 0.5f, 1 / loopSeconds, 0.3f},           {cyc(82.4f), 0.3f, 2 / loopSeconds, 0.5f},
        {cyc(61.9f), 0.22f, 3 / loopSeconds, 0.6f},          {cyc(110.0f), 0.12f, 1 / loopSeconds, 0.4f},
        {cyc(110.0f) + 0.25f, 0.12f, 1 / loopSeconds, 0.4f},  // beats slowly against the one above
        {cyc(164.8f), 0.06f, 4 / loopSeconds, 0.8f},         {cyc(659.3f), 0.015f, 3 / loopSeconds, 1.0f},
    };
    for (size_t i = 0; i < n; ++i) {
        float t = timeOf(i), x = 0;
        // The modulation moves each partial's gain between 1 - lfoDepth and 1, so a depth of 1
        // lets it vanish completely at times.
        for (const Partial& p : partials)
            x += p.amp * std::sin(2 * kPi * p.hz * t) * (1 - p.lfoDepth * 0.5f * (1 + std::sin(2 * kPi * p.lfoHz * t)));
        b[i] = x;
    }
    // Air in the ducts: filtered noise, rendered past the loop and folded back over its start.
    Buffer air(n + fade, 0.0f);
    Biquad band(Biquad::Bandpass, 320, 0.6f), low(Biquad::Lowpass, 900, 0.7f);
    for (size_t i = 0; i < air.size(); ++i) {
        float t = timeOf(i);
        // This sweep repeats every 8 s and the loudness below every 16 s, so the extra tail past
        // the loop has the same modulation as the start it is folded onto.
        band.set(320 + 120 * std::sin(2 * kPi * t / 8), 0.6f);
        air[i] = low(band(r.noise())) * (0.5f + 0.3f * std::sin(2 * kPi * t / loopSeconds)) * 0.9f;
    }
    for (size_t i = 0; i < n; ++i) {
        float a = air[i];
        if (i < fade) {
            float w = static_cast<float>(i) / fade;
            // At i = 0 only air[n] is heard, the sample that directly follows the loop's last one,
            // so the seam is continuous. By the end of the fade only air[i] is left. The sine and
            // cosine weights keep the power steady, as their squares add up to 1.
            a = air[i] * std::sin(w * kPi / 2) + air[i + n] * std::cos(w * kPi / 2);
        }
        b[i] += a;
    }
    // A far-off metal groan in the middle of the loop.
    tone(b, 6.0f, 3.0f, 190, 150, 3.0f, 10.0f, 0.0f);
    // The groan slides from 190 to 150 Hz. Its squared sine envelope is zero at 6 s and 9 s, well
    // away from the seam.
    float phase = 0;
    add(b, 6.0f, 3.0f, [&](float t) {
        phase += (190 - 40 * t / 3) / kRate;
        float env = std::sin(kPi * t / 3);
        return 0.06f * env * env * (std::sin(2 * kPi * phase) + 0.4f * std::sin(4 * kPi * phase + 0.5f));
    });
    // Normalised here and not through `finish`, whose fades and freshly started high-pass would
    // break the match between the two ends.
    float peak = 0;
    for (float x : b)
        peak = std::max(peak, std::abs(x));
    for (float& x : b)
        x *= kPeak / peak;  // no fades: the ends meet
    return b;
}

Buffer creatureBreath(Rng& r) {
    Buffer b(frames(3.6f), 0.0f);
    // Two resonances fed with the same noise act as vocal formants; the exhale uses a lower pair
    // for a more open throat.
    Biquad f1(Biquad::Bandpass, 700, 3), f2(Biquad::Bandpass, 1800, 3);
    add(b, 0.05f, 1.3f, [&](float t) {  // in, through the teeth
        float env = std::sin(kPi * t / 1.3f);
        float x = r.noise();
        return (f1(x) + 0.6f * f2(x)) * env * env * 0.7f;
    });
    Biquad g1(Biquad::Bandpass, 480, 2.5f), g2(Biquad::Bandpass, 1150, 3), growl(Biquad::Lowpass, 420, 0.9f);
    float fry = 0, jitter = 1;
    add(b, 1.55f, 1.9f, [&](float t) {  // out, with a wet rattle in the throat
        // About 31 throat pulses a second, with a new random speed factor picked at the start of
        // each one so the rattle stays uneven.
        fry += 31 * jitter / kRate;
        if (fry >= 1) {
            fry -= 1;
            jitter = r.range(0.8f, 1.25f);
        }
        // Jumps to 1 when a pulse begins and has fallen to about 0.0025 by its end. Its average is
        // near 0.17, so taking off 0.2 before `growl` removes most of the constant offset.
        float pulse = std::exp(-fry * 6);
        // The inner max keeps the base from going negative, since a fractional power of a negative
        // number is NaN.
        float env = std::min(1.0f, t / 0.15f) * std::pow(std::max(0.0f, 1 - t / 1.9f), 1.5f);
        float x = r.noise() * (0.4f + pulse);
        return (g1(x) + 0.5f * g2(x) + growl(pulse - 0.2f) * 0.8f) * env * 0.8f;
    });
    reverb(b, 0.15f, 0.7f);
    finish(b, 0.01f, 0.15f);
    return b;
}

Buffer alertScreech(Rng& r) {
    Buffer b(frames(1.5f), 0.0f);
    Biquad formants[] = {{Biquad::Bandpass, 900, 5}, {Biquad::Bandpass, 2400, 6}, {Biquad::Bandpass, 3400, 6}};
    Biquad rasp(Biquad::Bandpass, 3000, 1.5f), top(Biquad::Lowpass, 7000, 0.7f);
    float phase = 0, wobble = 0;
    add(b, 0.0f, 1.4f, [&](float t) {
        wobble = std::clamp(wobble + r.noise() * 0.002f, -0.03f, 0.03f);
        // Shoots up from 380 to 950 Hz in 0.25 s, fastest at the start, holds until 1 s, then
        // sinks to 700 Hz at 1.4 s.
        float f = t < 0.25f ? 380 + 570 * std::sqrt(t / 0.25f) : 950 - 250 * std::max(0.0f, t - 1.0f) / 0.4f;
        f *= 1 + 0.04f * std::sin(2 * kPi * 9 * t) + wobble;
        phase += f / kRate;
        phase -= std::floor(phase);
        float voice = top(phase * 2 - 1);
        float x = 0.2f * voice + formants[0](voice) + 0.8f * formants[1](voice) + 0.5f * formants[2](voice);
        // The noise is loudest at the start of each voice cycle and fades across it, so the rasp
        // follows the pitch instead of sounding like separate hiss.
        x += rasp(r.noise()) * (1 - phase) * 0.6f;
        float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (1.4f - t) / 0.3f);
        // The envelope comes after the saturation, so the tone stays equally harsh while the level
        // falls, and the end still reaches zero.
        return std::tanh(2.5f * x) * env;
    });
    reverb(b, 0.2f, 1.0f);
    finish(b, 0.002f, 0.1f);
    return b;
}

Buffer attackHit(Rng& r) {
    Buffer b(frames(0.55f), 0.0f);
    tone(b, 0.001f, 0.5f, 140, 45, 0.15f, 0.12f, 1.0f);
    noiseHit(b, r, 0.001f, 0.08f, Biquad(Biquad::Bandpass, 1800, 1.0f), 0.0005f, 0.015f, 1.0f);  // slap
    Biquad crunch(Biquad::Highpass, 2000, 0.7f);
    add(b, 0.002f, 0.25f, [&](float t) {
        // About 15% of the samples pass at full level and the rest at a tenth, which breaks the
        // noise into grains.
        float gate = r.uniform() < 0.15f ? 1.0f : 0.1f;
        return crunch(r.noise()) * gate * decay(t, 0.05f) * 0.6f;
    });
    // Saturates the whole mix so its parts fuse into one blow. It runs before `reverb` so that the
    // room tail is not distorted too.
    for (float& x : b)
        x = std::tanh(2 * x);
    reverb(b, 0.12f, 0.7f);
    finish(b, 0.001f, 0.06f);
    return b;
}

Buffer uiClick(Rng& r) {
    Buffer b(frames(0.07f), 0.0f);
    tone(b, 0.001f, 0.06f, 1800, 1700, 0.02f, 0.008f, 1.0f, 0.0003f);
    noiseHit(b, r, 0.001f, 0.004f, Biquad(Biquad::Highpass, 4000, 0.7f), 0.0002f, 0.0008f, 0.5f);
    // A much shorter fade-in than the default: it is over after 0.5 ms, before the click starts at
    // 1 ms, so the sharp onset is kept.
    finish(b, 0.0005f, 0.01f);
    return b;
}

Buffer scareStinger(Rng& r) {
    Buffer b(frames(3.2f), 0.0f);
    tone(b, 0.001f, 2.5f, 55, 36, 0.4f, 0.5f, 1.0f);  // boom
    noiseHit(b, r, 0.001f, 1.2f, Biquad(Biquad::Lowpass, 220, 0.8f), 0.002f, 0.3f, 1.2f);
    const float cluster[] = {233.08f, 246.94f, 349.23f, 369.99f, 493.88f, 523.25f};  // clashing
    for (float f : cluster) {
        // Up to 0.3% off pitch, drawn once per voice and captured by value, so each voice keeps
        // its own fixed detuning.
        float detune = r.range(0.997f, 1.003f);
        saw(
            b, 0.0f, 3.0f, [f, detune](float) { return f * detune; },
            [](float t) { return attackDecay(t, 0.006f, 0.9f) * 0.18f; }, Biquad(Biquad::Lowpass, 3500, 0.8f));
    }
    float phase = 0;
    add(b, 0.02f, 2.4f, [&](float t) {  // a shriek above it
        // Climbs from 1800 to 2400 Hz over 1.5 s with a 2% vibrato, 11 times a second.
        phase += (1800 + 600 * std::min(1.0f, t / 1.5f)) * (1 + 0.02f * std::sin(2 * kPi * 11 * t)) / kRate;
        return std::sin(2 * kPi * phase) * attackDecay(t, 0.05f, 0.7f) * 0.15f;
    });
    noiseHit(b, r, 0.0f, 3.1f, Biquad(Biquad::Bandpass, 2500, 4), 0.02f, 0.8f, 0.5f);  // scrape
    reverb(b, 0.35f, 1.4f);
    finish(b, 0.001f, 0.4f);
    return b;
}

// ---- the set ------------------------------------------------------------------------------
struct Sound {
    std::string name;
    std::function<Buffer(Rng&)> make;
};

// The order here only decides the order of writing and listing; since every entry gets its own
// stream, entries can be added or moved without altering the others.
std::vector<Sound> soundSet() {
    std::vector<Sound> set;
    const std::pair<const char*, Surface> surfaces[] = {{"concrete", Surface::Concrete},
                                                        {"metal", Surface::Metal},
                                                        {"water", Surface::Water},
                                                        {"carpet", Surface::Carpet}};
    // The four variants of a surface run the same code and differ only through their names, which
    // give them different random streams. The lambda copies `surface` under a new name because
    // C++17 does not allow capturing a structured binding directly.
    for (auto [name, surface] : surfaces)
        for (int v = 1; v <= 4; ++v)
            set.push_back({"step_" + std::string(name) + "_" + std::to_string(v),
                           [s = surface](Rng& r) { return footstep(s, r); }});
    set.push_back({"jump", jump});
    set.push_back({"land", land});
    set.push_back({"door_open", doorOpen});
    set.push_back({"door_close", doorClose});
    set.push_back({"keypad_beep", [](Rng&) { return beep({1320}, 0.12f, 0, false); }});
    set.push_back({"keypad_accept", [](Rng&) { return beep({880, 1320}, 0.1f, 0.04f, false); }});
    set.push_back({"keypad_deny", [](Rng&) { return beep({220, 220}, 0.16f, 0.06f, true); }});
    set.push_back({"device_fire", deviceFire});
    set.push_back({"device_grab", deviceGrab});
    set.push_back({"device_retract", deviceRetract});
    set.push_back({"electric_buzz", electricBuzz});
    set.push_back({"flare_shot", flareShot});
    set.push_back({"power_take", powerTake});
    set.push_back({"socket_clunk", socketClunk});
    set.push_back({"ambient_drone", ambientDrone});
    set.push_back({"creature_breath", creatureBreath});
    set.push_back({"alert_screech", alertScreech});
    set.push_back({"attack_hit", attackHit});
    set.push_back({"ui_click", uiClick});
    set.push_back({"scare_stinger", scareStinger});
    set.push_back({"pickup_chime", [](Rng&) { return beep({1568, 2093, 2637}, 0.09f, 0.015f, false); }});
    return set;
}

// Writes 16-bit mono. Returns false if the file cannot be opened or if fewer samples were written
// than the buffer holds.
bool writeWav(const std::string& path, const Buffer& b) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        // With no handle to ask, passing null makes libsndfile report the error of the failed
        // open.
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // Makes out-of-range floats stick at the 16-bit limits when converted; otherwise they could
    // wrap round to the opposite sign.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_count_t n = sf_writef_float(f, b.data(), static_cast<sf_count_t>(b.size()));
    sf_close(f);
    return n == static_cast<sf_count_t>(b.size());
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    std::string out = "content/audio";
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last fails this test and ends up in the usage
        // message, which exits with 2. A failed write exits with 1.
        if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--list")
            list = true;
        else {
            std::fprintf(stderr, "usage: soundgen [--seed N] [--out DIR] [--list]\n");
            return 2;
        }
    }
    // Done before the loop because `sf_open` does not create missing folders.
    std::filesystem::create_directories(out);
    for (const Sound& s : soundSet()) {
        if (list) {
            std::printf("%s.wav\n", s.name.c_str());
            continue;
        }
        // A new generator for each sound, so how many numbers one sound draws cannot affect the
        // next.
        Rng rng(seed ^ hashName(s.name));
        Buffer b = s.make(rng);
        // Stops at the first failure; the files written before it stay in place.
        if (!writeWav(out + "/" + s.name + ".wav", b))
            return 1;
        std::printf("%-18s %5.2f s\n", s.name.c_str(), static_cast<double>(b.size()) / kRate);
    }
    return 0;
}
