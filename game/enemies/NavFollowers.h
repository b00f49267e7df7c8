#pragma once
// Monsters on a navigation agent: they walk the level's navigation mesh to the player or to
// points they pick, around walls.
#include <vector>

#include "engine/core/Project.h"
#include "engine/navigation/NavAgent.h"
#include "game/Game.h"

/// Walks to its target wherever it goes, while a target is set.
class EnemyMovement : public Behaviour {
public:
    Ref<Transform> target;

    static void describe(Schema<EnemyMovement>& s);
    void created() override;
    void update() override;

private:
    Ref<NavAgent> agent;
};

/// Walks to the player wherever the player goes.
class Playerfollow : public Behaviour {
public:
    Ref<Transform> Playerpos;

    static void describe(Schema<Playerfollow>& s);
    void created() override;
    void update() override;

private:
    Ref<NavAgent> agent;
};

/// Drives the agent `IA` to `objetivo` at `Velocidad`.
class IAenemy : public Behaviour {
public:
    Ref<Transform> objetivo;
    float Velocidad = 0;
    Ref<NavAgent> IA;

    static void describe(Schema<IAenemy>& s);
    void update() override;
};

/// A hunter that heads for its target when it can see it, and otherwise wanders to random
/// places within 10 units; it picks anew only once it has walked out its current leg.
class floobble : public Behaviour {
public:
    Ref<Transform> target;
    float stoppingDistance = 2;

    static void describe(Schema<floobble>& s);
    void start() override;
    void update() override;

private:
    void pursue();

    Ref<NavAgent> agent;
};

/// A prowler that wanders around where it started (or to its `target`) until a "Player"-tagged
/// collider comes within `detectionRadius`; from then on it chases the player for good.
class pluv : public Behaviour {
public:
    float detectionRadius = 10;
    float stoppingDistance = 2;
    Ref<Transform> player;
    Ref<Transform> target;

    static void describe(Schema<pluv>& s);
    void start() override;
    void update() override;
    void ChasePlayer();

    bool isChasing() const { return chasing; }

private:
    Ref<NavAgent> agent;
    bool chasing = false;
    Vector3 startPosition;
    std::vector<Collider*> m_near;  // scratch for the detection overlap
};

/// A patrolling gunner: it wanders to random ground points, chases the player in sight range
/// and, in attack range, stands and throws `projectile` every `timeBetweenAttacks` seconds.
class EnemyAiTutorial : public Behaviour {
public:
    Ref<NavAgent> agent;
    Ref<Transform> player;
    LayerMask whatIsGround = LayerMask::none();  // masks start empty, as every unset field
    LayerMask whatIsPlayer = LayerMask::none();
    float health = 0;
    Vector3 walkPoint;
    float walkPointRange = 0;
    float timeBetweenAttacks = 0;
    Ref<SceneObject> projectile;
    float sightRange = 0;
    float attackRange = 0;
    bool playerInSightRange = false;
    bool playerInAttackRange = false;

    static void describe(Schema<EnemyAiTutorial>& s);
    void created() override;
    void update() override;

    void TakeDamage(int damage);
    void ResetAttack() { alreadyAttacked = false; }
    void DestroyEnemy() { remove(sceneObject()); }

    bool hasWalkPoint() const { return walkPointSet; }
    bool attackedRecently() const { return alreadyAttacked; }

private:
    void Patroling();
    void SearchWalkPoint();
    void ChasePlayer();
    void AttackPlayer();

    bool walkPointSet = false;
    bool alreadyAttacked = false;
    std::vector<Collider*> m_overlaps;  // scratch for the range checks
};
