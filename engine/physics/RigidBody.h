#pragma once
// A body the simulation moves: gravity, forces, collisions. Its colliders are those on its object
// and on child objects that have no body of their own.
#include "engine/physics/Collider.h"

namespace tx {

struct PhysicsBody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Bits of `RigidBody::constraints`; freezing works along and about the world axes.
namespace RigidBodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;
}  // namespace RigidBodyConstraints

/// An object that falls, is pushed and bounces off others.
class RigidBody : public Behaviour {
public:
    float mass = 1;  // [Limit: > 0] [kg]
    float drag = 0;  // linear damping [1/s]
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved only by code (transform or movePosition); pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    int constraints = RigidBodyConstraints::None;

    static void describe(Schema<RigidBody>& s);

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // [radians/s]
    void setAngularVelocity(Vector3 w);
    Vector3 position() const;
    Quaternion rotation() const;

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A push away from `position`, weaker towards `radius` (none beyond it). A positive
    /// `upwardsModifier` lifts the point the push comes from below it, throwing bodies upwards.
    void addExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    /// Moves to the pose during the next physics step: a kinematic body sweeps there, pushing
    /// what it meets; a dynamic one is placed there.
    void movePosition(Vector3 position);
    void moveRotation(Quaternion rotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsBody* m_body = nullptr;  // owned by the PhysicsWorld while enabled
};

}  // namespace tx
