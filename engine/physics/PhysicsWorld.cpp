/*
 * Keeps a Bullet dynamics world and one query tree per layer in step with the scene's colliders,
 * bodies and transforms. A registered collider gets a proxy with a shape, a collision object and a
 * tree leaf; place then makes it either a child of its body's compound or an object of the world.
 * Transform versions and a shared clock tell sync what code has moved, and writeBack records the
 * versions it causes itself, so simulated poses are not read back as moves. A fixed step runs
 * sync, requested body moves, simulation, writeBack and event delivery in that order. Bullet holds
 * raw pointers to shapes and objects, so unplace has to come before a shape is replaced.
 */
#include "engine/physics/PhysicsWorldImpl.h"

namespace tx {

// ---- the implementation: set-up, shapes, poses, bodies, keeping up with transforms ---------
namespace {
// Bullet grows its pair table and its list of live contact manifolds the first time a level
// has more of them than ever before, in the middle of play. Both are grown here once, with
// throw-away pairs and manifolds, before any filter or object exists.
constexpr int kRoomProxies = 33;     // 528 pairs: the pair table's room becomes 1,024
constexpr int kRoomManifolds = 512;

// Fills both containers to their peak and empties them again; they keep the room they grew. 33
// proxies give 33 * 32 / 2 = 528 pairs, just past 512, which pushes a table that doubles to 1,024.
void makeRoom(btOverlappingPairCache& pairs, btCollisionDispatcher& dispatcher) {
    std::array<btBroadphaseProxy, kRoomProxies> proxies;
    for (int i = 0; i < kRoomProxies; ++i) {
        // The pair table hashes and orders pairs by these ids, so they must differ.
        proxies[i].m_uniqueId = i + 1;
        // Without a filter callback the pair cache tests group against mask, and a pair with empty
        // bits would be refused.
        proxies[i].m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        proxies[i].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    for (int i = 0; i < kRoomProxies; ++i)
        for (int j = i + 1; j < kRoomProxies; ++j)
            pairs.addOverlappingPair(&proxies[i], &proxies[j]);
    // The proxies live on this stack frame, so no pair may still point to them on return.
    for (int i = 0; i < kRoomProxies; ++i)
        for (int j = i + 1; j < kRoomProxies; ++j)
            pairs.removeOverlappingPair(&proxies[i], &proxies[j], &dispatcher);
    // The dispatcher asks both objects' shapes for their contact distance when it makes a
    // manifold, so the objects need one.
    btSphereShape shape(1);
    btCollisionObject a, b;
    a.setCollisionShape(&shape);
    b.setCollisionShape(&shape);
    // All are held at the same time: releasing each one before making the next would leave the
    // list at a length of one.
    std::vector<btPersistentManifold*> made(kRoomManifolds);
    for (auto& m : made)
        m = dispatcher.getNewManifold(&a, &b);
    // Bullet fills a released slot with the last manifold of the list. Going backwards, the
    // released one is itself the last, so nothing has to move.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        dispatcher.releaseManifold(*it);
}
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& s) : self(s) {
    // Has to run before the filter callback is set below, because the throw-away proxies carry no
    // collision object.
    makeRoom(*world.getPairCache(), dispatcher);
    filter.impl = this;
    // New pairs of a moved object are looked for once per step, not at every move by code.
    broadphase.m_deferedcollide = true;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Objects that did not move keep their broadphase boxes: the ones moved by code are
    // refreshed by flushBroadphase, bodies and movers are active and refreshed by the step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(bt(s.m_gravity));
    stack.reserve(128);
    stale.reserve(256);
    // Room for the touching pairs of a busy level from the start, so walking into new
    // trigger volumes does not grow them in the middle of play.
    pairs.reserve(256);
    nextPairs.reserve(256);
    events.reserve(64);
}

// The dynamics world keeps raw pointers, so bodies and proxies are taken out before their owners
// free them. Compound children are not in the world themselves and are passed over.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b->inWorld)
            world.removeRigidBody(b->body.get());
    for (auto& p : proxies)
        if (p->inWorld)
            world.removeCollisionObject(&p->object);
}

void PhysicsWorld::Impl::buildShape(PhysicsProxy& p) {
    const ShapeDesc& d = p.desc;
    // A mirrored object has negative scale, which would turn sizes and radii negative. Meshes use
    // the signed scale instead, so their vertices really are mirrored.
    Vector3 s{std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)};
    p.mesh.reset();
    switch (d.kind) {
        case ShapeDesc::Box:
            // Bullet takes half extents: a size of 2 along x with scale -3 gives 2 * 3 * 0.5 = 3.
            p.shape = std::make_unique<btBoxShape>(bt(Vector3::scale(d.size, s) * 0.5f));
            break;
        case ShapeDesc::Sphere:
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2,
            // 1) becomes 1.
            p.shape = std::make_unique<btSphereShape>(d.radius * std::max({s.x, s.y, s.z}));
            break;
        case ShapeDesc::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            float r = d.radius * across;
            // The height includes both caps, while Bullet wants the distance between the cap
            // centres. Radius 0.5, height 2, direction y and scale (1, 1.5, 2) give r = 0.5 * 2 =
            // 1 and core = 2 * 1.5 - 2 = 1. When the caps use up the whole height the core is 0
            // and the capsule is a sphere.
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
            // The cast is unchecked: a description of kind Mesh must come from a MeshCollider.
            auto* mc = static_cast<MeshCollider*>(p.collider);
            p.mesh = std::make_unique<btTriangleMesh>();
            const auto& v = mc->vertices;
            const auto& t = mc->triangles;
            int n = static_cast<int>(v.size());
            bool bad = false;
            // Indices left over at the end are dropped: 7 indices make two triangles. A triangle
            // with an index outside the list is skipped, and the error is logged once for the
            // whole mesh.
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
            // With no triangle there is nothing to build a tree over. An empty shape stands in, so
            // the code that asks for a shape or its box still has one.
            if (p.mesh->getNumTriangles() == 0) {
                p.shape = std::make_unique<btEmptyShape>();
                p.mesh.reset();
            } else {
                // The shape reads the triangles from p.mesh and does not own them, so the mesh
                // must live as long as the shape. The flag asks for a compressed tree.
                p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
            }
            break;
        }
    }
    // Leads from a bare shape back to its proxy, which is needed for a compound's child, whose own
    // collision object is not in the world.
    p.shape->setUserPointer(&p);
    p.object.setCollisionShape(p.shape.get());
}

// Scale is missing from the pose on purpose: buildShape has already worked it into the shape. A
// change of scale therefore needs a new shape, not just a new pose.
btTransform PhysicsWorld::Impl::colliderPose(const PhysicsProxy& p) {
    Transform& t = p.collider->transform();
    // Most colliders sit at their object's origin: no matrix to build for that.
    Vector3 pos = p.desc.center == Vector3::zero ? t.position() : t.toWorld(p.desc.center);
    // The mover's capsule stays upright whatever the object's rotation.
    Quaternion rot = p.mover == p.collider ? Quaternion::identity : t.rotation();
    return btTransform(bt(rot), bt(pos));
}

// Brings the query tree up to date at once and leaves the broadphase for the next step. The shape
// and the object's world transform must be current, as the box is computed from them.
void PhysicsWorld::Impl::updateLeaf(PhysicsProxy& p) {
    btVector3 mn, mx;
    p.shape->getAabb(p.object.getWorldTransform(), mn, mx);
    btDbvtVolume vol = btDbvtVolume::FromMM(mn, mx);
    // Covers a proxy without a leaf as well as one whose layer changed. The layer is also the bit
    // in nonEmptyTrees, so layer 3 sets 1 << 3 = 8, and it must stay within 0 to 31.
    if (p.treeLayer != p.layer) {
        removeLeaf(p);
        p.leaf = trees[p.layer].insert(vol, &p);
        p.treeLayer = p.layer;
        nonEmptyTrees |= 1u << p.layer;
    } else if (!p.leaf->volume.Contain(vol)) {
        // The stored box is grown by the margin, so small moves afterwards stay inside it and
        // leave the tree alone. A box that is too large merely offers a query more candidates.
        trees[p.layer].update(p.leaf, vol, kTreeMargin);
    }
    // Queries use the layer trees; the simulation's broadphase catches up at the next step.
    if (p.inWorld && !p.broadphaseStale) {
        p.broadphaseStale = true;
        stale.push_back(&p);
    }
}

// A collider moved by code once stays on the list and has its box refreshed at every step:
// Bullet then keeps it among its moving boxes, where an unchanged box costs a compare, rather
// than moving it between its still and moving trees (which allocates tree nodes) each time
// it stops and starts again. Colliders never moved stay in the still tree and cost nothing.
void PhysicsWorld::Impl::flushBroadphase() {
    // removeBody takes proxies out of the world without taking them off this list, and one that is
    // then placed in another body's compound stays out. The inWorld test skips those.
    for (PhysicsProxy* p : stale)
        if (p->inWorld)
            world.updateSingleAabb(&p->object);
}

void PhysicsWorld::Impl::removeLeaf(PhysicsProxy& p) {
    if (!p.leaf)
        return;
    // The leaf sits in the tree named by treeLayer. p.layer may already hold the new layer when
    // this runs.
    trees[p.treeLayer].remove(p.leaf);
    if (trees[p.treeLayer].empty())
        nonEmptyTrees &= ~(1u << p.treeLayer);
    p.leaf = nullptr;
    p.treeLayer = -1;
}

// Walks from the collider's object up to the root and stops at the nearest registered body or
// mover, so at most one of the two results is set. If an object has both, the one earlier in its
// component list wins. Both stay null for a collider that belongs to nobody.
void PhysicsWorld::Impl::ownerFor(const Collider& c, PhysicsBody*& body, CapsuleMover*& mover) {
    body = nullptr;
    mover = nullptr;
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        SceneObject& o = t->sceneObject();
        for (const auto& comp : o.components()) {
            if (!comp->alive())
                continue;
            // A mover owns its own collider in any case, but others below it only while it is
            // registered.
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

// Finds the owner, sets the flags and puts the proxy where it belongs. It expects a finished shape
// and a proxy that is neither in the world nor in a body's list. Recording version and parent here
// keeps the next sync from doing the work again.
void PhysicsWorld::Impl::place(PhysicsProxy& p) {
    ownerFor(*p.collider, p.body, p.mover);
    p.object.setWorldTransform(colliderPose(p));
    p.seenVersion = p.collider->transform().version();
    p.seenParent = p.collider->transform().parent();
    int flags = 0;
    if (p.trigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // The no-response flag holds for a whole collision object, so a trigger cannot be part of a
    // solid compound. A body's trigger goes into the world as an object of its own.
    if (p.body && !p.trigger()) {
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
        addToWorld(p);
    }
    updateLeaf(p);
}

// A collider without a body never meets another one (pairAllowed), so those share the static
// group, whose mask leaves itself out: the broadphase never offers their pairs.
void PhysicsWorld::Impl::addToWorld(PhysicsProxy& p) {
    bool still = !p.hasBody();
    int group = still ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
    int mask = still ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter : btBroadphaseProxy::AllFilter;
    world.addCollisionObject(&p.object, group, mask);
    // Bullet skips a pair when both sides are inactive, and its step refreshes the boxes of active
    // objects. Owned colliders are therefore kept awake, while still ones rest until something
    // active meets them.
    p.object.forceActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    p.inWorld = true;
    if (!still)
        ++movingProxies;
}

void PhysicsWorld::Impl::removeFromWorld(PhysicsProxy& p) {
    if (!p.inWorld)
        return;
    // The group given by addToWorld is read instead of asking hasBody, because removeBody clears
    // p.body before it calls this. It must be read first: removal destroys the broadphase handle.
    if (p.object.getBroadphaseHandle()->m_collisionFilterGroup != btBroadphaseProxy::StaticFilter)
        --movingProxies;
    world.removeCollisionObject(&p.object);
    p.inWorld = false;
}

// Undoes place except for the tree leaf, which stays until updateLeaf moves it or removeLeaf takes
// it out. The shape must still be alive here.
void PhysicsWorld::Impl::unplace(PhysicsProxy& p) {
    if (p.broadphaseStale) {
        std::erase(stale, &p);
        p.broadphaseStale = false;
    }
    removeFromWorld(p);
    if (p.body) {
        // Leaves the list before the rebuild, which would otherwise add the shape again.
        std::erase(p.body->proxies, &p);
        if (p.compoundChild)
            rebuildCompound(*p.body);
    }
    p.body = nullptr;
    p.mover = nullptr;
    p.compoundChild = false;
}

PhysicsProxy* PhysicsWorld::Impl::find(const Collider& c) {
    for (auto& p : proxies)
        if (p->collider == &c)
            return p.get();
    return nullptr;
}

// Builds the compound anew from the body's solid proxies. Entry i of children always matches child
// shape i, and syncProxy relies on this to find the child to move.
void PhysicsWorld::Impl::rebuildCompound(PhysicsBody& b) {
    while (b.compound.getNumChildShapes() > 0)
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    b.children.clear();
    btTransform bodyPose = objectPose(b.rb->transform());
    for (PhysicsProxy* p : b.proxies)
        if (p->compoundChild) {
            // The collider's pose as seen from the body: with an unrotated body at (10, 0, 0), a
            // collider at (12, 1, 0) gets (2, 1, 0).
            p->local = bodyPose.inverse() * colliderPose(*p);
            b.compound.addChildShape(p->local, p->shape.get());
            b.children.push_back(p);
        }
    // Inertia depends on the child shapes, so it is recomputed even when the mass is the same.
    applyMass(b, true);
    refresh(b);
}

void PhysicsWorld::Impl::applyMass(PhysicsBody& b, bool force) {
    RigidBody& rb = *b.rb;
    if (!force && rb.mass == b.appliedMass && rb.kinematic == b.kinematic)
        return;
    b.appliedMass = rb.mass;
    // Bullet takes mass 0 as immovable. That is wanted for kinematic bodies, while a dynamic one
    // with zero or negative mass gets a tiny one and still moves.
    float mass = rb.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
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

// Taking the body out and adding it again makes Bullet drop its pairs and compute its box and
// filtering afresh after a change of shape or kind.
void PhysicsWorld::Impl::refresh(PhysicsBody& b) {
    if (b.inWorld)
        world.removeRigidBody(b.body.get());
    b.inWorld = true;
    // Kinematic bodies too: they must meet the static group's triggers.
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.body->setActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->activate(true);
    // Comes after the adding, because addRigidBody may give the body the world's gravity, and is
    // forced because the cached on/off state has not changed.
    applyGravity(b, true);
}

void PhysicsWorld::Impl::applyGravity(PhysicsBody& b, bool force) {
    int g = b.rb->affectedByGravity ? 1 : 0;
    if (!force && g == b.appliedGravity)
        return;
    b.appliedGravity = g;
    // The flag keeps Bullet from putting the world's gravity back on this body when that gravity
    // is set or the body is added again.
    b.body->setFlags(g ? 0 : BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(g ? bt(self.m_gravity) : btVector3(0, 0, 0));
}

// Compares the component's fields with the values applied last and passes on what differs, so
// calling it for every body in every step stays cheap.
void PhysicsWorld::Impl::applyParams(PhysicsBody& b) {
    RigidBody& rb = *b.rb;
    if (rb.kinematic != b.kinematic) {
        b.kinematic = rb.kinematic;
        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags | (b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
        if (b.kinematic) {
            // The speed it had as a dynamic body must not live on; from now on its motion comes
            // from the poses it is given.
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        // Goes before refresh, since Bullet ignores setGravity on a body without mass.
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
        // Bullet scales velocity by (1 - damping)^dt. Drag 1 gives damping 1 - e^-1 = 0.632, hence
        // a factor of e^-dt. Negative drag counts as none.
        b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
    if (rb.constraints != b.appliedConstraints) {
        b.appliedConstraints = rb.constraints;
        int c = rb.constraints;
        using namespace BodyLock;
        // A factor of 0 blocks an axis: with PositionY alone set, the linear factor is (1, 0, 1).
        b.body->setLinearFactor(
            btVector3(c & PositionX ? 0 : 1, c & PositionY ? 0 : 1, c & PositionZ ? 0 : 1));
        b.body->setAngularFactor(
            btVector3(c & RotationX ? 0 : 1, c & RotationY ? 0 : 1, c & RotationZ ? 0 : 1));
    }
}

// The full pass visits every body and proxy and also compares their fields. The light pass, used
// between steps, follows just the transforms that moved, unless dirty asks for a walk over
// everything.
void PhysicsWorld::Impl::sync(bool full) {
    if (full || dirty) {
        // Everything is visited below anyway, so the list of moved transforms is simply emptied.
        self.m_world.drainMoved([](Transform&) {});
        for (auto& bp : bodies)
            syncBody(*bp, full);
        for (size_t i = 0; i < proxies.size(); ++i)
            syncProxy(*proxies[i], full);
    } else {
        // An unchanged clock means no transform has changed since the last sync.
        if (Transform::clock() == syncedClock)
            return;
        uint32_t mark = self.m_world.nextVisitMark();
        self.m_world.drainMoved([&](Transform& t) { syncMovedTree(t, mark); });
    }
    syncedClock = Transform::clock();
    dirty = false;
}

// Moving an object moves everything below it, so the whole subtree is checked. If parent and child
// are both listed, the mark stops the second visit, whichever came first.
void PhysicsWorld::Impl::syncMovedTree(Transform& t, uint32_t mark) {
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

// The casts run once per type and the answer is kept. Components that share a TypeInfo therefore
// share the role of the first one seen.
PhysicsWorld::Impl::Role PhysicsWorld::Impl::roleOf(Component& c) {
    const TypeInfo* type = &c.typeInfo();
    if (auto it = roles.find(type); it != roles.end())
        return it->second;
    Role r = dynamic_cast<Collider*>(&c) ? Role::Collider : dynamic_cast<RigidBody*>(&c) ? Role::Body : Role::None;
    roles.emplace(type, r);
    return r;
}

// Poses written by writeBack do not come back in here, as it stores the version it produced.
void PhysicsWorld::Impl::syncBody(PhysicsBody& b, bool full) {
    if (full)
        applyParams(b);
    Transform& t = b.rb->transform();
    uint64_t v = t.version();
    if (v != b.seenVersion) {
        b.seenVersion = v;
        btTransform pose = objectPose(t);
        b.body->setWorldTransform(pose);
        // A dynamic body is put in place without gaining speed. A kinematic one keeps its old
        // interpolation pose, since Bullet derives its velocity from the way between the two.
        if (b.dynamic()) {
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
        }
        if (b.inWorld)
            world.updateSingleAabb(b.body.get());
    }
}

// Checks go from edited fields to owner, then scale, then plain movement. The first three need the
// proxy taken out and placed again, and place records the new version, so they return early. Plain
// movement updates the pose and the leaf.
void PhysicsWorld::Impl::syncProxy(PhysicsProxy& p, bool full) {
    {
        Transform& t = p.collider->transform();
        if (full) {
            // Shape fields, trigger flag and layer edited by code since the last step.
            ShapeDesc d = p.collider->shapeDesc();
            int layer = p.collider->sceneObject().layer();
            if (!(d == p.desc) || layer != p.layer) {
                // Must come before buildShape, while the world or the compound still points to the
                // old shape.
                unplace(p);
                p.desc = d;
                p.layer = layer;
                p.scale = t.worldScale();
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
            // Moving to another parent under the same owner needs no new placement.
            if (body != p.body || mover != p.mover) {
                unplace(p);
                place(p);
                return;
            }
        }
        if (!(t.worldScale() == p.scale)) {
            unplace(p);
            p.scale = t.worldScale();
            buildShape(p);
            place(p);
            return;
        }
        p.object.setWorldTransform(colliderPose(p));
        if (p.compoundChild) {
            // Moved relative to its body by code: the compound child follows.
            btTransform local = objectPose(p.body->rb->transform()).inverse() * p.object.getWorldTransform();
            // A proxy missing from the list yields an index equal to its length, which the test
            // below rejects.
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

void PhysicsWorld::Impl::writeBack() {
    // setPose below advances the clock. If nothing else had moved beforehand, the new time is
    // taken over at the end, so the next light sync has nothing to do. Otherwise the old time
    // stays and the other moves are still picked up.
    bool clean = Transform::clock() == syncedClock;
    for (auto& bp : bodies) {
        PhysicsBody& b = *bp;
        bool moved = b.pendingPosition || b.pendingRotation;
        b.pendingPosition.reset();
        b.pendingRotation.reset();
        // Sleeping and kinematic bodies were not moved by the step, so their transforms are left
        // alone unless a move was requested.
        if (!moved && (b.kinematic || !b.body->isActive()))
            continue;
        const btTransform& pose = b.body->getWorldTransform();
        Transform& t = b.rb->transform();
        t.setPose(tx(pose.getOrigin()), tx(pose.getRotation()));
        b.seenVersion = t.version();
        for (PhysicsProxy* p : b.proxies) {
            // A compound child follows from the body: body at (0, 5, 0) without rotation and local
            // (2, 1, 0) give (2, 6, 0). A trigger reads its own transform, which is right only
            // because setPose has already run.
            p->object.setWorldTransform(p->compoundChild ? pose * p->local : colliderPose(*p));
            p->seenVersion = p->collider->transform().version();
            updateLeaf(*p);
        }
    }
    if (clean)
        syncedClock = Transform::clock();
}

// ---- PhysicsWorld -----------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(World& world) : m(std::make_unique<Impl>(*this)), m_world(world) {
    // sync relies on this: drainMoved hands out the transforms recorded from here on.
    world.trackMoves();
    m_gravity = Vector3(0, -9.81f, 0);
    const Json& raw = Project::settings().raw;
    if (auto it = raw.find("physics"); it != raw.end() && it->is_object()) {
        if (auto g = it->find("gravity"); g != it->end() && g->is_array() && g->size() == 3 && (*g)[0].is_number())
            m_gravity = Vector3((*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>());
        if (auto q = it->find("queriesMeetTriggers"); q != it->end() && q->is_boolean())
            queriesMeetTriggers = q->get<bool>();
    }
    // The implementation was created before the settings were read, so it gets the final value
    // here.
    m->world.setGravity(bt(m_gravity));
}

// Components may outlive this service. With the back pointers cleared, a later removeCollider or
// removeBody returns at once.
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
    // Bullet hands new gravity to active bodies, so sleeping ones are given it here. Forced,
    // because the cached state records on or off and not the vector.
    for (auto& b : m->bodies)
        m->applyGravity(*b, true);
}

// Pending moves come after sync, so they win over a pose set through the transform. Events come
// last, when transforms and query trees already show the result of the step.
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
        // Kept from before the step, because solving contacts changes both.
        b->velocityBefore = b->body->getLinearVelocity();
        b->spinBefore = b->body->getAngularVelocity();
    }
    // With no body and no mover nothing can touch anything: the step would only walk the
    // broadphase. Moved colliders stay marked and are brought in once something can touch them.
    if (m->movingProxies > 0 || !m->bodies.empty()) {
        m->flushBroadphase();
        m->stepping = true;
        // With 0 as the substep limit Bullet simulates exactly dt in one go, with no time carried
        // over and no interpolated poses.
        m->world.stepSimulation(dt, 0);
        m->stepping = false;
    }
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
    // Held by pointer so the address survives growth of the list: Bullet's user pointers, the tree
    // leaves and the component refer to it.
    auto owned = std::make_unique<PhysicsProxy>();
    PhysicsProxy& p = *owned;
    p.collider = &c;
    p.serial = m->nextSerial++;
    p.desc = c.shapeDesc();
    p.scale = c.transform().worldScale();
    p.layer = c.sceneObject().layer();
    p.object.setUserIndex(kKindProxy);
    p.object.setUserPointer(&p);
    // Has to be set before the colliders below a mover are placed again, as ownerFor accepts the
    // mover by this pointer.
    c.m_proxy = &p;
    p.index = m->proxies.size();
    m->proxies.push_back(std::move(owned));
    m->buildShape(p);
    m->place(p);
    if (auto* mover = dynamic_cast<CapsuleMover*>(&c)) {
        // Colliders below the mover now belong to it.
        m->placeAgainWhere([&](const PhysicsProxy& q) {
            return &q != &p && q.collider->transform().isBelow(mover->transform());
        });
    }
}

void PhysicsWorld::removeCollider(Collider& c) {
    PhysicsProxy* p = c.m_proxy;
    if (!p)
        return;
    m->unplace(*p);
    m->removeLeaf(*p);
    // Cleared before the mover's other colliders are placed again, so ownerFor no longer finds
    // this one. The proxy itself lives until the end of the function because dropPairs still needs
    // it.
    c.m_proxy = nullptr;
    // Swap with the last: removal stays cheap when a whole scene goes.
    std::unique_ptr<PhysicsProxy> owned = std::move(m->proxies[p->index]);
    // With five proxies, removing index 1 moves number 4 into slot 1 and sets its index to 1.
    // Nothing moves if the last one is removed.
    if (p->index + 1 != m->proxies.size()) {
        m->proxies[p->index] = std::move(m->proxies.back());
        m->proxies[p->index]->index = p->index;
    }
    m->proxies.pop_back();
    if (dynamic_cast<CapsuleMover*>(&c))
        m->placeAgainWhere([&](const PhysicsProxy& q) { return q.mover == &c; });
    m->dropPairs(*p);
}

void PhysicsWorld::addBody(RigidBody& rb) {
    if (rb.m_body)
        return;
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *owned;
    b.rb = &rb;
    b.kinematic = rb.kinematic;
    // Mass 0 is a placeholder until applyParams runs. There is no motion state, because sync and
    // writeBack carry poses both ways.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &b.compound);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kKindBody);
    b.body->setUserPointer(&b);
    b.body->setWorldTransform(Impl::objectPose(rb.transform()));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    // Set by hand: b.kinematic already equals the component's value, so applyParams sees no change
    // and would not set the flag.
    if (b.kinematic)
        b.body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    b.seenVersion = rb.transform().version();
    // Must be set before the colliders are placed again, since ownerFor recognises a body by it.
    rb.m_body = &b;
    m->bodies.push_back(std::move(owned));
    m->applyParams(b);
    m->rebuildCompound(b);
    // Colliders in its subtree that now belong to it.
    m->placeAgainWhere([](const PhysicsProxy& q) {
        PhysicsBody* body;
        CapsuleMover* mover;
        Impl::ownerFor(*q.collider, body, mover);
        return body != q.body || mover != q.mover;
    });
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    PhysicsBody* b = rb.m_body;
    if (!b)
        return;
    if (b->inWorld)
        m->world.removeRigidBody(b->body.get());
    b->inWorld = false;
    // Cleared first, so that placing the colliders again looks past this body to an owner further
    // up, or to none.
    rb.m_body = nullptr;
    // A copy, because the body's own list is cleared before the colliders are placed again.
    std::vector<PhysicsProxy*> owned = b->proxies;
    for (PhysicsProxy* p : owned) {
        p->body = nullptr;  // so unplace does not touch the dying compound
        p->compoundChild = false;
        m->removeFromWorld(*p);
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

// ---- the mover moved by code: its colliders follow at once
void PhysicsWorld::moverMoved(CapsuleMover& mover) {
    bool clean = !m->dirty && Transform::clock() == m->syncedClock;
    // Its colliders are in its own subtree: walked instead of every proxy in the world.
    auto follow = [&](auto& self, Transform& t) -> void {
        // Colliders in the subtree that belong to another owner, such as a body further down, are
        // passed over, but the walk still goes on below them.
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
            // The colour comes from the field set for the current proxy, not from Bullet's
            // argument.
            out->push_back({tx(a), tx(b), color});
        }
        void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
        void reportErrorWarning(const char*) override {}
        void draw3dText(const btVector3&, const char*) override {}
        void setDebugMode(int) override {}
        int getDebugMode() const override { return DBG_DrawWireframe; }
    };
    // Brings in moved transforms, so the lines match the scene even between steps.
    m->sync(false);
    std::vector<Segment> out;
    Drawer d;
    d.out = &out;
    m->world.setDebugDrawer(&d);
    for (auto& p : m->proxies) {
        d.color = p->trigger() ? Color::cyan : Color::green;
        m->world.debugDrawObject(p->object.getWorldTransform(), p->shape.get(),
                                 bt(Vector3(d.color.r, d.color.g, d.color.b)));
    }
    // The drawer is a local object, so Bullet must not keep its address after the return.
    m->world.setDebugDrawer(nullptr);
    return out;
}

}  // namespace tx
