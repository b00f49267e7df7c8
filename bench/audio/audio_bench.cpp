// Per-frame cost of the audio service with many sounding sources: advancing play state and
// building the listener-relative mix, without an output and through OpenAL's null device.
// Reports ns per source per frame and heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/AllocCounter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/openal/OpenALBackend.h"
#include "engine/core/Log.h"

using namespace tx;

namespace {
// Times world frames with a grid of looping speakers around one listener, with or without an
// output behind the audio service. Both benchmarks share this function and differ only in the
// backend it sets, so the gap between their figures is the cost of the output.
void run(benchmark::State& state, bool withOutput) {
    Log::setQuiet(true);
    // Has to be set before the backend opens below; the last 0 keeps a value already in the
    // environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int count = static_cast<int>(state.range(0));
    World world;
    world.makeCurrent();
    auto clip = AudioClip::create("tone", 1, 8000, std::vector<float>(8000 * 4, 0.1f));
    // 60 s of samples, or 3600 frames at 60 a second: it does not loop, so it needs the length to
    // go on sounding.
    auto shot = AudioClip::create("shot", 1, 8000, std::vector<float>(8000 * 60, 0.1f));
    AudioSystem& audio = world.service<AudioSystem>();
    audio.setBackend(withOutput ? OpenALBackend::open() : nullptr);
    world.createObject("Camera").attach<AudioListener>();
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject("Speaker");
        o.transform().setPosition({float(i % 17), 0, float(i / 17)});
        auto* s = o.attach<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1;
        s->play();
        // Every fourth speaker also plays a one-shot: 8 of 32, or 50 of 200. The figure per source
        // still divides by the speakers alone.
        if (i % 4 == 0)
            s->playOnce(shot, 0.5f);
    }
    // Two untimed frames keep the work of starting the sounds out of the allocation count.
    world.frame(1.0 / 60);
    world.frame(1.0 / 60);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        world.frame(1.0 / 60);
    state.counters["ns_per_source"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}
void BM_AudioFrameHeadless(benchmark::State& state) {
    run(state, false);
}
void BM_AudioFrameOpenALNull(benchmark::State& state) {
    run(state, true);
}
}  // namespace

BENCHMARK(BM_AudioFrameHeadless)->Arg(32)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioFrameOpenALNull)->Arg(32)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
