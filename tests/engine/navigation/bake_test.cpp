// The bake, its cache and the mesh queries, on meshes baked from boxes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "tests/support/NavigationSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// True if the segment a-b passes through the wall of floorWithWall() (x in [-0.5, 0.5],
// |z| < 6), shrunk a little so corners that graze it do not count.
bool crossesWall(Vector3 a, Vector3 b) {
    // 101 samples along the segment. The legs tested here are about 7 long, so samples lie about
    // 0.07 apart, far closer than the 0.9 width of the shrunken wall.
    for (int i = 0; i <= 100; ++i) {
        Vector3 p = Vector3::lerp(a, b, i / 100.0f);
        if (std::fabs(p.x) < 0.45f && std::fabs(p.z) < 5.95f)
            return true;
    }
    return false;
}

}  // namespace

TEST(NavMeshBake, SamplePositionFindsTheNearestWalkablePoint) {
    Sim sim;
    bakeLevel(sim, floorWithWall());
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;  // when found
        float tolerance;
    };
    // The reach decides the misses: 3 above the floor is beyond a reach of 1, and x = 15 is 5.5
    // from the mesh's edge at 9.5 with a reach of 2. From inside the wall at x = 0.2 the right
    // side at x = 1 is 0.8 away and the left 1.2, so the right one is expected.
    const Case cases[] = {
        {"just above the floor", {3, 0.5f, 2}, 1, true, {3, 0, 2}, 0.1f},
        {"below the floor, within reach", {-5, -0.6f, -5}, 1, true, {-5, 0, -5}, 0.1f},
        {"too far above the floor", {3, 3, 2}, 1, false, {}, 0},
        {"beyond the floor's edge", {15, 0, 0}, 2, false, {}, 0},
        // Walls are kept an agent radius (0.5) away from the walkable area.
        {"inside the wall", {0.2f, 0.5f, 0}, 3, true, {1.0f, 0, 0}, 0.25f},
    };
    for (const Case& c : cases) {
        auto hit = NavMesh::nearestPoint(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found) << c.what;
        // A miss carries no position, so the checks below must not read the result.
        if (!c.found)
            continue;
        EXPECT_NEAR(hit->position.x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(hit->position.y, c.expected.y, 0.15f) << c.what;  // within a voxel's height
        EXPECT_NEAR(hit->position.z, c.expected.z, c.tolerance) << c.what;
        // The reported distance is the full one, height included, from the point asked about to
        // the point found.
        EXPECT_NEAR(hit->distance, Vector3::distance(c.point, hit->position), 1e-4f) << c.what;
    }
}

TEST(NavMeshBake, NothingWalkableLogsOnceAndLeavesAgentsOffTheMesh) {
    Sim sim;
    NavGeometry steep;  // a wall on its own: its top is too narrow for an agent
    steep.addBox({0, 2, 0}, Quaternion::identity, {0.1f, 2, 5});
    NavigationSystem& nav = sim.world.service<NavigationSystem>();
    nav.cacheFolder.clear();
    EXPECT_FALSE(nav.bake(steep));
    EXPECT_TRUE(sim.logged("no walkable static geometry"));
    auto& agent = spawnAgent(sim, {2, 0, 0});
    // Stepping with an agent present gives the crowd several chances to ask for the mesh again.
    // The failed bake must not be repeated in the log.
    sim.steps(3);
    EXPECT_FALSE(agent.onMesh());
    // Both calls are refused for want of a mesh, and together they write a single error.
    EXPECT_FALSE(agent.setDestination({-2, 0, 0}));
    EXPECT_FALSE(agent.setDestination({-3, 0, 0}));
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_FALSE(NavMesh::nearestPoint({0, 0, 0}, 10));
    int warnings = 0;
    for (const LogLine& l : Log::lines())
        warnings += l.text.find("no walkable") != std::string::npos;
    EXPECT_EQ(warnings, 1) << sim.logText();
    // The bake's own message is counted apart above and is not an error, so the one error here
    // belongs to setDestination.
    EXPECT_EQ(sim.errors(), 1) << "one line for the refused destinations\n" << sim.logText();
}

TEST(NavMeshBake, PathGoesRoundTheWall) {
    Sim sim;
    bakeLevel(sim, floorWithWall());
    NavPath path;
    ASSERT_TRUE(NavMesh::planPath({-4, 0, 0}, {4, 0, 0}, path));
    EXPECT_EQ(path.status, PathState::Reaches);
    // At least a start, one bend and an end. A path of two corners would be a straight line
    // through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -4, 0.1f);
    EXPECT_NEAR(path.corners.back().x, 4, 0.1f);
    for (size_t i = 0; i + 1 < path.corners.size(); ++i)
        EXPECT_FALSE(crossesWall(path.corners[i], path.corners[i + 1])) << "leg " << i;
    // Round an end of the wall, an agent radius clear of it: (-4, 0) to (-1, 6.5), along
    // the wall's end to (1, 6.5), down to (4, 0).
    const float expected = 2 * std::sqrt(3.0f * 3.0f + 6.5f * 6.5f) + 2;
    // The two slanted legs are about 7.16 each and the wall's end adds 2, so about 16.3 in all,
    // roughly twice the straight distance.
    EXPECT_NEAR(path.length(), expected, 0.3f);
}

TEST(NavMeshBake, UnreachableAndOffMeshPaths) {
    Sim sim;
    NavGeometry g = flatFloor();
    g.addBox({30, -0.5f, 0}, Quaternion::identity, {3, 0.5f, 3});  // an island
    bakeLevel(sim, g);

    NavPath path;
    ASSERT_TRUE(NavMesh::planPath({0, 0, 0}, {30, 0, 0}, path));
    // planPath returns true for a partial path as well, so the status has to be read to know
    // whether the goal was reached.
    EXPECT_EQ(path.status, PathState::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.3f) << "ends at the floor's edge nearest the island";

    // The same path object still holds the partial result from above, so the checks also show that
    // a failing call resets the status and the corners. The points are far above the floor, far
    // outside it, and not finite, and they are tried as goal and as start.
    const Vector3 offMesh[] = {{0, 50, 0}, {100, 0, 0}, {NAN, 0, 0}, {0, INFINITY, 0}};
    for (Vector3 p : offMesh) {
        EXPECT_FALSE(NavMesh::planPath({0, 0, 0}, p, path)) << p;
        EXPECT_EQ(path.status, PathState::None) << p;
        EXPECT_TRUE(path.corners.empty()) << p;
        EXPECT_FALSE(NavMesh::planPath(p, {0, 0, 0}, path)) << p;
    }
}

TEST(NavMeshBake, RaycastStopsAtTheWallAndPassesOpenFloor) {
    Sim sim;
    bakeLevel(sim, floorWithWall());
    // A result means that something blocked the way, and an empty one that the whole line is open.
    auto blocked = NavMesh::walkTowards({-4, 0, 0}, {4, 0, 0});
    ASSERT_TRUE(blocked);
    // The wall's face is at x = -0.5 and the mesh ends an agent radius before it, at -1.0. That is
    // 3 from the start, and the normal points back towards it.
    EXPECT_NEAR(blocked->position.x, -1.0f, 0.25f);
    EXPECT_NEAR(blocked->normal.x, -1.0f, 0.1f);
    EXPECT_NEAR(blocked->distance, 3.0f, 0.25f);
    EXPECT_FALSE(NavMesh::walkTowards({-4, 0, 8}, {4, 0, 8})) << "past the wall's end";
}

TEST(NavMeshBake, RandomPointsLieOnTheMeshWithinTheRadius) {
    Sim sim;
    bakeLevel(sim, floorWithWall());
    // A fixed seed makes the 200 points the same on every run.
    Random::seed(7);
    const Vector3 centre{-3, 0, 0};
    // In a straight line, a radius of 4 around x = -3 just touches the far side at x = 1. Walking
    // there means rounding the wall's end, and its near corner at (-1, 6.5) alone is about 6.8
    // away.
    bool sawFarSide = false;
    for (int i = 0; i < 200; ++i) {
        auto p = NavMesh::randomPoint(centre, 4);
        ASSERT_TRUE(p);
        EXPECT_LE(Vector3::distance(*p, centre), 4.0f + 1e-3f);
        // A point on the mesh must find itself. The small reach makes a point that floats off the
        // surface fail.
        auto onMesh = NavMesh::nearestPoint(*p, 0.1f);
        ASSERT_TRUE(onMesh) << *p;
        EXPECT_LT(onMesh->distance, 0.05f);
        EXPECT_FALSE(std::fabs(p->x) < 0.5f && std::fabs(p->z) < 6) << "inside the wall " << *p;
        sawFarSide |= p->x > 0.5f;
    }
    EXPECT_FALSE(sawFarSide) << "the far side of the wall is more than 4 away along the mesh";
    EXPECT_FALSE(NavMesh::randomPoint({0, 40, 0}, 3)) << "no mesh near the centre";
}

TEST(NavMeshBake, SettingsFromProjectKeepDefaultsForBadValues) {
    // The log is shared by the whole process and no Sim is made in this test, so it is cleared and
    // silenced by hand.
    Log::clear();
    Log::setQuiet(true);
    // Two good values are mixed with four bad entries: a string for a number, a slope out of
    // range, an unknown layer name and an unknown key. One bad entry must not spoil the others.
    Json section = {{"agentRadius", 0.3},
                    {"agentHeight", "tall"},
                    {"maxSlope", 120},
                    {"cellSize", 0.1},
                    {"layers", {"Default", "NoSuchLayer"}},
                    {"agentRadious", 1}};
    NavBakeSettings s = NavBakeSettings::fromJson(section);
    EXPECT_FLOAT_EQ(s.agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(s.cellSize, 0.1f);
    EXPECT_FLOAT_EQ(s.agentHeight, NavBakeSettings{}.agentHeight);
    EXPECT_FLOAT_EQ(s.maxSlope, NavBakeSettings{}.maxSlope);
    // Only the unknown name is dropped from the list. The known one still applies.
    EXPECT_EQ(s.layers, LayerMask::layer(0));
    EXPECT_FLOAT_EQ(s.agentRadius, 0.3f) << "a misspelt key changes nothing";
    // One error for each of the four bad entries. Quiet lines are still counted.
    EXPECT_EQ(Log::count(LogLevel::Error), 4);
    EXPECT_TRUE(Log::contains("navigation.agentHeight"));
    EXPECT_TRUE(Log::contains("navigation.agentRadious: unknown setting"));
    EXPECT_TRUE(Log::contains("NoSuchLayer"));
    // Must be reached, or later tests would run with a silent log. That is why the checks above
    // are EXPECTs, which do not leave the function.
    Log::setQuiet(false);
}

TEST(NavMeshBake, LargeLevelBakesInManyTilesThatJoin) {
    Sim sim;
    NavigationSystem& nav = bakeLevel(sim, flatFloor(60));
    ASSERT_TRUE(nav.mesh());
    NavPath path;
    ASSERT_TRUE(NavMesh::planPath({-28, 0, -28}, {28, 0, 28}, path));
    EXPECT_EQ(path.status, PathState::Reaches);
    // The diagonal is 56 * sqrt(2), about 79.2. A seam that failed to join would show as a partial
    // path or as a detour longer than the 0.5 allowed.
    EXPECT_NEAR(path.length(), Vector3::distance({-28, 0, -28}, {28, 0, 28}), 0.5f) << "straight across the tiles";
}

// ---- the cache --------------------------------------------------------------------------------
TEST(NavMeshCache, UnchangedLevelLoadsFromTheCacheAndAChangeBakesAgain) {
    TempFolder folder("navcache");
    // A new Sim is built for each call, so nothing in memory carries over and the folder is the
    // only link between bakes. The path length comes back with the source so that a loaded mesh
    // can be compared with the baked one.
    auto bakeIn = [&](const NavGeometry& g, float radius = 0.5f) {
        Sim sim;
        NavigationSystem& nav = sim.world.service<NavigationSystem>();
        nav.cacheFolder = folder.path;
        nav.settings.agentRadius = radius;
        EXPECT_TRUE(nav.bake(g));
        NavPath path;
        EXPECT_TRUE(nav.planPath({-4, 0, 0}, {4, 0, 0}, path));
        return std::pair{nav.meshSource(), path.length()};
    };
    NavGeometry level = floorWithWall();
    auto [first, length] = bakeIn(level);
    EXPECT_EQ(first, NavigationSystem::MeshSource::Baked);
    auto [second, cachedLength] = bakeIn(level);
    EXPECT_EQ(second, NavigationSystem::MeshSource::Cache);
    EXPECT_FLOAT_EQ(cachedLength, length) << "the cached mesh is the baked one";

    NavGeometry moved = flatFloor();
    // The same wall moved by 1 along z, so it covers -5 to 7. The number and sizes of the boxes
    // are unchanged, and the position alone must change the hash.
    moved.addBox({0, 1, 1}, Quaternion::identity, {0.5f, 1, 6});
    EXPECT_EQ(bakeIn(moved).first, NavigationSystem::MeshSource::Baked) << "geometry changed";
    EXPECT_EQ(bakeIn(level, 0.4f).first, NavigationSystem::MeshSource::Baked) << "settings changed";
    // The file's path depends on a hash of geometry and settings, so the two bakes in between
    // wrote elsewhere and the first file is still there to load.
    EXPECT_EQ(bakeIn(level).first, NavigationSystem::MeshSource::Cache) << "each version keeps its own file";
}

TEST(NavMeshCache, DamagedFileIsRebakedAndReplaced) {
    TempFolder folder("navcache_damaged");
    NavGeometry level = floorWithWall();
    NavBakeSettings settings;
    // Worked out from the same geometry and settings as the bake below, so the damage lands in the
    // very file that the bake will look for.
    const std::string file = navMeshCachePath(folder.path, navBakeHash(level, settings));
    // An empty file, one of only four bytes, and a longer one filled with a single repeated byte,
    // so both short and full-sized rubbish are tried.
    const std::string damage[] = {"", "TXNV", std::string(4096, '\x7f')};
    for (const std::string& bytes : damage) {
        Sim sim;
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
        NavigationSystem& nav = sim.world.service<NavigationSystem>();
        nav.settings = settings;
        nav.cacheFolder = folder.path;
        ASSERT_TRUE(nav.bake(level));
        EXPECT_EQ(nav.meshSource(), NavigationSystem::MeshSource::Baked) << bytes.size() << " bytes";
        EXPECT_TRUE(sim.logged("is damaged")) << bytes.size() << " bytes";
        EXPECT_EQ(sim.errors(), 0);
        // Reading the file back directly shows that the new mesh reached the disk. The next pass
        // then damages that good file again.
        NavMeshPtr reread = loadNavMeshCache(folder.path, navBakeHash(level, settings));
        EXPECT_TRUE(reread) << "the bake replaced the damaged file";
    }
    // A flipped byte inside a tile is caught before the library reads it.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // XOR with a value other than zero is certain to change the byte. The file's length stays the
    // same, so only a check of its contents can notice.
    bytes[bytes.size() / 2] ^= 0x5a;
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
    Sim quiet;
    // Called directly, without a bake to fall back on, so the refusal is seen as a null result.
    EXPECT_FALSE(loadNavMeshCache(folder.path, navBakeHash(level, settings)));
    EXPECT_TRUE(Log::contains("checksum"));
}

TEST(NavMeshCache, UnwritableFolderStillBakes) {
    TempFolder folder("navcache_blocked");
    // A plain file stands where the folder should be. Nothing can be created beneath it, whatever
    // rights the user running the tests has.
    const std::string blocked = folder.path + "/file";
    { std::ofstream(blocked) << "not a folder"; }
    Sim sim;
    NavigationSystem& nav = sim.world.service<NavigationSystem>();
    nav.cacheFolder = blocked;
    // The cache is only a shortcut: failing to write it is logged, and the bake still succeeds
    // with a usable mesh.
    EXPECT_TRUE(nav.bake(floorWithWall()));
    EXPECT_EQ(nav.meshSource(), NavigationSystem::MeshSource::Baked);
    EXPECT_TRUE(sim.logged("Navigation cache: cannot write"));
}
