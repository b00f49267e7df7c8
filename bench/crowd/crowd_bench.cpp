// The wandering crowd: N characters (navigation agent, walk controller with root motion, the
// four-state machine) strolling between 24 waypoints on a 60 x 60 floor. A whole world frame
// per iteration, after a warm-up in which every character has reached a few waypoints.
// Reports allocations per steady-state frame. Run from the repository root (content/).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/support/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/enemies/Crowd.h"

using namespace tx;

namespace {

struct Daycare {
    World world;
    explicit Daycare(int count) {
        world.makeCurrent();
        Random::seed(7);
        NavGeometry g;
        g.addBox({0, -0.5f, 0}, Quaternion::identity, {30, 0.5f, 30});
        NavigationSystem& nav = world.service<NavigationSystem>();
        nav.cacheFolder.clear();
        nav.bake(g);
        SceneObject& waypoints = world.createObject("Waypoints");
        for (int i = 0; i < 24; ++i) {
            SceneObject& w = world.createObject("Waypoint", &waypoints.transform());
            w.transform().setPosition({-25.0f + 10.0f * (i % 6), 0, -15.0f + 10.0f * (i / 6)});
        }
        SceneObject& model = world.createObject("Child");
        // The rig the walk clips move: Hips > Torso > Head, ArmL, ArmR and Hips > LegL, LegR.
        SceneObject& hips = world.createObject("Hips", &model.transform());
        SceneObject& torso = world.createObject("Torso", &hips.transform());
        for (const char* l : {"Head", "ArmL", "ArmR"})
            world.createObject(l, &torso.transform());
        for (const char* l : {"LegL", "LegR"})
            world.createObject(l, &hips.transform());
        model.attach<NavAgent>();
        model.attach<AnimationController>();
        model.setActive(false);
        SceneObject& f = world.createObject("Factory");
        npcFactory& factory = *f.attach<npcFactory>();
        factory.center = &f.transform();
        factory.envRange = 28;
        factory.NPCModels.push_back(&model);
        for (int i = 0; i < count; ++i)
            if (SceneObject* o = factory.SpawnNPC())
                o->setActive(true);
        for (int i = 0; i < 60 * 40; ++i)
            world.frame(1.0 / 60);  // forty seconds: starts, paths, buffers, many waypoints reached
    }
};

void BM_CrowdFrame(benchmark::State& state) {
    Log::setQuiet(true);
    Daycare d(static_cast<int>(state.range(0)));
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        d.world.frame(1.0 / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["errors"] = static_cast<double>(Log::count(LogLevel::Error));
    for (const LogLine& l : Log::lines())
        if (l.level == LogLevel::Error) {
            std::fprintf(stderr, "first error: %s\n", Log::format(l).c_str());
            break;
        }
}
BENCHMARK(BM_CrowdFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
