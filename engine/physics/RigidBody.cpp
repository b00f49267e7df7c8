/*
 * Passes a component's calls on to the Bullet body that the physics world keeps for it. Turning on
 * registers with PhysicsWorld and turning off takes the body out again; without a simulated body,
 * velocities read as zero, poses come from the transform, and forces are dropped. Forces and
 * velocities go straight to the Bullet body and wake it, while moveTo and turnTo only leave a
 * pending pose for a physics step to pick up. Kinematic bodies ignore forces and velocity changes.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace tx {

void RigidBody::describe(Schema<RigidBody>& s) {
    s.field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("affectedByGravity", &RigidBody::affectedByGravity)
        .field("kinematic", &RigidBody::kinematic)
        .field("constraints", &RigidBody::constraints,
               "lock bits: position X 1, Y 2, Z 4; rotation X 8, Y 16, Z 32");
    s.help("Moves its object by physics: mass, drag, gravity, kinematic flag and constraints.");
}

void RigidBody::turnedOn() {
    world().service<PhysicsWorld>().addBody(*this);
}
void RigidBody::turnedOff() {
    // The lookup can give null, and then there is no physics world to take the body out of.
    if (auto* physics = world().findService<PhysicsWorld>())
        physics->removeBody(*this);
}

// Reads and writes go to the simulated body; before it exists (inactive object) they do nothing.
Vector3 RigidBody::velocity() const {
    return m_body ? tx(m_body->body->getLinearVelocity()) : Vector3{};
}
void RigidBody::setVelocity(Vector3 v) {
    if (!m_body || kinematic)
        return;
    m_body->body->setLinearVelocity(bt(v));
    // Bullet does not integrate a sleeping body, so without this the new velocity would not move
    // it.
    m_body->body->activate(true);
}
Vector3 RigidBody::angularVelocity() const {
    return m_body ? tx(m_body->body->getAngularVelocity()) : Vector3{};
}
void RigidBody::setAngularVelocity(Vector3 w) {
    if (!m_body || kinematic)
        return;
    m_body->body->setAngularVelocity(bt(w));
    m_body->body->activate(true);
}
Vector3 RigidBody::position() const {
    return m_body ? tx(m_body->body->getWorldTransform().getOrigin()) : transform().position();
}
Quaternion RigidBody::rotation() const {
    return m_body ? tx(m_body->body->getWorldTransform().getRotation()) : transform().rotation();
}

void RigidBody::addForce(Vector3 f, ForceMode mode) {
    if (!m_body || kinematic)
        return;
    btRigidBody& b = *m_body->body;
    // Constraints apply to velocity changes as they do to simulated ones.
    btVector3 v = bt(f) * b.getLinearFactor();
    // Bullet applies the linear factor itself to central forces and impulses, so only the direct
    // velocity change needs v.
    switch (mode) {
        case ForceMode::Continuous:
            b.applyCentralForce(bt(f));
            break;
        case ForceMode::Acceleration:
            // Force is mass times acceleration: 10 on a mass of 2 goes in as 20. The floor keeps a
            // zero or negative mass from cancelling or reversing the push.
            b.applyCentralForce(bt(f) * std::max(mass, 1e-4f));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + v);
            break;
    }
    b.activate(true);
}

void RigidBody::addTorque(Vector3 t, ForceMode mode) {
    if (!m_body || kinematic)
        return;
    btRigidBody& b = *m_body->body;
    btMatrix3x3 inertia = b.getInvInertiaTensorWorld();
    // With a zero determinant the inverse tensor cannot be turned back into an inertia, so
    // Acceleration then adds no torque.
    bool hasInertia = inertia.determinant() != 0;
    switch (mode) {
        case ForceMode::Continuous:
            b.applyTorque(bt(t));
            break;
        case ForceMode::Acceleration:
            if (hasInertia)
                b.applyTorque(inertia.inverse() * bt(t));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(bt(t));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + bt(t) * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void RigidBody::addBlast(float force, Vector3 at, float radius, float lift, ForceMode mode) {
    if (!m_body || kinematic)
        return;
    Vector3 centre = position();
    Vector3 from = at - Vector3::up * lift;
    Vector3 away = centre - from;
    // Strength depends on the distance to the blast itself and direction on the lowered point, so
    // lift turns the push without weakening it.
    float distance = Vector3::distance(centre, at);
    if (radius > 0 && distance > radius)
        return;
    // A radius of 10 and a distance of 4 leave 0.6 of the force. A radius of zero or less gives
    // full force at any distance.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // A body right on the push point has no direction to normalise and is pushed straight up.
    Vector3 dir = away.lengthSquared() > 1e-12f ? away.normalized() : Vector3::up;
    addForce(dir * (force * falloff), mode);
}

void RigidBody::moveTo(Vector3 p) {
    // A second call before the pending position is used replaces the first.
    if (m_body)
        m_body->pendingPosition = p;
    else
        transform().setPosition(p);
}
Vector3 RigidBody::movingTo() const {
    return m_body && m_body->pendingPosition ? *m_body->pendingPosition : position();
}
void RigidBody::turnTo(Quaternion q) {
    if (m_body)
        m_body->pendingRotation = q.normalized();
    else
        transform().setRotation(q);
}

bool RigidBody::asleep() const {
    return m_body && m_body->body->getActivationState() == ISLAND_SLEEPING;
}
void RigidBody::sleep() {
    if (m_body && !kinematic) {
        // Cleared first, so the body does not resume its old motion when it wakes.
        m_body->body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->body->setAngularVelocity(btVector3(0, 0, 0));
        m_body->body->setActivationState(ISLAND_SLEEPING);
    }
}
void RigidBody::wake() {
    if (m_body)
        m_body->body->activate(true);
}

TX_REGISTER(RigidBody);

}  // namespace tx
