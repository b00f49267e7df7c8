#include "game/tethrix/DeviceCarrier.h"

#include "engine/physics/Physics.h"

TX_REGISTER(DeviceCarrier);

void DeviceCarrier::describe(Schema<DeviceCarrier>& s) {
    s.field("body", &DeviceCarrier::body, "rigid body the device pushes (the rig's rigidbodyObject)")
        .required()
        .field("mover", &DeviceCarrier::mover, "the player's capsule mover")
        .required()
        .field("motor", &DeviceCarrier::motor, "walking controller, paused while the device carries the player")
        .field("gravity", &DeviceCarrier::gravity, "units per second squared, slowing an upward throw");
    s.help("Passes the device's pushes and pulls of its rigid body on to the player's capsule mover.");
}

void DeviceCarrier::start() {
    body->affectedByGravity = false;
    body->kinematic = false;
    anchor();
}

void DeviceCarrier::anchor() {
    m_anchor = mover->transform().position();
    body->transform().setPosition(m_anchor);
    // The device reads the body's own position when it pulls; it must be this one, not the
    // pose the last step left.
    Physics::syncTransforms();
}

// Runs before the simulation of the same step, so what the body did in the last step (an
// impulse's velocity, a move to a position) is read here and its pose set back on the player.
void DeviceCarrier::physicsUpdate() {
    float dt = Time::delta();
    Vector3 motion = body->transform().position() - m_anchor;
    Vector3 v = body->velocity();
    v.x = 0;
    v.z = 0;
    bool carrying = motion.lengthSquared() > 1e-10f || v.y > 0;
    int flags = MoverContact::None;
    if (carrying)
        flags = mover->move(motion);
    if (v.y > 0) {
        v.y -= gravity * dt;
        if (v.y < 0 || (flags & MoverContact::Ceiling))
            v.y = 0;
    } else {
        v.y = 0;
    }
    body->setVelocity(v);
    if (motor && carrying != m_carrying)
        motor->setEnabled(!carrying);
    m_carrying = carrying;
    anchor();
}
