#pragma once
// A door's voice, for any of the doors: it creaks when the door starts to swing and thuds when
// it comes to rest, whatever moved it (an animation, a turn by code, a snap).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/Game.h"

/// Listens to a door's hinge: a creak as it starts to turn, a thud once it has stopped.
class DoorCreak : public Behaviour {
public:
    /// The part that turns; this object when not set.
    Ref<Transform> hinge;
    std::shared_ptr<AudioClip> creakSound;
    std::shared_ptr<AudioClip> restSound;
    float volume = 1;
    /// How long the hinge must stay still before it counts as at rest [s].
    float restTime = 0.15f;

    static void describe(Schema<DoorCreak>& s);
    void start() override;
    void afterUpdate() override;

    bool Moving() const { return m_moving; }

private:
    Transform& turning() const { return hinge ? *hinge : transform(); }

    Quaternion m_last;
    float m_still = 0;
    bool m_moving = false;
};
