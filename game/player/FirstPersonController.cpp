/*
 * Moves a rigid body from the input axes, turns it with the mouse and layers lean, head bob,
 * weapon bob and footsteps on top. start records the rest positions of camera and weapon, and each
 * bob is an offset from those, so it cannot drift. Within update the velocity is written before
 * its length decides between moving and standing, and that state then drives the effects. When
 * movement stops, ResetHeadBob eases the camera back over several frames.
 */
#include "game/player/FirstPersonController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

TX_REGISTER(FirstPersonController);

void FirstPersonController::describe(Schema<FirstPersonController>& s) {
    s.field("movementSpeed", &FirstPersonController::movementSpeed)
        .field("mouseSensitivity", &FirstPersonController::mouseSensitivity)
        .field("headBobbingSpeed", &FirstPersonController::headBobbingSpeed)
        .field("headBobbingAmount", &FirstPersonController::headBobbingAmount)
        .field("leanAmount", &FirstPersonController::leanAmount)
        .field("footstepSounds", &FirstPersonController::footstepSounds)
        .field("footstepVolume", &FirstPersonController::footstepVolume)
        .field("bobbingResetSpeed", &FirstPersonController::bobbingResetSpeed)
        .field("weaponTransform", &FirstPersonController::weaponTransform)
        .field("weaponBobbingSpeed", &FirstPersonController::weaponBobbingSpeed)
        .field("weaponBobbingAmount", &FirstPersonController::weaponBobbingAmount);
    s.needs("RigidBody");
    s.help("Rigid-body walker with mouse look, lean, head and weapon bob; the main camera is its head.");
}

void FirstPersonController::start() {
    body = component<RigidBody>();
    // Physics must not topple the body, since update sets its rotation itself.
    if (body)
        body->constraints |= BodyLock::Rotation;
    if (Camera* cam = Camera::main())
        cameraRestLocalPosition = cam->transform().localPosition();
    emitter = sceneObject().attach<AudioSource>();
    emitter->playOnStart = false;
    emitter->spatialBlend = 1;
    if (weaponTransform)
        weaponRestPosition = weaponTransform->localPosition();
    Input::setCursorGrab(CursorGrab::Locked);
}

Vector3 FirstPersonController::HeadBobOffset() const {
    float t = Time::time();
    // The vertical wave has twice the sideways frequency and half its size, so the head is highest
    // in mid-sway and lowest at either side, like one dip per step.
    return {headBobbingAmount * std::sin(t * headBobbingSpeed),
            headBobbingAmount * std::cos(t * headBobbingSpeed * 2) * 0.5f, 0};
}

Vector3 FirstPersonController::WeaponBobOffset() const {
    float t = Time::time();
    return {weaponBobbingAmount * std::sin(t * weaponBobbingSpeed),
            weaponBobbingAmount * std::cos(t * weaponBobbingSpeed * 2) * 0.5f, 0};
}

void FirstPersonController::update() {
    Camera* cam = Camera::main();
    transform().rotate(Vector3::up, Input::axis("Mouse X") * mouseSensitivity, Space::Local);
    // Pitch is kept in a field and goes to the camera alone, while yaw turns the body; the clamp
    // stops the view at straight up and straight down.
    pitch = math::clamp(pitch - Input::axis("Mouse Y") * mouseSensitivity, -90.0f, 90.0f);
    if (cam)
        cam->transform().setLocalRotation(Quaternion::fromEuler(pitch, 0, 0));

    float h = Input::axis("Horizontal");
    float v = Input::axis("Vertical");
    Vector3 planar = transform().right() * (h * movementSpeed) + transform().forward() * (v * movementSpeed);
    Vector3 velocity = body->velocity();
    // The vertical speed is passed through unchanged so that falling is not cancelled each frame.
    body->setVelocity({planar.x, velocity.y, planar.z});

    // The share of the remaining lean covered this frame: 0.2 at 0.02 s. The cap at 1 makes a
    // frame longer than 0.1 s land on the target instead of past it.
    float fraction = math::saturate(Time::delta() * 10);
    if (body->velocity().length() > 0.1f) {
        isMoving = true;
        resettingBob = false;
        if (cam)
            cam->transform().setLocalPosition(cameraRestLocalPosition + HeadBobOffset());
        lean = math::lerp(lean, h * movementSpeed * leanAmount, fraction);
    } else {
        // Only the change from moving to standing starts a reset, as isMoving is already false on
        // the next frame.
        if (isMoving && !resettingBob) {
            resettingBob = true;
            startSequence(ResetHeadBob());
        }
        isMoving = false;
        lean = math::lerp(lean, 0, fraction);
    }

    Vector3 e = transform().localEulerAngles();
    // Roll is replaced rather than added, so the lean does not build up from frame to frame.
    transform().setLocalRotation(Quaternion::fromEuler(e.x, e.y, -lean * 10));

    if (isMoving && !emitter->isPlaying())
        PlayFootstep();

    if (weaponTransform)
        weaponTransform->setLocalPosition(weaponRestPosition + (isMoving ? WeaponBobOffset() : Vector3::zero));
}

void FirstPersonController::PlayFootstep() {
    if (footstepSounds.empty())
        return;
    auto& clip = footstepSounds[static_cast<size_t>(Random::between(0, static_cast<int>(footstepSounds.size())))];
    // An empty entry plays nothing, and while the emitter stays idle the next moving frame draws
    // again.
    if (clip)
        emitter->playOnce(clip, footstepVolume);
}

// A new step only clears the flag; a reset already under way still runs to its end.
Routine FirstPersonController::ResetHeadBob() {
    Camera* cam = Camera::main();
    if (!cam) {
        resettingBob = false;
        co_return;
    }
    Ref<Transform> head = &cam->transform();
    float progress = 0;
    // The start point is read once, so the camera returns in a straight line at even speed, in
    // about 1 / bobbingResetSpeed seconds. That speed must be above zero for the loop to end.
    Vector3 from = head->localPosition();
    while (progress < 1) {
        progress += Time::delta() * bobbingResetSpeed;
        if (head)
            head->setLocalPosition(from + (cameraRestLocalPosition - from) * math::saturate(progress));
        co_await nextFrame();
    }
    resettingBob = false;
}
