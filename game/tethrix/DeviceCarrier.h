#pragma once
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

/// Lets the device's pushes move a player who walks with a capsule mover: the device pushes
/// `body` (a collider-less rigid body beside the rig), and each physics step the motion the
/// body made is passed on to the mover, which slides along walls as it does when walking.
/// While the body carries the player, `motor` (the walking controller) is switched off so its
/// own gravity does not fight a handle pull or a scanner throw; an upward throw slows under
/// `gravity` and hands the player back to the motor at its top.
class DeviceCarrier : public Behaviour {
public:
    Ref<RigidBody> body;
    Ref<CapsuleMover> mover;
    Ref<Behaviour> motor;
    float gravity = 20;

    static void describe(Schema<DeviceCarrier>& s);
    void start() override;
    void physicsUpdate() override;

    /// The player is being moved by the device rather than by the motor.
    bool Carrying() const { return m_carrying; }

private:
    void anchor();

    Vector3 m_anchor;
    bool m_carrying = false;
};
