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

void SimpleCharacterMotor::awake() {
    mover = getComponent<CapsuleMover>();
    Input::setCursorLockState(cursorLockMode);
    Input::setCursorVisible(cursorVisible);
    bodyRotation = pivotRotation = Quaternion::identity;
}

void SimpleCharacterMotor::update() {
    float dt = Time::deltaTime();
    if (mover->isGrounded()) {
        speed = Input::getKey("left shift") ? runSpeed : walkSpeed;
        Vector3 local{Input::getAxis("Horizontal") * speed, 0, Input::getAxis("Vertical") * speed};
        targetVelocity = transform().transformDirection(local);
    } else {
        targetVelocity.y -= gravity * dt;
    }
    currentVelocity = Vector3::lerp(currentVelocity, targetVelocity, math::clamp01(dt * movementAcceleration));
    mover->move(currentVelocity * dt);

    float y = invertY ? -Input::getAxis("Mouse Y") : Input::getAxis("Mouse Y");
    bodyRotation =
        transform().localRotation() * Quaternion::angleAxis(Input::getAxis("Mouse X") * lookSpeed * dt, Vector3::up);
    transform().setLocalRotation(bodyRotation);
    if (cameraPivot) {
        pivotRotation = cameraPivot->localRotation() * Quaternion::angleAxis(y * lookSpeed * dt, Vector3::right);
        cameraPivot->setLocalRotation(pivotRotation);
    }
}
