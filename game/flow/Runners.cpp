/*
 * Steers navigation agents toward scene objects. On each physics step timer2 sends its agent to
 * the current target while that is far, or turns away from obstacles once it is near; entering a
 * trigger tagged Target moves on to the next. Ground contact permits a jump and jumping withdraws
 * that permission. The simpler online resends speed and goal every frame.
 */
#include "game/flow/Runners.h"

#include "engine/input/Input.h"

TX_REGISTER(timer2);
TX_REGISTER(online);

void timer2::describe(Schema<timer2>& s) {
    s.field("targets", &timer2::targets, "visited in order, wrapping")
        .field("moveSpeed", &timer2::moveSpeed, "not used")
        .field("rotationSpeed", &timer2::rotationSpeed)
        .field("detectionDistance", &timer2::detectionDistance, "[units]")
        .field("runSpeed", &timer2::runSpeed, "the agent's speed [units/s]")
        .field("jumpForce", &timer2::jumpForce, "upward impulse");
    s.op("Walk", &timer2::Walk).op("Jump", &timer2::Jump);
    s.help("Runs its NavAgent from target to target; needs a RigidBody for jumps.");
}

void timer2::start() {
    agent = component<NavAgent>();
    body = component<RigidBody>();
    // Copied once, so a later change of runSpeed does not reach the agent.
    agent->speed = runSpeed;
}

void timer2::physicsUpdate() {
    // Without targets there is nowhere to run; the agent keeps whatever it was doing.
    if (targets.empty())
        return;
    if (currentTarget < 0 || currentTarget >= static_cast<int>(targets.size()))
        currentTarget = 0;
    const Transform& target = *targets[static_cast<size_t>(currentTarget)];
    const float d = (target.position() - transform().position()).length();
    // Within range no new destination is sent; the agent keeps the last one Walk gave it.
    if (d <= detectionDistance)
        avoidObstacles();
    else
        Walk();
    if (grounded && Input::buttonPressed("Jump"))
        Jump();
}

void timer2::Walk() {
    if (targets.empty())
        return;
    // Walk can also be called as an operation, so it guards the index itself: with 3 targets,
    // index 3 becomes 0.
    agent->setDestination(targets[static_cast<size_t>(currentTarget) % targets.size()]->position());
}

void timer2::Jump() {
    body->addForce(Vector3::up * jumpForce, ForceMode::Impulse);
    // Blocks another jump from physicsUpdate until a new contact with Ground begins.
    grounded = false;
}

void timer2::avoidObstacles() {
    const Vector3 self = transform().position();
    Physics::overlapSphere(self, detectionDistance, m_near);
    Vector3 away;
    for (Collider* c : m_near) {
        if (!c->sceneObject().hasTag("Obstacle"))
            continue;
        Vector3 v = self - c->transform().position();
        // Unit vectors give each obstacle equal weight whatever its distance; one at the runner's
        // own position has no direction and is left out.
        if (v.length() >= 1e-5f)
            away = away + v.normalized();
    }
    // Obstacles on opposite sides can cancel out, and then the rotation is kept.
    if (away.lengthSquared() >= 1e-10f) {
        Quaternion look = Quaternion::rotationLookingAt(away);
        // Covers a fraction of the remaining turn per step: speed 3 with a 0.02 s step gives 0.06.
        transform().setRotation(
            Quaternion::slerp(transform().rotation(), look, rotationSpeed * Time::physicsDelta()));
    }
}

void timer2::collisionBegan(Collision& c) {
    if (c.sceneObject().hasTag("Ground"))
        grounded = true;
}

void timer2::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("Target") || targets.empty())
        return;
    // With 3 targets, index 2 goes back to 0.
    currentTarget = (currentTarget + 1) % static_cast<int>(targets.size());
}

void online::describe(Schema<online>& s) {
    s.field("Objetivo", &online::Objetivo, "followed")
        .field("Velocidad", &online::Velocidad, "[units/s]")
        .field("IA_", &online::IA_, "the agent sent after it");
    s.help("Sends a NavAgent after a target every frame.");
}

void online::update() {
    IA_->speed = Velocidad;
    IA_->setDestination(Objetivo->position());
}
