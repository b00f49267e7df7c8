#pragma once
// Behaviours a monster's animation controller runs in its states: idle, patrol, chase and
// attack, cycled by the controller's transitions on the bools "isPatroll", "Chase",
// "isAttacking" and "isChasing".
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/navigation/NavAgent.h"
#include "game/Game.h"

/// What the four states share: finding the player (the object tagged "Player") on entering,
/// and saying once when there is none.
class PlayerStateBehaviour : public StateBehaviour {
protected:
    Ref<Transform> findPlayer(AnimationController& animator);

private:
    bool m_reportedNoPlayer = false;
};

/// Standing still: after 5 seconds it asks to patrol ("isPatroll"); a player nearer than
/// `chaseRange` makes it chase ("Chase").
class IdleBehaviour : public PlayerStateBehaviour {
public:
    float timer = 0;
    Ref<Transform> player;
    float chaseRange = 10;

    static void describe(Schema<IdleBehaviour>& s);
    void stateEntered(AnimationController& animator, const StateInfo&, int) override;
    void stateUpdated(AnimationController& animator, const StateInfo&, int) override;
};

/// Walking the children of the object tagged "Points", a random one after another; after 10
/// seconds it asks to stand again, and a player nearer than `chaseRange` makes it chase.
/// Without any points it stands where it is until one of those two happens.
class PatrolBehaviour : public PlayerStateBehaviour {
public:
    float timer = 0;
    std::vector<Ref<Transform>> points;  // grows by the points' count on every entry
    Ref<NavAgent> agent;
    Ref<Transform> player;
    float chaseRange = 10;

    static void describe(Schema<PatrolBehaviour>& s);
    void stateEntered(AnimationController& animator, const StateInfo&, int) override;
    void stateUpdated(AnimationController& animator, const StateInfo&, int) override;
    void stateLeft(AnimationController& animator, const StateInfo&, int) override;

private:
    void goToRandomPoint();
};

/// Running at the player at speed 4; farther than 10 it gives up ("Chase" off) and walks at 2.
class ChaseBehaviour : public PlayerStateBehaviour {
public:
    Ref<NavAgent> agent;
    Ref<Transform> player;
    float attackRange = 2;  // kept for designers; nothing reads it
    float chaseRange = 10;  // kept for designers; the give-up distance is fixed at 10

    static void describe(Schema<ChaseBehaviour>& s);
    void stateEntered(AnimationController& animator, const StateInfo&, int) override;
    void stateUpdated(AnimationController& animator, const StateInfo&, int) override;
    void stateLeft(AnimationController& animator, const StateInfo&, int) override;
};

/// Facing the player while striking; farther than 3 it stops ("isAttacking" off), farther
/// than 15 it stops chasing too ("isChasing" off).
class AttackBehaviour : public PlayerStateBehaviour {
public:
    Ref<Transform> player;

    static void describe(Schema<AttackBehaviour>& s);
    void stateEntered(AnimationController& animator, const StateInfo&, int) override;
    void stateUpdated(AnimationController& animator, const StateInfo&, int) override;
};
