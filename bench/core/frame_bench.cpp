// Per-frame dispatch cost of the engine core against the raw language features it wraps:
// 10,000 behaviours with an empty update (a whole world frame against a plain loop of the
// same virtual calls on the same objects), 10,000 timed sequences resuming every frame
// (against bare coroutines resumed from a vector), and 10,000 pending delayed calls.
// Reports ns per item per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace tx;

namespace {
constexpr int kCount = 10000;

struct Empty : Behaviour {
    void update() override { benchmark::ClobberMemory(); }
};
struct Looper : Behaviour {
    Routine loop() {
        for (;;)
            co_await nextFrame();
    }
};
struct Waiter : Behaviour {
    void Ping() {}
    static void describe(Schema<Waiter>& s) { s.op("Ping", &Waiter::Ping); }
};

void reportPerItem(benchmark::State& state, uint64_t allocs) {
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_EmptyUpdates(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    for (int i = 0; i < kCount; ++i)
        world.createObject("b").attach<Empty>();
    world.frame(0.016);  // starts
    world.frame(0.016);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        world.frame(0.0);  // no fixed steps: update dispatch alone
    reportPerItem(state, bench::allocationCount() - before);
}
BENCHMARK(BM_EmptyUpdates)->Unit(benchmark::kMicrosecond);

/// The reference: the same virtual calls on the very same behaviours (same objects, same
/// places in memory) through a plain vector, so only the dispatch differs.
void BM_RawVirtualCalls(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    for (int i = 0; i < kCount; ++i)
        world.createObject("b").attach<Empty>();
    std::vector<Behaviour*> list;
    for (Empty* e : world.findAll<Empty>())
        list.push_back(e);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        for (Behaviour* b : list)
            b->update();
    reportPerItem(state, bench::allocationCount() - before);
}
BENCHMARK(BM_RawVirtualCalls)->Unit(benchmark::kMicrosecond);

/// The same calls on behaviours allocated one after another, away from any scene object:
/// the cost of where objects live, for comparison only.
void BM_RawVirtualCallsPacked(benchmark::State& state) {
    std::vector<std::unique_ptr<Behaviour>> owned;
    std::vector<Behaviour*> list;
    for (int i = 0; i < kCount; ++i) {
        owned.push_back(std::make_unique<Empty>());
        list.push_back(owned.back().get());
    }
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        for (Behaviour* b : list)
            b->update();
    reportPerItem(state, bench::allocationCount() - before);
}
BENCHMARK(BM_RawVirtualCallsPacked)->Unit(benchmark::kMicrosecond);

void BM_SequenceResumes(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    for (int i = 0; i < kCount; ++i) {
        auto* l = world.createObject("c").attach<Looper>();
        l->startSequence(l->loop());
    }
    world.frame(0.016);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        world.frame(0.0);
    reportPerItem(state, bench::allocationCount() - before);
}
BENCHMARK(BM_SequenceResumes)->Unit(benchmark::kMicrosecond);

/// The reference: bare coroutines resumed from a plain vector of handles.
struct RawTask {
    struct promise_type {
        RawTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};
RawTask rawLoop() {
    for (;;)
        co_await std::suspend_always{};
}
void BM_RawSequenceResumes(benchmark::State& state) {
    std::vector<std::coroutine_handle<RawTask::promise_type>> handles;
    for (int i = 0; i < kCount; ++i)
        handles.push_back(rawLoop().h);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        for (auto h : handles)
            h.resume();
    uint64_t allocs = bench::allocationCount() - before;
    for (auto h : handles)
        h.destroy();
    reportPerItem(state, allocs);
}
BENCHMARK(BM_RawSequenceResumes)->Unit(benchmark::kMicrosecond);

void BM_PendingCalls(benchmark::State& state) {
    Log::setQuiet(true);
    World world;
    for (int i = 0; i < kCount; ++i) {
        auto* w = world.createObject("w").attach<Waiter>();
        w->callLater("Ping", 1e9f);  // pending for the whole run
    }
    world.frame(0.016);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        world.frame(0.0);
    reportPerItem(state, bench::allocationCount() - before);
}
BENCHMARK(BM_PendingCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
