// The device in the device course: both hands fire, fly and are taken back every frame (each
// hand fires on one frame and retracts two frames later, the other hand half a cycle behind,
// so flights are always under way), against the same course with the hands left alone.
// Reports the whole frame, the behaviours' update step and heap allocations per frame. The
// third run feeds the same clicks with the device switched off: what the device itself costs
// is the difference to the first.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "game/tethrix/Tethrixkit.h"

using namespace tx;

namespace {

struct Course {
    World world;
    Tethrixkit* kit = nullptr;
    long frame = 0;

    Course() {
        Log::setQuiet(true);
        world.makeCurrent();
        std::vector<std::string> faults;
        loadProjectSettings("content/project.json", faults);
        applyProjectSettings(world);
        SceneManager::loadNow(world, Project::buildIndexOf("DeviceCourse"));
        kit = world.findFirst<Tethrixkit>();
        // A wall on the grabbable layer three units ahead of the start, for both hands.
        SceneObject& wall = world.createObject("BenchWall");
        wall.setLayer(Project::layerNamed("Grabbable"));
        wall.transform().setPosition({0, 1.5f, 0.6f});
        wall.attach<BoxCollider>()->size = {4, 3, 0.2f};
    }
    void push(InputEvent::Type type, int button) {
        InputEvent e{type};
        e.button = button;
        e.position = {640, 360};
        world.service<InputSystem>().push(e);
    }
    void firingFrame() {
        for (int hand = 0; hand < 2; ++hand) {
            long phase = (frame + hand * 2) % 4;  // press (fire), release, press (retract), release
            push(phase % 2 == 0 ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp, hand);
        }
        world.frame(0.02);
        ++frame;
    }
};

void report(benchmark::State& state, uint64_t allocs, double updateSeconds) {
    auto n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["update_us"] = updateSeconds / n * 1e6;
}

void runFiring(benchmark::State& state, bool deviceOn) {
    Course course;
    course.kit->setEnabled(deviceOn);
    // Warm up: buffers reach their size (flights, one-shot voices, the log's kept lines, which
    // reuse their storage once the log has been trimmed the first time).
    for (int i = 0; i < 24000; ++i)
        course.firingFrame();
    double update = 0;
    uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        course.firingFrame();
        update += course.world.timings().update;
    }
    report(state, bench::allocationCount() - before, update);
    state.counters["flights"] = course.kit->handMovesRunning();
}
void BM_DeviceCourseBothHandsFiring(benchmark::State& state) {
    runFiring(state, true);
}
void BM_DeviceCourseSameClicksDeviceOff(benchmark::State& state) {
    runFiring(state, false);
}
BENCHMARK(BM_DeviceCourseBothHandsFiring)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeviceCourseSameClicksDeviceOff)->Unit(benchmark::kMicrosecond);

void BM_DeviceCourseHandsAtRest(benchmark::State& state) {
    Course course;
    for (int i = 0; i < 600; ++i)
        course.world.frame(0.02);
    double update = 0;
    uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        course.world.frame(0.02);
        update += course.world.timings().update;
    }
    report(state, bench::allocationCount() - before, update);
}
BENCHMARK(BM_DeviceCourseHandsAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
