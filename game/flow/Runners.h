#pragma once
// Navigation-agent runners used in levels: a course runner that goes from target to target,
// steering clear of obstacles and jumping, and a plain target follower.
#include <vector>

#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

/// Runs its navigation agent from one target to the next (wrapping), turning away from
/// obstacles near a target and jumping on "Jump" while grounded.
class timer2 : public Behaviour {
public:
    std::vector<Ref<Transform>> targets;
    float moveSpeed = 3;  // kept for scenes; the agent's speed is runSpeed
    float rotationSpeed = 3;
    float detectionDistance = 5;
    float runSpeed = 6;
    float jumpForce = 5;

    static void describe(Schema<timer2>& s);
    void start() override;
    void physicsUpdate() override;
    void collisionBegan(Collision& c) override;
    void triggerEntered(Collider& other) override;

    void Walk();
    void Jump();
    int CurrentTarget() const { return currentTarget; }
    bool Grounded() const { return grounded; }

private:
    void avoidObstacles();

    bool grounded = false;
    Ref<NavAgent> agent;
    Ref<RigidBody> body;
    int currentTarget = 0;
    std::vector<Collider*> m_near;
};

/// Sends its agent after `Objetivo` at `Velocidad`, every frame.
class online : public Behaviour {
public:
    Ref<Transform> Objetivo;
    float Velocidad = 0;
    Ref<NavAgent> IA_;

    static void describe(Schema<online>& s);
    void update() override;
};
