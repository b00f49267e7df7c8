#pragma once
// Two bare test motors on the keyboard axes, in world axes.
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

/// Slides the capsule along the world axes with the keyboard axes; no gravity.
class PlayerMotor : public Behaviour {
public:
    float speed = 0;

    static void describe(Schema<PlayerMotor>& s);
    void start() override;
    void update() override;

private:
    Ref<CapsuleMover> mover;
};

/// Moves a rigid body sideways along world x with the horizontal axis; gravity stays its own.
class PlayerControl : public Behaviour {
public:
    float speed = 0;

    static void describe(Schema<PlayerControl>& s);
    void start() override;
    void physicsUpdate() override;
    void triggerEntered(Collider& other) override;

private:
    Ref<RigidBody> body;
};
