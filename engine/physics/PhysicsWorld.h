#pragma once
// The physics service of a world: one Bullet dynamics world for the simulation, plus one query
// tree per layer so a query walks only the layers its mask can hit.
//
// Steps in the fixed-step phase: transforms moved by code are synchronised, the world is
// simulated, dynamic bodies write their poses back, then trigger and collision notifications
// are delivered. Colliders and bodies register themselves when enabled.
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace tx {

class Collider;
class RigidBody;
class CapsuleMover;
struct PhysicsProxy;
struct PhysicsBody;

class PhysicsWorld final : public Service {
public:
    const char* name() const override { return "physics"; }
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;

    // ---- registration (called by the components)
    void addCollider(Collider& c);
    /// Takes the collider out; pairs it was in get their exit notifications at once.
    void removeCollider(Collider& c);
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);

    // ---- queries (see Physics.h)
    std::optional<RayHit> castRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                      Triggers triggers);
    int rayHits(Vector3 origin, Vector3 direction, std::vector<RayHit>& hits, float maxDistance, LayerMask mask,
                   Triggers triggers);
    std::optional<RayHit> castSphere(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                         LayerMask mask, Triggers triggers);
    int overlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, LayerMask mask,
                      Triggers triggers);
    int overlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, std::vector<Collider*>& results,
                   LayerMask mask, Triggers triggers);
    bool sphereTouches(const Collider& collider, Vector3 center, float radius);
    void ignorePair(Collider& a, Collider& b, bool ignore);
    bool collisionIgnored(const Collider& a, const Collider& b) const;
    /// Re-filters every pair after the layer matrix changed.
    void refilterPairs();
    /// Brings moved transforms and edited collider and body fields in now.
    void syncTransforms();
    std::vector<Segment> debugSegments();

    Vector3 gravity() const { return m_gravity; }
    void setGravity(Vector3 g);
    bool queriesMeetTriggers = true;

    // ---- for the capsule mover
    struct SweepHit {
        Collider* collider = nullptr;
        float fraction = 1;
        Vector3 point, normal;
    };
    /// Closest solid collider the mover's capsule (radius, total height) meets moving from
    /// `from` (capsule centre) by `delta`, ignoring the mover's own colliders and what its
    /// layer does not collide with. Hits it is moving away from are ignored.
    bool sweepCapsule(const CapsuleMover& mover, float radius, float height, Vector3 from, Vector3 delta,
                      SweepHit& hit);
    /// Sum of the pushes that take the capsule out of the solids it overlaps [units].
    Vector3 penetration(const CapsuleMover& mover, float radius, float height, Vector3 centre);
    /// The mover's object was moved by the mover itself: bring its colliders along.
    void moverMoved(CapsuleMover& mover);

    // For tests and benchmarks.
    int colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    World& m_world;
    Vector3 m_gravity{0, -9.81f, 0};
    friend struct Impl;
};

}  // namespace tx
