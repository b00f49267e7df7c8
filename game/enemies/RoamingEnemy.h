#pragma once
// The ragdoll monster: it wanders between the targets it has been shown, walks or runs at the
// player when near, attacks within reach, and falls as a ragdoll when shot down.
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/Game.h"

enum class EnemyType { walking = 0, runner = 1 };
TX_ENUM_NAMES(EnemyType, "walking", "runner");

/// A monster on a navigation agent: far from its target (over 8 units) it roams to one of
/// `targets` drawn at random, nearer it walks (or runs) straight at it, within 1.6 it attacks.
/// Its limbs are kinematic rigid bodies tagged "Enemy"; `BecomeRagdoll` (the gun) drops it.
class Enemy : public Behaviour {
public:
    EnemyType enemyType = EnemyType::walking;
    Ref<Transform> target;
    std::vector<Ref<Transform>> targets;
    int healthPoints = 2;

    static void describe(Schema<Enemy>& s);
    void start() override;
    void update() override;

    /// Switches off the animator, the agent and this brain and hands every limb to physics.
    void BecomeRagdoll();
    /// Draws the entry of `targets` to roam to; keeps the old one while the list is empty.
    void PickRandomTarget();

    // Read by tests and the gun.
    int currentTarget() const { return currentTargetIndex; }
    float distance() const { return distanceToTarget; }
    bool ragdoll() const { return m_ragdoll; }

    // The four poses; exactly one of the animator's bools "Idle", "Walk", "Run", "Attack" is set.
    void Idle();
    void Walk();
    void Run();
    void Attack();

private:
    void moveTowards(Vector3 destination);
    void pose(const char* name, bool agentOn, float speed);

    Ref<NavAgent> agent;
    int currentTargetIndex = 0;
    Ref<AnimationController> animator;
    float distanceToTarget = 0;
    std::vector<Ref<RigidBody>> bodies;
    bool m_ragdoll = false;
};

/// A trigger volume that shows the `enemy` a new place to roam to (`target`) the first time
/// anything enters it, then removes itself.
class TargetTrigger : public Behaviour {
public:
    Ref<Enemy> enemy;
    Ref<Transform> target;

    static void describe(Schema<TargetTrigger>& s);
    void triggerEntered(Collider& other) override;

private:
    bool m_used = false;  // a second collider in the same step must not add it twice
};
