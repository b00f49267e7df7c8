#pragma once
// Monsters that move their own position straight at the player (or at a point), without
// navigation or physics: they pass through walls, so levels give them open ground.
#include <memory>
#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "game/Game.h"

/// A creature that drifts straight at the player in all three axes, never stopping, with its
/// sound looping the whole time.
class flobble : public Behaviour {
public:
    Ref<Transform> player;
    float movementSpeed = 3;
    std::shared_ptr<AudioClip> flobbleSound;

    static void describe(Schema<flobble>& s);
    void created() override;
    void update() override;

private:
    Ref<AudioSource> source;
};

/// A creature that turns to its target and glides at it once within `detectionRange`; within
/// `attackRange` it attacks on a cool-down (the attack itself does nothing to the player).
class FLOBBLE : public Behaviour {
public:
    float moveSpeed = 3;
    float detectionRange = 5;
    float attackRange = 2;
    float attackCooldown = 2;
    Ref<Transform> target;

    static void describe(Schema<FLOBBLE>& s);
    void update() override;
    void ResetAttack() { attackCoolingDown = false; }

    bool coolingDown() const { return attackCoolingDown; }

private:
    bool attackCoolingDown = false;
};

/// A creature that notices the player within `detectionRange`, follows from the next frame on
/// and gives up as soon as the player is farther than that again.
class EN : public Behaviour {
public:
    Ref<Transform> player;
    float movementSpeed = 3;
    float detectionRange = 10;

    static void describe(Schema<EN>& s);
    void update() override;

    bool isChasing() const { return chasing; }

private:
    bool chasing = false;
};

/// A creature that crawls at the player over the ground; within `attackDistance` it strikes
/// (animation trigger "Attack") and, `attackDelay` seconds later, the level restarts.
class SpindlemawAI : public Behaviour {
public:
    Ref<Transform> player;
    float movementSpeed = 3;
    float attackDistance = 2;
    float attackDelay = 2;
    std::string levelToRestart = "Level";

    static void describe(Schema<SpindlemawAI>& s);
    void start() override;
    void update() override;
    void RestartLevel();

    bool isAttacking() const { return attacking; }

private:
    bool attacking = false;
    Ref<AnimationController> animator;
    bool restarting = false;
};

/// A creature that faces its target and walks at it; in reach it attacks every `attackDelay`
/// seconds. Drives the animator's bools "isMoving" and "isAttacking".
/// Registered as GlobalEnemyAI: the enemy package's brain already answers to EnemyAI.
class EnemyAI : public Behaviour {
public:
    Ref<Transform> target;
    float moveSpeed = 3;
    float attackRange = 1;
    float attackDelay = 1;
    Ref<AnimationController> anim;

    static void describe(Schema<EnemyAI>& s);
    void start() override;
    void update() override;

    bool isAttacking() const { return attacking; }
    bool isMoving() const { return moving; }

private:
    Routine Attack();

    bool attacking = false;
    bool moving = false;
};

/// Glides to a patrol point, slowing as it nears it, then follows the point wherever it moves.
class Patrullador : public Behaviour {
public:
    Ref<Transform> puntoDePatrulla;
    float distanciaUmbral = 0.1f;
    float velocidad = 2;

    static void describe(Schema<Patrullador>& s);
    void start() override;
    void update() override;

private:
    Vector3 patrolTarget;
};
