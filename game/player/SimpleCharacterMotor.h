#pragma once
#include "engine/input/Input.h"
#include "engine/physics/CapsuleMover.h"
#include "game/Game.h"

/// A capsule walker that eases into its speed, runs with left Shift and looks with the mouse on
/// the body and a camera pivot.
class SimpleCharacterMotor : public Behaviour {
public:
    CursorGrab cursorLockMode = CursorGrab::Locked;
    bool cursorVisible = false;
    float walkSpeed = 2;
    float runSpeed = 4;
    float gravity = 9.8f;
    Ref<Transform> cameraPivot;
    float lookSpeed = 45;
    bool invertY = true;
    float movementAcceleration = 1;

    static void describe(Schema<SimpleCharacterMotor>& s);
    void created() override;
    void update() override;

    Vector3 CurrentVelocity() const { return currentVelocity; }

private:
    Ref<CapsuleMover> mover;
    Vector3 targetVelocity;
    Vector3 currentVelocity;
    float speed = 0;
    Quaternion bodyRotation;
    Quaternion pivotRotation;
};
