// Per-frame cost of the animation system: enemies on the shipped locomotion controller (a
// seven-transform rig, the brain's trigger set every frame, cross-fades between walk and run),
// crowd members on the 2D blend tree with root motion, and legacy players. Reports ns per
// animator per frame and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace tx;

namespace {

// Times whole world frames with many copies of one small rig, each driven by an animator on its
// root. Every benchmark follows the same path: setUp, load the shared asset, spawn the rigs on a
// grid 100 wide, run some untimed frames, read the allocation counter, run the timed loop, then
// hand the difference to report. The warm-up has to come before that reading, or first-frame
// allocations would count as steady-state ones.
SceneObject& spawnRig(World& w, int i) {
    SceneObject& root = w.createObject("Enemy");
    root.transform().setPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    SceneObject& hips = w.createObject("Hips", &root.transform());
    SceneObject& torso = w.createObject("Torso", &hips.transform());
    for (const char* n : {"Head", "ArmL", "ArmR"})
        w.createObject(n, &torso.transform());
    for (const char* n : {"LegL", "LegR"})
        w.createObject(n, &hips.transform());
    return root;
}

// Has to run before any asset is loaded, as the benchmarks name their assets relative to the
// content folder.
void setUp() {
    Log::setQuiet(true);
    Application::setContentPath(TX_CONTENT_DIR);
}

void report(benchmark::State& state, int count, uint64_t allocs) {
    // Animator-frames over the measured time, inverted to time per animator-frame. With 1000
    // animators, 500 iterations and 0.5 s that is 500000 / 0.5 = 1e6 a second, so 1e-6 s, or 1000
    // ns, each.
    state.counters["ns_per_controller"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Per frame for the whole crowd, not per animator.
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_EnemyLocomotion(benchmark::State& state) {
    setUp();
    const int count = static_cast<int>(state.range(0));
    World world;
    auto controller = Assets::load<StateGraph>("graphs/enemy_locomotion.graph.json");
    std::vector<AnimationController*> animators;
    for (int i = 0; i < count; ++i) {
        AnimationController* a = spawnRig(world, i).attach<AnimationController>();
        a->setGraph(controller);
        animators.push_back(a);
    }
    const char* triggers[] = {"isWalking", "isRunning"};
    // Shared by the warm-up and the timed loop, so the trigger pattern runs on across both: frames
    // 0 to 29 raise isWalking, 30 to 59 isRunning, 60 starts over.
    long frame = 0;
    auto step = [&] {
        // Every enemy's brain sets its state's trigger each frame; they switch every 0.5 s.
        const char* t = triggers[(frame++ / 30) % 2];
        for (AnimationController* a : animators)
            a->raiseTrigger(t);
        world.frame(1.0 / 60);
    };
    // 120 frames cover two full walk and run rounds, so both triggers and the changes between them
    // have happened before allocations are counted.
    for (int i = 0; i < 120; ++i)
        step();
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        step();
    report(state, count, bench::allocationCount() - before);
}
BENCHMARK(BM_EnemyLocomotion)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CrowdBlendTreeWithRootMotion(benchmark::State& state) {
    setUp();
    const int count = static_cast<int>(state.range(0));
    World world;
    auto controller = Assets::load<StateGraph>("graphs/npc_walk.graph.json");
    std::vector<AnimationController*> animators;
    for (int i = 0; i < count; ++i) {
        AnimationController* a = spawnRig(world, i).attach<AnimationController>();
        a->setGraph(controller);
        a->useRootMotion = true;
        // Set once; the step below writes only the two velocities.
        a->setBoolParameter("move", true);
        animators.push_back(a);
    }
    long frame = 0;
    auto step = [&] {
        // Sweeps from -3.0 to 2.95 in steps of 0.05 over 120 frames, then jumps back to -3.0, so
        // the blend input differs on every frame.
        float turn = static_cast<float>((frame++ % 120) - 60) / 20.0f;
        for (AnimationController* a : animators) {
            a->setFloatParameter("velx", turn);
            a->setFloatParameter("vely", 1.2f);
        }
        world.frame(1.0 / 60);
    };
    // Half a sweep: the timed loop starts with velx at 0.
    for (int i = 0; i < 60; ++i)
        step();
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        step();
    report(state, count, bench::allocationCount() - before);
}
BENCHMARK(BM_CrowdBlendTreeWithRootMotion)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LegacyPlayers(benchmark::State& state) {
    setUp();
    const int count = static_cast<int>(state.range(0));
    World world;
    // One clip shared by all players. Nothing is set per frame here, so the loop times world.frame
    // alone.
    auto clip = Assets::load<AnimationClip>("animations/enemy_walk.clip.json");
    for (int i = 0; i < count; ++i) {
        AnimationPlayer* a = spawnRig(world, i).attach<AnimationPlayer>();
        a->clip = clip;
    }
    for (int i = 0; i < 10; ++i)
        world.frame(1.0 / 60);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        world.frame(1.0 / 60);
    report(state, count, bench::allocationCount() - before);
}
BENCHMARK(BM_LegacyPlayers)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
