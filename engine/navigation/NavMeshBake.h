#pragma once
// Baking a navigation mesh: the static geometry of a scene turned into Recast tiles, and the
// on-disk cache that lets an unchanged scene skip the bake.
//
// Index: NavBakeSettings - NavGeometry - bake and the cache - gathering from the scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Project.h"
#include "engine/math/Quaternion.h"

class dtNavMesh;

namespace tx {

class World;

/// The project.json "navigation" section. Sizes in scene units, angles in degrees.
struct NavBakeSettings {
    float agentRadius = 0.5f;  // [Limit: > 0] walls are kept this far from the walkable area
    float agentHeight = 2;     // [Limit: > 0] lower overhangs are not walkable
    float maxClimb = 0.4f;     // [Limit: >= 0] steps up to this height are walked over
    float maxSlope = 45;       // [Limit: 0..90]
    float cellSize = 0.2f;     // [Limit: > 0] voxel width; finer is more exact and slower
    int tileSize = 64;         // [Limit: 16..1024] cells per tile side; bounds bake memory
    LayerMask layers;          // layers whose colliders are walkable geometry

    /// Reads the section; a bad value is logged in one line and keeps its default.
    static NavBakeSettings fromJson(const Json& section);
};

/// Triangles in world space. A triangle is walkable when its front faces up: seen from above,
/// its corners run clockwise.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three indices each

    void addTriangle(Vector3 a, Vector3 b, Vector3 c);
    /// A solid box: its top is walkable, its sides are walls.
    void addBox(Vector3 centre, Quaternion rotation, Vector3 halfExtents);
    bool empty() const { return triangles.empty(); }
};

/// A built mesh, ready for queries and the crowd.
struct NavMeshFree {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshFree>;

// ---- bake and the cache ---------------------------------------------------------------------
/// Hash of the geometry and every setting that shapes the mesh (the cache key).
uint64_t navBakeHash(const NavGeometry& geometry, const NavBakeSettings& settings);

/// Builds the mesh tile by tile. nullptr when nothing in `geometry` is walkable.
NavMeshPtr bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);

/// Writes `mesh` as `<folder>/<hash>.navmesh` (replacing it whole, so a crash mid-write
/// leaves the old file). False, after a log line, when the folder cannot be written.
bool saveNavMeshCache(const dtNavMesh& mesh, const std::string& folder, uint64_t hash);
/// The cached mesh for `hash`; nullptr when there is none, or the file is damaged (logged).
NavMeshPtr loadNavMeshCache(const std::string& folder, uint64_t hash);
std::string navMeshCachePath(const std::string& folder, uint64_t hash);

// ---- gathering from the scene ---------------------------------------------------------------
/// Triangles of the colliders on objects marked static (`"static": true` in scene files), on
/// `layers`: enabled, not triggers, on active objects. The mark is the designer's word that
/// the object never moves: a collider without a body may still be moved by code (a door that
/// swings open), and baking it would leave a wall where it no longer is.
NavGeometry gatherSceneGeometry(World& world, LayerMask layers);

}  // namespace tx
