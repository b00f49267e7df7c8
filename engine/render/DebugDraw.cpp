/*
 * Breaks each debug shape into line segments, stored as vertex pairs in the colour set at that
 * moment. Every shape ends in line(), and vertices pile up until clear() is called.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace tx {

void DebugDraw::line(Vector3 a, Vector3 b) {
    m_vertices.push_back({a, color});
    m_vertices.push_back({b, color});
}

void DebugDraw::wireBox(Vector3 c, Vector3 size, Quaternion r) {
    Vector3 h = size * 0.5f;
    Vector3 p[8];
    // Bits 0, 1 and 2 of the index choose the signs of x, y and z, so corner 5 is +x, -y, +z. Each
    // edge joins indices differing in one bit.
    for (int i = 0; i < 8; ++i)
        p[i] = c + r * Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges)
        line(p[e[0]], p[e[1]]);
}

void DebugDraw::circle(Vector3 c, Vector3 a, Vector3 b, float radius) {
    const int segments = 32;
    Vector3 prev = c + a * radius;
    // Including i = 32 closes the ring.
    for (int i = 1; i <= segments; ++i) {
        float t = math::kPi * 2 * i / segments;
        Vector3 next = c + (a * std::cos(t) + b * std::sin(t)) * radius;
        line(prev, next);
        prev = next;
    }
}

void DebugDraw::wireSphere(Vector3 c, float radius) {
    circle(c, Vector3::right, Vector3::up, radius);
    circle(c, Vector3::right, Vector3::forward, radius);
    circle(c, Vector3::up, Vector3::forward, radius);
}

void DebugDraw::cone(Vector3 apex, Vector3 direction, float angle) {
    float length = direction.magnitude();
    if (length <= 0)
        return;
    Vector3 f = direction / length;
    // Near vertical, the cross product with up shrinks towards zero, so a fixed side is used.
    Vector3 side = std::fabs(f.y) < 0.99f ? Vector3::cross(Vector3::up, f).normalized() : Vector3::right;
    Vector3 up = Vector3::cross(f, side);
    // Length 10 and angle 90 give radius 10; the 179 limit keeps the tangent finite.
    float radius = length * std::tan(std::clamp(angle, 0.0f, 179.0f) * 0.5f * math::kDegToRad);
    Vector3 end = apex + direction;
    circle(end, side, up, radius);
    for (Vector3 d : {side, -side, up, -up})
        line(apex, end + d * radius);
}

void DebugDraw::polyline(const std::vector<Vector3>& points) {
    // Starting at 1 draws nothing for zero or one point.
    for (size_t i = 1; i < points.size(); ++i)
        line(points[i - 1], points[i]);
}

}  // namespace tx
