#pragma once
// What components draw their gizmos with (`drawGizmos`): lines, and boxes, spheres,
// capsules and cones made of lines, in the current colour. Built on the math types alone,
// so physics, audio and navigation draw their own gizmos without knowing the renderer,
// which implements it (engine/render/LineBuffer.h) and shows the lines with F4.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

namespace tx {

class DebugDraw {
public:
    virtual ~DebugDraw() = default;

    Color color = Color::green;  // for the next shapes

    /// One segment in world space, in `color`.
    virtual void line(Vector3 a, Vector3 b) = 0;
    void ray(Vector3 origin, Vector3 direction) { line(origin, origin + direction); }
    /// A box, axis-aligned or turned by `rotation`.
    void wireBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity) {
        Vector3 h = size * 0.5f;
        Vector3 p[8];
        for (int i = 0; i < 8; ++i)
            p[i] = center + rotation * Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& e : kEdges)
            line(p[e[0]], p[e[1]]);
    }
    /// Three great circles.
    void wireSphere(Vector3 center, float radius) {
        circle(center, Vector3::right, Vector3::up, radius);
        circle(center, Vector3::right, Vector3::forward, radius);
        circle(center, Vector3::up, Vector3::forward, radius);
    }
    /// A capsule from `a` to `b` (the centres of its end caps).
    void wireCapsule(Vector3 a, Vector3 b, float radius, Quaternion rotation = Quaternion::identity) {
        Vector3 side = rotation * Vector3::right, front = rotation * Vector3::forward;
        for (Vector3 d : {side, -side, front, -front})
            line(a + d * radius, b + d * radius);
        circle(a, side, front, radius);
        circle(b, side, front, radius);
        wireSphere(a, radius);
        wireSphere(b, radius);
    }
    /// A cone from `apex` along `direction` (its length is the cone's), `angle` the full
    /// opening [degrees]: the sight cones.
    void cone(Vector3 apex, Vector3 direction, float angle) {
        float length = direction.length();
        if (length <= 0)
            return;
        Vector3 f = direction / length;
        Vector3 side = std::fabs(f.y) < 0.99f ? Vector3::cross(Vector3::up, f).normalized() : Vector3::right;
        Vector3 up = Vector3::cross(f, side);
        float radius = length * std::tan(std::clamp(angle, 0.0f, 179.0f) * 0.5f * math::kDegToRad);
        Vector3 end = apex + direction;
        circle(end, side, up, radius);
        for (Vector3 d : {side, -side, up, -up})
            line(apex, end + d * radius);
    }
    /// A path through the points (navigation agents).
    void polyline(const std::vector<Vector3>& points) {
        for (size_t i = 1; i < points.size(); ++i)
            line(points[i - 1], points[i]);
    }

private:
    void circle(Vector3 c, Vector3 a, Vector3 b, float radius) {
        const int segments = 32;
        Vector3 prev = c + a * radius;
        for (int i = 1; i <= segments; ++i) {
            float t = math::kPi * 2 * i / segments;
            Vector3 next = c + (a * std::cos(t) + b * std::sin(t)) * radius;
            line(prev, next);
            prev = next;
        }
    }
};

}  // namespace tx
