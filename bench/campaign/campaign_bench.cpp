// The frame budget of each campaign level: the level started headless as `tethrix run` starts
// it, driven by its campaign recording (content/recordings/campaign_<scene>.input) or, while it
// has none, by a few seconds of walking forward, and measured over its busiest two seconds.
//
// The busiest moment is found by playing the drive once and timing every frame (CPU time): the
// window of kWindow frames that cost the most, away from a scene load and before the level is left.
// Each benchmark then plays the drive again from the start (the same seed, an empty store, so
// the same run), untimed up to that window, and times the window's frames one iteration each.
// The counters are the dev overlay's figures per frame in µs (logic, then each named engine
// service, then "other" for the rest), `frame_us` the whole frame's wall time, `worst_us` the
// slowest one, `cpu_us` and `worst_cpu_us` the same in this thread's CPU time (on a busy
// machine a frame's wall time includes the core serving others), and the heap allocations.
// The budget is 4 ms for every frame on one core: the window's worst frame is checked (its
// CPU time, which a busy machine does not inflate), not the mean, which hides a spike:
//
//   taskset -c 2 build/bench/bench_campaign
//
// A campaign level not yet in the build list is skipped with a line saying so.
//
//   TX_TRACE_ALLOCS=1 build/bench/bench_campaign --benchmark_filter=Daycare
// prints the call stack of every allocation in the timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/math/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/GameStart.h"

using namespace tx;

namespace {
constexpr double kBudgetMs = 4;
constexpr int kWindow = 120;         // frames timed: two seconds at 60 a second
constexpr int kMinWindow = 30;       // fewer frames of play than this: no budget to measure
constexpr int kSettleFrames = 60;    // after the start, before any window may begin
constexpr int kAfterLoadFrames = 30;  // a window keeps this far from a scene load
constexpr unsigned kSeed = 5;         // the campaign tests' seed: the same run as theirs
const char* const kCampaign[] = {"Level", "duct", "chasis", "Daycare", "SampleScene"};
// The overlay's named services, in its order; anything else a frame spends is "other".
const char* const kParts[] = {"physics", "navigation", "animation", "audio", "ui"};

long g_loads = 0;  // scene loads so far, reloads of the same scene included

using Clock = std::chrono::steady_clock;

// This thread's own CPU time [ms]: a frame's wall time on a shared machine includes time the
// core gave to others; the CPU time does not.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The level's campaign recording, or: a second standing, then W held for twelve seconds.
Recording driveFor(const std::string& scene, std::string& source) {
    const std::string file = Application::contentPath() + "/recordings/campaign_" + scene + ".input";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        Recording r;
        std::vector<std::string> faults;
        if (loadRecording(file, r, faults)) {
            source = "recordings/campaign_" + scene + ".input";
            return r;
        }
        for (const std::string& f : faults)
            std::fprintf(stderr, "%s\n", f.c_str());
    }
    source = "walking forward";
    Recording r;
    r.screenWidth = 1280;
    r.screenHeight = 720;
    r.frames.resize(60 + 12 * 60);
    r.frames[60].events.push_back({InputEvent::Type::KeyDown, "w"});
    return r;
}

// One play of a level from its start: a fresh world, store and seed every time.
struct LevelRun {
    World world;
    Replay replay;
    bool started = false;
    long loadsAtStart = 0;
    std::string scene;

    LevelRun(const std::string& name, const Recording& drive) : replay(drive), scene(name) {
        Log::clear();
        Log::setQuiet(true);
        world.makeCurrent();
        Preferences::openInMemory();
        Random::seed(kSeed);
        Screen::setSize(drive.screenWidth > 0 ? drive.screenWidth : 1280,
                        drive.screenHeight > 0 ? drive.screenHeight : 720);
        started = test::startBuildListScene(world, name);
        loadsAtStart = g_loads;
    }
    bool finished() const { return replay.finished(); }
    void frame() {
        double dt = replay.nextFrameTime(1.0 / 60);
        replay.feed(world);
        world.frame(dt);
    }
    bool stillInLevel() const { return SceneManager::activeSceneName() == scene; }
};

struct Busiest {
    int start = -1;  // first frame of the window; -1 if the drive has no stretch of play
    int frames = 0;
    double meanMs = 0;
};

Busiest findBusiest(const std::string& scene, const Recording& drive) {
    LevelRun run(scene, drive);
    Busiest best;
    if (!run.started)
        return best;
    std::vector<double> cost;
    std::vector<long> loads;
    while (!run.finished()) {
        double c0 = threadCpuMs();  // CPU time: the window should not follow the machine's load
        run.frame();
        cost.push_back(threadCpuMs() - c0);
        loads.push_back(g_loads);
        if (!run.stillInLevel())
            break;  // left for the next level: what follows is not this level's frame
    }
    // A frame that ran a load, or came soon after one, belongs to loading, not to play.
    std::vector<bool> playable(cost.size(), false);
    long lastLoadFrame = -kAfterLoadFrames;
    for (size_t i = 0; i < cost.size(); ++i) {
        if (loads[i] != (i ? loads[i - 1] : run.loadsAtStart))
            lastLoadFrame = static_cast<long>(i);
        playable[i] = static_cast<long>(i) >= kSettleFrames && static_cast<long>(i) > lastLoadFrame + kAfterLoadFrames;
    }
    // The last frame, if it left the level, ran the next level's load.
    if (!cost.empty() && !run.stillInLevel())
        playable.back() = false;
    if (std::getenv("TX_BUSIEST_DEBUG")) {
        std::fprintf(stderr, "%s: %zu frames played, %s at the end; loads after frames:", scene.c_str(), cost.size(),
                     SceneManager::activeSceneName().c_str());
        for (size_t i = 0; i < cost.size(); ++i)
            if (loads[i] != (i ? loads[i - 1] : run.loadsAtStart))
                std::fprintf(stderr, " %zu", i);
        std::fprintf(stderr, "\n");
    }
    // A short drive (a recording caught every few seconds) gets a shorter window: the
    // longest stretch of play, up to kWindow frames.
    int window = 0;
    for (size_t i = 0, run = 0; i < cost.size(); ++i) {
        run = playable[i] ? run + 1 : 0;
        window = std::max(window, static_cast<int>(std::min<size_t>(run, kWindow)));
    }
    if (window < kMinWindow)
        return best;
    best.frames = window;
    double sum = 0;
    int bad = 0;
    for (size_t i = 0; i < cost.size(); ++i) {
        sum += cost[i];
        bad += playable[i] ? 0 : 1;
        if (i >= static_cast<size_t>(window)) {
            sum -= cost[i - window];
            bad -= playable[i - window] ? 0 : 1;
        }
        if (i + 1 >= static_cast<size_t>(window) && bad == 0 && sum / window > best.meanMs) {
            best.meanMs = sum / window;
            best.start = static_cast<int>(i + 1 - window);
        }
    }
    return best;
}

struct Figures {
    double frameMs = 0, worstMs = 0, cpuMs = 0, worstCpuMs = 0, allocs = 0;
    std::map<std::string, double> parts;  // ms a frame: "logic", each named service, "other"
    int errors = 0;
};

// What one benchmark plays: the level, its drive, and the window found in it.
struct Plan {
    std::string scene;
    std::string source;  // where the drive came from
    Recording drive;
    Busiest busiest;
    double startSeconds = 0;  // game time at the window's start
    Figures figures;
    bool measured = false;
};

void BM_CampaignFrame(benchmark::State& state, Plan* plan) {
    LevelRun run(plan->scene, plan->drive);
    for (int i = 0; i < plan->busiest.start && !run.finished(); ++i)
        run.frame();
    // Finds what allocates in the window (its timings are then meaningless).
    const bool trace = std::getenv("TX_TRACE_ALLOCS") != nullptr;
    std::map<std::string, double> parts;
    double logic = 0, worst = 0, total = 0, cpu = 0, worstCpu = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocationCount();
        bench::traceAllocations(trace);
        auto t0 = Clock::now();
        double c0 = threadCpuMs();
        run.frame();
        double cpuMs = threadCpuMs() - c0;
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        bench::traceAllocations(false);
        cpu += cpuMs;
        worstCpu = std::max(worstCpu, cpuMs);
        allocs += bench::allocationCount() - before;
        total += ms;
        worst = std::max(worst, ms);
        logic += run.world.timings().logic() * 1000;
        for (const Service* s : run.world.services())
            if (s->name())
                parts[s->name()] += s->frameSeconds * 1000;
    }
    const double n = static_cast<double>(state.iterations());
    Figures f;
    f.frameMs = total / n;
    f.worstMs = worst;
    f.cpuMs = cpu / n;
    f.worstCpuMs = worstCpu;
    f.allocs = static_cast<double>(allocs) / n;
    f.errors = Log::count(LogLevel::Error);
    f.parts["logic"] = logic / n;
    double named = logic / n;
    for (const char* p : kParts)
        f.parts[p] = 0;  // always reported, also where a level has no such service
    for (const auto& [name, ms] : parts) {  // the six, and any other the overlay names (ads ...)
        f.parts[name] = ms / n;
        named += ms / n;
    }
    f.parts["other"] = std::max(0.0, f.frameMs - named);
    // Counters in microseconds a frame: these levels spend fractions of a millisecond.
    state.counters["frame_us"] = f.frameMs * 1000;
    state.counters["worst_us"] = worst * 1000;
    state.counters["cpu_us"] = f.cpuMs * 1000;
    state.counters["worst_cpu_us"] = worstCpu * 1000;
    for (const auto& [name, ms] : f.parts)
        state.counters[name + "_us"] = ms * 1000;
    state.counters["allocs_per_frame"] = f.allocs;
    state.counters["busiest_at_s"] = plan->startSeconds;
    state.counters["errors"] = f.errors;
    state.SetLabel(plan->source);
    plan->figures = f;
    plan->measured = true;
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("ALSOFT_DRIVERS", "null", 0);  // headless, as `tethrix run`: no sound card
    Application::setContentPath(TX_CONTENT_DIR);
    std::vector<std::string> faults;
    if (!loadProjectSettings(std::string(TX_CONTENT_DIR) + "/project.json", faults) || !faults.empty()) {
        for (const std::string& f : faults)
            std::fprintf(stderr, "%s\n", f.c_str());
        return 1;
    }
    SceneManager::addLoadedListener([](World&, const Json&) { ++g_loads; });
    std::vector<std::unique_ptr<Plan>> plans;
    for (const char* scene : kCampaign) {
        if (Project::buildIndexOf(scene) < 0) {
            std::fprintf(stderr, "bench_campaign: %s is not in the build list yet; skipped\n", scene);
            continue;
        }
        auto plan = std::make_unique<Plan>();
        plan->scene = scene;
        plan->drive = driveFor(scene, plan->source);
        plan->busiest = findBusiest(scene, plan->drive);
        if (plan->busiest.start < 0) {
            std::fprintf(stderr, "bench_campaign: %s cannot start, or %s gives it no %d frames of play; skipped\n",
                         scene, plan->source.c_str(), kMinWindow);
            continue;
        }
        for (int i = 0; i < plan->busiest.start; ++i)
            plan->startSeconds += plan->drive.frames[static_cast<size_t>(i)].frameTime;
        benchmark::RegisterBenchmark((std::string("BM_CampaignFrame/") + scene).c_str(), BM_CampaignFrame,
                                     plan.get())
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(plan->busiest.frames);
        plans.push_back(std::move(plan));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The budget in one table: the window's worst frame against 4 ms.
    bool over = false, header = false;
    for (const auto& plan : plans) {
        if (!plan->measured)
            continue;
        if (!header)
            std::printf("\n%-12s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %6s  %s\n", "ms/frame", "frame",
                        "worst", "cpu", "cpumax", "logic", "physics", "nav", "anim", "audio", "ui", "other", "allocs", "worst frame within 4 ms");
        header = true;
        const Figures& f = plan->figures;
        auto part = [&](const char* p) {
            auto it = f.parts.find(p);
            return it == f.parts.end() ? 0.0 : it->second;
        };
        bool ok = f.worstCpuMs <= kBudgetMs;
        over = over || !ok;
        std::printf(
            "%-12s %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %6.1f  %s; %d frames at %.1f s of %s%s\n",
            plan->scene.c_str(), f.frameMs, f.worstMs, f.cpuMs, f.worstCpuMs, part("logic"), part("physics"), part("navigation"),
                    part("animation"), part("audio"), part("ui"), part("other"), f.allocs, ok ? "within" : "OVER",
                    plan->busiest.frames, plan->startSeconds, plan->source.c_str(),
                    f.errors ? "; errors logged" : "");
    }
    return over ? 1 : 0;
}
