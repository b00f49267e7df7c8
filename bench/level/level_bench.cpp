// Every scene of the build list, loaded from its file and stepped headless the way
// `tethrix run SCENE` steps it (tests/support/GameStart.h), with nobody touching the controls.
// After two seconds to settle, each iteration is one 1/60 s frame; `allocs_per_frame` is the
// heap allocations of those frames, counted at malloc (C libraries' too), and the target is 0
// for every scene; frames in which the level loads again (an idle player caught) are counted
// apart, as `loads` and `allocs_per_load`.
//
//   TX_TRACE_ALLOCS=N build/bench/bench_level --benchmark_filter=Level
// prints the call stack of every allocation in N steady-state frames (at least one) of each scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/GameStart.h"

using namespace tx;

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr int kSettleFrames = 120;
constexpr int kAfterLoadFrames = 3;  // the load's frame and the two in which the new objects start
long g_loads = 0;  // scene loads so far, reloads of the same scene included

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
    if (const char* n = std::getenv("TX_TRACE_ALLOCS")) {
        bench::traceAllocations(true);
        for (int i = 0, frames = std::max(1, std::atoi(n)); i < frames; ++i)
            world.frame(kFrame);
        bench::traceAllocations(false);
    }
    // A frame in which the level loads again (the player caught and the level restarted), and
    // the frames after it in which the new objects start and bind their animation, are not
    // settled frames: their allocations are counted apart, as the load's.
    uint64_t allocs = 0, loadAllocs = 0, settled = 0, loads = 0;
    int sinceLoad = kAfterLoadFrames;
    for (auto _ : state) {
        long loadsBefore = g_loads;
        uint64_t before = bench::allocationCount();
        world.frame(kFrame);
        uint64_t made = bench::allocationCount() - before;
        if (g_loads != loadsBefore) {
            ++loads;
            sinceLoad = 0;
        }
        if (sinceLoad < kAfterLoadFrames) {
            loadAllocs += made;
            ++sinceLoad;
        } else {
            allocs += made;
            ++settled;
        }
    }
    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(std::max<uint64_t>(settled, 1));
    state.counters["loads"] = static_cast<double>(loads);
    state.counters["allocs_per_load"] = static_cast<double>(loadAllocs) / static_cast<double>(std::max<uint64_t>(loads, 1));
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Application::setContentPath(TX_CONTENT_DIR);
    SceneManager::addLoadedListener([](World&, const Json&) { ++g_loads; });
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
