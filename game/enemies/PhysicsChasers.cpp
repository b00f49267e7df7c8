/*
 * Drives monsters through rigid bodies instead of writing positions. ChasePlayer adds forces to
 * its own body, while SimpleZombieAI sets the velocity of a separate attractor body. The zombie
 * has two modes that must not steer at once: the Patrol() sequence wanders while the player is
 * unseen, and update() stops it on sight, steers at the player itself, and starts a new patrol
 * when sight is lost.
 */
#include "game/enemies/PhysicsChasers.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

TX_REGISTER(ChasePlayer);
TX_REGISTER(SimpleZombieAI);

// ---- ChasePlayer --------------------------------------------------------------------------------

void ChasePlayer::describe(Schema<ChasePlayer>& s) {
    s.field("target", &ChasePlayer::target)
        .required()
        .field("speed", &ChasePlayer::speed, "force towards the target, and away from what enters its trigger")
        .field("attackDistance", &ChasePlayer::attackDistance, "not read")
        .field("attackDamage", &ChasePlayer::attackDamage, "not read");
    s.needs("RigidBody");
    s.help("A body pushed towards its target every frame and away from anything entering its trigger volume.");
}

void ChasePlayer::created() {
    body = sceneObject().component<RigidBody>();
}

void ChasePlayer::update() {
    // Normalised, so the push is equally strong at any distance.
    body->addForce((target->position() - transform().position()).normalized() * speed);
}

void ChasePlayer::triggerEntered(Collider& other) {
    // Applied once as a collider enters, not for as long as it stays inside.
    body->addForce((transform().position() - other.transform().position()).normalized() * speed);
}

// ---- SimpleZombieAI -----------------------------------------------------------------------------

namespace {
constexpr float kReached = 0.5f;     // this close to a patrol point counts as there
constexpr float kWallTouch = 0.2f;   // a wall collider within this counts as touched
constexpr float kWallJitter = 0.1f;  // random push that frees it from a wall
}  // namespace

void SimpleZombieAI::describe(Schema<SimpleZombieAI>& s) {
    s.field("player", &SimpleZombieAI::player)
        .required()
        .field("attractor", &SimpleZombieAI::attractor, "the body it steers; the zombie follows it")
        .required()
        .field("groundLayer", &SimpleZombieAI::groundLayer, "not read")
        .field("playerLayer", &SimpleZombieAI::playerLayer, "the only layers its sight ray meets")
        .field("wallLayer", &SimpleZombieAI::wallLayer)
        .field("attractorSpeed", &SimpleZombieAI::attractorSpeed)
        .field("detectionRange", &SimpleZombieAI::detectionRange)
        .field("followDistance", &SimpleZombieAI::followDistance, "not read")
        .field("patrolDistance", &SimpleZombieAI::patrolDistance, "how far from its origin it wanders");
    s.help("Steers its attractor body: wanders around a point, jitters off walls, makes for the player on sight.");
}

bool SimpleZombieAI::patrolling() const {
    return patrol && world().sequenceRunning(patrol.id);
}

void SimpleZombieAI::start() {
    patrol = startSequence(Patrol());
}

void SimpleZombieAI::update() {
    if (seesPlayer()) {
        chasing = true;
        // The sequence is stopped before steering, or it would go on setting the attractor's
        // velocity towards its patrol point. The emptied handle makes later frames of the chase
        // skip this.
        if (patrol)
            stopSequence(patrol);
        patrol = {};
        steerTowards(player->position());
    } else if (chasing) {
        chasing = false;
        patrol = startSequence(Patrol());
    }
}

// Only the player's layers are tested, so walls on other layers do not hide the player.
bool SimpleZombieAI::seesPlayer() const {
    Vector3 at = transform().position();
    std::optional<RayHit> hit = Physics::castRay(at, player->position() - at, detectionRange, playerLayer);
    return hit && &hit->transform() == player.get();
}

Vector3 SimpleZombieAI::drawPatrolPoint() const {
    // The two axes are drawn separately, so the area is a square: with patrolDistance 5 a corner
    // lies about 7.07 from the origin.
    float x = Random::between(-patrolDistance, patrolDistance);
    float z = Random::between(-patrolDistance, patrolDistance);
    return m_origin + Vector3(x, 0, z);
}

Routine SimpleZombieAI::Patrol() {
    // Read anew at each start, so after a chase it wanders around the place where it lost the
    // player.
    m_origin = transform().position();
    m_patrolPoint = drawPatrolPoint();
    for (;;) {
        steerTowards(m_patrolPoint);
        // Arrival is judged from the zombie's own position, although steerTowards() aims from the
        // attractor's.
        if (Vector3::distance(transform().position(), m_patrolPoint) < kReached)
            m_patrolPoint = drawPatrolPoint();
        checkWall();
        // Hands control back until the next frame; without it this endless loop would never
        // return.
        co_await nextFrame();
    }
}

void SimpleZombieAI::steerTowards(Vector3 point) {
    Vector3 offset = point - attractor->position();
    offset.y = 0;
    Vector3 u = offset.normalized();
    // The vertical velocity is passed through, so falling is not disturbed. An offset of (3, 5, 4)
    // becomes the direction (0.6, 0, 0.8), which at attractorSpeed 2 gives 1.2 and 1.6 along x and
    // z.
    attractor->setVelocity({u.x * attractorSpeed, attractor->velocity().y, u.z * attractorSpeed});
    // Has to follow setVelocity(), which would otherwise overwrite the jitter.
    checkWall();
}

void SimpleZombieAI::checkWall() {
    // The touch is tested around the zombie, but the random push goes to the attractor. It is
    // added to the present velocity, so the heading changes only slightly.
    touchingWall = Physics::anyInSphere(transform().position(), kWallTouch, wallLayer);
    if (!touchingWall)
        return;
    float x = Random::between(-kWallJitter, kWallJitter);
    float z = Random::between(-kWallJitter, kWallJitter);
    attractor->setVelocity(attractor->velocity() + Vector3(x, 0, z));
}
