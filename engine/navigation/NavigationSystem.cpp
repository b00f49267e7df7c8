/*
 * Gives a world its Detour mesh, loaded from the disk cache or baked, plus a query object for path
 * and point lookups and a crowd that steps the agents. Queries and the frame step go through
 * ensureMesh(), so the first of them after a load may do the bake. useMesh() installs a mesh and
 * places the registered agents; clearMesh() undoes both. Query and crowd point into the mesh, so
 * they are freed before it. Agents are held as raw pointers and tied to a crowd slot by index,
 * which may change when the crowd grows.
 */
#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationInternal.h"
#include "engine/scene/Gizmos.h"
#include "engine/scene/SceneManager.h"

namespace tx {

namespace {

// Node pool of the path search. A search that runs out of nodes still yields its best route so
// far, which planPath() reports as Partial.
constexpr int kQueryNodes = 4096;
constexpr int kFirstCrowdCapacity = 64;
// The crowd's neighbour grid is sized for agents up to this radius.
constexpr float kMaxAgentRadius = 2;

// Detour takes a plain function pointer without user data, so the engine's generator is wrapped
// here.
float randomFloat() {
    return Random::unit();
}

/// Calls `fn(a, b)` for every edge of every walkable polygon of the mesh, in tile order.
template <class Fn>
void forEachGroundEdge(const dtNavMesh& mesh, Fn&& fn) {
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // getMaxTiles() counts slots, and an unused slot has no header.
        if (!tile || !tile->header)
            continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND)
                continue;
            // The modulo closes the outline: with four corners, the last edge joins corner 3 to
            // corner 0. An edge shared by two polygons is passed once for each.
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                fn(toVector(a), toVector(b));
            }
        }
    }
}

}  // namespace

// Nothing is baked here, so settings and cacheFolder can still be changed before the first use.
// The default filter accepts polygons with any flag set and gives all areas the same cost.
NavigationSystem::NavigationSystem(World& world)
    : settings(NavBakeSettings::fromJson(Project::settings().navigation)),
      cacheFolder(Application::storedDataPath() + "/navcache"),
      m_world(world),
      m_filter(std::make_unique<dtQueryFilter>()),
      m_scratch(std::make_unique<Scratch>()) {}

// Agents may outlive the service, so their back pointer is cleared. clearMesh() then calls
// unplaced() a second time, with m_system already null, and unplaced() has to cope with that.
NavigationSystem::~NavigationSystem() {
    for (NavAgent* a : m_agents) {
        a->unplaced();
        a->m_system = nullptr;
    }
    clearMesh();
}

// ---- the mesh -------------------------------------------------------------------------------
bool NavigationSystem::bake() {
    NavGeometry geometry = gatherSceneGeometry(m_world, settings.layers);
    return bake(geometry);
}

bool NavigationSystem::bake(const NavGeometry& geometry) {
    // Set before the outcome is known: a scene with nothing walkable would otherwise gather and
    // bake again on each ensureMesh() call. invalidate() resets it.
    m_attempted = true;
    const uint64_t hash = navBakeHash(geometry, settings);
    if (!geometry.empty() && !cacheFolder.empty())
        if (NavMeshPtr cached = loadNavMeshCache(cacheFolder, hash))
            return useMesh(std::move(cached), MeshSource::Cache);
    NavMeshPtr mesh = bakeNavMesh(geometry, settings);
    if (!mesh) {
        // The previous mesh goes too, so agents do not keep walking on geometry that is no longer
        // there.
        clearMesh();
        Log::warning(cat("Navigation: scene '", m_world.sceneName,
                         "' has no walkable static geometry on the navigation layers (mark floors and walls "
                         "\"static\": true); agents are not on a mesh"));
        return false;
    }
    // Saved before the pointer is moved into useMesh(). The result is ignored because a failed
    // write costs no more than another bake next time.
    if (!cacheFolder.empty())
        saveNavMeshCache(*mesh, cacheFolder, hash);
    return useMesh(std::move(mesh), MeshSource::Baked);
}

// May return nullptr after an attempt too, when that found nothing walkable. A call during loading
// leaves m_attempted unset, so a later call still bakes.
const dtNavMesh* NavigationSystem::ensureMesh() {
    // Half a scene would bake half a mesh: wait until the load brought everything to life.
    if (!m_attempted && !m_world.loading())
        bake();
    return m_mesh.get();
}

void NavigationSystem::invalidate() {
    clearMesh();
    m_attempted = false;
}

// A loaded scene brings its own geometry: the old mesh goes, and a scene with agents bakes
// at once, so its first frame finds them on the mesh. Menus bake only if something asks.
static const bool kBakesOnLoad [[maybe_unused]] = SceneManager::addLoadedListener([](World& world, const Json&) {
    if (NavigationSystem* nav = world.findService<NavigationSystem>()) {
        // Must come before ensureMesh(), which would otherwise see the earlier attempt and keep
        // the old scene's mesh.
        nav->invalidate();
        if (nav->agentCount() > 0)
            nav->ensureMesh();
    }
});

// The baked mesh's polygon edges, a little above the floor so they are not hidden in it.
static const bool kMeshGizmos [[maybe_unused]] = addGizmoSource([](World& world, DebugDraw& d) {
    // Reads mesh() instead of ensureMesh(), so showing the gizmos does not start a bake.
    const NavigationSystem* nav = world.findService<NavigationSystem>();
    const dtNavMesh* mesh = nav ? nav->mesh() : nullptr;
    if (!mesh)
        return;
    const gizmo::Kind& k = gizmo::kNavMesh;
    d.color = {k.r, k.g, k.b, 1};
    const Vector3 lift{0, 0.05f, 0};
    forEachGroundEdge(*mesh, [&](Vector3 a, Vector3 b) { d.line(a + lift, b + lift); });
});

// Takes ownership of the mesh. If the query cannot be made, the mesh is released on return and the
// system is left without one. If the crowd cannot be made, mesh and query stay: queries work, but
// placeAgent() refuses agents.
bool NavigationSystem::useMesh(NavMeshPtr mesh, MeshSource source) {
    clearMesh();
    m_query = dtAllocNavMeshQuery();
    if (!m_query || dtStatusFailed(m_query->init(mesh.get(), kQueryNodes))) {
        Log::error("Navigation: out of memory for the mesh queries");
        dtFreeNavMeshQuery(m_query);
        m_query = nullptr;
        return false;
    }
    m_mesh = std::move(mesh);
    m_source = source;
    // Sized for all registered agents at once, so the loop below does not have to grow the crowd:
    // 100 agents get 128 slots. m_mesh must already be set, as the crowd is initialised on it.
    if (!ensureCrowdCapacity(std::max(kFirstCrowdCapacity, static_cast<int>(m_agents.size()))))
        return false;
    for (NavAgent* a : m_agents)
        placeAgent(*a, a->transform().position() - Vector3::up * a->originHeight);
    return true;
}

// Agents let go while the crowd still exists, then crowd and query are freed before the mesh they
// refer to. The Detour free functions accept null, so this also works on a half-built or empty
// system. m_attempted is left alone; that is invalidate()'s part.
void NavigationSystem::clearMesh() {
    for (NavAgent* a : m_agents)
        a->unplaced();
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_crowdCapacity = 0;
    dtFreeNavMeshQuery(m_query);
    m_query = nullptr;
    m_mesh.reset();
    m_source = MeshSource::None;
}

// A crowd has a fixed number of slots: a full one is replaced by one twice the size, and the
// agents carried over with their positions and paths.
bool NavigationSystem::ensureCrowdCapacity(int count) {
    if (m_crowd && count <= m_crowdCapacity)
        return true;
    // Doubling keeps regrowth rare: with 64 slots full, a request for 65 gives 128.
    int capacity = std::max(kFirstCrowdCapacity, m_crowdCapacity);
    while (capacity < count)
        capacity *= 2;
    dtCrowd* grown = dtAllocCrowd();
    // The new crowd is complete before the old one is touched, so a failure here leaves the placed
    // agents as they were.
    if (!grown || !grown->init(capacity, kMaxAgentRadius, m_mesh.get())) {
        Log::error(cat("Navigation: cannot make room for ", capacity, " agents"));
        dtFreeCrowd(grown);
        return false;
    }
    // High-quality adaptive sampling, as the library's own samples use for their agents.
    dtObstacleAvoidanceParams avoid = *grown->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    // Slot 0 is the one agentParams() selects through obstacleAvoidanceType. A new crowd starts
    // with the library's defaults, so this is repeated at each growth.
    grown->setObstacleAvoidanceParams(0, &avoid);

    dtCrowd* old = m_crowd;
    // Crowd and capacity are switched before the agents move, because placeAgent() adds to m_crowd
    // and calls back into this method. That nested call then finds enough room and returns at
    // once.
    m_crowd = grown;
    m_crowdCapacity = capacity;
    if (old) {
        for (NavAgent* a : m_agents) {
            if (a->m_index < 0)
                continue;
            const dtCrowdAgent* ag = old->getAgent(a->m_index);
            Vector3 at{ag->npos[0], ag->npos[1], ag->npos[2]};
            // The index belongs to the old crowd and must not be taken for a slot in the new one
            // when placeAgent() calls unplaced().
            a->m_index = -1;
            a->m_pushedSpeed = -1;
            if (placeAgent(*a, at)) {  // plans its path again once placed
                dtCrowdAgent& moved = *m_crowd->getEditableAgent(a->m_index);
                dtVcopy(moved.vel, ag->vel);  // no hitch in its stride
            }
        }
        // Freed after the loop, since `ag` points into the old crowd while velocities are copied.
        dtFreeCrowd(old);
    }
    return true;
}

// ---- agents ---------------------------------------------------------------------------------
void NavigationSystem::addAgent(NavAgent& agent) {
    // Without a mesh the agent just waits in the list, and useMesh() places it later. The pointer
    // is not owned, so removeAgent() has to run before the agent is destroyed.
    m_agents.push_back(&agent);
    agent.m_system = this;
    if (m_mesh)
        placeAgent(agent, agent.transform().position() - Vector3::up * agent.originHeight);
}

void NavigationSystem::removeAgent(NavAgent& agent) {
    agent.unplaced();
    agent.m_system = nullptr;
    auto it = std::find(m_agents.begin(), m_agents.end(), &agent);
    if (it != m_agents.end()) {
        *it = m_agents.back();
        // The last entry has filled the gap, so removal shifts nothing but changes the order:
        // taking B from A, B, C, D leaves A, D, C.
        m_agents.pop_back();
    }
}

bool NavigationSystem::placeAgent(NavAgent& agent, Vector3 position) {
    // Gives up any slot already held, so placing an agent again does not occupy two.
    agent.unplaced();
    if (!m_mesh || !m_crowd)
        return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float p[3] = {position.x, position.y, position.z};
    // The status is not needed: `ref` stays 0 when no polygon lies in the search box.
    m_query->findNearestPoly(p, kPlaceExtents, m_filter.get(), &ref, nearest);
    if (!ref) {
        agent.m_lastTried = position;
        return false;
    }
    int placedCount = 0;
    for (NavAgent* a : m_agents)
        placedCount += a->m_index >= 0;
    // This agent is unplaced by now, so the extra one is its own slot. Growing replaces m_crowd,
    // so a crowd pointer taken before this call would dangle.
    if (!ensureCrowdCapacity(placedCount + 1))
        return false;
    dtCrowdAgentParams params = agentParams(agent, agent.speed);
    int index = m_crowd->addAgent(nearest, &params);
    if (index < 0)
        return false;
    agent.placed(index);
    return true;
}

void NavigationSystem::afterUpdate() {
    // The order matters: a world without agents returns before ensureMesh() can bake. The crowd is
    // checked as well because a mesh can exist without one.
    if (m_agents.empty() || !ensureMesh() || !m_crowd)
        return;
    const float dt = m_world.time().delta;
    // Index loops: a step may not add or remove agents, but placement may grow the crowd.
    for (size_t i = 0; i < m_agents.size(); ++i)
        m_agents[i]->beforeStep();
    // While time stands still agents still get beforeStep(), but the crowd does not move and
    // afterStep() is skipped.
    if (dt <= 0)
        return;
    m_crowd->update(dt, nullptr);
    for (size_t i = 0; i < m_agents.size(); ++i)
        m_agents[i]->afterStep(dt);
}

// ---- queries --------------------------------------------------------------------------------
std::optional<NavHit> NavigationSystem::nearestPoint(Vector3 point, float maxDistance) {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!ensureMesh() || !isFinite(point) || !(maxDistance >= 0))
        return std::nullopt;
    const float p[3] = {point.x, point.y, point.z};
    // Lets a caller pass infinity for "no limit" without giving the library an infinite box.
    const float d = std::min(maxDistance, 1e6f);
    const float extents[3] = {d, d, d};
    dtPolyRef ref = 0;
    float nearest[3];
    m_query->findNearestPoly(p, extents, m_filter.get(), &ref, nearest);
    if (!ref)
        return std::nullopt;
    Vector3 at = toVector(nearest);
    float distance = Vector3::distance(at, point);
    // The search box reaches further at its corners than along its axes: for 10 units, up to about
    // 17.3. The normal returned below is plain up, not the slope of the surface.
    if (distance > maxDistance)
        return std::nullopt;
    return NavHit{at, Vector3::up, distance};
}

bool NavigationSystem::planPath(Vector3 from, Vector3 to, NavPath& path) {
    // Cleared before any check, so a failed call leaves an empty path with state None and not the
    // previous route.
    path.corners.clear();
    path.status = PathState::None;
    if (!ensureMesh() || !isFinite(from) || !isFinite(to))
        return false;
    Scratch& s = *m_scratch;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    const float f[3] = {from.x, from.y, from.z}, t[3] = {to.x, to.y, to.z};
    m_query->findNearestPoly(f, kPlaceExtents, m_filter.get(), &startRef, start);
    m_query->findNearestPoly(t, kPlaceExtents, m_filter.get(), &endRef, end);
    if (!startRef || !endRef)
        return false;
    int n = 0;
    dtStatus status = m_query->findPath(startRef, endRef, start, end, m_filter.get(), s.polys, &n, kMaxPath);
    if (dtStatusFailed(status) || n == 0)
        return false;
    float target[3] = {end[0], end[1], end[2]};
    // When the goal cannot be reached, the corridor ends at another polygon. The end point is
    // pulled onto that polygon so the corners stay inside the corridor.
    if (s.polys[n - 1] != endRef)
        m_query->closestPointOnPoly(s.polys[n - 1], end, target, nullptr);
    int count = 0;
    m_query->findStraightPath(start, target, s.polys, n, s.straight, nullptr, nullptr, &count, kMaxPath);
    for (int i = 0; i < count; ++i)
        path.corners.push_back(toVector(&s.straight[i * 3]));
    path.status = s.polys[n - 1] == endRef ? PathState::Reaches : PathState::Partial;
    return true;
}

std::optional<NavHit> NavigationSystem::walkTowards(Vector3 from, Vector3 to) {
    if (!ensureMesh() || !isFinite(from) || !isFinite(to))
        return std::nullopt;
    dtPolyRef startRef = 0;
    float start[3];
    const float f[3] = {from.x, from.y, from.z};
    m_query->findNearestPoly(f, kPlaceExtents, m_filter.get(), &startRef, start);
    if (!startRef)
        return NavHit{from, Vector3::zero, 0};  // off the mesh: blocked where it starts
    const float t[3] = {to.x, to.y, to.z};
    float hitT = 0, normal[3] = {0, 0, 0};
    int n = 0;
    Scratch& s = *m_scratch;
    if (dtStatusFailed(m_query->raycast(startRef, start, t, m_filter.get(), &hitT, normal, s.polys, &n, kMaxPath)))
        return std::nullopt;
    if (hitT == FLT_MAX)
        return std::nullopt;  // reached `to`
    Vector3 a = toVector(start);
    // The raycast works in the ground plane, so the target's height is replaced by the start's.
    // From (0, 0, 0) towards (8, 3, 0) with hitT 0.25, the hit is (2, 0, 0) before its height is
    // corrected.
    Vector3 hit = a + (Vector3(t[0], a.y, t[2]) - a) * hitT;
    // The walk follows the surface; put the point on it.
    if (n > 0) {
        float h = hit.y;
        const float hp[3] = {hit.x, hit.y, hit.z};
        if (dtStatusSucceed(m_query->getPolyHeight(s.polys[n - 1], hp, &h)))
            hit.y = h;
    }
    // The distance counts from the start point snapped to the mesh, not from `from`.
    return NavHit{hit, toVector(normal), Vector3::distance(a, hit)};
}

std::optional<Vector3> NavigationSystem::randomPoint(Vector3 center, float radius) {
    if (!ensureMesh() || !isFinite(center) || !(radius >= 0))
        return std::nullopt;
    dtPolyRef startRef = 0, ref = 0;
    float start[3], out[3];
    const float c[3] = {center.x, center.y, center.z};
    m_query->findNearestPoly(c, kPlaceExtents, m_filter.get(), &startRef, start);
    if (!startRef)
        return std::nullopt;
    // The library picks among polygons touching the circle, so a point may lie a little
    // outside it: draw again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The search spreads from the start polygon through its neighbours, so the point lies on
        // ground connected to it.
        if (dtStatusFailed(m_query->findRandomPointAroundCircle(startRef, start, radius, m_filter.get(), randomFloat,
                                                                &ref, out)) ||
            !ref)
            return std::nullopt;
        // Measured from the snapped start, not from `center`. After 16 misses the caller gets no
        // point.
        if (Vector3::distance(toVector(out), toVector(start)) <= radius)
            return toVector(out);
    }
    return std::nullopt;
}

// Appends to `out` without clearing it.
void NavigationSystem::debugSegments(std::vector<Segment>& out) {
    if (!m_mesh)
        return;  // drawing never bakes
    const Color meshColor{0.2f, 0.7f, 1.0f, 0.6f};
    const Color pathColor{1.0f, 0.8f, 0.1f, 1.0f};
    forEachGroundEdge(*m_mesh, [&](Vector3 a, Vector3 b) { out.push_back({a, b, meshColor}); });
    std::vector<Vector3> corners;
    for (NavAgent* a : m_agents) {
        if (!a->hasRoute())
            continue;
        a->pathCorners(corners);
        for (size_t k = 0; k + 1 < corners.size(); ++k)
            out.push_back({corners[k], corners[k + 1], pathColor});
    }
}

// ---- NavMesh: the same on the current world -------------------------------------------------
float NavPath::length() const {
    float sum = 0;
    // Writing i + 1 on the left avoids wrapping below zero on an empty path, whose length is 0.
    // Corners (0, 0, 0), (3, 0, 0), (3, 0, 4) give 7.
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        sum += Vector3::distance(corners[i], corners[i + 1]);
    return sum;
}

// Requires a current world, as the pointer is dereferenced without a check.
static NavigationSystem& currentNavigation() {
    return World::current()->service<NavigationSystem>();
}

std::optional<NavHit> NavMesh::nearestPoint(Vector3 point, float maxDistance) {
    return currentNavigation().nearestPoint(point, maxDistance);
}
bool NavMesh::planPath(Vector3 from, Vector3 to, NavPath& path) {
    return currentNavigation().planPath(from, to, path);
}
std::optional<NavHit> NavMesh::walkTowards(Vector3 from, Vector3 to) {
    return currentNavigation().walkTowards(from, to);
}
std::optional<Vector3> NavMesh::randomPoint(Vector3 center, float radius) {
    return currentNavigation().randomPoint(center, radius);
}
std::vector<Segment> NavMesh::debugSegments(World& world) {
    std::vector<Segment> out;
    world.service<NavigationSystem>().debugSegments(out);
    return out;
}

}  // namespace tx
