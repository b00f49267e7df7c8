#pragma once
// The physics world's private state and its helpers, shared by the files that implement it:
// PhysicsWorld.cpp (the world, its step and keeping Bullet in step with the transforms),
// PhysicsContacts.cpp (which pairs meet and the notifications they send) and
// PhysicsQueries.cpp (rays, overlaps and the mover's sweeps).
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <unordered_map>
#include <array>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace tx {

struct PhysicsWorld::Impl {
    struct PairFilter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // The groups first: a custom filter replaces Bullet's own group test.
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            return impl->pairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };
    struct Pair {
        uint64_t key = 0;
        PhysicsProxy* a = nullptr;  // lower serial
        PhysicsProxy* b = nullptr;
        bool trigger = false;
        bool delivered = false;  // its enter notification went out
        int contactCount = 0;
        ContactPoint contacts[Collision::kMaxContacts];  // normals point from b to a
        Vector3 velocityA, velocityB;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        uint64_t key;
        EventKind kind;
        Ref<Collider> a, b;
        uint32_t serialA, serialB;
    };

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<PhysicsProxy>> proxies;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::array<btDbvt, 32> trees;
    uint32_t nonEmptyTrees = 0;
    uint32_t nextSerial = 1;
    uint64_t syncedClock = 0;
    bool dirty = true;
    std::vector<const btDbvtNode*> stack;
    std::vector<PhysicsProxy*> stale;                    // moved by code: boxes refreshed before every step
    std::vector<std::pair<uint64_t, uint64_t>> ignored;  // collider instance ids, lower first
    std::vector<Pair> pairs, nextPairs;
    std::vector<Event> events;
    bool stepping = false;

    explicit Impl(PhysicsWorld& s);
    int movingProxies = 0;  // colliders with a body or mover in the simulation
    void addToWorld(PhysicsProxy& p);
    void removeFromWorld(PhysicsProxy& p);
    ~Impl();

    // ---- pair rules
    static int layerOf(const btCollisionObject* o) {
        if (auto* p = proxyOf(o))
            return p->layer;
        return bodyOf(o)->rb->sceneObject().layer();
    }
    bool pairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const;
    bool ignoredPair(uint64_t a, uint64_t b) const {
        std::pair<uint64_t, uint64_t> key(std::min(a, b), std::max(a, b));
        return std::find(ignored.begin(), ignored.end(), key) != ignored.end();
    }

    // ---- shapes
    void buildShape(PhysicsProxy& p);

    // ---- poses
    static btTransform colliderPose(const PhysicsProxy& p);
    static btTransform objectPose(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }

    void updateLeaf(PhysicsProxy& p);
    void flushBroadphase();
    void removeLeaf(PhysicsProxy& p);

    // ---- owners and roles
    static void ownerFor(const Collider& c, PhysicsBody*& body, CapsuleMover*& mover);

    void place(PhysicsProxy& p);
    void unplace(PhysicsProxy& p);
    /// Takes out and places again every collider for which `pred(proxy)` holds: its owner
    /// (body or mover) may have changed.
    template <class Pred>
    void placeAgainWhere(Pred&& pred) {
        for (auto& q : proxies)
            if (pred(static_cast<const PhysicsProxy&>(*q))) {
                unplace(*q);
                place(*q);
            }
    }

    PhysicsProxy* find(const Collider& c);

    // ---- bodies
    void rebuildCompound(PhysicsBody& b);
    void applyMass(PhysicsBody& b, bool force);
    void refresh(PhysicsBody& b);
    void applyGravity(PhysicsBody& b, bool force);
    void applyParams(PhysicsBody& b);

    // ---- synchronisation with transforms
    // A query syncs only what moved since the last sync (the world's list of moved
    // transforms and their subtrees); a step syncs everything, also edited fields.
    void sync(bool full);
    void syncMovedTree(Transform& t, uint32_t mark);
    // What a component type is to physics, found once per type: a dynamic_cast that fails
    // walks the class tree comparing names, too slow for every moved transform.
    enum class Role : uint8_t { None, Collider, Body };
    std::unordered_map<const TypeInfo*, Role> roles;
    Role roleOf(Component& c);
    void syncBody(PhysicsBody& b, bool full);
    void syncProxy(PhysicsProxy& p, bool full);

    /// Writes simulated poses back to the transforms and moves the bodies' colliders along.
    void writeBack();

    // ---- contacts
    static uint64_t pairKey(const PhysicsProxy* a, const PhysicsProxy* b) {
        return (static_cast<uint64_t>(a->serial) << 32) | b->serial;
    }
    PhysicsProxy* sideOf(const btCollisionObject* o, int index);
    /// Velocity at `point` before the last step resolved the contact (what hit, not what is left).
    static Vector3 velocityAt(const btCollisionObject* o, const btVector3& point) {
        if (PhysicsBody* b = bodyOf(o))
            return tx(b->velocityBefore + b->spinBefore.cross(point - b->body->getCenterOfMassPosition()));
        return {};
    }

    void collectPairs();
    void diffPairs();

    Pair* findPair(uint64_t key) {
        auto it =
            std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? &*it : nullptr;
    }
    static bool current(const Ref<Collider>& c, uint32_t serial) {
        Collider* p = c.get();
        return p && p->m_proxy && p->m_proxy->serial == serial;
    }
    void deliverEvents();

    /// Calls `fn(behaviour)` on the active behaviours of the collider's object and, when it
    /// belongs to a body elsewhere, of the body's object.
    template <class Fn>
    static void forReceivers(PhysicsProxy& p, Fn&& fn) {
        SceneObject& own = p.collider->sceneObject();
        SceneObject* ownerObject = p.body ? &p.body->rb->sceneObject() : p.mover ? &p.mover->sceneObject() : nullptr;
        for (SceneObject* o : {&own, ownerObject == &own ? nullptr : ownerObject}) {
            // Whether the object hears the event is settled before it is delivered: a
            // behaviour that hides its own object (a pickup) does not silence those after it.
            if (!o || !o->activeWithParents())
                continue;
            // Index loop: a callback may add components; destroyed ones stay in memory until
            // the end of the frame.
            for (size_t i = 0; i < o->components().size(); ++i) {
                auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
                if (b && b->alive() && b->enabled())
                    fn(*b);
            }
        }
    }
    static void fillCollision(Collision& c, const Pair& p, bool forA);
    void notify(const Pair& p, EventKind kind);
    /// A collider leaves: the other side of each pair it was in hears the exit now.
    void dropPairs(PhysicsProxy& gone);

    // ---- query helpers
    bool wantsTriggers(Triggers q) const {
        return q == Triggers::Meet ||
               (q == Triggers::ProjectDefault && self.queriesMeetTriggers);
    }

    /// Visits the leaves of every tree in `mask` below nodes whose boxes pass `test`.
    template <class Test, class Visit>
    void walkTrees(uint32_t mask, Test&& test, Visit&& visit) {
        for (uint32_t bits = mask & nonEmptyTrees; bits; bits &= bits - 1) {
            int layer = __builtin_ctz(bits);
            stack.clear();
            stack.push_back(trees[layer].m_root);
            while (!stack.empty()) {
                const btDbvtNode* n = stack.back();
                stack.pop_back();
                if (!test(n->volume))
                    continue;
                if (n->isinternal()) {
                    stack.push_back(n->childs[0]);
                    stack.push_back(n->childs[1]);
                } else {
                    visit(*static_cast<PhysicsProxy*>(n->data));
                }
            }
        }
    }

    /// Visits the leaves of every tree in `mask` whose boxes overlap [mn, mx].
    template <class Visit>
    void walkBox(uint32_t mask, const btVector3& mn, const btVector3& mx, Visit&& visit) {
        btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
        walkTrees(mask, [&](const btDbvtVolume& v) { return Intersect(v, box); }, visit);
    }

    /// Visits leaves whose boxes, grown by `inflate`, the segment from + t * delta crosses for
    /// some t in [0, *limit]; `visit` may shorten *limit.
    template <class Visit>
    void walkRay(uint32_t mask, const btVector3& from, const btVector3& delta, float inflate, float* limit,
                 Visit&& visit) {
        btVector3 inv(delta.x() != 0 ? 1 / delta.x() : BT_LARGE_FLOAT, delta.y() != 0 ? 1 / delta.y() : BT_LARGE_FLOAT,
                      delta.z() != 0 ? 1 / delta.z() : BT_LARGE_FLOAT);
        btVector3 grow(inflate, inflate, inflate);
        auto crosses = [&](const btDbvtVolume& v) {
            float t0 = 0, t1 = *limit;
            for (int k = 0; k < 3; ++k) {
                float lo = v.Mins()[k] - grow[k], hi = v.Maxs()[k] + grow[k];
                if (delta[k] == 0) {
                    if (from[k] < lo || from[k] > hi)
                        return false;
                    continue;
                }
                float a = (lo - from[k]) * inv[k], b = (hi - from[k]) * inv[k];
                if (a > b)
                    std::swap(a, b);
                t0 = std::max(t0, a);
                t1 = std::min(t1, b);
                if (t0 > t1)
                    return false;
            }
            return true;
        };
        walkTrees(mask, crosses, visit);
    }

    static bool contains(const PhysicsProxy& p, const btVector3& worldPoint);

    struct RayResult final : btCollisionWorld::RayResultCallback {
        btVector3 normal;
        bool hit = false;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hit = true;
            return r.m_hitFraction;
        }
    };

    /// Ray against one collider: fraction of `to - from` and normal if hit below `limit`.
    bool rayOne(PhysicsProxy& p, const btVector3& from, const btVector3& to, float limit, float& fraction,
                btVector3& normal);

    struct OverlapResult final : btCollisionWorld::ContactResultCallback {
        float threshold = 0;
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= threshold)
                hit = true;
            return 0;
        }
    };
    bool overlaps(btCollisionObject& probe, PhysicsProxy& p) {
        OverlapResult r;
        world.contactPairTest(&probe, &p.object, r);
        return r.hit;
    }

    struct SweepResult final : btCollisionWorld::ConvexResultCallback {
        btVector3 dir, normal, point;
        bool hit = false;
        /// Sweeps `shape` from `a` to `b` against one proxy; true (the result updated) when it
        /// is hit no later than the closest hit so far.
        bool sweepCloser(const btConvexShape& shape, const btTransform& a, const btTransform& b, PhysicsProxy& p) {
            bool before = hit;
            float f = m_closestHitFraction;
            hit = false;
            btCollisionWorld::objectQuerySingle(&shape, a, b, &p.object, p.shape.get(), p.object.getWorldTransform(),
                                                *this, 0);
            if (hit && m_closestHitFraction <= f)
                return true;
            hit = before;
            return false;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Touching something it is moving away from or along does not stop the move.
            if (n.dot(dir) >= -1e-4f)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;
            hit = true;
            return r.m_hitFraction;
        }
    };
};

}  // namespace tx
