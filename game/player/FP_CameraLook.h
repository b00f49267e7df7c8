#pragma once
#include "engine/audio/AudioSource.h"
#include "game/Game.h"

class FP_Controller;
class FP_FootSteps;
class FP_Input;

/// How the camera bobs with the stride and dips on landing.
struct HeadBob {
    Ref<Transform> MainCamera;
    float BobFrequency = 1.5f;
    float BobHeight = 0.3f;
    float BobSwayAngle = 0.5f;
    float BobSideMovement = 0.05f;
    float heightSpeedMultiplier = 0.35f;
    float strideSpeedLengthen = 0.35f;
    float jumpLandMove = 1;
    float jumpLandTilt = 10;

    static void describe(Schema<HeadBob>& s);
};

/// Turns the body and pitches the head from the look input, keeps the eyes near the top of the
/// capsule, bobs the camera with the stride and times the footsteps.
class FP_CameraLook : public Behaviour {
public:
    Ref<Transform> PlayerHead;
    float LookSensitivity = 2;
    float ShootSensitivity = 1;
    float minimumY = -60;
    float maximumY = 60;
    float Smooth = 25;
    HeadBob headBob;

    static void describe(Schema<FP_CameraLook>& s);
    void created() override;
    void start() override;
    void update() override;
    void physicsUpdate() override;

    /// Head pitch in degrees; positive looks up.
    float Pitch() const { return rotationY; }
    /// Sets the head pitch, within the limits (a reload keeps the view with it).
    void setPitch(float degrees) { rotationY = math::clamp(degrees, minimumY, maximumY); }

private:
    Vector2 smoothedLook;
    float currentSensitivity = 0;
    float rotationY = 0;
    Vector3 cameraRestPosition;
    float nextStepCycle = 0.5f;
    float bobCycle = 0;
    float bobFade = 0;
    float springPosition = 0;
    float springVelocity = 0;
    float springElastic = 1.1f;
    float springDampen = 0.8f;
    float springVelocityThreshold = 0.05f;
    float springPositionThreshold = 0.05f;
    Vector3 previousPosition;
    Vector3 previousVelocity;
    Vector3 velocity;
    Vector3 velocityChange;
    bool wasGrounded = true;
    float flatSpeed = 0;
    float strideLength = 0;
    float bobFactor = 0;
    float swayFactor = 0;
    float speedHeightFactor = 0;
    float bobOffsetX = 0, bobOffsetY = 0, bobTiltPitch = 0, bobTiltRoll = 0;
    float lookInputX = 0;
    float lookInputY = 0;
    Ref<AudioSource> audioSource;
    Ref<FP_Input> input;
    Ref<FP_Controller> controller;
    Ref<FP_FootSteps> footSteps;
};
