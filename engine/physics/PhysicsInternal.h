#pragma once
// What the physics world keeps per collider and per body; shared by the module's sources only.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"

struct btDbvtNode;

namespace tx {

class CapsuleMover;
class RigidBody;
struct PhysicsBody;

// ---- conversions ------------------------------------------------------------------------------
inline btVector3 bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 tx(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion tx(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

inline constexpr float kFarAway = 1e5f;              // stands in for an infinite query distance
inline constexpr float kTreeMargin = 0.2f;           // fattening of query-tree leaves: fewer re-insertions of movers
inline constexpr float kTouching = 0.005f;           // contact distance that still counts as touching
inline constexpr int kKindProxy = 1, kKindBody = 2;  // btCollisionObject user index

// ---- what the world keeps per collider and per body -------------------------------------------
struct PhysicsProxy {
    Collider* collider = nullptr;
    uint32_t serial = 0;
    size_t index = 0;  // in the world's list
    ShapeDesc desc;
    Vector3 scale;
    int layer = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    btCollisionObject object;
    btDbvtNode* leaf = nullptr;
    int treeLayer = -1;
    uint64_t seenVersion = 0;
    Transform* seenParent = nullptr;
    PhysicsBody* body = nullptr;                     // a RigidBody it moves with
    CapsuleMover* mover = nullptr;            // or the mover it belongs to (itself, for the mover)
    btTransform local = btTransform::getIdentity();  // pose in the body's frame
    bool inWorld = false;
    bool compoundChild = false;
    bool broadphaseStale = false;  // moved by code at least once: on the world's refresh list

    bool trigger() const { return desc.trigger; }
    const void* ownerKey() const {
        return body ? static_cast<const void*>(body) : mover ? static_cast<const void*>(mover) : this;
    }
    bool hasBody() const { return body || mover; }
};

struct PhysicsBody {
    RigidBody* rb = nullptr;
    btCompoundShape compound{true, 0};
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsProxy*> proxies;   // every collider it owns
    std::vector<PhysicsProxy*> children;  // the solid ones, in compound order
    uint64_t seenVersion = 0;
    bool kinematic = false;
    bool inWorld = false;
    float appliedMass = -1, appliedDrag = -1, appliedAngularDrag = -1;
    int appliedConstraints = -1;
    int appliedGravity = -1;
    btVector3 velocityBefore{0, 0, 0};  // at the start of the last step, for contact reports
    btVector3 spinBefore{0, 0, 0};
    std::optional<Vector3> pendingPosition;
    std::optional<Quaternion> pendingRotation;
    bool dynamic() const { return !kinematic; }
};

inline PhysicsProxy* proxyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kKindProxy ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}
inline PhysicsBody* bodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kKindBody ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

}  // namespace tx
