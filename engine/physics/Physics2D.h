#pragma once
// Screen-space 2D colliders on Box2D: shapes in the object's XY plane at its z, for point and
// ray picking of sprites. No simulation: nothing falls or collides.
#include <optional>
#include <vector>

#include "engine/core/Project.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Component.h"

class b2Body;

namespace tx {

class Collider2D : public Behaviour {
public:
    Vector2 offset;  // in the object's local XY plane
    bool trigger = false;

    static void describe(Schema<Collider2D>& s);
    /// True when the world point (x, y) lies inside, in this collider's plane.
    bool contains(Vector2 point);

    void turnedOn() override;
    void turnedOff() override;

private:
    friend class Picking2DWorld;
    b2Body* m_body = nullptr;  // owned by the Picking2DWorld while enabled
    uint64_t m_seenVersion = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size = {1, 1};
    static void describe(Schema<BoxCollider2D>& s);
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void describe(Schema<CircleCollider2D>& s);
};

/// A closed outline (convex or not, without self-crossings), in local XY coordinates.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void describe(Schema<PolygonCollider2D>& s);
};

struct RayHit2D {
    Collider2D* collider = nullptr;
    Vector3 point;
    float distance = 0;  // along the ray [units]
};

namespace Picking2D {
/// The first enabled 2D collider under the world point, or nullptr.
Collider2D* colliderAt(Vector2 point, LayerMask mask = LayerMask::queried());
/// The 2D collider a 3D ray meets first, each collider taken in its own plane (a ray from the
/// camera through a screen point picks the sprite drawn under it).
std::optional<RayHit2D> pickAlongRay(Vector3 origin, Vector3 direction, float distance = math::kInfinity,
                                               LayerMask mask = LayerMask::queried());
}  // namespace Picking2D

}  // namespace tx
