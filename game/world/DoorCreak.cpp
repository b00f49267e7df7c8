#include "game/world/DoorCreak.h"

#include "engine/audio/AudioSource.h"

TX_REGISTER(DoorCreak);

namespace {
// Less than this per frame is a hinge at rest, not a swing [degrees].
constexpr float kStillAngle = 0.05f;
}  // namespace

void DoorCreak::describe(Schema<DoorCreak>& s) {
    s.field("hinge", &DoorCreak::hinge, "the part that turns; this object when not set")
        .field("creakSound", &DoorCreak::creakSound, "played as the door starts to swing")
        .field("restSound", &DoorCreak::restSound, "played once it has stopped")
        .field("volume", &DoorCreak::volume)
        .field("restTime", &DoorCreak::restTime, "seconds without motion before it counts as stopped");
    s.help("Beside any door: creaks when the hinge starts to turn and thuds when it stops.");
}

void DoorCreak::start() {
    m_last = turning().rotation();
}

// After the animation system and the frame's steps, so every kind of door has moved already.
void DoorCreak::afterUpdate() {
    Transform& t = turning();
    Quaternion now = t.rotation();
    bool turned = Quaternion::angle(m_last, now) > kStillAngle;
    m_last = now;
    if (turned) {
        m_still = 0;
        if (!m_moving) {
            m_moving = true;
            if (creakSound)
                AudioSource::playAt(creakSound, t.position(), volume);
        }
        return;
    }
    if (!m_moving)
        return;
    // Doors turned in the physics step may skip a frame without a step: wait before calling
    // it still.
    m_still += Time::delta();
    if (m_still >= restTime) {
        m_moving = false;
        if (restSound)
            AudioSource::playAt(restSound, t.position(), volume);
    }
}
