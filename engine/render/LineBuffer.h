#pragma once
// The renderer's side of gizmo drawing: the lines are kept as vertices the device draws.
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace tx {

/// Line vertices for gizmos, in world space.
struct LineVertex {
    Vector3 position;
    Color color;
};

class LineBuffer final : public DebugDraw {
public:
    void line(Vector3 a, Vector3 b) override {
        m_vertices.push_back({a, color});
        m_vertices.push_back({b, color});
    }

    const std::vector<LineVertex>& vertices() const { return m_vertices; }
    void clear() { m_vertices.clear(); }

private:
    std::vector<LineVertex> m_vertices;
};

}  // namespace tx
