/*
 * Steers monsters by giving a NavAgent a destination and leaving the walking to it. The plain
 * followers renew that destination every frame from a transform they reference. The others choose
 * between the player or target and a point of their own: floobble by a sight ray, pluv by a
 * one-way switch thrown by an overlap test, EnemyAiTutorial by two range checks per frame. Apart
 * from IAenemy, whose agent is a configured field, they fetch the agent from their own object in
 * created() or start(), and the later steps use it without a test.
 */
#include "game/enemies/NavFollowers.h"

#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

TX_REGISTER(EnemyMovement);
TX_REGISTER(Playerfollow);
TX_REGISTER(IAenemy);
TX_REGISTER(floobble);
TX_REGISTER(pluv);
TX_REGISTER(EnemyAiTutorial);

// ---- the plain followers ------------------------------------------------------------------------

void EnemyMovement::describe(Schema<EnemyMovement>& s) {
    s.field("target", &EnemyMovement::target);
    s.needs("NavAgent");
    s.help("Walks its navigation agent to the target, while one is set.");
}
void EnemyMovement::created() {
    agent = sceneObject().component<NavAgent>();
}
void EnemyMovement::update() {
    // Clearing the target only stops the renewal; nothing here withdraws the destination the agent
    // was last given.
    if (target)
        agent->setDestination(target->position());
}

void Playerfollow::describe(Schema<Playerfollow>& s) {
    s.field("Playerpos", &Playerfollow::Playerpos).required();
    s.needs("NavAgent");
    s.help("Walks its navigation agent to the player.");
}
void Playerfollow::created() {
    agent = sceneObject().component<NavAgent>();
}
void Playerfollow::update() {
    // The destination is a position, not a reference to the player, so it has to be given again
    // every frame to keep up.
    agent->setDestination(Playerpos->position());
}

void IAenemy::describe(Schema<IAenemy>& s) {
    s.field("objetivo", &IAenemy::objetivo)
        .required()
        .field("Velocidad", &IAenemy::Velocidad, "the agent's speed, set every frame")
        .field("IA", &IAenemy::IA)
        .required();
    s.help("Walks the agent IA to objetivo at Velocidad.");
}
void IAenemy::update() {
    // Written every frame, so a change to Velocidad takes effect at the next update, and a speed
    // set on the agent from elsewhere is overwritten.
    IA->speed = Velocidad;
    IA->setDestination(objetivo->position());
}

// ---- floobble -----------------------------------------------------------------------------------

namespace {
// Serves twice in pursue(): as the size of the random offset and as the search distance for a mesh
// point near it.
constexpr float kWanderRadius = 10;
}

void floobble::describe(Schema<floobble>& s) {
    s.field("target", &floobble::target).field("stoppingDistance", &floobble::stoppingDistance);
    s.needs("NavAgent");
    s.help("Heads for its target when in plain sight, else wanders within 10 units; picks anew at each leg's end.");
}

void floobble::start() {
    agent = sceneObject().component<NavAgent>();
    // Overwrites the agent's own setting once; update() then reads the agent's value, so later
    // changes to this field have no effect.
    agent->stoppingDistance = stoppingDistance;
}

void floobble::update() {
    if (!target)
        return;
    // Without a destination yet it has a leg to start, so a placed hunter sets off at once.
    if (!agent->hasRoute() || agent->remainingDistance() > agent->stoppingDistance)
        pursue();
}

void floobble::pursue() {
    Vector3 at = transform().position();
    Vector3 goal = target->position();
    // The target counts as seen only if the first thing the ray meets reports the target's own
    // transform. Anything else in the way, or no hit at all, leads to the random point below.
    std::optional<RayHit> hit = Physics::castRay(at, goal - at);
    if (hit && &hit->transform() == target.get()) {
        agent->setDestination(goal);
        return;
    }
    // No mesh near the random point: keep the leg it has and try another point next frame.
    if (std::optional<NavHit> p =
            NavMesh::nearestPoint(at + Random::inBall() * kWanderRadius, kWanderRadius))
        agent->setDestination(p->position);
}

// ---- pluv ---------------------------------------------------------------------------------------

void pluv::describe(Schema<pluv>& s) {
    s.field("detectionRadius", &pluv::detectionRadius)
        .field("stoppingDistance", &pluv::stoppingDistance, "a leg this close to its end is done")
        .field("player", &pluv::player)
        .required()
        .field("target", &pluv::target, "where it wanders to; empty: random points around its start");
    s.op("ChasePlayer", &pluv::ChasePlayer);
    s.needs("NavAgent");
    s.help("Wanders until something tagged Player comes within detectionRadius, then chases the player for good.");
}

void pluv::start() {
    agent = sceneObject().component<NavAgent>();
    // The fixed centre for wandering: random points are drawn around it and not around the current
    // position, so the prowler does not drift away over time.
    startPosition = transform().position();
}

void pluv::ChasePlayer() {
    // Called from outside as an operation, this gives one destination without starting the lasting
    // chase, because only update() raises chasing.
    agent->setDestination(player->position());
}

void pluv::update() {
    // Nothing sets chasing back to false, so from here on the detection and wandering code below
    // is no longer reached.
    if (chasing) {
        ChasePlayer();
        return;
    }
    // The tag decides when the chase begins, but the chase itself goes to the player field. The
    // frame that detects returns without a new destination, and ChasePlayer() runs from the next
    // one.
    Physics::overlapSphere(transform().position(), detectionRadius, m_near);
    for (Collider* c : m_near)
        if (c->sceneObject().hasTag("Player")) {
            chasing = true;
            return;
        }
    // A leg is kept while more than stoppingDistance remains: with the default 2, it walks on at
    // 2.5 and picks a new goal at 2.
    if (agent->hasRoute() && agent->remainingDistance() > stoppingDistance)
        return;
    Vector3 next;
    if (target) {
        next = target->position();
    } else {
        Vector3 r = Random::inBall();
        // detectionRadius also sets how far it wanders. The random height is dropped, so the point
        // lies level with the start position.
        next = startPosition + Vector3(r.x * detectionRadius, 0, r.z * detectionRadius);
    }
    NavPath path;
    // Only a point that can be reached all the way is accepted. Otherwise the agent is left as it
    // is, and a later update tries again with a fresh draw.
    if (NavMesh::planPath(agent->simulatedPosition(), next, path) && path.status == PathState::Reaches)
        agent->setDestination(next);
}

// ---- EnemyAiTutorial ----------------------------------------------------------------------------

void EnemyAiTutorial::describe(Schema<EnemyAiTutorial>& s) {
    s.field("agent", &EnemyAiTutorial::agent, "taken from its own object at creation")
        .field("player", &EnemyAiTutorial::player, "found at creation: the object named PlayerObj")
        .field("whatIsGround", &EnemyAiTutorial::whatIsGround)
        .field("whatIsPlayer", &EnemyAiTutorial::whatIsPlayer)
        .field("health", &EnemyAiTutorial::health)
        .field("walkPoint", &EnemyAiTutorial::walkPoint)
        .field("walkPointRange", &EnemyAiTutorial::walkPointRange)
        .field("timeBetweenAttacks", &EnemyAiTutorial::timeBetweenAttacks)
        .field("projectile", &EnemyAiTutorial::projectile, "a template with a RigidBody, thrown at each attack")
        .required()
        .field("sightRange", &EnemyAiTutorial::sightRange)
        .field("attackRange", &EnemyAiTutorial::attackRange)
        .field("playerInSightRange", &EnemyAiTutorial::playerInSightRange)
        .field("playerInAttackRange", &EnemyAiTutorial::playerInAttackRange);
    // ResetAttack and DestroyEnemy are also the strings passed to callLater() below, so these
    // names must stay the same in both places.
    s.op("TakeDamage", &EnemyAiTutorial::TakeDamage)
        .op("ResetAttack", &EnemyAiTutorial::ResetAttack)
        .op("DestroyEnemy", &EnemyAiTutorial::DestroyEnemy);
    s.needs("NavAgent");
    s.help("Patrols random ground points, chases PlayerObj in sight range, throws its projectile in attack range.");
}

void EnemyAiTutorial::created() {
    if (SceneObject* p = world().find("PlayerObj"))
        player = p->transform();
    else
        logWarning("EnemyAiTutorial: no object named PlayerObj in the scene; it will only patrol");
    agent = sceneObject().component<NavAgent>();
}

void EnemyAiTutorial::update() {
    Vector3 at = transform().position();
    // Both checks share one scratch list, which is fine because only the counts are used. With
    // sightRange 10 and attackRange 3, a player collider about 12 away means patrolling, 6 chasing
    // and 2 attacking.
    playerInSightRange = Physics::overlapSphere(at, sightRange, m_overlaps, whatIsPlayer) > 0;
    playerInAttackRange = Physics::overlapSphere(at, attackRange, m_overlaps, whatIsPlayer) > 0;
    if (!playerInSightRange && !playerInAttackRange)
        Patroling();
    else if (playerInSightRange && !playerInAttackRange)
        ChasePlayer();
    else if (playerInSightRange && playerInAttackRange)
        AttackPlayer();
}

void EnemyAiTutorial::Patroling() {
    // A search can fail, in which case no destination is given this frame and the next one draws
    // again. A point that is found is used at once, and coming within 1 unit releases it so that
    // the next frame looks for another.
    if (!walkPointSet)
        SearchWalkPoint();
    if (walkPointSet) {
        agent->setDestination(walkPoint);
        if (Vector3::distance(transform().position(), walkPoint) < 1)
            walkPointSet = false;
    }
}

void EnemyAiTutorial::SearchWalkPoint() {
    float dz = Random::between(-walkPointRange, walkPointRange);
    float dx = Random::between(-walkPointRange, walkPointRange);
    Vector3 at = transform().position();
    // Drawn around the current position, not the starting one, so successive points can take the
    // patrol across the level.
    walkPoint = {at.x + dx, at.y, at.z + dz};
    // The point counts only if a ray from it along the monster's own downward direction meets a
    // whatIsGround layer within 2 units. One hanging 3 units above the floor beyond a ledge is
    // refused.
    if (Physics::castRay(walkPoint, -transform().up(), 2, whatIsGround))
        walkPointSet = true;
}

void EnemyAiTutorial::ChasePlayer() {
    agent->setDestination(player->position());
}

void EnemyAiTutorial::AttackPlayer() {
    // Making its own position the destination halts the agent for the throw.
    agent->setDestination(transform().position());
    // Done before the cool-down test, so it keeps facing the player between throws, and before the
    // impulses, which take their direction from forward() and up().
    transform().lookAt(*player);
    if (alreadyAttacked)
        return;
    SceneObject& thrown = spawn(*projectile, transform().position(), Quaternion::identity);
    if (RigidBody* rb = thrown.component<RigidBody>()) {
        // An impulse changes velocity by its size divided by the mass: a body of mass 1 leaves at
        // 32 units/s forward and, with the line below, 8 upward.
        rb->addForce(transform().forward() * 32, ForceMode::Impulse);
        rb->addForce(transform().up() * 8, ForceMode::Impulse);
    } else {
        logWarning("EnemyAiTutorial: its projectile has no RigidBody, so it is not thrown");
    }
    // Raised even when nothing could be thrown, so a projectile without a RigidBody logs its
    // warning once per cool-down and not every frame.
    alreadyAttacked = true;
    callLater("ResetAttack", timeBetweenAttacks);
}

void EnemyAiTutorial::TakeDamage(int damage) {
    health -= static_cast<float>(damage);
    // Reaching exactly zero is enough: 10 health and a hit of 10 schedules the removal, which
    // follows half a second later.
    if (health <= 0)
        callLater("DestroyEnemy", 0.5f);
}
