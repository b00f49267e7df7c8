/*
 * Steers a monster by its distance to one target and hands it to physics once its health is gone.
 * start collects the limbs, agent and animator; update then measures the distance and chooses
 * between roaming, approaching and attacking. Walk, Run and Attack all go through pose, which sets
 * the animator flags and the agent together. TargetTrigger feeds the list that roaming draws from.
 */
#include "game/enemies/RoamingEnemy.h"

#include "engine/physics/Collider.h"

TX_REGISTER(Enemy);
TX_REGISTER(TargetTrigger);

namespace {
// Both limits belong to the nearer band: at exactly 8 it still approaches its target, at exactly
// 1.6 it attacks.
constexpr float kRoamBeyond = 8;  // farther than this from its target it roams to `targets`
constexpr float kAttackWithin = 1.6f;
constexpr float kWalkSpeed = 0.4f;
constexpr float kRunSpeed = 3.5f;
}  // namespace

void Enemy::describe(Schema<Enemy>& s) {
    s.field("enemyType", &Enemy::enemyType, "walking moves at 0.4, runner at 3.5")
        .field("target", &Enemy::target, "what it chases and attacks (the player)")
        .required()
        .field("targets", &Enemy::targets, "places it roams to while far from its target; TargetTrigger adds more")
        .field("healthPoints", &Enemy::healthPoints, "at 0 or below it becomes a ragdoll");
    s.op("BecomeRagdoll", &Enemy::BecomeRagdoll).op("PickRandomTarget", &Enemy::PickRandomTarget);
    s.needs("NavAgent");
    s.help("A ragdoll monster on a navigation agent: roams its targets, walks or runs at its target, attacks at 1.6.");
}

void Enemy::start() {
    // Kinematic limbs follow the animation instead of forces. BecomeRagdoll frees just the bodies
    // collected here, so one added later would not be let go.
    for (RigidBody* rb : sceneObject().componentsBelow<RigidBody>(true)) {
        rb->kinematic = true;
        rb->sceneObject().setTag("Enemy");
        bodies.emplace_back(rb);
    }
    agent = sceneObject().component<NavAgent>();
    animator = sceneObject().component<AnimationController>();
    if (!animator)
        animator = sceneObject().componentBelow<AnimationController>();
}

void Enemy::update() {
    if (healthPoints <= 0) {
        BecomeRagdoll();
        return;  // the rest of the step would switch the agent back on under a falling body
    }
    distanceToTarget = Vector3::distance(transform().position(), target->position());

    // The limit is on the squared length, so 1e-10 means within 0.00001 units of the path's end.
    if ((agent->transform().position() - agent->pathEnd()).lengthSquared() < 1e-10f)
        PickRandomTarget();

    if (distanceToTarget > kRoamBeyond) {
        // Nowhere to roam until a TargetTrigger has shown it a place: it keeps its pose.
        if (currentTargetIndex < 0 || currentTargetIndex >= static_cast<int>(targets.size()))
            return;
        moveTowards(targets[static_cast<size_t>(currentTargetIndex)]->position());
    } else if (distanceToTarget > kAttackWithin) {
        moveTowards(target->position());
    } else {
        Attack();
    }
}

void Enemy::moveTowards(Vector3 destination) {
    if (enemyType == EnemyType::runner)
        Run();
    else
        Walk();
    // Walk or Run has switched the agent on by now; after an attack it was off.
    agent->setDestination(destination);
}

void Enemy::PickRandomTarget() {
    if (targets.empty())
        return;
    currentTargetIndex = Random::between(0, static_cast<int>(targets.size()));
}

// The speed is applied only with the agent on; Idle and Attack pass 0 and leave the agent's old
// value in place.
void Enemy::pose(const char* name, bool agentOn, float speed) {
    if (NavAgent* a = agent.get()) {
        a->setEnabled(agentOn);
        if (agentOn)
            a->speed = speed;
    }
    // A monster without an animator still moves; only the pose is missing.
    if (AnimationController* anim = animator.get())
        for (const char* flag : {"Idle", "Walk", "Run", "Attack"})
            anim->setBoolParameter(flag, std::string_view(flag) == name);
}

void Enemy::Idle() {
    pose("Idle", false, 0);
}
void Enemy::Walk() {
    pose("Walk", true, kWalkSpeed);
}
void Enemy::Run() {
    pose("Run", true, kRunSpeed);
}
void Enemy::Attack() {
    pose("Attack", false, 0);
}

void Enemy::BecomeRagdoll() {
    m_ragdoll = true;
    if (AnimationController* anim = animator.get())
        anim->setEnabled(false);
    if (NavAgent* a = agent.get())
        a->setEnabled(false);
    // Without this, update would go on posing a monster that was dropped with health left.
    setEnabled(false);
    for (const Ref<RigidBody>& rb : bodies)
        if (RigidBody* b = rb.get()) {
            b->kinematic = false;
            // A sleeping body would hang in the air until something touched it.
            b->wake();
        }
}

void TargetTrigger::describe(Schema<TargetTrigger>& s) {
    s.field("enemy", &TargetTrigger::enemy).required().field("target", &TargetTrigger::target).required();
    s.help("On a trigger volume: the first thing to enter adds target to the enemy's targets; then it removes itself.");
}

void TargetTrigger::triggerEntered(Collider&) {
    if (m_used)
        return;
    m_used = true;
    // The enemy's index starts at 0, so the first place added to an empty list can be roamed to
    // without a draw.
    enemy->targets.push_back(target);
    remove(sceneObject());
}
