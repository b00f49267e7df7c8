#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleMover.h"
#include "game/Game.h"

class FP_FootSteps;
class FP_Input;

/// The mobile first-person motor: walk, run, crouch, jump, slide down steep ground and steer
/// in the air, from the touch surfaces or from keyboard and mouse.
class FP_Controller : public Behaviour {
public:
    bool canControl = true;
    float gravity = 20;
    float walkSpeed = 6;
    float runSpeed = 11;
    float jumpForce = 8;
    float crouchSpeed = 2;
    float crouchHeight = 1;
    std::string crouchKey = "left ctrl";
    std::string runKey = "left shift";
    std::string jumpKey = "space";
    bool airControl = true;
    bool canCrouch = true;
    bool canJump = true;
    bool canRun = true;
    Ref<CapsuleMover> controller;

    static void describe(Schema<FP_Controller>& s);
    void created() override;
    void start() override;
    void update() override;
    void physicsUpdate() override;
    void moverTouched(MoverHit& hit) override;

    bool IsGrounded() const { return grounded; }
    bool IsCrouchPressed() const { return crouchPressed; }
    bool IsRunPressed() const { return runPressed; }
    const std::string& GetSurfaceTag() const { return surfaceTag; }
    /// The emitter of the jump and landing clips; empty before start.
    AudioSource* Emitter() const { return audioSource.get(); }
    /// Assigns the clip to the emitter and plays it if there is one.
    static void PlayClip(const std::shared_ptr<AudioClip>& clip, AudioSource& emitter);

    /// The velocity the motor applies each physics step (tests and the camera read it).
    Vector3 MoveDirection() const { return moveDirection; }
    bool IsCrouching() const { return crouching; }
    bool IsSliding() const { return sliding; }

private:
    bool HeadClear() const;
    bool SlowEnoughToSlide() const;

    Vector3 moveDirection;
    Vector3 lastContactPoint;
    Vector3 contactNormal;
    Ref<AudioSource> audioSource;
    Ref<FP_FootSteps> footSteps;
    Ref<Transform> body;
    Ref<FP_Input> input;
    std::optional<RayHit> groundHit;
    bool playerControl = false;
    bool crouching = false;
    bool grounded = false;
    bool sliding = false;
    bool crouchPressed = false;
    bool jumpPressed = false;
    bool runPressed = false;
    int jumpCooldownSteps = 1;
    int jumpTimer = 0;
    int falling = 0;
    int jumpSoundCount = 0;
    int runForwardBoost = 0;
    float antiBumpFactor = 0.75f;
    float diagonalFactor = 1;
    float slideSpeed = 2;
    float crouchedHeight = 0;
    float inputX = 0;
    float inputY = 0;
    float standingHeight = 0;
    float groundRayLength = 0;
    float slideLimit = 0;
    float currentSpeed = 0;
    std::string surfaceTag;
};
