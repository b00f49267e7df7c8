/*
 * Keeps the lists of switched-on sources and listeners, ages their voices and builds the mix.
 * beginFrame passes each source to advance, which moves its voices by unscaled time and drops
 * those that have ended. endFrame turns the voices left into m_out, placed relative to the first
 * listener, and submits that to the backend if there is one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/scene/SceneObject.h"

namespace tx {
namespace {
AudioSystem::BackendFactory& backendFactory() {
    // A function-local static is built on first use, so a backend may register itself during
    // static initialisation whatever the order of the source files.
    static AudioSystem::BackendFactory f;
    return f;
}
}  // namespace

AudioSystem::AudioSystem(World& world) : m_world(world) {
    if (backendFactory())
        m_backend = backendFactory()();
}

AudioSystem::~AudioSystem() {
    // Objects go before services, but a source destroyed later must not reach back here.
    for (AudioSource* s : m_sources)
        s->m_system = nullptr;
    for (AudioListener* l : m_listeners)
        l->m_system = nullptr;
}

void AudioSystem::setBackendFactory(BackendFactory factory) {
    backendFactory() = std::move(factory);
}
void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = std::move(backend);
}

void AudioSystem::setListenerVolume(float volume) {
    if (std::isfinite(volume))
        m_listenerVolume = std::max(0.0f, volume);
}

void AudioSystem::add(AudioSource& s) {
    // m_slot remembers the source's index, which lets remove work without a search.
    s.m_slot = m_sources.size();
    m_sources.push_back(&s);
}
void AudioSystem::remove(AudioSource& s) {
    if (s.m_slot >= m_sources.size() || m_sources[s.m_slot] != &s)
        return;
    // The last source fills the gap: removing A from [A, B, C] gives [C, B] with C's slot set to
    // 0. The order of sources is therefore not kept.
    m_sources[s.m_slot] = m_sources.back();
    m_sources[s.m_slot]->m_slot = s.m_slot;
    m_sources.pop_back();
}
void AudioSystem::add(AudioListener& l) {
    m_listeners.push_back(&l);
    if (m_listeners.size() > 1 && !m_reportedListeners) {
        m_reportedListeners = true;
        Log::warning(cat("there are ", m_listeners.size(),
                         " audio listeners in the scene; sound is heard from the first one only"),
                     l.sceneObject().path());
    }
}
void AudioSystem::remove(AudioListener& l) {
    // Erasing keeps the order, so when the first listener goes the next one added becomes the ear.
    std::erase(m_listeners, &l);
}

void AudioSystem::reportOnce(bool& flag, const AudioSource& s, const std::string& text) {
    if (flag)
        return;
    flag = true;
    Log::warning(text, s.sceneObject().path());
}

// ---- advancing play state -------------------------------------------------------------------
namespace {
/// Moves a voice on by `dt` of real time; false once a non-looping voice has ended.
bool advanceVoice(double& time, const AudioClip& clip, double dt, bool loop) {
    double length = clip.length();
    if (length <= 0)
        return false;
    time += dt;
    if (time < length)
        return true;
    if (!loop)
        return false;
    // fmod also copes with a step longer than the clip: with a length of 2 s, a time of 6.2 wraps
    // to 0.2.
    time = std::fmod(time, length);
    return true;
}
}  // namespace

void AudioSystem::advance(AudioSource& s, double dt) {
    if (s.m_paused)
        return;
    long now = frame();
    // Pitch scales the step, so 0.016 s at pitch 2 moves a voice by 0.032 s; a negative pitch
    // counts as 0.
    double step = dt * std::max(0.0f, s.pitch);
    AudioSource::Voice& main = s.m_main;
    // Resetting an ended voice sets its id to 0 and lets go of the clip.
    if (main.id && main.startFrame < now && !advanceVoice(main.time, *main.clip, step, s.loop))
        main = {};
    std::erase_if(s.m_oneShots, [&](AudioSource::Voice& v) {
        return v.startFrame < now && !advanceVoice(v.time, *v.clip, step, false);
    });
    if (s.m_temporary && !s.isPlaying()) {
        // Cleared first, so the removal is asked for only once.
        s.m_temporary = false;
        m_world.remove(s.sceneObject());
    }
}

void AudioSystem::setAppPaused(bool paused) {
    if (paused == m_appPaused)
        return;
    m_appPaused = paused;
    // Sends the last mix again with the new pause state, without waiting for endFrame.
    if (m_backend)
        m_backend->submit(m_listenerPaused || m_appPaused, m_out);
}

void AudioSystem::beginFrame() {
    // Time that passes while paused is dropped, not caught up later.
    if (m_listenerPaused || m_appPaused)
        return;
    double dt = m_world.time().unscaledDelta;
    for (AudioSource* s : m_sources)
        advance(*s, dt);
}

// ---- the mix handed to the output -----------------------------------------------------------
float AudioSystem::attenuation(const AudioSource& s, float distance) const {
    // The lower bounds keep the divisions below away from zero and the range from being reversed.
    float minD = std::max(s.minDistance, 1e-4f);
    float maxD = std::max(s.maxDistance, minD);
    if (distance <= minD)
        return 1;
    // With distances 1 and 11, a listener 6 away gets (11 - 6) / 10 = 0.5. The inverse curve with
    // 1 and 500 gives 0.1 at 10 and stays at 0.002 beyond 500.
    if (s.rolloff == Rolloff::Linear)
        return maxD > minD ? math::saturate((maxD - distance) / (maxD - minD)) : 0.0f;
    return minD / std::min(distance, maxD);
}

void AudioSystem::endFrame() {
    Vector3 ear;
    Quaternion toEar = Quaternion::identity;
    if (AudioListener* l = listener()) {
        ear = l->transform().position();
        toEar = Quaternion::inverse(l->transform().rotation());
    }
    m_out.clear();
    const std::string* masterPath = AudioMixer::projectMixerPath();
    if (!masterPath) {
        m_master.reset();
        m_masterPath.clear();
    } else if (*masterPath != m_masterPath) {
        // The path is stored before the lookup, so a mixer that yields nullptr is not asked for
        // again every frame.
        m_masterPath = *masterPath;
        m_master = AudioMixer::projectMixer();
    }
    const float unrouted = m_master ? m_master->rootGain() : 1.0f;
    for (AudioSource* s : m_sources) {
        if (!s->m_main.id && s->m_oneShots.empty())
            continue;
        float blend = math::saturate(s->spatialBlend);
        Vector3 offset = toEar * (s->transform().position() - ear);
        // Blend 0 makes the distance factor 1 whatever the offset. Volume 0.5, group gain 0.5,
        // listener volume 1 and a full 3D attenuation of 0.1 give 0.025.
        float base = s->mute ? 0.0f
                             : std::max(0.0f, s->volume) *
                                   (s->mixerGroup.mixer ? s->mixerGroup.gain() : unrouted) *
                                   m_listenerVolume *
                                   math::lerp(1.0f, attenuation(*s, offset.length()), blend);
        bool held = s->m_paused || !(s->pitch > 0);
        auto emit = [&](AudioSource::Voice& v, bool loop) {
            // A muted voice is still listed, with gain 0, and so keeps its place. Pitch is kept
            // above zero here, since `held` already says that the voice stands still.
            m_out.push_back({v.id, v.clip, v.time, base * v.volumeScale, std::max(s->pitch, 1e-3f), loop, held, v.seek,
                             blend > 0, offset});
            v.seek = false;
        };
        if (s->m_main.id)
            emit(s->m_main, s->loop);
        for (AudioSource::Voice& v : s->m_oneShots)
            emit(v, false);
    }
    if (m_backend)
        m_backend->submit(m_listenerPaused || m_appPaused, m_out);
}

}  // namespace tx
