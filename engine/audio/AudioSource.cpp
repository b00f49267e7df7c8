/*
 * Holds the play state of sound emitters and their controls, together with the listener component.
 * Playing fills in voices, m_main for the clip and m_oneShots for sounds laid over it; AudioSystem
 * then moves those voices on and reads them for the mix. turnedOn registers a component with the
 * world's AudioSystem, and turnedOff or the destructor takes it out again, so m_system also tells
 * whether a source may play at all.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Gizmos.h"
#include "engine/scene/SceneObject.h"

namespace tx {

void AudioSource::describe(Schema<AudioSource>& s) {
    s.field("clip", &AudioSource::clip)
        .field("mixerGroup", &AudioSource::mixerGroup)
        .field("mute", &AudioSource::mute)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend, "0 = 2D, 1 = 3D")
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloff", &AudioSource::rolloff);
    s.op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("Resume", &AudioSource::resume);
    s.help("Plays a sound clip, 2D or from its place in the level (spatialBlend 1).");
}

AudioSource::~AudioSource() {
    if (m_system)
        m_system->remove(*this);
}

// m_system must be set and the source added before play(), because checkPlayable refuses a source
// without a system.
void AudioSource::turnedOn() {
    m_system = &world().service<AudioSystem>();
    m_system->add(*this);
    m_oneShots.reserve(4);  // a trigger's first one-shot mid-play then allocates nothing
    // Testing the clip here keeps an empty source from using up its single "no audio clip" warning
    // at start-up.
    if (playOnStart && clip)
        play();
}

void AudioSource::turnedOff() {
    stop();
    if (m_system)
        m_system->remove(*this);
    m_system = nullptr;
}

bool AudioSource::checkPlayable(const std::shared_ptr<AudioClip>& c, const char* what) {
    // This case keeps its own flag because reportOnce belongs to the system, which is null here.
    if (!m_system) {
        // Nothing advances a disabled source: it would read as playing for ever.
        if (!m_reportedDisabled)
            Log::warning(std::string(what) + ": the audio source is disabled or its object inactive; nothing plays",
                         sceneObject().path());
        m_reportedDisabled = true;
        return false;
    }
    if (!c) {
        m_system->reportOnce(m_reportedNoClip, *this, std::string(what) + ": no audio clip assigned; nothing plays");
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!checkPlayable(clip, "AudioSource.Play"))
        return;
    // A restart also takes a new voice id. The stored frame number keeps advance from moving the
    // voice within the frame that started it, so it is first mixed at time 0.
    m_main = {m_system->nextVoiceId(), clip, 0, 1, m_system->frame(), false};
    m_paused = false;
}

void AudioSource::stop() {
    m_main = {};
    m_oneShots.clear();
    m_paused = false;
}

void AudioSource::pause() {
    m_paused = true;
}
void AudioSource::resume() {
    m_paused = false;
}

void AudioSource::playOnce(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!checkPlayable(c, "AudioSource.playOnce"))
        return;
    // m_paused is left as it is, so a one-shot added to a paused source waits at time 0 until
    // resume() or play().
    m_oneShots.push_back({m_system->nextVoiceId(), std::move(c), 0, volumeScale, m_system->frame(), false});
}

bool AudioSource::isPlaying() const {
    return !m_paused && (m_main.id != 0 || !m_oneShots.empty());
}

float AudioSource::time() const {
    return static_cast<float>(m_main.time);
}

void AudioSource::setTime(float seconds) {
    if (!m_main.clip || !std::isfinite(seconds))
        return;
    // With a 2 s clip, setTime(5) lands on 2. The seek flag tells the output about the jump and is
    // cleared by endFrame once it has been passed on.
    m_main.time = math::clamp(seconds, 0.0f, m_main.clip->length());
    m_main.seek = true;
}

void AudioSource::playAt(std::shared_ptr<AudioClip> c, Vector3 position, float volume) {
    World* world = World::current();
    if (!world)
        return;
    SceneObject& o = world->createObject("One shot audio");
    o.transform().setPosition(position);
    auto* s = o.attach<AudioSource>();
    s->m_temporary = true;
    // The clip is assigned only after attach, so turnedOn finds nothing to start and the play()
    // below starts the one voice.
    s->clip = std::move(c);
    s->spatialBlend = 1;
    s->volume = volume;
    s->play();
    // With a null clip play() starts nothing, and the object just created is removed at once.
    if (!s->isPlaying())
        world->remove(o);
}

// ---- AudioListener --------------------------------------------------------------------------
void AudioListener::describe(Schema<AudioListener>& s) {
    s.help("The ear of the scene, usually on the main camera; one per scene.");
}

AudioListener::~AudioListener() {
    if (m_system)
        m_system->remove(*this);
}
void AudioListener::turnedOn() {
    m_system = &world().service<AudioSystem>();
    m_system->add(*this);
}
void AudioListener::turnedOff() {
    if (m_system)
        m_system->remove(*this);
    m_system = nullptr;
}

// The four static calls act on the AudioSystem of the current world, so a world must be current
// when they are used.
float AudioListener::volume() {
    return World::current()->service<AudioSystem>().listenerVolume();
}
void AudioListener::setVolume(float v) {
    World::current()->service<AudioSystem>().setListenerVolume(v);
}
bool AudioListener::paused() {
    return World::current()->service<AudioSystem>().listenerPaused();
}
void AudioListener::setPaused(bool p) {
    World::current()->service<AudioSystem>().setListenerPaused(p);
}

TX_REGISTER(AudioSource);
TX_REGISTER(AudioListener);

void AudioSource::drawGizmos(DebugDraw& d) {
    if (spatialBlend <= 0)
        return;  // a 2D sound has no place
    const gizmo::Kind& k = gizmo::kSound;
    d.color = {k.r, k.g, k.b, 1};
    Vector3 p = transform().position();
    d.wireSphere(p, minDistance);
    if (maxDistance <= 100)  // the default reach (500) would only draw lines far beyond the level
        d.wireSphere(p, maxDistance);
}

}  // namespace tx
