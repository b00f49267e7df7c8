// Every scene of the build list, loaded from its file and stepped headless the way
// `tethrix run SCENE` steps it (tests/support/GameStart.h), with nobody touching the controls.
// After two seconds to settle, each iteration is one 1/60 s frame; `allocs_per_frame` is the
// heap allocations of those frames, counted at malloc (C libraries' too), and the target is 0
// for every scene.
//
//   TX_TRACE_ALLOCS=1 build/bench/bench_level --benchmark_filter=Level
// prints the call stack of every allocation in one steady-state frame of each scene.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/scene/ProjectFile.h"
#include "tests/support/GameStart.h"

using namespace tx;

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr int kSettleFrames = 120;

void BM_SceneFrame(benchmark::State& state, std::string scene) {
    Log::setQuiet(true);
    World world;
    world.makeCurrent();
    if (!test::startBuildListScene(world, scene)) {
        state.SkipWithError(("cannot start " + scene).c_str());
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i)
        world.frame(kFrame);
    if (std::getenv("TX_TRACE_ALLOCS")) {
        bench::traceAllocations(true);
        world.frame(kFrame);
        bench::traceAllocations(false);
    }
    uint64_t allocs = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocationCount();
        world.frame(kFrame);
        allocs += bench::allocationCount() - before;
    }
    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Application::setContentPath(TX_CONTENT_DIR);
    std::vector<std::string> faults;
    if (!loadProjectSettings(std::string(TX_CONTENT_DIR) + "/project.json", faults) || !faults.empty()) {
        for (const std::string& f : faults)
            std::fprintf(stderr, "%s\n", f.c_str());
        return 1;
    }
    for (const SceneEntry& s : Project::settings().scenes)
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + s.name).c_str(), BM_SceneFrame, s.name)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
