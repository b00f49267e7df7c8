#pragma once
// A build list of five empty scenes, in a content folder of the test's own, for the chasers
// and catch components that load scenes by name or by build index.
#include "tests/support/SceneSim.h"

namespace tx::test {

/// Build indices: 0 "Menu", 1 "Level", 2 "duct", 3 "Chase", 4 "End".
struct FiveSceneBuild {
    TempContent content;
    FiveSceneBuild() {
        std::string list;
        for (const char* name : {"Menu", "Level", "duct", "Chase", "End"}) {
            content.write(std::string("scenes/") + name + ".json", R"({"objects": []})");
            list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "path": "scenes/)" + name +
                    R"(.json"})";
        }
        content.project(R"({"tags": ["Untagged", "Player", "Enemy", "Points"], "scenes": [)" + list + "]}");
    }
    /// Puts the world in build scene `index`; objects spawned afterwards belong to it.
    void open(Sim& sim, int index) const { SceneManager::loadNow(sim.world, index); }
};

}  // namespace tx::test
