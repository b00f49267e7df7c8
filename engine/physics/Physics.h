#pragma once
// Queries on the current world's physics, contact records and debug lines.
//
// Index: Triggers - RayHit - ContactPoint / Collision - MoverHit
// - Segment - Physics (the static query functions).
//
// Results refer to colliders through raw pointers: valid until the end of the current frame
// (destroyed components are freed then); keep a Ref<Collider> to hold on longer. Every query
// first brings the physics world in line with transforms moved by code.
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Project.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/math/Quaternion.h"

namespace tx {

class Collider;
class RigidBody;
class CapsuleMover;
class SceneObject;
class Transform;
class World;

/// Whether a query meets trigger volumes. `ProjectDefault` follows `Physics::queriesMeetTriggers`.
enum class Triggers { ProjectDefault, Meet, Skip };

struct RayHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // from the origin of the ray or cast [units]

    RigidBody* body() const;
    Transform& transform() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other collider towards this one
    float separation = 0;
    Collider* own = nullptr;
    Collider* other = nullptr;
};

/// What a collision notification tells the receiver about the other side.
class Collision {
public:
    static constexpr int kMaxContacts = 4;

    Collider& collider() const { return *m_collider; }
    /// The other side's body; nullptr for a collider without one.
    RigidBody* body() const;
    SceneObject& sceneObject() const;
    Transform& transform() const;
    /// Velocity of the other side relative to this one at the first contact [units/s].
    Vector3 relativeVelocity() const { return m_relativeVelocity; }
    std::span<const ContactPoint> contacts() const { return {m_contacts, static_cast<size_t>(m_contactCount)}; }
    int contactCount() const { return m_contactCount; }

private:
    friend class PhysicsWorld;
    Collider* m_collider = nullptr;
    Vector3 m_relativeVelocity;
    ContactPoint m_contacts[kMaxContacts];
    int m_contactCount = 0;
};

/// One collider the capsule mover touched during a `move`.
class MoverHit {
public:
    CapsuleMover& mover() const { return *m_mover; }
    Collider& collider() const { return *m_collider; }
    SceneObject& sceneObject() const;
    Transform& transform() const;
    RigidBody* body() const;
    Vector3 point;
    Vector3 normal;
    Vector3 direction;  // unit direction of the whole move
    float travelled = 0;   // how far the mover had travelled when it touched [units]

private:
    friend class CapsuleMover;
    CapsuleMover* m_mover = nullptr;
    Collider* m_collider = nullptr;
};

/// A debug line for the gizmo overlay.
struct Segment {
    Vector3 a, b;
    Color color;
};

namespace Physics {

// Directions need not be unit length; a zero direction hits nothing. `maxDistance` [Limit: >= 0]
// is Infinity for no limit. `mask` holds the layers that may be hit. A collider that contains
// the origin of a ray is not hit; a sphere cast skips colliders the sphere overlaps at its start.

std::optional<RayHit> castRay(Vector3 origin, Vector3 direction, float maxDistance = math::kInfinity,
                                  LayerMask mask = LayerMask::queried(),
                                  Triggers triggers = Triggers::ProjectDefault);
/// Every collider along the ray, nearest first, one hit each; `hits` is cleared and refilled.
int rayHits(Vector3 origin, Vector3 direction, std::vector<RayHit>& hits, float maxDistance = math::kInfinity,
               LayerMask mask = LayerMask::queried(),
               Triggers triggers = Triggers::ProjectDefault);
std::optional<RayHit> castSphere(Vector3 origin, float radius, Vector3 direction,
                                     float maxDistance = math::kInfinity, LayerMask mask = LayerMask::queried(),
                                     Triggers triggers = Triggers::ProjectDefault);
/// A ray from `start` that stops at `end`.
std::optional<RayHit> castLine(Vector3 start, Vector3 end, LayerMask mask = LayerMask::queried(),
                                   Triggers triggers = Triggers::ProjectDefault);
/// Colliders touching or inside the sphere; `results` is cleared and refilled. Returns the count.
int overlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, LayerMask mask = LayerMask::queried(),
                  Triggers triggers = Triggers::ProjectDefault);
/// As overlapSphere, for a box of the given half extents and orientation.
int overlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
               Quaternion orientation = Quaternion::identity, LayerMask mask = LayerMask::queried(),
               Triggers triggers = Triggers::ProjectDefault);
bool anyInSphere(Vector3 center, float radius, LayerMask mask = LayerMask::queried(),
                 Triggers triggers = Triggers::ProjectDefault);
/// Whether the sphere touches or contains this one collider: overlapSphere's test of one
/// collider, for a caller that looks for one object only. False while the collider is off.
bool sphereTouches(const Collider& collider, Vector3 center, float radius);

/// Stops (or restores) contacts and trigger notifications between two colliders.
void ignorePair(Collider& a, Collider& b, bool ignore = true);
/// Changes the project's collision matrix for the rest of the run.
void ignoreLayerPair(int layerA, int layerB, bool ignore = true);
/// Whether the two layers collide in the current collision matrix.
bool layersCollide(int layerA, int layerB);
/// Index of a named layer, or -1 for an unknown name.
int layerNamed(std::string_view name);

Vector3 gravity();
void setGravity(Vector3 g);
/// Project-wide default for `Triggers::ProjectDefault`; true: queries meet triggers.
bool queriesMeetTriggers();
void setQueriesMeetTriggers(bool hit);
/// Pushes moved transforms and edited collider and body fields to the physics world now.
/// Queries pick up moved transforms by themselves; steps pick up everything.
void syncTransforms();

/// Line segments outlining every enabled collider of `world` (solid green, triggers cyan).
std::vector<Segment> debugSegments(World& world);

}  // namespace Physics
}  // namespace tx
