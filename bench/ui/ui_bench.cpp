// Cost of a frame of the UI: routing two dragging fingers, laying out and drawing a canvas of
// N images with text, and an immediate-mode window of N buttons.
#include <benchmark/benchmark.h>

#include "bench/support/CountAllocations.h"
#include "engine/gui/GUI.h"
#include "engine/ui/Controls.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

static void BM_CanvasFrame(benchmark::State& state) {
    Sim sim;
    uiScreen(sim, 1920, 1080);
    SceneObject& c = sim.spawn("Canvas");
    c.attach<RectTransform>();
    c.attach<Canvas>();
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = sim.world.createObject("e", &c.transform());
        auto* r = o.attach<RectTransform>();
        // Twenty elements to a row, 40 units apart: element 45 is in column 5 of row 2, at (-200,
        // -220).
        r->setAnchoredPosition({float(i % 20) * 40 - 400, float(i / 20) * 40 - 300});
        r->setExtraSize({36, 36});
        o.attach<Image>();
        // Every fourth element carries text: 13 of 50, or 125 of 500.
        if (i % 4 == 0)
            o.attach<Text>()->text = "42";
    }
    // Both fingers go down, and one step runs, before counting starts, so the loop measures moves
    // and not the presses.
    touchDown(sim, 0, {100, 100});
    touchDown(sim, 1, {1500, 500});
    sim.step();
    float x = 0;
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        // Climbs by 3 to 303, then returns to 0, so each frame brings a real move however many
        // iterations run. The fingers travel towards each other, the first between 100 and 403,
        // the second between 1500 and 1197.
        x = x > 300 ? 0 : x + 3;
        touchMove(sim, 0, {100 + x, 100});
        touchMove(sim, 1, {1500 - x, 500});
        sim.step();
    }
    state.SetLabel("elements=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_CanvasFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

static void BM_GuiWindowFrame(benchmark::State& state) {
    struct Menu : Behaviour {
        int n = 0;
        Rect r{100, 100, 600, 800};
        void drawGui() override {
            // The returned rectangle is kept and passed in again next frame, since the window's
            // position lives here between frames.
            r = GUI::window(
                0, r,
                [&](int) {
                    // With 20 buttons the last one starts at 40 + 19 * 30 = 610 and ends at 638,
                    // inside the window's height of 800.
                    for (int i = 0; i < n; ++i)
                        GUI::button({10, 40 + i * 30.0f, 300, 28}, "Level");
                    GUI::dragWindow();
                },
                "Levels");
        }
    };
    Sim sim;
    uiScreen(sim, 1920, 1080);
    sim.add<Menu>(sim.spawn()).n = static_cast<int>(state.range(0));
    // A few frames run first, so that the window's first appearance is not part of the figures.
    sim.steps(3);
    bench::CountAllocations countAllocations(state);
    for (auto _ : state)
        sim.step();
}
BENCHMARK(BM_GuiWindowFrame)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
