// What playing a 720p video costs per frame: the main thread's frame step (taking the due
// picture from the decoder's queue and handing it to the texture), and beside it the decoding
// thread's CPU time per frame, the larger share, which a core must also find. A window never waits for the worker, as here; the figure "pictures" says
// how many of the clip's pictures were shown per frame, so a decoder that falls behind shows.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "bench/support/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/Sim.h"
#include "tools/videogen/VideoWriter.h"

using namespace tx;

namespace {

// A 720p clip, 30 pictures a second for 10 seconds, moving gradients: made once per run.
std::string clipPath() {
    static std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "tx-bench-720p.mp4").string();
        videogen::Clip c;
        c.width = 1280;
        c.height = 720;
        c.fps = 30;
        c.frames = 300;
        c.bitRate = 4000000;
        c.picture = [&](int i, std::vector<uint8_t>& rgb) {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    uint8_t* px = &rgb[(static_cast<size_t>(y) * c.width + x) * 3];
                    px[0] = static_cast<uint8_t>(x + i * 4);
                    px[1] = static_cast<uint8_t>(y + i * 2);
                    px[2] = static_cast<uint8_t>(128 + 100 * std::sin((x + y + i * 8) * 0.01f));
                }
        };
        std::string error;
        if (!videogen::write(p, c, error))
            std::fprintf(stderr, "bench_video: %s\n", error.c_str());
        return p;
    }();
    return path;
}

// CPU time of the calling thread: what the main thread spends, even when pinned to one core
// beside the worker (wall time would then include the worker's turns).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

static void BM_VideoPlayerFrameStep720p(benchmark::State& state) {
    std::string path = clipPath();
    Application::setHeadless(false);  // a window's player: the main thread never waits
    Application::setContentPath(std::filesystem::path(path).parent_path().string());
    test::Sim sim;
    sim.dt = 1.0f / 30;
    VideoPlayer& player = sim.add<VideoPlayer>(sim.spawn("TV"));
    player.file = std::filesystem::path(path).filename().string();
    player.loop = true;
    player.Play();
    sim.steps(5);
    int64_t frames = 0, pictures = 0;
    uint64_t allocations = 0;
    double mainSeconds = 0;
    const double decoderBefore = player.decoderCpuSeconds();
    for (auto _ : state) {
        int before = player.frame();
        sim.world.time().delta = 1.0f / 30;
        uint64_t a = bench::allocationCount();
        double t0 = threadSeconds();
        player.update();
        mainSeconds += threadSeconds() - t0;
        allocations += bench::allocationCount() - a;
        // The rest of the frame as a game would spend it, so the worker has its 33 ms.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
        state.ResumeTiming();
        int after = player.frame();
        pictures += after >= before ? after - before : after;
        ++frames;
    }
    const double decoderSeconds = player.decoderCpuSeconds() - decoderBefore;
    state.counters["main_cpu_ms_per_frame"] = benchmark::Counter(mainSeconds * 1e3 / std::max<int64_t>(frames, 1));
    state.counters["decoder_cpu_ms_per_frame"] =
        benchmark::Counter(decoderSeconds * 1e3 / std::max<int64_t>(frames, 1));
    state.counters["pictures_per_frame"] = benchmark::Counter(static_cast<double>(pictures) / std::max<int64_t>(frames, 1));
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / std::max<int64_t>(frames, 1));
    Application::setHeadless(true);
}
BENCHMARK(BM_VideoPlayerFrameStep720p)->Iterations(120)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
