// Meshes baked from a scene's colliders: which colliders count, the bake on first use, and
// the cache across scene loads.
#include <gtest/gtest.h>

#include "engine/navigation/NavMesh.h"
#include "tests/support/NavigationSim.h"
#include "tests/support/PhysicsSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// A box collider on an object marked static, as level geometry is.
BoxCollider& staticBox(Sim& sim, Vector3 position, Vector3 size, std::string name = "Box", int layer = 0) {
    // The size is the full one, unlike the half extents of NavGeometry::addBox. A floor of height
    // 1 centred at y = -0.5 therefore has its top at 0.
    BoxCollider& b = spawnBox(sim, position, size, std::move(name), layer);
    b.sceneObject().setStatic(true);
    return b;
}

}  // namespace

TEST(NavigationScene, OnlySolidCollidersOfStaticObjectsOnTheNavigationLayersAreBaked) {
    // Each case puts one thing over the middle of a 20 x 20 floor; a baked obstacle leaves
    // no walkable floor at the origin.
    struct Case {
        const char* what;
        std::function<void(Sim&)> build;
        bool blocks;
    };
    // The return type is spelled out because a lambda would otherwise deduce a plain SceneObject
    // and try to return a copy.
    auto statically = [](Sim& s, const char* name, Vector3 at) -> SceneObject& {
        SceneObject& o = s.spawn(name, at);
        o.setStatic(true);
        return o;
    };
    const Case cases[] = {
        {"box",
         [](Sim& s) {
             staticBox(s, {0, 1, 0}, {2, 2, 2});
         },
         true},
        {"sphere",
         [&](Sim& s) {
             // The ball reaches from y = -0.4 to 2, so it dips into the floor and leaves no gap
             // beneath it.
             s.add<SphereCollider>(statically(s, "Ball", {0, 0.8f, 0})).radius = 1.2f;
         },
         true},
        {"lying capsule",
         [&](Sim& s) {
             // Its centre at 0.6 with a radius of 0.8 puts the underside at -0.2, again below the
             // floor's surface.
             auto& c = s.add<CapsuleCollider>(statically(s, "Log", {0, 0.6f, 0}));
             c.radius = 0.8f;
             c.height = 4;
             c.direction = 0;
         },
         true},
        {"mesh",
         [&](Sim& s) {
             // A closed 2 x 2 x 2 box as triangles, scaled by its transform.
             NavGeometry box;
             box.addBox({0, 0, 0}, Quaternion::identity, {0.5f, 0.5f, 0.5f});
             SceneObject& o = statically(s, "Rock", {0, 1, 0});
             o.transform().setLocalScale({2, 2, 2});
             s.add<MeshCollider>(o).setMesh(box.vertices, box.triangles);
         },
         true},
        {"scaled and turned box",
         [&](Sim& s) {
             SceneObject& o = statically(s, "Crate", {0, 1, 0});
             o.transform().setLocalScale({2, 2, 2});
             o.transform().setEulerAngles({0, 45, 0});
             s.add<BoxCollider>(o);
         },
         true},
        {"not marked static (a door moved by code)",
         [](Sim& s) {
             spawnBox(s, {0, 1, 0}, {2, 2, 2});
         },
         false},
        {"child not marked static",
         [&](Sim& s) {
             // The parent is static but has no collider, and the child has the collider but not
             // the mark. The mark is not inherited: the collider's own object decides.
             SceneObject& parent = statically(s, "Shelf", {0, 1, 0});
             s.add<BoxCollider>(s.spawn("Drawer", {0, 0, 0}, &parent.transform())).size = {2, 2, 2};
         },
         false},
        {"trigger",
         [](Sim& s) {
             spawnTrigger(s, {0, 1, 0}, {2, 2, 2}).sceneObject().setStatic(true);
         },
         false},
        {"character mover",
         [](Sim& s) {
             spawnMover(s, {0, 0, 0}).sceneObject().setStatic(true);
         },
         false},
        {"other layer",
         [](Sim& s) {
             // Marked static and solid like the first box, so the layer mask set in the loop below
             // is the only reason to leave it out.
             staticBox(s, {0, 1, 0}, {2, 2, 2}, "Glass", 4);
         },
         false},
        {"disabled collider",
         [](Sim& s) {
             staticBox(s, {0, 1, 0}, {2, 2, 2}).setEnabled(false);
         },
         false},
        {"inactive object",
         [](Sim& s) {
             staticBox(s, {0, 1, 0}, {2, 2, 2}).sceneObject().setActive(false);
         },
         false},
    };
    for (const Case& c : cases) {
        Sim sim;
        NavigationSystem& nav = sceneNavigation(sim);
        // Every layer but number 4, where the glass box is put. It must be set before
        // ensureMesh(), which does the bake.
        nav.settings.layers = LayerMask(~(1u << 4));
        staticBox(sim, {0, -0.5f, 0}, {20, 1, 20}, "Floor");
        c.build(sim);
        sim.step();
        ASSERT_TRUE(nav.ensureMesh()) << c.what;
        // The reach of 0.3 is kept small on purpose. Next to a box 2 wide the mesh begins about
        // 1.5 from the origin, and the box's top is 2 above it, so neither can be mistaken for
        // floor at the origin.
        EXPECT_EQ(NavMesh::nearestPoint({0, 0, 0}, 0.3f).has_value(), !c.blocks) << c.what;
        // Guards against a false pass: a bake that lost the floor would also find nothing at the
        // origin.
        EXPECT_TRUE(NavMesh::nearestPoint({8, 0, 8}, 0.3f)) << c.what << ": the floor is walkable";
    }
}

TEST(NavigationScene, AgentsWalkRoundAWallBakedOnFirstUse) {
    Sim sim;
    NavigationSystem& nav = sceneNavigation(sim);
    staticBox(sim, {0, -0.5f, 0}, {20, 1, 20}, "Floor");
    staticBox(sim, {0, 1, 0}, {1, 2, 12}, "Wall");
    NavAgent& agent = spawnAgent(sim, {-4, 0, 0});
    agent.stoppingDistance = 0.5f;
    // Spawning an agent is not enough to start a bake. The setDestination call below is what needs
    // the mesh and builds it.
    EXPECT_EQ(nav.mesh(), nullptr) << "nothing baked before it is needed";
    ASSERT_TRUE(agent.setDestination({4, 0, 0}));
    EXPECT_EQ(nav.meshSource(), NavigationSystem::MeshSource::Baked);
    EXPECT_GT(agent.remainingDistance(), 15);
    // All three conditions are needed. Without a route the remaining distance is 0, so a lost path
    // would look like an arrival, and without the speed check the wait could end while the agent
    // is still braking. The 0.6 is the stopping distance of 0.5 plus 0.1.
    ASSERT_TRUE(runUntil(
        sim,
        [&] { return agent.hasRoute() && agent.velocity().length() < 0.01f && agent.remainingDistance() <= 0.6f; },
        10));
    EXPECT_NEAR(Vector3::distance(agent.transform().position(), {4, 0, 0}), 0.5f, 0.15f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(NavigationScene, EmptySceneLogsOnceAndAgentsAreNotOnAMesh) {
    Sim sim;
    sceneNavigation(sim);
    // A floor of the right size but without the static mark, so the bake finds no geometry to use.
    spawnBox(sim, {0, -0.5f, 0}, {20, 1, 20}, "Floor (not marked static)");
    NavAgent& agent = spawnAgent(sim, {0, 0, 0});
    sim.steps(5);
    EXPECT_FALSE(agent.onMesh());
    EXPECT_EQ(agent.remainingDistance(), 0);
    int lines = 0;
    // Five steps with an agent waiting must still give one line, so a failed bake is not reported
    // again frame after frame.
    for (const LogLine& l : Log::lines())
        lines += l.text.find("no walkable static geometry") != std::string::npos;
    EXPECT_EQ(lines, 1) << sim.logText();
    EXPECT_TRUE(sim.logged("mark floors and walls \"static\": true")) << "says how to fix it";
}

TEST(NavigationScene, EachSceneLoadBakesItsOwnMeshAndAnUnchangedOneReadsTheCache) {
    TempContent content;
    TempFolder cache("navcache_scene");
    const char* scene = R"({ "objects": [
        { "name": "Floor", "static": true, "transform": { "position": [0, -0.5, 0] },
          "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
        { "name": "Wall", "static": true, "transform": { "position": [0, 1, WALL_Z] },
          "components": [ { "type": "BoxCollider", "size": [1, 2, 12] } ] },
        { "name": "Enemy", "transform": { "position": [-4, 0, 0] },
          "components": [ { "type": "NavAgent", "speed": 5, "stoppingDistance": 1 } ] } ] })";
    // One world and one cache folder serve all the loads, so each load must replace the mesh of
    // the scene before it, and the second can find the file that the first one wrote.
    Sim sim;
    NavigationSystem& nav = sceneNavigation(sim, cache.path);
    struct Load {
        const char* wallZ;
        NavigationSystem::MeshSource source;
        float pathLength;  // from the enemy to the far side of where the wall was
    };
    // The order matters: the cache hit relies on the load before it. At z = 30 the wall covers 24
    // to 36, clear of the floor's edge at 10, so the path becomes the straight 8.
    const Load loads[] = {
        {"0", NavigationSystem::MeshSource::Baked, 16.3f},
        {"0", NavigationSystem::MeshSource::Cache, 16.3f},  // unchanged
        {"30", NavigationSystem::MeshSource::Baked, 8.0f},  // the wall left the floor
    };
    for (const Load& l : loads) {
        // Copied afresh from the template on each pass, so the placeholder is there to be found.
        // The 6 below is the length of WALL_Z.
        std::string text = scene;
        text.replace(text.find("WALL_Z"), 6, l.wallZ);
        content.write("scenes/level.json", text);
        ASSERT_TRUE(SceneManager::loadFileNow(sim.world, content.path("scenes/level.json")));
        // Baked during the load: the enemy is on the mesh before its first frame.
        EXPECT_EQ(nav.meshSource(), l.source) << "wall at z = " << l.wallZ;
        // Looked up again after each load, because the load creates the enemy from the file and a
        // reference kept from an earlier pass would not be this one.
        SceneObject* enemy = objectNamed(sim, "Enemy");
        ASSERT_TRUE(enemy);
        NavAgent& agent = *enemy->component<NavAgent>();
        EXPECT_TRUE(agent.onMesh());
        EXPECT_EQ(agent.speed, 5);
        ASSERT_TRUE(agent.setDestination({4, 0, 0}));
        // Shows that the mesh in use belongs to this load. A mesh left from the second load would
        // still give 16.3 on the third.
        EXPECT_NEAR(agent.remainingDistance(), l.pathLength, 0.4f) << "wall at z = " << l.wallZ;
        sim.step();
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
