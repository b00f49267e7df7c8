/*
 * Takes a monster through idling, patrolling, chasing and attacking by setting bools on its
 * animation controller. Entering a state looks up the player afresh, and in patrol and chase the
 * navigation agent too. The updates measure the distance and only request a change of state, which
 * the controller's transitions carry out. Leaving patrol or chase sends the agent to its own
 * position, so that no old destination carries over into the next state.
 */
#include "game/enemies/StateBehaviours.h"

TX_REGISTER_STATE_BEHAVIOUR(IdleBehaviour);
TX_REGISTER_STATE_BEHAVIOUR(PatrolBehaviour);
TX_REGISTER_STATE_BEHAVIOUR(ChaseBehaviour);
TX_REGISTER_STATE_BEHAVIOUR(AttackBehaviour);

namespace {

constexpr float kIdleFor = 5;
constexpr float kPatrolFor = 10;
constexpr float kChaseSpeed = 4;
constexpr float kWalkSpeed = 2;
// Keep this at or above the chaseRange of idle and patrol. With both at 10, a distance of exactly
// 10 changes nothing; with a range of 15, a player at 12 would switch Chase on there and off here.
constexpr float kGiveUpChase = 10;
constexpr float kStopAttack = 3;
constexpr float kStopChasing = 15;

// player must be set. Height counts towards the distance.
float distanceToPlayer(const AnimationController& animator, const Ref<Transform>& player) {
    return Vector3::distance(animator.transform().position(), player->position());
}

}  // namespace

Ref<Transform> PlayerStateBehaviour::findPlayer(AnimationController& animator) {
    if (SceneObject* p = animator.world().findTagged("Player"))
        return p->transform();
    if (!m_reportedNoPlayer)
        Log::warning(cat(typeInfo().name, ": no object tagged Player, so this state never sees one"),
                     animator.describePath());
    m_reportedNoPlayer = true;
    // The empty reference is why the states test player before they measure or turn.
    return {};
}

void IdleBehaviour::describe(Schema<IdleBehaviour>& s) {
    s.field("timer", &IdleBehaviour::timer).field("chaseRange", &IdleBehaviour::chaseRange);
}

void IdleBehaviour::stateEntered(AnimationController& animator, const StateInfo&, int) {
    // The state can be entered many times, and the timer would otherwise go on from the last
    // visit.
    timer = 0;
    player = findPlayer(animator);
}

void IdleBehaviour::stateUpdated(AnimationController& animator, const StateInfo&, int) {
    timer += Time::delta();
    if (timer > kIdleFor)
        animator.setBoolParameter("isPatroll", true);
    if (player && distanceToPlayer(animator, player) < chaseRange)
        animator.setBoolParameter("Chase", true);
}

void PatrolBehaviour::describe(Schema<PatrolBehaviour>& s) {
    s.field("timer", &PatrolBehaviour::timer).field("chaseRange", &PatrolBehaviour::chaseRange);
}

void PatrolBehaviour::stateEntered(AnimationController& animator, const StateInfo&, int) {
    timer = 0;
    player = findPlayer(animator);
    if (SceneObject* holder = animator.world().findTagged("Points"))
        for (int i = 0; i < holder->transform().childCount(); ++i)
            points.emplace_back(holder->transform().child(i));
    agent = animator.sceneObject().component<NavAgent>();
    // The first walk goes to the first point in the list; random draws begin on arrival.
    if (!points.empty() && agent)
        agent->setDestination(points.front()->position());
}

void PatrolBehaviour::goToRandomPoint() {
    if (points.empty())
        return;  // nowhere to go: it stays put rather than read past the list
    // The same point can come up again. One that no longer exists is passed over, and a later
    // update draws anew while the agent is still at rest.
    const Ref<Transform>& p = points[static_cast<size_t>(Random::between(0, static_cast<int>(points.size())))];
    if (p)
        agent->setDestination(p->position());
}

void PatrolBehaviour::stateUpdated(AnimationController& animator, const StateInfo&, int) {
    if (agent && agent->remainingDistance() <= agent->stoppingDistance)
        goToRandomPoint();
    timer += Time::delta();
    if (timer > kPatrolFor)
        animator.setBoolParameter("isPatroll", false);
    if (player && distanceToPlayer(animator, player) < chaseRange)
        animator.setBoolParameter("Chase", true);
}

void PatrolBehaviour::stateLeft(AnimationController&, const StateInfo&, int) {
    if (agent)
        agent->setDestination(agent->transform().position());
}

void ChaseBehaviour::describe(Schema<ChaseBehaviour>& s) {
    s.field("attackRange", &ChaseBehaviour::attackRange, "not read")
        .field("chaseRange", &ChaseBehaviour::chaseRange, "not read");
}

void ChaseBehaviour::stateEntered(AnimationController& animator, const StateInfo&, int) {
    player = findPlayer(animator);
    agent = animator.sceneObject().component<NavAgent>();
    if (agent)
        agent->speed = kChaseSpeed;
}

void ChaseBehaviour::stateUpdated(AnimationController& animator, const StateInfo&, int) {
    if (!player)
        return;
    if (agent)
        agent->setDestination(player->position());
    if (distanceToPlayer(animator, player) > kGiveUpChase)
        animator.setBoolParameter("Chase", false);
}

void ChaseBehaviour::stateLeft(AnimationController&, const StateInfo&, int) {
    if (!agent)
        return;
    agent->setDestination(agent->transform().position());
    // Patrol sets no speed of its own, so this is the pace it walks at after a chase.
    agent->speed = kWalkSpeed;
}

void AttackBehaviour::describe(Schema<AttackBehaviour>&) {}

void AttackBehaviour::stateEntered(AnimationController& animator, const StateInfo&, int) {
    player = findPlayer(animator);
}

void AttackBehaviour::stateUpdated(AnimationController& animator, const StateInfo&, int) {
    if (!player)
        return;
    animator.transform().lookAt(*player);
    float d = distanceToPlayer(animator, player);
    // Two separate tests: at a distance of 5 only isAttacking goes off, at 20 both do.
    if (d > kStopAttack)
        animator.setBoolParameter("isAttacking", false);
    if (d > kStopChasing)
        animator.setBoolParameter("isChasing", false);
}
