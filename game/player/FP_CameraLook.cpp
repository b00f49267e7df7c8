/*
 * Drives the first-person view and the footstep timing. update() reads the look input, eases the
 * head to the capsule's height and splits the smoothed look into yaw on the body and pitch on the
 * head. physicsUpdate() derives a velocity from the body's movement and feeds it to a landing
 * spring and a stride cycle, which together offset the camera. The same cycle times the footsteps,
 * so bob and sound stay together. Both depend on the components that start() fetches.
 */
#include "game/player/FP_CameraLook.h"

#include "engine/input/Input.h"
#include "game/player/FP_Controller.h"
#include "game/player/FP_FootSteps.h"
#include "game/player/FP_Input.h"

TX_REGISTER(FP_CameraLook);

void HeadBob::describe(Schema<HeadBob>& s) {
    s.field("MainCamera", &HeadBob::MainCamera)
        .field("BobFrequency", &HeadBob::BobFrequency)
        .field("BobHeight", &HeadBob::BobHeight)
        .field("BobSwayAngle", &HeadBob::BobSwayAngle)
        .field("BobSideMovement", &HeadBob::BobSideMovement)
        .field("heightSpeedMultiplier", &HeadBob::heightSpeedMultiplier)
        .field("strideSpeedLengthen", &HeadBob::strideSpeedLengthen)
        .field("jumpLandMove", &HeadBob::jumpLandMove)
        .field("jumpLandTilt", &HeadBob::jumpLandTilt);
}

void FP_CameraLook::describe(Schema<FP_CameraLook>& s) {
    s.field("PlayerHead", &FP_CameraLook::PlayerHead)
        .required()
        .field("LookSensitivity", &FP_CameraLook::LookSensitivity)
        .field("ShootSensitivity", &FP_CameraLook::ShootSensitivity)
        .field("minimumY", &FP_CameraLook::minimumY)
        .field("maximumY", &FP_CameraLook::maximumY)
        .field("Smooth", &FP_CameraLook::Smooth)
        .field("headBob", &FP_CameraLook::headBob);
    s.needs("FP_Controller").needs("FP_Input").needs("FP_FootSteps");
    s.help("First-person look, head height, head bob and footstep timing; needs FP_Controller beside it.");
}

void FP_CameraLook::created() {
    if (headBob.MainCamera)
        headBob.MainCamera->sceneObject().setTag("MainCamera");
}

void FP_CameraLook::start() {
    controller = component<FP_Controller>();
    footSteps = component<FP_FootSteps>();
    input = component<FP_Input>();
    // Kept as a fixed base: the bob is added to this value, not to the camera's present position,
    // so offsets cannot pile up.
    cameraRestPosition = headBob.MainCamera->localPosition();
    // Footsteps need an emitter of their own: on the motor's one the first step after a fall
    // would cut off the landing clip started in the same physics step.
    audioSource = component<AudioSource>();
    if (!audioSource || (controller && audioSource == controller->Emitter()))
        audioSource = sceneObject().attach<AudioSource>();
    // Without this the first physics step would measure a false move and kick the spring and the
    // stride.
    previousPosition = transform().position();
}

void FP_CameraLook::update() {
    if (!controller->canControl)
        return;
    // Paused: the look is applied per frame, not per second, so a frozen frame must not apply
    // the smoothed look it holds (it would turn the view on and on).
    if (Time::delta() <= 0)
        return;

    if (input->UseMobileInput) {
        Vector3 look = input->GetLookDelta(), shoot = input->GetShootDelta();
        lookInputX = look.x + shoot.x;
        lookInputY = look.y + shoot.y;
    } else {
        // The factor 10 cancels the division by 10 below: an axis value held at 1 with sensitivity
        // 2 settles at 2 degrees of pitch per frame.
        lookInputX = Input::axis("Mouse X") * 10;
        lookInputY = Input::axis("Mouse Y") * 10;
    }
    currentSensitivity = input->Shoot() ? ShootSensitivity : LookSensitivity;

    const CapsuleMover& capsule = *controller->controller;
    // The eyes aim for 0.25 below the capsule's top: height 2 centred on 0 gives 0.75.
    Vector3 head = PlayerHead->localPosition();
    PlayerHead->setLocalPosition(Vector3::lerp(
        head, {head.x, capsule.center.y + capsule.height * 0.5f - 0.25f, head.z}, 0.45f));

    float t = math::saturate(Smooth * Time::delta());
    smoothedLook.x = math::lerp(smoothedLook.x, lookInputX, t);
    smoothedLook.y = math::lerp(smoothedLook.y, lookInputY, t);

    transform().rotate(Vector3::up, smoothedLook.x * (currentSensitivity / 10), Space::Local);
    // Clamping the stored pitch means that pushing past a limit builds up nothing to undo on the
    // way back.
    rotationY = math::clamp(rotationY + smoothedLook.y * (currentSensitivity / 10), minimumY, maximumY);
    PlayerHead->setLocalEulerAngles({-rotationY, PlayerHead->localEulerAngles().y, 0});
}

void FP_CameraLook::physicsUpdate() {
    float dt = Time::delta();
    Vector3 position = transform().position();
    // Uses the distance really covered, so pushing against a wall produces no stride.
    velocity = (position - previousPosition) / dt;
    velocityChange = velocity - previousVelocity;
    previousPosition = position;
    previousVelocity = velocity;

    // Landing spring: a sudden upward change of velocity (a fall stopping) pushes it down.
    springVelocity = (springVelocity - velocityChange.y - springPosition * springElastic) * springDampen;
    // A fall at 8 units/s stopped in one step changes the velocity by +8: from rest,
    // springVelocity becomes -8 * 0.8 = -6.4, and a 0.02 s step moves the spring to -0.128.
    springPosition = math::clamp(springPosition + springVelocity * dt, -0.3f, 0.3f);
    // Both must be small, since at the far end of a swing the speed alone is near zero.
    if (std::fabs(springVelocity) < springVelocityThreshold && std::fabs(springPosition) < springPositionThreshold) {
        springVelocity = 0;
        springPosition = 0;
    }

    flatSpeed = Vector3(velocity.x, 0, velocity.z).length();
    strideLength = 1 + flatSpeed * headBob.strideSpeedLengthen;
    // At 6 units/s the stride is 1 + 6 * 0.35 = 3.1, so the cycle advances 6 / 3.1 / 1.5, about
    // 1.29 per second.
    bobCycle += (flatSpeed / strideLength) * (dt / headBob.BobFrequency);
    float s = std::sin(2 * math::kPi * bobCycle);
    // Equals (s / 2) squared, from 0 to 0.25, so it peaks twice per cycle, once for each foot.
    bobFactor = (1 - (s * 0.5f + 1)) * (1 - (s * 0.5f + 1));
    swayFactor = std::sin(2 * math::kPi * bobCycle + math::kPi / 2);
    bobFade = math::lerp(bobFade, flatSpeed < 0.1f ? 0.0f : 1.0f, math::saturate(dt));
    speedHeightFactor = 1 + flatSpeed * headBob.heightSpeedMultiplier;

    bobOffsetX = -headBob.BobSideMovement * swayFactor;
    bobOffsetY = springPosition * headBob.jumpLandMove + bobFactor * headBob.BobHeight * bobFade * speedHeightFactor;
    bobTiltPitch = -springPosition * headBob.jumpLandTilt;
    bobTiltRoll = swayFactor * headBob.BobSwayAngle * bobFade;
    headBob.MainCamera->setLocalPosition(cameraRestPosition + Vector3(bobOffsetX, bobOffsetY, 0));
    headBob.MainCamera->setLocalRotation(Quaternion::fromEuler(bobTiltPitch, 0, bobTiltRoll));

    if (controller->IsGrounded()) {
        // Steps are half a cycle apart. The cycle also advances in the air, so a step can be due
        // at the moment of touchdown; PlayFirstStep takes that one.
        if (bobCycle > nextStepCycle) {
            nextStepCycle = bobCycle + 0.5f;
            if (wasGrounded)
                footSteps->PlayRandomStep(*audioSource);
            else
                footSteps->PlayFirstStep(*audioSource);
        }
        wasGrounded = true;
    } else {
        wasGrounded = false;
    }
}
