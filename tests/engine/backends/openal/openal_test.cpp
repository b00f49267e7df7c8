// The OpenAL output, rendered offline through a loopback device: what a player would hear.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/openal/OpenALBackend.h"
#include "tests/support/AudioSim.h"

using namespace tx;
using namespace tx::test;

namespace {
constexpr int kRate = 48000;

/// A Sim whose audio goes to an offline OpenAL device; `frame()` steps 10 ms and mixes them.
struct Heard {
    // The audio system inside this Sim takes over the backend, so `out` below is a plain view of
    // it and stays usable only while `sim` lives.
    Sim sim;
    OpenALBackend* out = nullptr;
    std::vector<int16_t> samples;  // interleaved stereo of the last frame

    Heard() {
        sim.dt = 0.01f;
        auto backend = OpenALBackend::openLoopback(kRate);
        // Taken before the move hands the backend over. It stays null when no loopback device
        // opens, and that is what REQUIRE_LOOPBACK tests.
        out = backend.get();
        if (backend)
            audio(sim).setBackend(std::move(backend));
    }
    void frame() {
        sim.step();
        // At 48000 Hz and 0.01 s this makes 480 frames, or 960 interleaved values. Each call
        // overwrites the previous frame.
        samples.assign(static_cast<size_t>(kRate * sim.dt) * 2, 0);
        out->render(samples.data(), static_cast<int>(samples.size() / 2));
    }
    // Root mean square of one channel, 0 for left and 1 for right, in 16-bit sample units. Call
    // frame() first: with no samples the division would be 0 by 0.
    float rms(int channel) const {
        double sum = 0;
        for (size_t i = channel; i < samples.size(); i += 2)
            sum += double(samples[i]) * samples[i];
        return static_cast<float>(std::sqrt(sum / (samples.size() / 2)));
    }
};

std::shared_ptr<AudioClip> constant(float value, float seconds) {
    return AudioClip::create("dc", 1, kRate, std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}
std::shared_ptr<AudioClip> sine(float hz, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    // A peak of 0.5 at full level has an rms near 11600, far above the 1000 the tests ask for.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * std::sin(2 * 3.14159265f * hz * i / kRate);
    return AudioClip::create("sine", 1, kRate, std::move(s));
}
}  // namespace

// A macro, because GTEST_SKIP returns from the function it stands in and has to leave the test
// body itself. Place it before the first frame(), which dereferences `out`.
#define REQUIRE_LOOPBACK(h) \
    if (!(h).out)           \
    GTEST_SKIP() << "this OpenAL has no loopback device"

TEST(OpenALOutput, AVeryLoudOneShotIsClampedNotWrapped) {
    Heard h;
    REQUIRE_LOOPBACK(h);
    AudioSource& s = spawnSource(h.sim);
    s.playOnce(constant(0.1f, 1), 30);  // game code plays some one-shots at 30: 3 times full scale
    h.frame();
    h.frame();
    int16_t lowest = 32767;
    // Only the second half of the second frame is read, so a ramp at the start of the sound cannot
    // lower the minimum.
    for (size_t i = h.samples.size() / 2; i < h.samples.size(); ++i)
        lowest = std::min(lowest, h.samples[i]);
    EXPECT_GT(lowest, 29000) << "amplified up to full scale and held there, never flipped to negative";
}

TEST(OpenALOutput, PauseAndStopFallSilentAndUnPauseResumes) {
    Heard h;
    REQUIRE_LOOPBACK(h);
    AudioSource& s = spawnSource(h.sim, sine(440, 2));
    s.play();
    // Two frames after each change: the second overwrites the first, so the check hears the
    // settled state.
    h.frame();
    h.frame();
    EXPECT_GT(h.rms(0), 1000);
    s.pause();
    h.frame();
    h.frame();
    EXPECT_LT(h.rms(0), 10) << "paused";
    s.resume();
    h.frame();
    h.frame();
    EXPECT_GT(h.rms(0), 1000) << "resumed";
    s.stop();
    h.frame();
    h.frame();
    EXPECT_LT(h.rms(0), 10) << "stopped";
    EXPECT_EQ(h.out->sourceCount(), 0u);
}

TEST(OpenALOutput, SoundsComeFromTheirSideOfTheListener) {
    struct Case {
        const char* what;
        Vector3 at;
        bool louderRight;
    } cases[] = {
        {"to the right", {5, 0, 0}, true},
        {"to the left", {-5, 0, 0}, false},
        {"ahead and right", {3, 0, 3}, true},
        {"behind and left", {-3, 0, -3}, false},
    };
    for (const Case& c : cases) {
        Heard h;
        REQUIRE_LOOPBACK(h);
        h.sim.add<AudioListener>(h.sim.spawn("Camera"));
        AudioSource& s = spawnSource(h.sim, sine(300, 1), c.at);
        // The clip is mono, which matters here: OpenAL positions mono buffers only.
        s.spatialBlend = 1;
        s.play();
        h.frame();
        h.frame();
        // Both directions are tested, so near-equal channels fail every case: one side must be
        // over 1.5 times the other.
        EXPECT_EQ(h.rms(1) > h.rms(0) * 1.5f, c.louderRight) << c.what << " L " << h.rms(0) << " R " << h.rms(1);
        EXPECT_EQ(h.rms(0) > h.rms(1) * 1.5f, !c.louderRight) << c.what;
    }
}

TEST(OpenALOutput, TheNullDeviceKeepsTheSamePlayState) {
    // ALSOFT_DRIVERS=null is set for every test: a device that opens but plays nowhere.
    Sim sim;
    sim.dt = 0.1f;
    auto backend = OpenALBackend::open();
    ASSERT_TRUE(backend) << "the null driver opens";
    audio(sim).setBackend(std::move(backend));
    AudioSource& s = spawnSource(sim, makeClip(0.5f));
    s.play();
    // Four steps of 0.1 s reach 0.4 s of the 0.5 s clip, so it still plays; the fifth reaches the
    // end.
    sim.steps(4);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
    sim.step();
    EXPECT_FALSE(s.isPlaying());
}
