/*
 * Every frame adds gravity to a running velocity, moves the capsule by it, and then lets each
 * touch either walk or look. Pitch goes to the main camera and yaw to this object's own transform,
 * which also gives the walking directions. start() fetches the mover that update() uses.
 */
#include "game/player/TouchLook.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

TX_REGISTER(TouchLook);

void TouchLook::describe(Schema<TouchLook>& s) {
    s.field("sensibility", &TouchLook::sensibility, "look degrees per pixel per second")
        .field("joy", &TouchLook::joy, "the on-screen stick")
        .required()
        .field("Velocidad", &TouchLook::Velocidad);
    s.needs("CapsuleMover");
    s.help("Left half of the screen walks with the stick, right half looks; needs a CapsuleMover.");
}

void TouchLook::start() {
    mover = component<CapsuleMover>();
}

void TouchLook::update() {
    float dt = Time::delta();
    fallVelocity.y -= 9.8f * dt;
    mover->move(fallVelocity * dt);

    int half = Screen::width() / 2;
    for (const Touch& touch : Input::touches()) {
        if (touch.position.x < static_cast<float>(half)) {
            // Once per finger: two fingers on this half walk twice as fast.
            Vector3 way = transform().right() * joy->horizontal() + transform().forward() * joy->vertical();
            mover->move(way * Velocidad * dt);
        } else if (touch.position.x > static_cast<float>(half)) {
            // The angle is kept here instead of being read back from the camera, so the clamp
            // works on a plain -90 to 90 range. At sensibility 100, 10 pixels in a 0.02 second
            // frame turn 20 degrees.
            pitch = math::clamp(pitch - touch.delta.y * sensibility * dt, -90.0f, 90.0f);
            if (Camera* cam = Camera::main())
                cam->transform().setLocalRotation(Quaternion::fromEuler(pitch, 0, 0));
            transform().rotate(Vector3::up, touch.delta.x * sensibility * dt, Space::World);
        }
    }
}
