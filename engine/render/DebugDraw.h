#pragma once
// Gizmo lines that behaviours write in `drawGizmos` and the renderer shows with F4.
#include <vector>

#include "engine/render/RenderDevice.h"

namespace tx {

class DebugDraw {
public:
    Color color = Color::green;  // for the next shapes

    void line(Vector3 a, Vector3 b);
    void ray(Vector3 origin, Vector3 direction) { line(origin, origin + direction); }
    /// An axis-aligned box, or one turned by `rotation`.
    void wireBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity);
    /// Three great circles.
    void wireSphere(Vector3 center, float radius);
    /// A cone from `apex` along `direction` (its length is the cone's), `angle` the full
    /// opening [degrees]: the sight cones.
    void cone(Vector3 apex, Vector3 direction, float angle);
    /// A path through the points (navigation agents).
    void polyline(const std::vector<Vector3>& points);

    const std::vector<LineVertex>& vertices() const { return m_vertices; }
    void clear() { m_vertices.clear(); }

private:
    void circle(Vector3 center, Vector3 axisA, Vector3 axisB, float radius);
    std::vector<LineVertex> m_vertices;
};

}  // namespace tx
