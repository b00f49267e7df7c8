// Cost of a frame of the shipped main menu (its scene, four windows, the level list and the
// settings' stored keys) and of the picture menu, headless; run from the repository root.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Sim.h"

using namespace tx;
using namespace tx::test;

namespace {
void sceneFrames(benchmark::State& state, const char* scene, bool openSettings, bool menusOff = false,
                 void (*add)(World&) = nullptr) {
    Sim sim;
    Preferences::openInMemory();
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    applyProjectSettings(sim.world);
    Screen::setSize(1280, 720);
    if (!SceneManager::loadNow(sim.world, Project::buildIndexOf(scene))) {
        state.SkipWithError("run from the repository root: no content/project.json here");
        return;
    }
    if (openSettings)
        for (SceneObject* o : sim.world.objects())
            if (o->name() == "Settings window")
                if (auto* b = o->component(*Registry::find("MenuWindow")))
                    static_cast<Behaviour*>(b)->setEnabled(true);
    if (menusOff)  // the scene alone: what the engine's own frame costs
        for (SceneObject* o : sim.world.objects())
            for (const char* type : {"MenuWindow", "MenuManager", "GUIThingsMenu"})
                if (auto* b = o->component(*Registry::find(type)))
                    static_cast<Behaviour*>(b)->setEnabled(false);
    if (add)
        add(sim.world);
    sim.steps(120);  // slides done, caches warm
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        sim.step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / state.iterations());
}
}  // namespace

static void BM_MainMenuFrame(benchmark::State& state) {
    sceneFrames(state, "MainMenu", false);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

static void BM_MainMenuWithSettingsFrame(benchmark::State& state) {
    sceneFrames(state, "MainMenu", true);
}
BENCHMARK(BM_MainMenuWithSettingsFrame)->Unit(benchmark::kMicrosecond);

static void BM_MainMenuSceneWithoutMenusFrame(benchmark::State& state) {
    sceneFrames(state, "MainMenu", false, true);
}
BENCHMARK(BM_MainMenuSceneWithoutMenusFrame)->Unit(benchmark::kMicrosecond);

// The yardstick for the two above: the same scene with one GUI label of its own.
static void BM_MainMenuSceneWithOneLabelFrame(benchmark::State& state) {
    struct OneLabel : Behaviour {
        void drawGui() override { GUI::label({10, 10, 200, 30}, "Tethrix"); }
    };
    sceneFrames(state, "MainMenu", false, true, [](World& w) { w.createObject("Label").attach<OneLabel>(); });
}
BENCHMARK(BM_MainMenuSceneWithOneLabelFrame)->Unit(benchmark::kMicrosecond);

static void BM_PictureMenuFrame(benchmark::State& state) {
    sceneFrames(state, "PictureMenu", false);
}
BENCHMARK(BM_PictureMenuFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
