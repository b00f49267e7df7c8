/*
 * Answers which 2D collider lies under a point or along a ray, using Box2D for its shapes and
 * point tests only; the world is never stepped. Turning a collider on gives it a static body, and
 * turning it off destroys that body. Queries go through contains, which first calls sync to
 * rebuild the body if the transform version or the recorded fields have changed. Rays are not cast
 * in Box2D: pickAlongRay meets each collider's z plane and tests the point found there.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace tx {

/// The 2D service: one Box2D world of static bodies, rebuilt per collider when it moves.
class Picking2DWorld final : public Service {
public:
    explicit Picking2DWorld(World&) {}
    // The Box2D world frees its bodies when it is destroyed, so colliders that outlive the service
    // must drop their pointers first. Their contains then returns false.
    ~Picking2DWorld() override {
        for (Collider2D* c : m_colliders)
            c->m_body = nullptr;
    }

    void add(Collider2D& c) {
        // Adding a collider twice keeps one entry but still rebuilds its body.
        if (std::find(m_colliders.begin(), m_colliders.end(), &c) == m_colliders.end())
            m_colliders.push_back(&c);
        rebuild(c);
    }
    void remove(Collider2D& c) {
        if (c.m_body)
            m_world.DestroyBody(c.m_body);
        c.m_body = nullptr;
        std::erase(m_colliders, &c);
    }
    /// Shapes follow transforms moved by code and fields edited since the last query.
    void sync(Collider2D& c) {
        // The version test comes first because it is cheap; the fields are compared only when the
        // transform has not changed.
        if (c.transform().version() != c.m_seenVersion || fieldsChanged(c))
            rebuild(c);
    }
    const std::vector<Collider2D*>& colliders() const { return m_colliders; }

    bool contains(Collider2D& c, Vector2 p) {
        sync(c);
        if (!c.m_body)
            return false;
        // A polygon is stored as several triangle fixtures, so a hit in one of them is enough.
        for (b2Fixture* f = c.m_body->GetFixtureList(); f; f = f->GetNext())
            if (f->TestPoint(b2Vec2(p.x, p.y)))
                return true;
        return false;
    }

private:
    // Snapshot of the fields as of the last rebuild. points holds the number of polygon points,
    // not their positions.
    struct Fields {
        Vector2 offset, size;
        float radius = 0;
        size_t points = 0;
        bool operator==(const Fields&) const = default;
    };
    std::vector<std::pair<Collider2D*, Fields>> m_fields;

    static Fields fieldsOf(const Collider2D& c) {
        Fields f;
        f.offset = c.offset;
        if (auto* b = dynamic_cast<const BoxCollider2D*>(&c))
            f.size = b->size;
        else if (auto* r = dynamic_cast<const CircleCollider2D*>(&c))
            f.radius = r->radius;
        else if (auto* p = dynamic_cast<const PolygonCollider2D*>(&c))
            f.points = p->points.size();
        return f;
    }
    bool fieldsChanged(const Collider2D& c) const {
        for (const auto& [who, f] : m_fields)
            if (who == &c)
                return !(f == fieldsOf(c));
        // With no snapshot yet, report a change so that a body gets built.
        return true;
    }

    // Replaces the body rather than editing it. Box2D bodies have a position and an angle but no
    // scale, so the world scale is worked into the fixtures. Version and fields are recorded even
    // if the outline is then rejected, so a bad polygon is not retried and logged again on each
    // query.
    void rebuild(Collider2D& c) {
        if (c.m_body)
            m_world.DestroyBody(c.m_body);
        Transform& t = c.transform();
        c.m_seenVersion = t.version();
        std::erase_if(m_fields, [&](const auto& e) { return e.first == &c; });
        m_fields.emplace_back(&c, fieldsOf(c));
        Vector3 pos = t.position();
        Vector3 s = t.worldScale();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pos.x, pos.y);
        def.angle = -t.eulerAngles().z * math::kDegToRad;  // positive roll turns clockwise here
        c.m_body = m_world.CreateBody(&def);
        Vector2 off{c.offset.x * s.x, c.offset.y * s.y};
        if (auto* b = dynamic_cast<BoxCollider2D*>(&c)) {
            b2PolygonShape box;
            // SetAsBox takes half extents: size 2 at scale 3 gives 3. The lower bound keeps a zero
            // size from making a degenerate polygon.
            float hx = std::max(std::fabs(b->size.x * s.x) * 0.5f, b2_linearSlop);
            float hy = std::max(std::fabs(b->size.y * s.y) * 0.5f, b2_linearSlop);
            box.SetAsBox(hx, hy, b2Vec2(off.x, off.y), 0);
            c.m_body->CreateFixture(&box, 0);
        } else if (auto* r = dynamic_cast<CircleCollider2D*>(&c)) {
            b2CircleShape circle;
            circle.m_p.Set(off.x, off.y);
            // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2,
            // -3) gives 1.5.
            circle.m_radius = std::fabs(r->radius) * std::max(std::fabs(s.x), std::fabs(s.y));
            c.m_body->CreateFixture(&circle, 0);
        } else if (auto* p = dynamic_cast<PolygonCollider2D*>(&c)) {
            std::vector<Vector2> outline;
            for (Vector2 q : p->points)
                outline.push_back({q.x * s.x + off.x, q.y * s.y + off.y});
            if (!triangulate(outline, c))
                Log::error("PolygonCollider2D: the outline needs at least three points and no crossings",
                           c.sceneObject().path());
        }
    }

    // Box2D polygons are convex with few vertices: cut the outline into triangles (ear clipping).
    static float cross(Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    }
    bool triangulate(std::vector<Vector2> v, Collider2D& c) {
        if (v.size() < 3)
            return false;
        // Twice the signed area of the outline; the unit square taken counterclockwise gives 2. A
        // negative sum means clockwise, which a mirroring scale can cause, and the order is
        // reversed because the ear tests below expect counterclockwise corners.
        float area = 0;
        for (size_t i = 0; i < v.size(); ++i)
            area += v[i].x * v[(i + 1) % v.size()].y - v[(i + 1) % v.size()].x * v[i].y;
        if (area < 0)
            std::reverse(v.begin(), v.end());
        // Each pass cuts off one corner, so five points take two passes plus the final triangle.
        // The inner loop stops at the first cut because the erase shifts the indices.
        while (v.size() > 3) {
            bool clipped = false;
            for (size_t i = 0; i < v.size() && !clipped; ++i) {
                Vector2 a = v[(i + v.size() - 1) % v.size()], b = v[i], d = v[(i + 1) % v.size()];
                if (cross(a, b, d) <= 0)
                    continue;  // a reflex corner is no ear
                // An ear may hold no other outline point, not even on its edge. Corners are
                // skipped by value, so a repeated point equal to one of them does not block the
                // cut.
                bool empty = true;
                for (Vector2 q : v)
                    if (!(q == a || q == b || q == d) && cross(a, b, q) >= 0 && cross(b, d, q) >= 0 &&
                        cross(d, a, q) >= 0)
                        empty = false;
                if (!empty)
                    continue;
                addTriangle(c, a, b, d);
                v.erase(v.begin() + static_cast<long>(i));
                clipped = true;
            }
            // A full scan without an ear cannot make progress, so give up here instead of looping
            // forever.
            if (!clipped)
                return false;
        }
        if (cross(v[0], v[1], v[2]) <= 0)
            return false;
        addTriangle(c, v[0], v[1], v[2]);
        return true;
    }
    static void addTriangle(Collider2D& c, Vector2 a, Vector2 b, Vector2 d) {
        b2Vec2 pts[3] = {{a.x, a.y}, {b.x, b.y}, {d.x, d.y}};
        // A thin triangle gets no fixture, but its corner is still cut and the outline still
        // counts as valid.
        if (cross(a, b, d) < 1e-6f)
            return;  // too thin for Box2D to take
        b2PolygonShape tri;
        tri.Set(pts, 3);
        c.m_body->CreateFixture(&tri, 0);
    }

    b2World m_world{b2Vec2(0, 0)};
    std::vector<Collider2D*> m_colliders;
};

void Collider2D::describe(Schema<Collider2D>& s) {
    s.field("offset", &Collider2D::offset).field("trigger", &Collider2D::trigger);
    s.help("What every 2D collider has (offset, trigger); use BoxCollider2D, CircleCollider2D ... in scenes.");
}
void BoxCollider2D::describe(Schema<BoxCollider2D>& s) {
    s.inherit<Collider2D>().field("size", &BoxCollider2D::size);
    s.help("A 2D box for screen-space point and ray tests (size, offset).");
}
void CircleCollider2D::describe(Schema<CircleCollider2D>& s) {
    s.inherit<Collider2D>().field("radius", &CircleCollider2D::radius);
    s.help("A 2D circle for screen-space point and ray tests (radius, offset).");
}
void PolygonCollider2D::describe(Schema<PolygonCollider2D>& s) {
    s.inherit<Collider2D>().field("points", &PolygonCollider2D::points);
    s.help("A 2D polygon for screen-space point and ray tests (its points).");
}

void Collider2D::turnedOn() {
    world().service<Picking2DWorld>().add(*this);
}
void Collider2D::turnedOff() {
    if (auto* w = world().findService<Picking2DWorld>())
        w->remove(*this);
}
bool Collider2D::contains(Vector2 p) {
    auto* w = world().findService<Picking2DWorld>();
    // The m_body test matters: without it, the sync in the service could build a body for a
    // collider that is turned off.
    return w && m_body && w->contains(*this, p);
}

namespace Picking2D {
Collider2D* colliderAt(Vector2 point, LayerMask mask) {
    auto* w = World::current()->findService<Picking2DWorld>();
    if (!w)
        return nullptr;
    // The first match in the order the colliders were turned on wins; depth plays no part. A
    // rebuild during the loop leaves this list unchanged.
    for (Collider2D* c : w->colliders())
        if (mask.contains(c->sceneObject().layer()) && w->contains(*c, point))
            return c;
    return nullptr;
}

std::optional<RayHit2D> pickAlongRay(Vector3 origin, Vector3 direction, float distance, LayerMask mask) {
    auto* w = World::current()->findService<Picking2DWorld>();
    // With unit length, t below is a distance in world units. Along (0, 0.6, 0.8), a plane 8 units
    // further in z is met at t = 8 / 0.8 = 10, with y moved by 6.
    Vector3 dir = direction.normalized();
    if (!w || dir == Vector3::zero)
        return std::nullopt;
    std::optional<RayHit2D> best;
    for (Collider2D* c : w->colliders()) {
        if (!mask.contains(c->sceneObject().layer()))
            continue;
        float z = c->transform().position().z;
        if (std::fabs(dir.z) < 1e-8f)
            continue;  // parallel to the collider's plane
        float t = (z - origin.z) / dir.z;
        // Planes behind the origin, out of range or no nearer than the best hit are dropped before
        // the costlier shape test. At equal distance the collider turned on first is kept.
        if (t < 0 || t > distance || (best && t >= best->distance))
            continue;
        Vector3 p = origin + dir * t;
        if (w->contains(*c, p.xy()))
            best = RayHit2D{c, p, t};
    }
    return best;
}
}  // namespace Picking2D

TX_REGISTER(BoxCollider2D);
TX_REGISTER(CircleCollider2D);
TX_REGISTER(PolygonCollider2D);

}  // namespace tx
