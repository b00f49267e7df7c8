/*
 * Sets a target velocity from input or gravity, eases the current velocity towards it and hands
 * the step to the capsule mover, then applies the mouse to the body and the pivot. Velocities
 * persist between frames, while rotations are read back from the transforms, so a turn made
 * elsewhere is kept.
 */
#include "game/player/SimpleCharacterMotor.h"

TX_REGISTER(SimpleCharacterMotor);

void SimpleCharacterMotor::describe(Schema<SimpleCharacterMotor>& s) {
    s.field("cursorLockMode", &SimpleCharacterMotor::cursorLockMode)
        .field("cursorVisible", &SimpleCharacterMotor::cursorVisible)
        .field("walkSpeed", &SimpleCharacterMotor::walkSpeed)
        .field("runSpeed", &SimpleCharacterMotor::runSpeed, "with left Shift held")
        .field("gravity", &SimpleCharacterMotor::gravity)
        .field("cameraPivot", &SimpleCharacterMotor::cameraPivot, "pitched by the mouse")
        .required()
        .field("lookSpeed", &SimpleCharacterMotor::lookSpeed, "degrees per second at full mouse axis")
        .field("invertY", &SimpleCharacterMotor::invertY)
        .field("movementAcceleration", &SimpleCharacterMotor::movementAcceleration, "fraction per second");
    s.needs("CapsuleMover");
    s.help("Eased capsule walker with mouse look on the body and a camera pivot; pitch is not limited.");
}

void SimpleCharacterMotor::created() {
    mover = component<CapsuleMover>();
    Input::setCursorGrab(cursorLockMode);
    Input::setCursorVisible(cursorVisible);
    bodyRotation = pivotRotation = Quaternion::identity;
}

void SimpleCharacterMotor::update() {
    float dt = Time::delta();
    if (mover->grounded()) {
        speed = Input::held("left shift") ? runSpeed : walkSpeed;
        Vector3 local{Input::axis("Horizontal") * speed, 0, Input::axis("Vertical") * speed};
        // The whole vector is replaced while grounded, which also discards the fall speed built up
        // in the air.
        targetVelocity = transform().toWorldDirection(local);
    } else {
        // In the air only the vertical part changes: the sideways target from the last grounded
        // frame carries on, and keys do not steer.
        targetVelocity.y -= gravity * dt;
    }
    // The fraction is capped at 1 so that a long frame cannot overshoot. With movementAcceleration
    // 1 and a frame of 0.02 s, 2% of the gap closes.
    currentVelocity = Vector3::lerp(currentVelocity, targetVelocity, math::saturate(dt * movementAcceleration));
    mover->move(currentVelocity * dt);

    float y = invertY ? -Input::axis("Mouse Y") : Input::axis("Mouse Y");
    // Multiplying on the right turns about the body's own up axis. At lookSpeed 45, a full axis
    // over 0.02 s gives 0.9 degrees.
    bodyRotation =
        transform().localRotation() * Quaternion::aroundAxis(Input::axis("Mouse X") * lookSpeed * dt, Vector3::up);
    transform().setLocalRotation(bodyRotation);
    if (cameraPivot) {
        pivotRotation = cameraPivot->localRotation() * Quaternion::aroundAxis(y * lookSpeed * dt, Vector3::right);
        cameraPivot->setLocalRotation(pivotRotation);
    }
}
