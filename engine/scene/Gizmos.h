#pragma once
// Gizmo lines of engine services that are no component (the navigation mesh), drawn with
// the components' own `drawGizmos` while F4 shows gizmos. Modules register one at start-up.
#include <functional>
#include <vector>

namespace tx {

class World;
class DebugDraw;

using GizmoSource = std::function<void(World&, DebugDraw&)>;
bool addGizmoSource(GizmoSource source);
const std::vector<GizmoSource>& gizmoSources();

/// The colours gizmos are drawn in, one per kind, shown in the legend.
namespace gizmo {
struct Kind {
    const char* name;
    float r, g, b;
};
inline constexpr Kind kSolid{"solid collider", 0.3f, 1.0f, 0.4f};
inline constexpr Kind kTrigger{"trigger", 1.0f, 0.6f, 0.1f};
inline constexpr Kind kMover{"capsule mover", 0.2f, 0.9f, 1.0f};
inline constexpr Kind kLight{"light range", 1.0f, 0.95f, 0.4f};
inline constexpr Kind kCamera{"camera", 0.95f, 0.95f, 0.95f};
inline constexpr Kind kSound{"sound range", 0.45f, 0.55f, 1.0f};
inline constexpr Kind kNavMesh{"navigation mesh", 0.1f, 0.6f, 0.55f};
inline constexpr Kind kPath{"agent path", 1.0f, 0.3f, 0.9f};
inline constexpr Kind kAll[] = {kSolid, kTrigger, kMover, kLight, kCamera, kSound, kNavMesh, kPath};
}  // namespace gizmo

}  // namespace tx
