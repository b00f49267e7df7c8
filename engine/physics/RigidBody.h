#pragma once
// A body the simulation moves: gravity, forces, collisions. Its colliders are those on its object
// and on child objects that have no body of their own.
#include "engine/physics/Collider.h"

namespace tx {

struct PhysicsBody;

enum class ForceMode { Continuous, Acceleration, Impulse, VelocityChange };

/// Bits of `RigidBody::constraints`; a locked axis holds the position along, or the rotation
/// about, that world axis.
namespace BodyLock {
inline constexpr int None = 0;
inline constexpr int PositionX = 1, PositionY = 2, PositionZ = 4;
inline constexpr int RotationX = 8, RotationY = 16, RotationZ = 32;
inline constexpr int Position = 7, Rotation = 56, All = 63;
}  // namespace BodyLock

/// An object that falls, is pushed and bounces off others.
class RigidBody : public Behaviour {
public:
    float mass = 1;  // [Limit: > 0] [kg]
    float drag = 0;  // linear damping [1/s]
    float angularDrag = 0.05f;
    bool affectedByGravity = true;
    /// Moved only by code (transform or moveTo); pushes dynamic bodies, is not pushed.
    bool kinematic = false;
    int constraints = BodyLock::None;

    static void describe(Schema<RigidBody>& s);

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // [radians/s]
    void setAngularVelocity(Vector3 w);
    Vector3 position() const;
    Quaternion rotation() const;

    void addForce(Vector3 force, ForceMode mode = ForceMode::Continuous);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Continuous);
    /// A push away from `position`, weaker towards `radius` (none beyond it). A positive
    /// `lift` lifts the point the push comes from below it, throwing bodies upwards.
    void addBlast(float force, Vector3 position, float radius, float lift = 0,
                           ForceMode mode = ForceMode::Continuous);
    /// Moves to the pose during the next physics step: a kinematic body sweeps there, pushing
    /// what it meets; a dynamic one is placed there.
    void moveTo(Vector3 position);
    void turnTo(Quaternion rotation);
    /// Where the next physics step will put the body: the last `moveTo` not yet carried out,
    /// else its position. Moves asked for each frame build on it, so frames between two steps add up.
    Vector3 movingTo() const;

    bool asleep() const;
    void sleep();
    void wake();

    void turnedOn() override;
    void turnedOff() override;

private:
    friend class PhysicsWorld;
    PhysicsBody* m_body = nullptr;  // owned by the PhysicsWorld while enabled
};

}  // namespace tx
