#pragma once
// Monsters moved by physics: pushed by forces or dragged by a steered body, so they bump into
// walls and each other like the props do.
#include <vector>

#include "engine/core/Project.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

/// A body that is pushed towards its target every frame and shoved away from whatever enters
/// its trigger volume.
class ChasePlayer : public Behaviour {
public:
    Ref<Transform> target;
    float speed = 5;
    float attackDistance = 2;  // kept for designers; nothing reads it
    int attackDamage = 10;     // kept for designers; nothing reads it

    static void describe(Schema<ChasePlayer>& s);
    void created() override;
    void update() override;
    void triggerEntered(Collider& other) override;

private:
    Ref<RigidBody> body;
};

/// A shambler that drags itself along behind a steered `attractor` body: it wanders around a
/// point, jitters free when it scrapes a wall, and makes for the player on sight.
class SimpleZombieAI : public Behaviour {
public:
    Ref<Transform> player;
    Ref<RigidBody> attractor;
    LayerMask groundLayer = LayerMask::none();  // kept for designers; nothing reads it
    LayerMask playerLayer = LayerMask::none();
    LayerMask wallLayer = LayerMask::none();
    float attractorSpeed = 5;
    float detectionRange = 10;
    float followDistance = 5;  // kept for designers; nothing reads it
    float patrolDistance = 10;

    static void describe(Schema<SimpleZombieAI>& s);
    void start() override;
    void update() override;

    bool isChasing() const { return chasing; }
    bool isTouchingWall() const { return touchingWall; }
    bool patrolling() const;
    Vector3 patrolPoint() const { return m_patrolPoint; }
    Vector3 patrolOrigin() const { return m_origin; }

private:
    Routine Patrol();
    void steerTowards(Vector3 point);
    void checkWall();
    bool seesPlayer() const;
    Vector3 drawPatrolPoint() const;

    bool touchingWall = false;
    bool chasing = false;
    SequenceId patrol;
    Vector3 m_origin, m_patrolPoint;
};
