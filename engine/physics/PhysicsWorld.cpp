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

// ---- the implementation -----------------------------------------------------------------------
struct PhysicsWorld::Impl {
    struct PairFilter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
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
    std::vector<PhysicsProxy*> stale;                    // broadphase boxes to refresh before the next step
    std::vector<std::pair<uint64_t, uint64_t>> ignored;  // collider instance ids, lower first
    std::vector<Pair> pairs, nextPairs;
    std::vector<Event> events;
    bool stepping = false;

    explicit Impl(PhysicsWorld& s) : self(s) {
        filter.impl = this;
        // New pairs of a moved object are looked for once per step, not at every move by code.
        broadphase.m_deferedcollide = true;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(bt(s.m_gravity));
        stack.reserve(128);
        // Room for the touching pairs of a busy level from the start, so walking into new
        // trigger volumes does not grow them in the middle of play.
        pairs.reserve(256);
        nextPairs.reserve(256);
        events.reserve(64);
    }
    ~Impl() {
        for (auto& b : bodies)
            if (b->inWorld)
                world.removeRigidBody(b->body.get());
        for (auto& p : proxies)
            if (p->inWorld)
                world.removeCollisionObject(&p->object);
    }

    // ---- pair rules
    static int layerOf(const btCollisionObject* o) {
        if (auto* p = proxyOf(o))
            return p->layer;
        return bodyOf(o)->rb->sceneObject().layer();
    }
    bool pairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
        PhysicsProxy* p0 = proxyOf(o0);
        PhysicsProxy* p1 = proxyOf(o1);
        PhysicsBody* b0 = p0 ? p0->body : bodyOf(o0);
        PhysicsBody* b1 = p1 ? p1->body : bodyOf(o1);
        const void* k0 = p0 ? p0->ownerKey() : b0;
        const void* k1 = p1 ? p1->ownerKey() : b1;
        if (k0 == k1)
            return false;
        if (!Project::layersCollide(layerOf(o0), layerOf(o1)))
            return false;
        // Ignored pairs are checked here for single colliders; a body of several parts is
        // filtered per contact when reporting.
        const PhysicsProxy* s0 = p0 ? p0 : b0->children.size() == 1 ? b0->children[0] : nullptr;
        const PhysicsProxy* s1 = p1 ? p1 : b1->children.size() == 1 ? b1->children[0] : nullptr;
        if (s0 && s1 && ignoredPair(s0->collider->instanceId(), s1->collider->instanceId()))
            return false;
        bool trigger = (p0 && p0->isTrigger()) || (p1 && p1->isTrigger());
        bool body0 = p0 ? p0->hasBody() : true, body1 = p1 ? p1->hasBody() : true;
        if (trigger)
            return body0 || body1;  // a static trigger meets only bodies and movers
        bool dyn0 = !p0 && b0->dynamic(), dyn1 = !p1 && b1->dynamic();
        return dyn0 || dyn1;
    }
    bool ignoredPair(uint64_t a, uint64_t b) const {
        std::pair<uint64_t, uint64_t> key(std::min(a, b), std::max(a, b));
        return std::find(ignored.begin(), ignored.end(), key) != ignored.end();
    }

    // ---- shapes
    void buildShape(PhysicsProxy& p) {
        const ShapeDesc& d = p.desc;
        Vector3 s{std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)};
        p.mesh.reset();
        switch (d.kind) {
            case ShapeDesc::Box:
                p.shape = std::make_unique<btBoxShape>(bt(Vector3::scale(d.size, s) * 0.5f));
                break;
            case ShapeDesc::Sphere:
                p.shape = std::make_unique<btSphereShape>(d.radius * std::max({s.x, s.y, s.z}));
                break;
            case ShapeDesc::Capsule: {
                int axis = std::clamp(d.direction, 0, 2);
                float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
                float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
                float r = d.radius * across;
                float core = std::max(0.0f, d.height * along - 2 * r);
                if (axis == 0)
                    p.shape = std::make_unique<btCapsuleShapeX>(r, core);
                else if (axis == 1)
                    p.shape = std::make_unique<btCapsuleShape>(r, core);
                else
                    p.shape = std::make_unique<btCapsuleShapeZ>(r, core);
                break;
            }
            case ShapeDesc::Mesh: {
                auto* mc = static_cast<MeshCollider*>(p.collider);
                p.mesh = std::make_unique<btTriangleMesh>();
                const auto& v = mc->vertices;
                const auto& t = mc->triangles;
                int n = static_cast<int>(v.size());
                bool bad = false;
                for (size_t i = 0; i + 2 < t.size(); i += 3) {
                    if (t[i] < 0 || t[i] >= n || t[i + 1] < 0 || t[i + 1] >= n || t[i + 2] < 0 || t[i + 2] >= n) {
                        bad = true;
                        continue;
                    }
                    p.mesh->addTriangle(bt(Vector3::scale(v[t[i]], p.scale)), bt(Vector3::scale(v[t[i + 1]], p.scale)),
                                        bt(Vector3::scale(v[t[i + 2]], p.scale)));
                }
                if (bad)
                    Log::error("MeshCollider: triangle indices outside the vertex list were left out",
                               p.collider->sceneObject().path());
                if (p.mesh->getNumTriangles() == 0) {
                    p.shape = std::make_unique<btEmptyShape>();
                    p.mesh.reset();
                } else {
                    p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
                }
                break;
            }
        }
        p.shape->setUserPointer(&p);
        p.object.setCollisionShape(p.shape.get());
    }

    // ---- poses
    static btTransform colliderPose(const PhysicsProxy& p) {
        Transform& t = p.collider->transform();
        // Most colliders sit at their object's origin: no matrix to build for that.
        Vector3 pos = p.desc.center == Vector3::zero ? t.position() : t.transformPoint(p.desc.center);
        // The mover's capsule stays upright whatever the object's rotation.
        Quaternion rot = p.mover == p.collider ? Quaternion::identity : t.rotation();
        return btTransform(bt(rot), bt(pos));
    }
    static btTransform objectPose(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }

    void updateLeaf(PhysicsProxy& p) {
        btVector3 mn, mx;
        p.shape->getAabb(p.object.getWorldTransform(), mn, mx);
        btDbvtVolume vol = btDbvtVolume::FromMM(mn, mx);
        if (p.treeLayer != p.layer) {
            removeLeaf(p);
            p.leaf = trees[p.layer].insert(vol, &p);
            p.treeLayer = p.layer;
            nonEmptyTrees |= 1u << p.layer;
        } else if (!p.leaf->volume.Contain(vol)) {
            trees[p.layer].update(p.leaf, vol, kTreeMargin);
        }
        // Queries use the layer trees; the simulation's broadphase catches up at the next step.
        if (p.inWorld && !p.broadphaseStale) {
            p.broadphaseStale = true;
            stale.push_back(&p);
        }
    }
    void flushBroadphase() {
        for (PhysicsProxy* p : stale) {
            p->broadphaseStale = false;
            if (p->inWorld)
                world.updateSingleAabb(&p->object);
        }
        stale.clear();
    }
    void removeLeaf(PhysicsProxy& p) {
        if (!p.leaf)
            return;
        trees[p.treeLayer].remove(p.leaf);
        if (trees[p.treeLayer].empty())
            nonEmptyTrees &= ~(1u << p.treeLayer);
        p.leaf = nullptr;
        p.treeLayer = -1;
    }

    // ---- owners and roles
    static void ownerFor(const Collider& c, PhysicsBody*& body, CapsuleMover*& mover) {
        body = nullptr;
        mover = nullptr;
        for (Transform* t = &c.transform(); t; t = t->parent()) {
            SceneObject& o = t->sceneObject();
            for (const auto& comp : o.components()) {
                if (!comp->alive())
                    continue;
                if (auto* cc = dynamic_cast<CapsuleMover*>(comp.get()); cc && (cc == &c || cc->m_proxy)) {
                    mover = cc;
                    return;
                }
                if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->m_body) {
                    body = rb->m_body;
                    return;
                }
            }
        }
    }

    void place(PhysicsProxy& p) {
        ownerFor(*p.collider, p.body, p.mover);
        p.object.setWorldTransform(colliderPose(p));
        p.seenVersion = p.collider->transform().version();
        p.seenParent = p.collider->transform().parent();
        int flags = 0;
        if (p.isTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (p.body && !p.isTrigger()) {
            // A solid part of a body: simulated as a child of the body's compound shape.
            p.compoundChild = true;
            p.object.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            p.body->proxies.push_back(&p);
            rebuildCompound(*p.body);
        } else {
            p.compoundChild = false;
            if (p.body)
                p.body->proxies.push_back(&p);
            flags |= p.hasBody() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            p.object.setCollisionFlags(flags);
            world.addCollisionObject(&p.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            p.object.forceActivationState(p.hasBody() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            p.inWorld = true;
        }
        updateLeaf(p);
    }
    void unplace(PhysicsProxy& p) {
        if (p.broadphaseStale) {
            std::erase(stale, &p);
            p.broadphaseStale = false;
        }
        if (p.inWorld) {
            world.removeCollisionObject(&p.object);
            p.inWorld = false;
        }
        if (p.body) {
            std::erase(p.body->proxies, &p);
            if (p.compoundChild)
                rebuildCompound(*p.body);
        }
        p.body = nullptr;
        p.mover = nullptr;
        p.compoundChild = false;
    }

    PhysicsProxy* find(const Collider& c) {
        for (auto& p : proxies)
            if (p->collider == &c)
                return p.get();
        return nullptr;
    }

    // ---- bodies
    void rebuildCompound(PhysicsBody& b) {
        while (b.compound.getNumChildShapes() > 0)
            b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
        b.children.clear();
        btTransform bodyPose = objectPose(b.rb->transform());
        for (PhysicsProxy* p : b.proxies)
            if (p->compoundChild) {
                p->local = bodyPose.inverse() * colliderPose(*p);
                b.compound.addChildShape(p->local, p->shape.get());
                b.children.push_back(p);
            }
        applyMass(b, true);
        refresh(b);
    }
    void applyMass(PhysicsBody& b, bool force) {
        RigidBody& rb = *b.rb;
        if (!force && rb.mass == b.appliedMass && rb.isKinematic == b.kinematic)
            return;
        b.appliedMass = rb.mass;
        float mass = rb.isKinematic ? 0.0f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            if (b.compound.getNumChildShapes() > 0)
                b.compound.calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        }
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    void refresh(PhysicsBody& b) {
        if (b.inWorld)
            world.removeRigidBody(b.body.get());
        b.inWorld = true;
        world.addRigidBody(b.body.get());
        b.body->setActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.body->activate(true);
        applyGravity(b, true);
    }
    void applyGravity(PhysicsBody& b, bool force) {
        int g = b.rb->useGravity ? 1 : 0;
        if (!force && g == b.appliedGravity)
            return;
        b.appliedGravity = g;
        b.body->setFlags(g ? 0 : BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(g ? bt(self.m_gravity) : btVector3(0, 0, 0));
    }
    void applyParams(PhysicsBody& b) {
        RigidBody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic) {
            b.kinematic = rb.isKinematic;
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            b.body->setCollisionFlags(flags | (b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
            if (b.kinematic) {
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
            }
            applyMass(b, true);
            refresh(b);  // re-filters its pairs
        }
        applyMass(b, false);
        applyGravity(b, false);
        if (rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag) {
            b.appliedDrag = rb.drag;
            b.appliedAngularDrag = rb.angularDrag;
            // Per-second damping factors: v *= exp(-drag * dt), as the designers' drag means.
            auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(0.0f, d)), 0.0f, 1.0f); };
            b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
        }
        if (rb.constraints != b.appliedConstraints) {
            b.appliedConstraints = rb.constraints;
            int c = rb.constraints;
            using namespace RigidBodyConstraints;
            b.body->setLinearFactor(
                btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
            b.body->setAngularFactor(
                btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
        }
    }

    // ---- synchronisation with transforms
    // A query syncs only what moved since the last sync (the world's list of moved
    // transforms and their subtrees); a step syncs everything, also edited fields.
    void sync(bool full) {
        if (full || dirty) {
            self.m_world.drainMoved([](Transform&) {});
            for (auto& bp : bodies)
                syncBody(*bp, full);
            for (size_t i = 0; i < proxies.size(); ++i)
                syncProxy(*proxies[i], full);
        } else {
            if (Transform::clock() == syncedClock)
                return;
            uint32_t mark = self.m_world.nextVisitMark();
            self.m_world.drainMoved([&](Transform& t) { syncMovedTree(t, mark); });
        }
        syncedClock = Transform::clock();
        dirty = false;
    }
    void syncMovedTree(Transform& t, uint32_t mark) {
        if (!t.visit(mark))
            return;  // reached already from an ancestor, or listed twice
        const auto& comps = t.sceneObject().components();
        for (size_t i = 1; i < comps.size(); ++i) {  // [0] is the transform itself
            Component* c = comps[i].get();
            switch (roleOf(*c)) {
                case Role::Collider:
                    if (auto* proxy = static_cast<Collider*>(c)->m_proxy)
                        syncProxy(*proxy, false);
                    break;
                case Role::Body:
                    if (auto* body = static_cast<RigidBody*>(c)->m_body)
                        syncBody(*body, false);
                    break;
                case Role::None: break;
            }
        }
        for (size_t i = 0; i < t.children().size(); ++i)
            syncMovedTree(*t.children()[i], mark);
    }
    // What a component type is to physics, found once per type: a dynamic_cast that fails
    // walks the class tree comparing names, too slow for every moved transform.
    enum class Role : uint8_t { None, Collider, Body };
    std::unordered_map<const TypeInfo*, Role> roles;
    Role roleOf(Component& c) {
        const TypeInfo* type = &c.typeInfo();
        if (auto it = roles.find(type); it != roles.end())
            return it->second;
        Role r = dynamic_cast<Collider*>(&c) ? Role::Collider : dynamic_cast<RigidBody*>(&c) ? Role::Body : Role::None;
        roles.emplace(type, r);
        return r;
    }
    void syncBody(PhysicsBody& b, bool full) {
        if (full)
            applyParams(b);
        Transform& t = b.rb->transform();
        uint64_t v = t.version();
        if (v != b.seenVersion) {
            b.seenVersion = v;
            btTransform pose = objectPose(t);
            b.body->setWorldTransform(pose);
            if (b.dynamic()) {
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
            if (b.inWorld)
                world.updateSingleAabb(b.body.get());
        }
    }
    void syncProxy(PhysicsProxy& p, bool full) {
        {
            Transform& t = p.collider->transform();
            if (full) {
                // Shape fields, trigger flag and layer edited by code since the last step.
                ShapeDesc d = p.collider->shapeDesc();
                int layer = p.collider->sceneObject().layer();
                if (!(d == p.desc) || layer != p.layer) {
                    unplace(p);
                    p.desc = d;
                    p.layer = layer;
                    p.scale = t.lossyScale();
                    buildShape(p);
                    place(p);
                    return;
                }
            }
            uint64_t v = t.version();
            if (v == p.seenVersion)
                return;
            p.seenVersion = v;
            if (t.parent() != p.seenParent) {
                p.seenParent = t.parent();
                PhysicsBody* body;
                CapsuleMover* mover;
                ownerFor(*p.collider, body, mover);
                if (body != p.body || mover != p.mover) {
                    unplace(p);
                    place(p);
                    return;
                }
            }
            if (!(t.lossyScale() == p.scale)) {
                unplace(p);
                p.scale = t.lossyScale();
                buildShape(p);
                place(p);
                return;
            }
            p.object.setWorldTransform(colliderPose(p));
            if (p.compoundChild) {
                // Moved relative to its body by code: the compound child follows.
                btTransform local = objectPose(p.body->rb->transform()).inverse() * p.object.getWorldTransform();
                int index = static_cast<int>(std::find(p.body->children.begin(), p.body->children.end(), &p) -
                                             p.body->children.begin());
                if (index < p.body->compound.getNumChildShapes()) {
                    p.local = local;
                    p.body->compound.updateChildTransform(index, local, true);
                }
            }
            updateLeaf(p);
        }
    }

    /// Writes simulated poses back to the transforms and moves the bodies' colliders along.
    void writeBack() {
        bool clean = Transform::clock() == syncedClock;
        for (auto& bp : bodies) {
            PhysicsBody& b = *bp;
            bool moved = b.pendingPosition || b.pendingRotation;
            b.pendingPosition.reset();
            b.pendingRotation.reset();
            if (!moved && (b.kinematic || !b.body->isActive()))
                continue;
            const btTransform& pose = b.body->getWorldTransform();
            Transform& t = b.rb->transform();
            t.setPositionAndRotation(tx(pose.getOrigin()), tx(pose.getRotation()));
            b.seenVersion = t.version();
            for (PhysicsProxy* p : b.proxies) {
                p->object.setWorldTransform(p->compoundChild ? pose * p->local : colliderPose(*p));
                p->seenVersion = p->collider->transform().version();
                updateLeaf(*p);
            }
        }
        if (clean)
            syncedClock = Transform::clock();
    }

    // ---- contacts
    static uint64_t pairKey(const PhysicsProxy* a, const PhysicsProxy* b) {
        return (static_cast<uint64_t>(a->serial) << 32) | b->serial;
    }
    PhysicsProxy* sideOf(const btCollisionObject* o, int index) {
        if (auto* p = proxyOf(o))
            return p;
        PhysicsBody* b = bodyOf(o);
        if (!b || b->children.empty())
            return nullptr;
        return b->children[index >= 0 && index < static_cast<int>(b->children.size()) ? index : 0];
    }
    /// Velocity at `point` before the last step resolved the contact (what hit, not what is left).
    static Vector3 velocityAt(const btCollisionObject* o, const btVector3& point) {
        if (PhysicsBody* b = bodyOf(o))
            return tx(b->velocityBefore + b->spinBefore.cross(point - b->body->getCenterOfMassPosition()));
        return {};
    }

    void collectPairs() {
        nextPairs.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                PhysicsProxy* p0 = sideOf(o0, pt.m_index0);
                PhysicsProxy* p1 = sideOf(o1, pt.m_index1);
                if (!p0 || !p1 || p0 == p1)
                    continue;
                bool trigger = p0->isTrigger() || p1->isTrigger();
                if (pt.getDistance() >= (trigger ? 0.0f : kTouching))
                    continue;
                if (ignoredPair(p0->collider->instanceId(), p1->collider->instanceId()))
                    continue;
                // Normal on body1 points from 1 to 0; keep it from b to a.
                Vector3 normal = tx(pt.m_normalWorldOnB);
                bool swap = p0->serial > p1->serial;
                PhysicsProxy* a = swap ? p1 : p0;
                PhysicsProxy* b = swap ? p0 : p1;
                uint64_t key = pairKey(a, b);
                Pair* pair = nullptr;
                for (Pair& q : nextPairs)
                    if (q.key == key) {
                        pair = &q;
                        break;
                    }
                if (!pair) {
                    nextPairs.push_back({});
                    pair = &nextPairs.back();
                    pair->key = key;
                    pair->a = a;
                    pair->b = b;
                    pair->trigger = trigger;
                    btVector3 where = pt.getPositionWorldOnB();
                    pair->velocityA = velocityAt(swap ? o1 : o0, where);
                    pair->velocityB = velocityAt(swap ? o0 : o1, where);
                }
                if (pair->contactCount < Collision::kMaxContacts) {
                    ContactPoint& c = pair->contacts[pair->contactCount++];
                    c.point = tx(pt.getPositionWorldOnB());
                    c.normal = swap ? -normal : normal;
                    c.separation = pt.getDistance();
                    c.thisCollider = a->collider;
                    c.otherCollider = b->collider;
                }
            }
        }
        std::sort(nextPairs.begin(), nextPairs.end());
    }

    void diffPairs() {
        events.clear();
        size_t i = 0, j = 0;
        auto add = [&](const Pair& p, EventKind k) {
            events.push_back(
                {p.key, k, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.a->serial, p.b->serial});
        };
        while (i < pairs.size() || j < nextPairs.size()) {
            if (j == nextPairs.size() || (i < pairs.size() && pairs[i].key < nextPairs[j].key)) {
                if (pairs[i].delivered)
                    add(pairs[i], EventKind::Exit);
                ++i;
            } else if (i == pairs.size() || nextPairs[j].key < pairs[i].key) {
                add(nextPairs[j], EventKind::Enter);
                ++j;
            } else {
                nextPairs[j].delivered = pairs[i].delivered;
                add(nextPairs[j], pairs[i].delivered ? EventKind::Stay : EventKind::Enter);
                ++i;
                ++j;
            }
        }
        // The exits need the old contact data: deliver from a copy of the last state.
        pairs.swap(nextPairs);
    }

    Pair* findPair(uint64_t key) {
        auto it =
            std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? &*it : nullptr;
    }
    static bool current(const Ref<Collider>& c, uint32_t serial) {
        Collider* p = c.get();
        return p && p->m_proxy && p->m_proxy->serial == serial;
    }

    void deliverEvents() {
        for (size_t i = 0; i < events.size(); ++i) {
            Event e = events[i];
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b)
                continue;
            if (e.kind == EventKind::Exit) {
                // Both were still registered after the step, or the removal path delivered it.
                if (!current(e.a, e.serialA) || !current(e.b, e.serialB))
                    continue;
                Pair stale;
                stale.trigger = a->isTrigger || b->isTrigger;
                stale.a = a->m_proxy;
                stale.b = b->m_proxy;
                notify(stale, e.kind);
                continue;
            }
            Pair* p = findPair(e.key);
            if (!p || !current(e.a, e.serialA) || !current(e.b, e.serialB))
                continue;
            if (e.kind == EventKind::Enter)
                p->delivered = true;
            Pair copy = *p;  // callbacks may change `pairs`
            notify(copy, e.kind);
        }
        events.clear();
    }

    /// Calls `fn(behaviour)` on the active behaviours of the collider's object and, when it
    /// belongs to a body elsewhere, of the body's object.
    template <class Fn>
    static void forReceivers(PhysicsProxy& p, Fn&& fn) {
        SceneObject& own = p.collider->sceneObject();
        SceneObject* ownerObject = p.body ? &p.body->rb->sceneObject() : p.mover ? &p.mover->sceneObject() : nullptr;
        for (SceneObject* o : {&own, ownerObject == &own ? nullptr : ownerObject}) {
            if (!o)
                continue;
            // Index loop: a callback may add components; destroyed ones stay in memory until
            // the end of the frame.
            for (size_t i = 0; i < o->components().size(); ++i) {
                auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
                if (b && b->alive() && b->isActiveAndEnabled())
                    fn(*b);
            }
        }
    }

    static void fillCollision(Collision& c, const Pair& p, bool forA) {
        c.m_collider = forA ? p.b->collider : p.a->collider;
        c.m_relativeVelocity = forA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
        c.m_contactCount = p.contactCount;
        for (int i = 0; i < p.contactCount; ++i) {
            c.m_contacts[i] = p.contacts[i];
            if (!forA) {
                c.m_contacts[i].normal = -p.contacts[i].normal;
                std::swap(c.m_contacts[i].thisCollider, c.m_contacts[i].otherCollider);
            }
        }
    }

    void notify(const Pair& p, EventKind kind) {
        Ref<Collider> ra(p.a->collider), rb(p.b->collider);
        for (int side = 0; side < 2; ++side) {
            PhysicsProxy* me = side == 0 ? p.a : p.b;
            const Ref<Collider>& mine = side == 0 ? ra : rb;
            const Ref<Collider>& other = side == 0 ? rb : ra;
            if (!mine || !other || mine->m_proxy != me)
                return;  // a callback took one side out; it delivered what was due
            if (p.trigger) {
                const char* step = kind == EventKind::Enter  ? "onTriggerEnter"
                                   : kind == EventKind::Stay ? "onTriggerStay"
                                                             : "onTriggerExit";
                forReceivers(*me, [&](Behaviour& b) {
                    if (Collider* o = other.get())
                        World::guard(&b, step, [&] {
                            if (kind == EventKind::Enter)
                                b.onTriggerEnter(*o);
                            else if (kind == EventKind::Stay)
                                b.onTriggerStay(*o);
                            else
                                b.onTriggerExit(*o);
                        });
                });
            } else {
                Collision c;
                fillCollision(c, p, side == 0);
                const char* step = kind == EventKind::Enter  ? "onCollisionEnter"
                                   : kind == EventKind::Stay ? "onCollisionStay"
                                                             : "onCollisionExit";
                forReceivers(*me, [&](Behaviour& b) {
                    if (other)
                        World::guard(&b, step, [&] {
                            if (kind == EventKind::Enter)
                                b.onCollisionEnter(c);
                            else if (kind == EventKind::Stay)
                                b.onCollisionStay(c);
                            else
                                b.onCollisionExit(c);
                        });
                });
            }
        }
    }

    /// A collider leaves: the other side of each pair it was in hears the exit now.
    void dropPairs(PhysicsProxy& gone) {
        for (size_t i = 0; i < pairs.size();) {
            if (pairs[i].a != &gone && pairs[i].b != &gone) {
                ++i;
                continue;
            }
            Pair p = pairs[i];
            pairs.erase(pairs.begin() + static_cast<long>(i));
            if (!p.delivered)
                continue;
            PhysicsProxy* other = p.a == &gone ? p.b : p.a;
            Ref<Collider> goneRef(gone.collider);
            bool forA = other == p.a;
            if (p.trigger) {
                forReceivers(*other, [&](Behaviour& b) {
                    if (Collider* g = goneRef.get())
                        World::guard(&b, "onTriggerExit", [&] { b.onTriggerExit(*g); });
                });
            } else {
                Collision c;
                fillCollision(c, p, forA);
                forReceivers(*other,
                             [&](Behaviour& b) { World::guard(&b, "onCollisionExit", [&] { b.onCollisionExit(c); }); });
            }
            i = 0;  // callbacks may have changed the list
        }
    }

    // ---- query helpers
    bool wantsTriggers(TriggerQuery q) const {
        return q == TriggerQuery::Collide ||
               (q == TriggerQuery::UseGlobal && self.queriesHitTriggers);
    }

    /// Visits the leaves of every tree in `mask` whose boxes overlap [mn, mx].
    template <class Visit>
    void walkBox(uint32_t mask, const btVector3& mn, const btVector3& mx, Visit&& visit) {
        btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
        for (uint32_t bits = mask & nonEmptyTrees; bits; bits &= bits - 1) {
            int layer = __builtin_ctz(bits);
            stack.clear();
            stack.push_back(trees[layer].m_root);
            while (!stack.empty()) {
                const btDbvtNode* n = stack.back();
                stack.pop_back();
                if (!Intersect(n->volume, box))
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
        for (uint32_t bits = mask & nonEmptyTrees; bits; bits &= bits - 1) {
            int layer = __builtin_ctz(bits);
            stack.clear();
            stack.push_back(trees[layer].m_root);
            while (!stack.empty()) {
                const btDbvtNode* n = stack.back();
                stack.pop_back();
                if (!crosses(n->volume))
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

    static bool contains(const PhysicsProxy& p, const btVector3& worldPoint) {
        btVector3 q = p.object.getWorldTransform().invXform(worldPoint);
        const btCollisionShape* s = p.shape.get();
        switch (s->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
                return std::fabs(q.x()) <= h.x() && std::fabs(q.y()) <= h.y() && std::fabs(q.z()) <= h.z();
            }
            case SPHERE_SHAPE_PROXYTYPE:
                return q.length() <= static_cast<const btSphereShape*>(s)->getRadius();
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCapsuleShape*>(s);
                int up = c->getUpAxis();
                btVector3 axis(0, 0, 0);
                axis[up] = 1;
                float along = std::clamp(q.dot(axis), -c->getHalfHeight(), c->getHalfHeight());
                return (q - axis * along).length() <= c->getRadius();
            }
            default:
                return false;  // meshes have no inside
        }
    }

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
                btVector3& normal) {
        if (contains(p, from))
            return false;
        // Bullet's convex ray cast misses a face the ray starts within a few hundredths of (its
        // collision margin), so a probe just above the floor would not find it. The cast starts
        // a little behind the origin instead; a hit behind the origin is not a hit. `from` is
        // outside the shape, so a ray towards it enters in front and one leaving it never does.
        btVector3 dir = to - from;
        btScalar length = dir.length();
        btScalar back = p.shape->isConvex() && length > 0 ? btScalar(0.1) : btScalar(0);
        btVector3 start = back > 0 ? from - dir * (back / length) : from;
        btScalar total = length + back;
        RayResult r;
        r.m_closestHitFraction = back > 0 ? (limit * length + back) / total : limit;
        r.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(start);
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, &p.object, p.shape.get(), p.object.getWorldTransform(), r);
        if (!r.hit)
            return false;
        btScalar along = r.m_closestHitFraction * total - back;
        if (along < 0)
            return false;
        fraction = length > 0 ? along / length : 0;
        normal = r.normal.safeNormalize();
        return true;
    }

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

// ---- PhysicsWorld -----------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(World& world) : m(std::make_unique<Impl>(*this)), m_world(world) {
    world.trackMoves();
    m_gravity = Vector3(0, -9.81f, 0);
    const Json& raw = Project::settings().raw;
    if (auto it = raw.find("physics"); it != raw.end() && it->is_object()) {
        if (auto g = it->find("gravity"); g != it->end() && g->is_array() && g->size() == 3 && (*g)[0].is_number())
            m_gravity = Vector3((*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>());
        if (auto q = it->find("queriesHitTriggers"); q != it->end() && q->is_boolean())
            queriesHitTriggers = q->get<bool>();
    }
    m->world.setGravity(bt(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& p : m->proxies)
        p->collider->m_proxy = nullptr;
    for (auto& b : m->bodies)
        b->rb->m_body = nullptr;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(m->proxies.size());
}

void PhysicsWorld::setGravity(Vector3 g) {
    m_gravity = g;
    m->world.setGravity(bt(g));
    for (auto& b : m->bodies)
        m->applyGravity(*b, true);
}

void PhysicsWorld::fixedStep(float dt) {
    m->sync(true);
    for (auto& bp : m->bodies) {
        PhysicsBody& b = *bp;
        if (!b.pendingPosition && !b.pendingRotation)
            continue;
        btTransform pose = b.body->getWorldTransform();
        if (b.pendingPosition)
            pose.setOrigin(bt(*b.pendingPosition));
        if (b.pendingRotation)
            pose.setRotation(bt(*b.pendingRotation));
        b.body->setWorldTransform(pose);  // a kinematic body gets the velocity of this move
        if (b.dynamic())
            b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
    }
    for (auto& b : m->bodies) {
        b->velocityBefore = b->body->getLinearVelocity();
        b->spinBefore = b->body->getAngularVelocity();
    }
    m->flushBroadphase();
    m->stepping = true;
    m->world.stepSimulation(dt, 0);
    m->stepping = false;
    m->writeBack();
    m->collectPairs();
    m->diffPairs();
    m->deliverEvents();
}

void PhysicsWorld::syncTransforms() {
    m->sync(true);
}

// ---- registration
void PhysicsWorld::addCollider(Collider& c) {
    if (c.m_proxy)
        return;
    auto owned = std::make_unique<PhysicsProxy>();
    PhysicsProxy& p = *owned;
    p.collider = &c;
    p.serial = m->nextSerial++;
    p.desc = c.shapeDesc();
    p.scale = c.transform().lossyScale();
    p.layer = c.sceneObject().layer();
    p.object.setUserIndex(kKindProxy);
    p.object.setUserPointer(&p);
    c.m_proxy = &p;
    p.index = m->proxies.size();
    m->proxies.push_back(std::move(owned));
    m->buildShape(p);
    m->place(p);
    if (auto* mover = dynamic_cast<CapsuleMover*>(&c)) {
        // Colliders below the mover now belong to it.
        for (auto& q : m->proxies)
            if (q.get() != &p && q->collider->transform().isChildOf(mover->transform())) {
                m->unplace(*q);
                m->place(*q);
            }
    }
}

void PhysicsWorld::removeCollider(Collider& c) {
    PhysicsProxy* p = c.m_proxy;
    if (!p)
        return;
    m->unplace(*p);
    m->removeLeaf(*p);
    c.m_proxy = nullptr;
    // Swap with the last: removal stays cheap when a whole scene goes.
    std::unique_ptr<PhysicsProxy> owned = std::move(m->proxies[p->index]);
    if (p->index + 1 != m->proxies.size()) {
        m->proxies[p->index] = std::move(m->proxies.back());
        m->proxies[p->index]->index = p->index;
    }
    m->proxies.pop_back();
    if (dynamic_cast<CapsuleMover*>(&c))
        for (auto& q : m->proxies)
            if (q->mover == &c) {
                m->unplace(*q);
                m->place(*q);
            }
    m->dropPairs(*p);
}

void PhysicsWorld::addBody(RigidBody& rb) {
    if (rb.m_body)
        return;
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *owned;
    b.rb = &rb;
    b.kinematic = rb.isKinematic;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &b.compound);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kKindBody);
    b.body->setUserPointer(&b);
    b.body->setWorldTransform(Impl::objectPose(rb.transform()));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    if (b.kinematic)
        b.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    b.seenVersion = rb.transform().version();
    rb.m_body = &b;
    m->bodies.push_back(std::move(owned));
    m->applyParams(b);
    m->rebuildCompound(b);
    // Colliders in its subtree that now belong to it.
    for (auto& q : m->proxies) {
        PhysicsBody* body;
        CapsuleMover* mover;
        Impl::ownerFor(*q->collider, body, mover);
        if (body != q->body || mover != q->mover) {
            m->unplace(*q);
            m->place(*q);
        }
    }
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    PhysicsBody* b = rb.m_body;
    if (!b)
        return;
    if (b->inWorld)
        m->world.removeRigidBody(b->body.get());
    b->inWorld = false;
    rb.m_body = nullptr;
    std::vector<PhysicsProxy*> owned = b->proxies;
    for (PhysicsProxy* p : owned) {
        p->body = nullptr;  // so unplace does not touch the dying compound
        p->compoundChild = false;
        if (p->inWorld) {
            m->world.removeCollisionObject(&p->object);
            p->inWorld = false;
        }
    }
    b->proxies.clear();
    std::unique_ptr<PhysicsBody> keep;
    for (auto& q : m->bodies)
        if (q.get() == b)
            keep = std::move(q);
    std::erase(m->bodies, nullptr);
    for (PhysicsProxy* p : owned)
        m->place(*p);
}

// ---- queries
std::optional<RayHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers) {
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || !(maxDistance >= 0))
        return std::nullopt;
    m->sync(false);
    float length = std::min(maxDistance, kFarAway);
    btVector3 from = bt(origin), to = bt(origin + dir * length);
    bool hitTriggers = m->wantsTriggers(triggers);
    float best = 1;
    PhysicsProxy* bestProxy = nullptr;
    btVector3 bestNormal(0, 1, 0);
    m->walkRay(mask.value, from, to - from, 0, &best, [&](PhysicsProxy& p) {
        if (p.isTrigger() && !hitTriggers)
            return;
        float f;
        btVector3 n;
        if (m->rayOne(p, from, to, best, f, n) && f < best) {
            best = f;
            bestProxy = &p;
            bestNormal = n;
        }
    });
    if (!bestProxy)
        return std::nullopt;
    RayHit hit;
    hit.collider = bestProxy->collider;
    hit.distance = best * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = tx(bestNormal);
    return hit;
}

int PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, std::vector<RayHit>& hits, float maxDistance,
                             LayerMask mask, TriggerQuery triggers) {
    hits.clear();
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || !(maxDistance >= 0))
        return 0;
    m->sync(false);
    float length = std::min(maxDistance, kFarAway);
    btVector3 from = bt(origin), to = bt(origin + dir * length);
    bool hitTriggers = m->wantsTriggers(triggers);
    float limit = 1;
    m->walkRay(mask.value, from, to - from, 0, &limit, [&](PhysicsProxy& p) {
        if (p.isTrigger() && !hitTriggers)
            return;
        float f;
        btVector3 n;
        if (m->rayOne(p, from, to, 1, f, n)) {
            RayHit h;
            h.collider = p.collider;
            h.distance = f * length;
            h.point = origin + dir * h.distance;
            h.normal = tx(n);
            hits.push_back(h);
        }
    });
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

std::optional<RayHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   LayerMask mask, TriggerQuery triggers) {
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || !(maxDistance >= 0) || !(radius >= 0))
        return std::nullopt;
    m->sync(false);
    float length = std::min(maxDistance, kFarAway);
    bool hitTriggers = m->wantsTriggers(triggers);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(origin)));
    btTransform a(btQuaternion::getIdentity(), bt(origin));
    btTransform b(btQuaternion::getIdentity(), bt(origin + dir * length));
    Impl::SweepResult r;
    r.dir = bt(dir);
    PhysicsProxy* bestProxy = nullptr;
    float limit = 1;
    m->walkRay(mask.value, a.getOrigin(), b.getOrigin() - a.getOrigin(), radius, &limit, [&](PhysicsProxy& p) {
        if (p.isTrigger() && !hitTriggers)
            return;
        if (m->overlaps(probe, p))
            return;  // already inside at the start
        if (r.sweepCloser(sphere, a, b, p)) {
            bestProxy = &p;
            limit = r.m_closestHitFraction;
        }
    });
    if (!bestProxy)
        return std::nullopt;
    RayHit hit;
    hit.collider = bestProxy->collider;
    hit.distance = r.m_closestHitFraction * length;
    hit.point = tx(r.point);
    hit.normal = tx(r.normal.safeNormalize());
    return hit;
}

int PhysicsWorld::overlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, LayerMask mask,
                                TriggerQuery triggers) {
    results.clear();
    if (!(radius >= 0))
        return 0;
    m->sync(false);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    bool hitTriggers = m->wantsTriggers(triggers);
    btVector3 r(radius, radius, radius);
    m->walkBox(mask.value, bt(center) - r, bt(center) + r, [&](PhysicsProxy& p) {
        if ((!p.isTrigger() || hitTriggers) && m->overlaps(probe, p))
            results.push_back(p.collider);
    });
    return static_cast<int>(results.size());
}

int PhysicsWorld::overlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                             std::vector<Collider*>& results, LayerMask mask, TriggerQuery triggers) {
    results.clear();
    m->sync(false);
    btBoxShape box(bt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(bt(orientation), bt(center)));
    btVector3 mn, mx;
    box.getAabb(probe.getWorldTransform(), mn, mx);
    bool hitTriggers = m->wantsTriggers(triggers);
    m->walkBox(mask.value, mn, mx, [&](PhysicsProxy& p) {
        if ((!p.isTrigger() || hitTriggers) && m->overlaps(probe, p))
            results.push_back(p.collider);
    });
    return static_cast<int>(results.size());
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    uint64_t ia = a.instanceId(), ib = b.instanceId();
    std::pair<uint64_t, uint64_t> k(std::min(ia, ib), std::max(ia, ib));
    std::erase(m->ignored, k);
    if (ignore)
        m->ignored.push_back(k);
    // Re-adding refilters their existing pairs.
    for (Collider* c : {&a, &b})
        if (PhysicsProxy* p = c->m_proxy) {
            m->unplace(*p);
            m->place(*p);
            if (p->body)
                m->refresh(*p->body);
        }
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return m->ignoredPair(a.instanceId(), b.instanceId());
}

void PhysicsWorld::refilterPairs() {
    for (auto& p : m->proxies)
        if (p->inWorld) {
            m->world.removeCollisionObject(&p->object);
            m->world.addCollisionObject(&p->object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            p->object.forceActivationState(p->hasBody() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
    for (auto& b : m->bodies)
        m->refresh(*b);
}

// ---- the mover's sweeps
bool PhysicsWorld::sweepCapsule(const CapsuleMover& mover, float radius, float height, Vector3 from,
                                Vector3 delta, SweepHit& hit) {
    m->sync(false);
    float core = std::max(0.0f, height - 2 * radius);
    btCapsuleShape capsule(radius, core);
    btTransform a(btQuaternion::getIdentity(), bt(from));
    btTransform b(btQuaternion::getIdentity(), bt(from + delta));
    Impl::SweepResult r;
    r.dir = bt(delta).safeNormalize();
    PhysicsProxy* best = nullptr;
    int layer = mover.sceneObject().layer();
    uint32_t mask = Project::settings().collides[layer];
    float limit = 1;
    float halfSpan = core * 0.5f + radius;
    m->walkRay(mask, a.getOrigin(), b.getOrigin() - a.getOrigin(), halfSpan, &limit, [&](PhysicsProxy& p) {
        if (p.isTrigger() || p.mover == &mover || m->ignoredPair(p.collider->instanceId(), mover.instanceId()))
            return;
        if (r.sweepCloser(capsule, a, b, p)) {
            best = &p;
            limit = r.m_closestHitFraction;
        }
    });
    if (!best)
        return false;
    hit.collider = best->collider;
    hit.fraction = r.m_closestHitFraction;
    hit.normal = tx(r.normal.safeNormalize());
    hit.point = tx(r.point);
    return true;
}

Vector3 PhysicsWorld::penetration(const CapsuleMover& mover, float radius, float height, Vector3 centre) {
    m->sync(false);
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
    btVector3 mn, mx;
    capsule.getAabb(probe.getWorldTransform(), mn, mx);
    struct Push final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        btVector3 deepest{0, 0, 0};
        float depth = 0;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float d = cp.getDistance();
            if (d < -depth) {
                depth = -d;
                btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                deepest = n * -d;
            }
            return 0;
        }
    };
    btVector3 total(0, 0, 0);
    uint32_t mask = Project::settings().collides[mover.sceneObject().layer()];
    m->walkBox(mask, mn, mx, [&](PhysicsProxy& p) {
        if (p.isTrigger() || p.mover == &mover || m->ignoredPair(p.collider->instanceId(), mover.instanceId()))
            return;
        Push push;
        push.probe = &probe;
        m->world.contactPairTest(&probe, &p.object, push);
        if (push.depth > 1e-4f)
            total += push.deepest;
    });
    return tx(total);
}

void PhysicsWorld::moverMoved(CapsuleMover& mover) {
    bool clean = !m->dirty && Transform::clock() == m->syncedClock;
    // Its colliders are in its own subtree: walked instead of every proxy in the world.
    auto follow = [&](auto& self, Transform& t) -> void {
        for (const auto& c : t.sceneObject().components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->m_proxy && col->m_proxy->mover == &mover) {
                PhysicsProxy* p = col->m_proxy;
                p->object.setWorldTransform(Impl::colliderPose(*p));
                p->seenVersion = t.version();
                m->updateLeaf(*p);
            }
        for (size_t i = 0; i < t.children().size(); ++i)
            self(self, *t.children()[i]);
    };
    follow(follow, mover.transform());
    if (clean)
        m->syncedClock = Transform::clock();
}

// ---- debug lines
std::vector<Segment> PhysicsWorld::debugSegments() {
    struct Drawer final : btIDebugDraw {
        std::vector<Segment>* out;
        Color color;
        void drawLine(const btVector3& a, const btVector3& b, const btVector3&) override {
            out->push_back({tx(a), tx(b), color});
        }
        void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
        void reportErrorWarning(const char*) override {}
        void draw3dText(const btVector3&, const char*) override {}
        void setDebugMode(int) override {}
        int getDebugMode() const override { return DBG_DrawWireframe; }
    };
    m->sync(false);
    std::vector<Segment> out;
    Drawer d;
    d.out = &out;
    m->world.setDebugDrawer(&d);
    for (auto& p : m->proxies) {
        d.color = p->isTrigger() ? Color::cyan : Color::green;
        m->world.debugDrawObject(p->object.getWorldTransform(), p->shape.get(),
                                 bt(Vector3(d.color.r, d.color.g, d.color.b)));
    }
    m->world.setDebugDrawer(nullptr);
    return out;
}

}  // namespace tx
void tx::Collider::bounds(Vector3& mn, Vector3& mx) const {
    if (!m_proxy) {
        mn = mx = transform().position();
        return;
    }
    btVector3 a, b;
    m_proxy->shape->getAabb(m_proxy->object.getWorldTransform(), a, b);
    mn = tx(a);
    mx = tx(b);
}
