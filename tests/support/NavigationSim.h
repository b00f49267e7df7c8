#pragma once
// Navigation for headless tests: small levels baked from boxes built in code, agents, and a
// cache folder of the test's own.
//
//   Sim sim;
//   bakeLevel(sim, floorWithWall());
//   auto& agent = spawnAgent(sim, {-4, 0, 0});
//   agent.setDestination({4, 0, 0});
//   runUntil(sim, [&] { return agent.remainingDistance() < 0.1f; }, 10);
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/support/Sim.h"

namespace tx::test {

/// A 20 x 20 floor (top at y = 0) centred on the origin.
inline NavGeometry flatFloor(float size = 20) {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, Quaternion::identity, {size / 2, 0.5f, size / 2});
    return g;
}

/// The floor with a wall 2 high across x = 0, from z = -6 to z = 6: the way from one side
/// to the other goes round one of its ends.
inline NavGeometry floorWithWall() {
    NavGeometry g = flatFloor();
    g.addBox({0, 1, 0}, Quaternion::identity, {0.5f, 1, 6});
    return g;
}

/// Bakes `geometry` without a cache; the test fails on a bake that finds nothing.
inline NavigationSystem& bakeLevel(Sim& sim, const NavGeometry& geometry) {
    NavigationSystem& nav = sim.world.service<NavigationSystem>();
    nav.cacheFolder.clear();
    nav.bake(geometry);
    return nav;
}

/// The service for a bake from the scene's colliders on first use, without a cache unless a
/// folder is given.
inline NavigationSystem& sceneNavigation(Sim& sim, const std::string& cacheFolder = {}) {
    NavigationSystem& nav = sim.world.service<NavigationSystem>();
    nav.cacheFolder = cacheFolder;
    return nav;
}

inline NavAgent& spawnAgent(Sim& sim, Vector3 position, std::string name = "Agent") {
    SceneObject& o = sim.spawn(std::move(name), position);
    return sim.add<NavAgent>(o);
}

/// Steps until `done` holds or `seconds` pass; true if it held.
inline bool runUntil(Sim& sim, const std::function<bool()>& done, float seconds) {
    int frames = static_cast<int>(seconds / sim.dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (done())
            return true;
        sim.step();
    }
    return done();
}

/// A fresh, empty folder under the system's temporary folder, removed with the object.
struct TempFolder {
    std::string path;
    explicit TempFolder(const std::string& name) {
        path = (std::filesystem::temp_directory_path() / ("tx_" + name + "_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

}  // namespace tx::test
