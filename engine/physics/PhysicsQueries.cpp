// Rays, overlaps and the mover's sweeps, answered from the per-layer trees.
#include "engine/physics/PhysicsWorldImpl.h"

namespace tx {

// ---- query helpers

bool PhysicsWorld::Impl::contains(const PhysicsProxy& p, const btVector3& worldPoint) {
    // The point is taken into the shape's own frame, so the tests below can ignore the object's
    // position and rotation. A point exactly on the surface counts as inside.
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
            // Finds the nearest point on the capsule's inner segment. With half height 0.5 and
            // radius 0.3, a point 0.7 up the axis is 0.2 from the segment end and inside; one at
            // 0.9 is 0.4 away and outside.
            float along = std::clamp(q.dot(axis), -c->getHalfHeight(), c->getHalfHeight());
            return (q - axis * along).length() <= c->getRadius();
        }
        default:
            return false;  // meshes have no inside
    }
}

bool PhysicsWorld::Impl::rayOne(PhysicsProxy& p, const btVector3& from, const btVector3& to, float limit,
                                float& fraction, btVector3& normal) {
    // A ray starting inside a box, sphere or capsule doesn't hit that shape at all, so a query
    // from within a collider sees past it.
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
    // The limit is a fraction of the caller's ray and has to be rescaled to the lengthened one.
    // With length 10, back 0.1 and limit 0.5 it becomes 5.1 / 10.1, about 0.505.
    r.m_closestHitFraction = back > 0 ? (limit * length + back) / total : limit;
    // Triangles are hit from their front side only; a ray coming from behind passes through.
    r.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(start);
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, &p.object, p.shape.get(), p.object.getWorldTransform(), r);
    if (!r.hit)
        return false;
    // Undoes the rescaling: 0.505 of 10.1 less the 0.1 gives 5 again, so the caller gets fraction
    // 0.5. A negative result lies in the added stretch behind the origin.
    btScalar along = r.m_closestHitFraction * total - back;
    if (along < 0)
        return false;
    // A ray of no length would otherwise divide by zero.
    fraction = length > 0 ? along / length : 0;
    normal = r.normal.safeNormalize();
    return true;
}

// ---- queries
std::optional<RayHit> PhysicsWorld::castRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                                Triggers triggers) {
    Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    if (dir == Vector3::zero || !(maxDistance >= 0))
        return std::nullopt;
    // Must come before the trees are read, so that colliders turned on or moved since the last
    // query are found where they are now.
    m->sync(false);
    // An infinite distance would give an end point, and fractions of it, that can't be computed
    // with, so the ray is capped at kFarAway.
    float length = std::min(maxDistance, kFarAway);
    btVector3 from = bt(origin), to = bt(origin + dir * length);
    bool hitTriggers = m->wantsTriggers(triggers);
    float best = 1;
    PhysicsProxy* bestProxy = nullptr;
    btVector3 bestNormal(0, 1, 0);
    // `best` is shared with the walk by address, so each nearer hit shortens the ray for what is
    // still to be visited.
    m->walkRay(mask.value, from, to - from, 0, &best, [&](PhysicsProxy& p) {
        if (p.trigger() && !hitTriggers)
            return;
        float f;
        btVector3 n;
        // The comparison is strict: of two colliders at the same distance the first one visited
        // stays, and a hit exactly at the end of the ray is not reported.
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
    // Fractions are of the capped length: 0.25 on a ray of 20 units is a distance of 5.
    hit.distance = best * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = tx(bestNormal);
    return hit;
}

int PhysicsWorld::rayHits(Vector3 origin, Vector3 direction, std::vector<RayHit>& hits, float maxDistance,
                             LayerMask mask, Triggers triggers) {
    hits.clear();
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || !(maxDistance >= 0))
        return 0;
    m->sync(false);
    float length = std::min(maxDistance, kFarAway);
    btVector3 from = bt(origin), to = bt(origin + dir * length);
    bool hitTriggers = m->wantsTriggers(triggers);
    // Unlike in castRay this never shrinks, as colliders behind the nearest one are wanted too.
    float limit = 1;
    m->walkRay(mask.value, from, to - from, 0, &limit, [&](PhysicsProxy& p) {
        if (p.trigger() && !hitTriggers)
            return;
        float f;
        btVector3 n;
        // Gives one hit per collider, its nearest, even where the ray would cross a mesh several
        // times.
        if (m->rayOne(p, from, to, 1, f, n)) {
            RayHit h;
            h.collider = p.collider;
            h.distance = f * length;
            h.point = origin + dir * h.distance;
            h.normal = tx(n);
            hits.push_back(h);
        }
    });
    // The walk visits colliders in tree order, so the hits need sorting. Those at equal distance
    // come in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

std::optional<RayHit> PhysicsWorld::castSphere(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                   LayerMask mask, Triggers triggers) {
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero || !(maxDistance >= 0) || !(radius >= 0))
        return std::nullopt;
    m->sync(false);
    float length = std::min(maxDistance, kFarAway);
    bool hitTriggers = m->wantsTriggers(triggers);
    // A radius of zero is allowed and becomes a tiny sphere, which keeps the shape from being
    // degenerate.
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
    // The radius widens the walk, since the sphere can touch colliders that its centre line
    // misses.
    m->walkRay(mask.value, a.getOrigin(), b.getOrigin() - a.getOrigin(), radius, &limit, [&](PhysicsProxy& p) {
        if (p.trigger() && !hitTriggers)
            return;
        // Colliders touched at the start are left out entirely, so they can't hide a farther one
        // behind a hit at distance 0.
        if (m->overlaps(probe, p))
            return;  // already inside at the start
        // `r` keeps the closest hit across all colliders; the limit follows it so that the walk
        // narrows as well.
        if (r.sweepCloser(sphere, a, b, p)) {
            bestProxy = &p;
            limit = r.m_closestHitFraction;
        }
    });
    if (!bestProxy)
        return std::nullopt;
    RayHit hit;
    hit.collider = bestProxy->collider;
    // This is how far the centre travels, while the point below is where the surfaces meet. The
    // two therefore do not add up along the ray as they do in castRay.
    hit.distance = r.m_closestHitFraction * length;
    hit.point = tx(r.point);
    hit.normal = tx(r.normal.safeNormalize());
    return hit;
}

int PhysicsWorld::overlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, LayerMask mask,
                                Triggers triggers) {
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
    // The box only gathers candidates. A collider near one of its corners can be outside the
    // sphere, so the exact overlap test decides.
    m->walkBox(mask.value, bt(center) - r, bt(center) + r, [&](PhysicsProxy& p) {
        if ((!p.trigger() || hitTriggers) && m->overlaps(probe, p))
            results.push_back(p.collider);
    });
    return static_cast<int>(results.size());
}

// Tests one given collider without a layer mask or trigger filter. A collider that has no proxy
// after the sync is never touched.
bool PhysicsWorld::sphereTouches(const Collider& collider, Vector3 center, float radius) {
    if (!(radius >= 0))
        return false;
    m->sync(false);
    PhysicsProxy* p = collider.m_proxy;  // read after the sync, which adds a collider just turned on
    if (!p)
        return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    return m->overlaps(probe, *p);
}

int PhysicsWorld::overlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                             std::vector<Collider*>& results, LayerMask mask, Triggers triggers) {
    results.clear();
    m->sync(false);
    // Negative half extents are taken as their absolute values, so a mirrored scale still gives a
    // usable box.
    btBoxShape box(bt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(bt(orientation), bt(center)));
    btVector3 mn, mx;
    // The trees are searched with the upright box around the rotated one. A cube with half extents
    // 0.5 turned 45 degrees about y needs about 0.707 along x and z.
    box.getAabb(probe.getWorldTransform(), mn, mx);
    bool hitTriggers = m->wantsTriggers(triggers);
    m->walkBox(mask.value, mn, mx, [&](PhysicsProxy& p) {
        if ((!p.trigger() || hitTriggers) && m->overlaps(probe, p))
            results.push_back(p.collider);
    });
    return static_cast<int>(results.size());
}

// ---- the mover's sweeps
bool PhysicsWorld::sweepCapsule(const CapsuleMover& mover, float radius, float height, Vector3 from,
                                Vector3 delta, SweepHit& hit) {
    m->sync(false);
    // Height includes both round caps, while Bullet wants the straight part only. Height 2 with
    // radius 0.5 gives 1; a height below twice the radius gives 0, and the capsule becomes a
    // sphere.
    float core = std::max(0.0f, height - 2 * radius);
    btCapsuleShape capsule(radius, core);
    // No rotation is applied, so the capsule stays upright along world y and `from` is its centre.
    btTransform a(btQuaternion::getIdentity(), bt(from));
    btTransform b(btQuaternion::getIdentity(), bt(from + delta));
    Impl::SweepResult r;
    r.dir = bt(delta).safeNormalize();
    PhysicsProxy* best = nullptr;
    int layer = mover.sceneObject().layer();
    // The mover has no mask parameter: its own layer's row in the project's collision settings
    // decides what can stop it.
    uint32_t mask = Project::settings().collides[layer];
    float limit = 1;
    // The distance from the centre to a cap's tip, used as the walk's widening in all directions.
    // With core 1 and radius 0.5 it is 1, which is generous sideways but misses nothing above or
    // below.
    float halfSpan = core * 0.5f + radius;
    m->walkRay(mask, a.getOrigin(), b.getOrigin() - a.getOrigin(), halfSpan, &limit, [&](PhysicsProxy& p) {
        // The mover passes through triggers, its own colliders and anything it was told to ignore.
        // penetration uses the same test, so the two agree on what is solid.
        if (p.trigger() || p.mover == &mover || m->ignoredPair(p.collider->objectId(), mover.objectId()))
            return;
        if (r.sweepCloser(capsule, a, b, p)) {
            best = &p;
            limit = r.m_closestHitFraction;
        }
    });
    if (!best)
        return false;
    hit.collider = best->collider;
    // A fraction of `delta`, not a distance: 0.25 of a move of 2 units leaves 0.5 before contact.
    hit.fraction = r.m_closestHitFraction;
    hit.normal = tx(r.normal.safeNormalize());
    hit.point = tx(r.point);
    return true;
}

// Returns the offset that pushes an overlapping capsule out, built from the deepest contact with
// each collider. It is zero when nothing overlaps by more than the small tolerance below.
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
            // Distances are negative inside, and depth starts at 0, so mere proximity is skipped.
            // After -0.03 has set depth to 0.03, a contact of -0.01 changes nothing.
            if (d < -depth) {
                depth = -d;
                // Bullet may report the two objects in either order, and its normal points towards
                // the first. It is flipped when the probe comes second, so the push always leads
                // the capsule outwards.
                btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                deepest = n * -d;
            }
            return 0;
        }
    };
    btVector3 total(0, 0, 0);
    uint32_t mask = Project::settings().collides[mover.sceneObject().layer()];
    m->walkBox(mask, mn, mx, [&](PhysicsProxy& p) {
        if (p.trigger() || p.mover == &mover || m->ignoredPair(p.collider->objectId(), mover.objectId()))
            return;
        Push push;
        push.probe = &probe;
        m->world.contactPairTest(&probe, &p.object, push);
        // Overlaps of up to 1e-4 are left alone, which spares a resting capsule tiny corrections.
        // Larger ones add up as vectors, so in a corner the capsule is pushed away from both
        // walls.
        if (push.depth > 1e-4f)
            total += push.deepest;
    });
    return tx(total);
}

}  // namespace tx
