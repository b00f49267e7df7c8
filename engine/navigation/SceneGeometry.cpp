// Static colliders as bake triangles. Shapes are sized as the physics world sizes them.
#include <algorithm>
#include <cmath>

#include "engine/navigation/NavMeshBake.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

namespace tx {

namespace {

// Round shapes are approximated by this many segments around; finer than the voxels of a
// typical bake gains nothing.
constexpr int kSegments = 12;
// Steps from pole to pole, 30 degrees each. Keep it even: addCapsule() needs a ring exactly on the
// equator, at kRings / 2, to split the caps there.
constexpr int kRings = 6;

// Appends a convex shape's triangles, wound so their fronts face away from `centre`.
void addConvexTriangle(NavGeometry& g, Vector3 centre, Vector3 a, Vector3 b, Vector3 c) {
    // The centre lies inside the convex shape, so a normal pointing back towards it means the
    // winding is inward, and swapping two corners turns it round. Callers need not care about
    // corner order.
    Vector3 n = Vector3::cross(b - a, c - a);
    if (Vector3::dot(n, (a + b + c) / 3 - centre) < 0)
        std::swap(b, c);
    g.addTriangle(a, b, c);
}

// A capsule along `axis` with `core` the distance between the cap centres; a sphere at 0.
void addCapsule(NavGeometry& g, Vector3 centre, Quaternion rot, Vector3 axis, float radius, float core) {
    Vector3 a = axis.normalized();
    // A cross product with a nearly parallel vector vanishes, so a steep axis uses right as its
    // helper instead of up.
    Vector3 u = std::fabs(a.y) < 0.9f ? Vector3::cross(a, Vector3::up).normalized()
                                      : Vector3::cross(a, Vector3::right).normalized();
    Vector3 v = Vector3::cross(a, u);
    // Rings from one pole to the other; the two middle rings sit on the cap centres.
    std::vector<Vector3> ring;
    const int rings = kRings;
    for (int r = 0; r <= rings; ++r) {
        float phi = math::kPi * r / rings - math::kPi / 2;
        // The lower half is shifted down by half the core, the rest up. With radius 1 and core 2,
        // the pole lies at -2, ring 3 at -1 with full width, and ring 4 at 1.5.
        float along = radius * std::sin(phi) + (r <= rings / 2 ? -core / 2 : core / 2);
        float across = radius * std::cos(phi);
        for (int s = 0; s < kSegments; ++s) {
            float t = 2 * math::kPi * s / kSegments;
            ring.push_back(centre + rot * (a * along + (u * std::cos(t) + v * std::sin(t)) * across));
        }
        // Repeats the equator at the upper cap's centre, so the bands below join the two into a
        // cylinder. A sphere skips it, as the ring would coincide with the one before.
        if (r == rings / 2 && core > 0) {
            // The straight middle section of a capsule.
            for (int s = 0; s < kSegments; ++s) {
                float t = 2 * math::kPi * s / kSegments;
                ring.push_back(centre + rot * (a * (core / 2) + (u * std::cos(t) + v * std::sin(t)) * radius));
            }
        }
    }
    const int count = static_cast<int>(ring.size()) / kSegments;
    for (int r = 0; r + 1 < count; ++r)
        for (int s = 0; s < kSegments; ++s) {
            int s1 = (s + 1) % kSegments;
            Vector3 p00 = ring[r * kSegments + s], p01 = ring[r * kSegments + s1];
            Vector3 p10 = ring[(r + 1) * kSegments + s], p11 = ring[(r + 1) * kSegments + s1];
            // At a pole the whole ring shrinks to one point, so one triangle of each quad has no
            // area and is left out. The tolerance absorbs rounding in the cosine.
            if ((p00 - p01).lengthSquared() > 1e-12f)
                addConvexTriangle(g, centre, p00, p01, p11);
            if ((p10 - p11).lengthSquared() > 1e-12f)
                addConvexTriangle(g, centre, p00, p11, p10);
        }
}

}  // namespace

NavGeometry gatherSceneGeometry(World& world, LayerMask layers) {
    NavGeometry g;
    for (SceneObject* o : world.objects()) {
        if (!o->isStatic() || !o->activeWithParents() || !layers.contains(o->layer()))
            continue;
        for (Collider* c : o->components<Collider>()) {
            // A CapsuleMover is skipped even on an object marked static.
            if (!c->enabled() || c->trigger || dynamic_cast<CapsuleMover*>(c))
                continue;
            const Transform& t = c->transform();
            Vector3 ls = t.worldScale();
            // Sizes use the absolute scale, offsets the signed one: with x scale -2, a centre at x
            // 1 moves to -2 while the width is doubled.
            Vector3 s{std::fabs(ls.x), std::fabs(ls.y), std::fabs(ls.z)};
            Quaternion rot = t.rotation();
            Vector3 centre = t.position() + rot * Vector3::scale(c->center, ls);
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                Vector3 size{std::fabs(box->size.x), std::fabs(box->size.y), std::fabs(box->size.z)};
                g.addBox(centre, rot, Vector3::scale(size, s) * 0.5f);
            } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
                // The largest scale axis sets the radius, so a sphere stays round under uneven
                // scale.
                addCapsule(g, centre, rot, Vector3::up, std::fabs(sphere->radius) * std::max({s.x, s.y, s.z}), 0);
            } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
                int axis = std::clamp(cap->direction, 0, 2);
                float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
                float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
                float r = std::fabs(cap->radius) * across;
                Vector3 dir = axis == 0 ? Vector3::right : axis == 1 ? Vector3::up : Vector3::forward;
                // The height includes both caps: height 2 and radius 0.5 leave a core of 1. A
                // capsule shorter than its diameter becomes a sphere.
                addCapsule(g, centre, rot, dir, r, std::max(0.0f, cap->height * along - 2 * r));
            } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
                const int n = static_cast<int>(mesh->vertices.size());
                const auto& tris = mesh->triangles;
                // An incomplete triple at the end is ignored: seven indices give two triangles.
                for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                    if (tris[i] < 0 || tris[i] >= n || tris[i + 1] < 0 || tris[i + 1] >= n || tris[i + 2] < 0 ||
                        tris[i + 2] >= n)
                        continue;  // the physics world reports these
                    auto at = [&](int k) { return t.position() + rot * Vector3::scale(mesh->vertices[k], ls); };
                    // Mesh triangles keep their own corner order, which decides whether they are
                    // walkable; an arbitrary mesh has no centre to orient them by.
                    g.addTriangle(at(tris[i]), at(tris[i + 1]), at(tris[i + 2]));
                }
            }
        }
    }
    return g;
}

}  // namespace tx
