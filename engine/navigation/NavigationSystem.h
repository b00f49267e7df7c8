#pragma once
// The navigation service of a world: the baked mesh, its queries and the crowd that moves
// every NavAgent.
//
// The mesh is baked from the scene's static geometry when a scene with agents finishes
// loading, or else on first use (a query, an agent's first step), and read from the cache
// when the geometry and settings are unchanged. The crowd steps in the frame's `afterUpdate`, after the timed
// sequences, so destinations set in `update` are walked in the same frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/scene/World.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace tx {

class NavAgent;

class NavigationSystem : public Service {
public:
    const char* name() const override { return "navigation"; }
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    void afterUpdate() override;

    // ---- the mesh
    /// Read from project.json's "navigation" section when the service is created.
    NavBakeSettings settings;
    /// Where baked meshes are kept by content hash; empty for no cache.
    std::string cacheFolder;

    enum class MeshSource { None, Baked, Cache };
    /// Bakes the scene's static geometry (or loads it from the cache) now. False, after one
    /// log line, when nothing is walkable; agents then report that they are not on a mesh.
    bool bake();
    /// The same from given triangles, in place of the scene's colliders.
    bool bake(const NavGeometry& geometry);
    /// The mesh, baked first if this scene has none yet. nullptr while a scene is loading.
    const dtNavMesh* ensureMesh();
    const dtNavMesh* mesh() const { return m_mesh.get(); }
    /// How the current mesh came to be.
    MeshSource meshSource() const { return m_source; }
    /// Drops the mesh; the next use bakes again (for geometry changed at run time).
    void invalidate();

    // ---- queries (NavMesh.h has the same on the current world)
    std::optional<NavHit> nearestPoint(Vector3 point, float maxDistance);
    bool planPath(Vector3 from, Vector3 to, NavPath& path);
    std::optional<NavHit> walkTowards(Vector3 from, Vector3 to);
    std::optional<Vector3> randomPoint(Vector3 center, float radius);
    void debugSegments(std::vector<Segment>& out);

    // ---- agents (called by NavAgent)
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    /// Puts an agent into the crowd at the mesh point nearest `position`; false if none.
    bool placeAgent(NavAgent& agent, Vector3 position);
    dtCrowd* crowd() { return m_crowd; }
    dtNavMeshQuery* query() { return m_query; }
    const dtQueryFilter& filter() const { return *m_filter; }
    /// Scratch space for paths, reused so per-frame work allocates nothing.
    struct Scratch;
    Scratch& scratch() { return *m_scratch; }
    int agentCount() const { return static_cast<int>(m_agents.size()); }

private:
    bool useMesh(NavMeshPtr mesh, MeshSource source);
    void clearMesh();
    bool ensureCrowdCapacity(int count);

    World& m_world;
    NavMeshPtr m_mesh;
    MeshSource m_source = MeshSource::None;
    bool m_attempted = false;  // baked (or found nothing) since the scene loaded
    dtNavMeshQuery* m_query = nullptr;
    dtCrowd* m_crowd = nullptr;
    int m_crowdCapacity = 0;
    std::unique_ptr<dtQueryFilter> m_filter;
    std::unique_ptr<Scratch> m_scratch;
    std::vector<NavAgent*> m_agents;  // enabled agents, placed or not
};

}  // namespace tx
