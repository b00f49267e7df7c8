// Navigation costs on the standard stress level: a 200 x 200 floor with 400 box obstacles.
//  - the bake against reading the same mesh back from the cache;
//  - a crowd frame with N agents walking to random destinations: our service (a world frame:
//    parameter and transform sync, arrival checks, dtCrowd::update), with the update's own
//    time inside those frames, and dtCrowd::update stepped alone on a crowd set up the same
//    way. Reports allocations per frame;
//  - 100 path queries on the same mesh, ours against Detour called directly, and both on a
//    single-tile bake of the level.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "bench/support/AllocCounter.h"
#include "bench/support/CountAllocations.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationInternal.h"

using namespace tx;

// The benchmark links with --wrap for dtCrowd::update (bench/navigation/CMakeLists.txt), so the
// library's share of our frame is timed inside the very frames measured.
namespace {
int64_t g_crowdUpdateNs = 0;
}
extern "C" void __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd*, float, dtCrowdAgentDebugInfo*);
extern "C" void __wrap__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd* crowd, float dt,
                                                                    dtCrowdAgentDebugInfo* debug) {
    auto start = std::chrono::steady_clock::now();
    __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(crowd, dt, debug);
    g_crowdUpdateNs +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

namespace {

constexpr float kLevelSize = 200;
constexpr int kObstacles = 400;
constexpr int kRetargetFrames = 240;  // new random destinations every 4 s of walking

NavGeometry stressLevel() {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, Quaternion::identity, {kLevelSize / 2, 0.5f, kLevelSize / 2});
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> jitter(-3, 3), size(0.5f, 2.0f), yaw(0, 90);
    const int perSide = 20;
    const float step = kLevelSize / perSide;
    for (int i = 0; i < kObstacles; ++i) {
        float x = -kLevelSize / 2 + step * (i % perSide + 0.5f) + jitter(rng);
        float z = -kLevelSize / 2 + step * (i / perSide + 0.5f) + jitter(rng);
        g.addBox({x, 1, z}, Quaternion::fromEuler(0, yaw(rng), 0), {size(rng), 1, size(rng)});
    }
    return g;
}

const NavGeometry& level() {
    static const NavGeometry g = stressLevel();
    return g;
}

const std::string& cacheFolder() {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / "tx_navigation_bench";
        std::filesystem::create_directories(path);
        NavMeshPtr mesh = bakeNavMesh(level(), NavBakeSettings{});
        saveNavMeshCache(*mesh, path.string(), navBakeHash(level(), NavBakeSettings{}));
        return path.string();
    }();
    return folder;
}

NavMeshPtr loadLevelMesh() {
    return loadNavMeshCache(cacheFolder(), navBakeHash(level(), NavBakeSettings{}));
}

void BM_Bake(benchmark::State& state) {
    Log::setQuiet(true);
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        NavMeshPtr mesh = bakeNavMesh(level(), NavBakeSettings{});
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CachedLoad(benchmark::State& state) {
    Log::setQuiet(true);
    cacheFolder();
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        // What a scene load pays on a hit: hash the gathered geometry, then read the file.
        uint64_t hash = navBakeHash(level(), NavBakeSettings{});
        NavMeshPtr mesh = loadNavMeshCache(cacheFolder(), hash);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_CachedLoad)->Unit(benchmark::kMillisecond);

// The same random starts and destinations for both crowd variants.
struct Scenario {
    std::vector<Vector3> starts;
    std::vector<Vector3> goals;  // kRounds per agent
    static constexpr int kRounds = 16;
};

std::mt19937 g_rng(99);
float frand01() {
    return std::uniform_real_distribution<float>(0, 0.99999f)(g_rng);
}

Scenario makeScenario(const dtNavMesh& mesh, int agents) {
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    q->init(&mesh, 2048);
    dtQueryFilter filter;
    Scenario s;
    auto point = [&] {
        dtPolyRef ref = 0;
        float p[3];
        q->findRandomPoint(&filter, frand01, &ref, p);
        return Vector3{p[0], p[1], p[2]};
    };
    for (int i = 0; i < agents; ++i)
        s.starts.push_back(point());
    for (int i = 0; i < agents * Scenario::kRounds; ++i)
        s.goals.push_back(point());
    dtFreeNavMeshQuery(q);
    return s;
}

void reportFrames(benchmark::State& state, uint64_t allocs) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

// N agents of default settings at random points of the level, each sent to a random point.
struct CrowdLevel {
    World world;
    NavigationSystem* nav = nullptr;
    Scenario scenario;
    std::vector<NavAgent*> agents;
    int round = 0;

    explicit CrowdLevel(int n) {
        world.makeCurrent();
        nav = &world.service<NavigationSystem>();
        nav->cacheFolder = cacheFolder();
        nav->bake(level());
        scenario = makeScenario(*nav->mesh(), n);
        for (int i = 0; i < n; ++i) {
            SceneObject& o = world.createObject("Agent");
            o.transform().setPosition(scenario.starts[i]);
            agents.push_back(o.attach<NavAgent>());
        }
        retarget();
        for (int i = 0; i < 30; ++i)
            world.frame(1.0 / 60);  // warm up: starts, first steps, crowd buffers
    }
    void retarget() {
        const size_t n = agents.size();
        for (size_t i = 0; i < n; ++i)
            agents[i]->setDestination(scenario.goals[(round % Scenario::kRounds) * n + i]);
        ++round;
    }
};

// A world frame: the service's sync around dtCrowd::update, with transforms following.
// `frame_over_update` is the whole frame over the dtCrowd::update inside it.
void BM_CrowdOurs(benchmark::State& state) {
    Log::setQuiet(true);
    CrowdLevel crowd(static_cast<int>(state.range(0)));
    int frame = 0;
    int64_t frameNs = 0;
    g_crowdUpdateNs = 0;
    uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        if (++frame % kRetargetFrames == 0) {
            state.PauseTiming();
            crowd.retarget();
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        crowd.world.frame(1.0 / 60);
        frameNs +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    }
    reportFrames(state, bench::allocationCount() - before);
    state.counters["frame_over_update"] = static_cast<double>(frameNs) / static_cast<double>(g_crowdUpdateNs);
}
BENCHMARK(BM_CrowdOurs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The reference: dtCrowd::update alone on the same crowd, agents and paths.
void BM_CrowdRaw(benchmark::State& state) {
    Log::setQuiet(true);
    CrowdLevel crowd(static_cast<int>(state.range(0)));
    dtCrowd& raw = *crowd.nav->crowd();
    int frame = 0;
    uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        if (++frame % kRetargetFrames == 0) {
            state.PauseTiming();
            crowd.retarget();
            state.ResumeTiming();
        }
        raw.update(1.0f / 60, nullptr);
    }
    reportFrames(state, bench::allocationCount() - before);
}
BENCHMARK(BM_CrowdRaw)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// ---- path queries ---------------------------------------------------------------------------
// 100 path queries between fixed random pairs of the stress level: our NavMesh query (nearest
// polygons, A*, the straight path into a reused NavPath) against the same Detour calls made
// directly on the same mesh, and both on a single-tile bake of the same level and cell size.
constexpr int kPathQueries = 100;

int polygonCount(const dtNavMesh& mesh) {
    int n = 0;
    const dtNavMesh& m = mesh;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header)
            n += t->header->polyCount;
    return n;
}

struct PathLevel {
    World world;
    NavigationSystem* nav = nullptr;
    std::vector<std::pair<Vector3, Vector3>> pairs;
    explicit PathLevel(bool singleTile) {
        world.makeCurrent();
        nav = &world.service<NavigationSystem>();
        if (singleTile)
            nav->settings.tileSize = 1024;  // 200 / 0.2 = 1,000 cells: the whole level in one tile
        nav->bake(level());
        g_rng.seed(7);  // the same pairs for every form
        Scenario s = makeScenario(*nav->mesh(), kPathQueries);
        for (int i = 0; i < kPathQueries; ++i)
            pairs.emplace_back(s.starts[i], s.goals[i]);
    }
};

void reportPaths(benchmark::State& state, const PathLevel& l, size_t corners) {
    state.counters["polygons"] = polygonCount(*l.nav->mesh());
    state.counters["corners"] = static_cast<double>(corners);
}

void pathsOurs(benchmark::State& state, bool singleTile) {
    Log::setQuiet(true);
    PathLevel l(singleTile);
    NavPath path;
    size_t corners = 0;
    for (auto& [a, b] : l.pairs)
        l.nav->planPath(a, b, path);  // warms the path's capacity
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        corners = 0;
        for (auto& [a, b] : l.pairs) {
            l.nav->planPath(a, b, path);
            corners += path.corners.size();
        }
    }
    reportPaths(state, l, corners);
}

// Exactly the calls planPath makes, on Detour directly.
void pathsRaw(benchmark::State& state, bool singleTile) {
    Log::setQuiet(true);
    PathLevel l(singleTile);
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    q->init(l.nav->mesh(), 4096);  // the service's node pool: fewer nodes end long searches early
    dtQueryFilter filter;
    std::vector<dtPolyRef> polys(kMaxPath);
    std::vector<float> straight(kMaxPath * 3);
    std::vector<float> out;
    out.reserve(kMaxPath * 3);
    size_t corners = 0;
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        corners = 0;
        for (auto& [a, b] : l.pairs) {
            dtPolyRef startRef = 0, endRef = 0;
            float start[3], end[3];
            const float f[3] = {a.x, a.y, a.z}, t[3] = {b.x, b.y, b.z};
            q->findNearestPoly(f, kPlaceExtents, &filter, &startRef, start);
            q->findNearestPoly(t, kPlaceExtents, &filter, &endRef, end);
            int n = 0;
            q->findPath(startRef, endRef, start, end, &filter, polys.data(), &n, kMaxPath);
            float target[3] = {end[0], end[1], end[2]};
            if (n > 0 && polys[n - 1] != endRef)
                q->closestPointOnPoly(polys[n - 1], end, target, nullptr);
            int count = 0;
            q->findStraightPath(start, target, polys.data(), n, straight.data(), nullptr, nullptr, &count, kMaxPath);
            out.assign(straight.begin(), straight.begin() + count * 3);
            corners += static_cast<size_t>(count);
        }
    }
    dtFreeNavMeshQuery(q);
    reportPaths(state, l, corners);
}

void BM_PathQueries_Ours(benchmark::State& state) { pathsOurs(state, false); }
void BM_PathQueries_RawDetour(benchmark::State& state) { pathsRaw(state, false); }
void BM_PathQueries_Ours_SingleTile(benchmark::State& state) { pathsOurs(state, true); }
void BM_PathQueries_RawDetour_SingleTile(benchmark::State& state) { pathsRaw(state, true); }
BENCHMARK(BM_PathQueries_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathQueries_RawDetour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathQueries_Ours_SingleTile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathQueries_RawDetour_SingleTile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
