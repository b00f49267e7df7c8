// Cost of the input step per frame: idle, and busy (ten fingers dragging, keys and the mouse
// moving), and of axis reads. Reports heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

using namespace tx;

namespace {

// Averages over the whole run, so call it after the timing loop, when iterations() is final. A
// single late allocation still shows as a fraction: 5 over 1,000 iterations gives 0.005.
void reportAllocs(benchmark::State& state, uint64_t allocs) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_InputStepIdle(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    world.makeCurrent();
    InputSystem& input = world.service<InputSystem>();
    // One step before the count starts keeps first-step allocations out of the average.
    input.beginFrame();
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        input.beginFrame();
    reportAllocs(state, bench::allocationCount() - before);
}

void BM_InputStepBusy(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    world.makeCurrent();
    InputSystem& input = world.service<InputSystem>();
    // The fingers go down once, before timing, so the moves in busyFrame belong to touches already
    // begun.
    for (int f = 0; f < 10; ++f) {
        InputEvent e{InputEvent::Type::FingerDown};
        e.finger = f;
        e.position = {100.0f * f, 100};
        input.push(e);
    }
    input.beginFrame();
    long frame = 0;
    auto busyFrame = [&] {
        ++frame;
        for (int f = 0; f < 10; ++f) {
            InputEvent e{InputEvent::Type::FingerMove};
            e.finger = f;
            // The offset climbs to 49 and wraps to 0, so each finger moves every frame: finger 3
            // is at x 349 on frame 49 and at 300 on frame 50.
            e.position = {100.0f * f + static_cast<float>(frame % 50), 100};
            input.push(e);
        }
        InputEvent m{InputEvent::Type::MouseMove};
        m.delta = {1, -1};
        input.push(m);
        // Odd frames press and even ones release, so the key changes state every frame. The four
        // warm-up frames end on a release, and timing starts with a press.
        input.push({frame % 2 ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, "left shift"});
        input.beginFrame();
        benchmark::DoNotOptimize(input.axis("Horizontal"));
    };
    for (int i = 0; i < 4; ++i)
        busyFrame();  // queues reach their size
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        busyFrame();
    reportAllocs(state, bench::allocationCount() - before);
}

void BM_AxisAndKeyReads(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    world.makeCurrent();
    // The only input step here: the loop times reads alone.
    world.service<InputSystem>().beginFrame();
    uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Input::axis("Horizontal"));
        benchmark::DoNotOptimize(Input::axis("Mouse X"));
        benchmark::DoNotOptimize(Input::pressed("space"));
        benchmark::DoNotOptimize(Input::mouseHeld(0));
    }
    // Inverted rate, so this shows time per read, not a count: 1,000,000 iterations in 0.08 s give
    // 20 ns.
    state.counters["reads"] = benchmark::Counter(4.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    reportAllocs(state, bench::allocationCount() - before);
}

}  // namespace

BENCHMARK(BM_InputStepIdle);
BENCHMARK(BM_InputStepBusy);
BENCHMARK(BM_AxisAndKeyReads);
BENCHMARK_MAIN();
