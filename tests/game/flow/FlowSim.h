#pragma once
// Shared fixtures of the flow tests: a build list of small scenes, a fresh preferences store,
// and menu windows built in code.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "game/flow/MenuManager.h"
#include "tests/support/PrefsSim.h"
#include "tests/support/SceneSim.h"
#include "tests/support/UiSim.h"

namespace tx::test {

/// Scenes "Menu", "Level", "Annex" and "SampleScene" (build indices 0 to 3), each holding one
/// object named after it; the world starts in "Level". The store is fresh and in memory.
struct BuildList {
    TempContent content;
    Sim sim;
    explicit BuildList(int startIndex = 1) {
        for (const char* name : {"Menu", "Level", "Annex", "SampleScene"})
            content.write(std::string("scenes/") + name + ".json",
                          std::string(R"({"objects": [{"name": "in )") + name + R"("}]})");
        content.project(R"({"tags": ["Untagged", "Player", "DaycarePass", "Obstacle", "Ground", "Target"],
            "scenes": [{"name": "Menu", "path": "scenes/Menu.json"},
                       {"name": "Level", "path": "scenes/Level.json"},
                       {"name": "Annex", "path": "scenes/Annex.json"},
                       {"name": "SampleScene", "path": "scenes/SampleScene.json"}]})");
        useMemoryPrefs(sim);
        SceneManager::loadNow(sim.world, startIndex);
        Time::setScale(1);
        Log::clear();
    }
    std::string scene() const { return SceneManager::activeSceneName(); }
};

/// A window with `n` level buttons (all locked), on an object of its own.
inline MenuWindow& levelWindow(Sim& sim, int n) {
    uiScreen(sim, 800, 480);
    SceneObject& o = sim.spawn("Levels");
    MenuWindow& w = sim.add<MenuWindow>(o);
    w.size = {400, 300};
    for (int i = 0; i < n; ++i) {
        MenuElement e;
        e.type = MenuElement::ElementTypes::button_LoadLevel;
        e.caption = "Level " + std::to_string(i);
        e.size = {200, 40};
        e.position = {10, 10 + 50.0f * i};
        e.parameterFloat = static_cast<float>(i);
        e.locked = true;
        w.Elements.push_back(e);
    }
    return w;
}

/// A window made in code opened when it was added, before its size was set: open it again, as
/// a window configured in a scene file opens.
inline void reopen(MenuWindow& w) {
    w.setEnabled(false);
    w.setEnabled(true);
}

inline MenuElement element(MenuElement::ElementTypes type, Vector2 position, Vector2 size, float parameterFloat = 0,
                           std::string parameter = "") {
    MenuElement e;
    e.type = type;
    e.position = position;
    e.size = size;
    e.parameterFloat = parameterFloat;
    e.parameter = std::move(parameter);
    e.caption = "element";
    return e;
}

}  // namespace tx::test
