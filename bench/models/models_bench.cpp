// Per-frame cost of skinned characters: skulks on a state graph of their own clips, fading
// between walk and run every half second (so a good share of them blend two clips at once),
// then each posed into its skinning matrices and box as drawing does. Reports the frame's
// time for all of them, ns per character and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/scene/World.h"

using namespace tx;

namespace {

const char* kGraph = R"({
  "parameters": [{"name": "run", "type": "bool", "default": false}],
  "firstState": "walk",
  "states": [
    {"name": "walk", "clip": "models/skulk.glb#walk",
     "transitions": [{"to": "run", "duration": 0.25, "conditions": [{"parameter": "run", "test": "set"}]}]},
    {"name": "run", "clip": "models/skulk.glb#run",
     "transitions": [{"to": "walk", "duration": 0.25, "conditions": [{"parameter": "run", "test": "unset"}]}]}]})";

void BM_SkinnedCharactersPosedAndBlended(benchmark::State& state) {
    Log::setQuiet(true);
    Application::setContentPath(TX_CONTENT_DIR);
    const int count = static_cast<int>(state.range(0));
    World world;
    std::string error;
    std::vector<std::string> warnings;
    auto graph = StateGraph::fromJson(Json::parse(kGraph), error, warnings);
    auto model = Assets::load<Model>("models/skulk.glb");
    if (!graph || !model) {
        state.SkipWithError(("no skulk or graph: " + error).c_str());
        return;
    }
    std::vector<AnimationController*> animators;
    std::vector<ModelRenderer*> renderers;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("Skulk");
        o.transform().setPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
        ModelRenderer* r = o.attach<ModelRenderer>();
        r->model = model;
        r->created();
        AnimationController* a = o.attach<AnimationController>();
        a->setGraph(graph);
        animators.push_back(a);
        renderers.push_back(r);
    }
    long frame = 0;
    auto step = [&] {
        // Each character switches on its own beat, so fades are always under way somewhere.
        for (size_t i = 0; i < animators.size(); ++i)
            animators[i]->setBoolParameter("run", ((frame + static_cast<long>(i) * 3) / 30) % 2 == 1);
        ++frame;
        world.frame(1.0 / 60);
        for (ModelRenderer* r : renderers)
            r->pose();
    };
    // Two seconds: every character has switched both ways, and the scratch space has grown.
    for (int i = 0; i < 120; ++i)
        step();
    if (std::getenv("TX_TRACE_ALLOCATIONS"))
        bench::traceAllocations(true);
    int fading = 0;
    for (AnimationController* a : animators)
        fading += a->isFading(0);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        step();
    const uint64_t allocations = bench::allocationCount() - before;
    bench::traceAllocations(false);
    state.counters["ns_per_character"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["joints"] = static_cast<double>(model->nodes.size());
    state.counters["fading_at_start"] = fading;
}
BENCHMARK(BM_SkinnedCharactersPosedAndBlended)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
