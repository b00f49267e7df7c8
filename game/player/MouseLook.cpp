#include "game/player/MouseLook.h"

#include "engine/input/Input.h"

TX_REGISTER(MouseLook);

void MouseLook::describe(Schema<MouseLook>& s) {
    s.field("target", &MouseLook::target, "what it orbits")
        .required()
        .field("rotateSpeed", &MouseLook::rotateSpeed, "degrees per unit of mouse axis, per frame");
    s.help("Orbits its object around the target about the world up axis with the mouse.");
}

void MouseLook::start() {
    transform().setParent(&target->transform(), true);
    transform().lookAt(target->transform());
}

void MouseLook::afterUpdate() {
    // Per frame, not per second: rotateSpeed is in degrees a frame, so faster frames orbit faster.
    transform().rotateAbout(target->transform().position(), Vector3::up, Input::axis("Mouse X") * rotateSpeed);
}
