#pragma once
// Queries on the current world's navigation mesh, for game code: the nearest mesh point, a
// path, a straight walk along the surface, a random point, and the debug lines.
// Each one bakes the scene's mesh first if it has none yet; without a mesh they find nothing.
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"  // Segment, shared with the physics debug lines

namespace tx {

class World;

struct NavHit {
    Vector3 position;  // on the mesh
    Vector3 normal;    // of the edge that stopped walkTowards; up for nearestPoint
    float distance = 0;
};

enum class PathState {
    Reaches,  // reaches the destination
    Partial,  // ends at the reachable point nearest the destination
    None,     // no path: the start or the end is not near the mesh
};

struct NavPath {
    PathState status = PathState::None;
    std::vector<Vector3> corners;  // from the start to the end, on the mesh
    /// Length along the corners.
    float length() const;
};

class NavMesh {
public:
    /// The mesh point nearest `point` within `maxDistance` [units, Limit: >= 0].
    static std::optional<NavHit> nearestPoint(Vector3 point, float maxDistance);
    /// Plans from the mesh point nearest `from` to the one nearest `to`. False with an
    /// Invalid path when either is not near the mesh.
    static bool planPath(Vector3 from, Vector3 to, NavPath& path);
    /// Walks the surface from `from` towards `to`: the point where a mesh edge stops the walk,
    /// or none when `to` is reached unblocked.
    static std::optional<NavHit> walkTowards(Vector3 from, Vector3 to);
    /// A uniformly drawn mesh point within `radius` of `center` (reachable from the polygon
    /// nearest `center`).
    static std::optional<Vector3> randomPoint(Vector3 center, float radius);
    /// The mesh's polygon edges and every agent's remaining path; nothing before a bake.
    static std::vector<Segment> debugSegments(World& world);
};

}  // namespace tx
