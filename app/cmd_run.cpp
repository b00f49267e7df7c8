// `tethrix run`: the game stepped headless, frame by frame with a fixed frame time, so a run
// repeats exactly. Used by CI's smoke runs and by anyone checking a level without a window.
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "app/Command.h"
#include "app/Runner.h"
#include "app/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace tx::app {
namespace {

// Frames that make up `seconds` of game time: a replay's own frame times while it lasts,
// then `frameTime` each.
long framesForSeconds(double seconds, double frameTime, const Replay* replay) {
    long frames = 0;
    double t = 0;
    if (replay)
        for (const RecordedFrame& f : replay->recording().frames) {
            if (t >= seconds - 1e-9)
                return frames;
            t += f.frameTime;
            ++frames;
        }
    return frames + std::max(0L, std::lround((seconds - t) / frameTime));
}

int runHeadless(const std::vector<std::string>& argv) {
    Args args(argv);
    RunOptions opt;
    if (!parseCommonOptions(args, opt))
        return 2;
    std::string frames = args.option("--frames");
    std::string seconds = args.option("--seconds");
    std::string dt = args.option("--dt", "0.016666667");
    bool strict = args.flag("--strict");
    std::string inputFile = args.option("--input");
    opt.screenshot = args.option("--screenshot");
    std::string at = args.option("--at");
    std::string size = args.option("--size");
    if (std::string u = args.unknownOption(); !u.empty()) {
        std::cerr << "tethrix run: unknown option " << u << "; see `tethrix run --help`\n";
        return 2;
    }
    if (args.rest().size() > 1) {
        std::cerr << "tethrix run: one scene at most\n";
        return 2;
    }
    if (!args.rest().empty())
        opt.scene = args.rest()[0];
    float frameTime = std::strtof(dt.c_str(), nullptr);
    if (!(frameTime > 0 && frameTime <= 1)) {
        std::cerr << "tethrix run: --dt must be in (0, 1] seconds\n";
        return 2;
    }
    if (!inputFile.empty() && !loadReplay(inputFile, opt))
        return 2;
    if (!size.empty() && !parseSize(size, opt.width, opt.height)) {
        std::cerr << "tethrix run: --size takes WIDTHxHEIGHT, for example 1280x720\n";
        return 2;
    }
    if (!at.empty()) {
        char* end = nullptr;
        opt.screenshotAt = std::strtod(at.c_str(), &end);
        if (end == at.c_str() || *end || !(opt.screenshotAt >= 0)) {
            std::cerr << "tethrix run: --at takes a number of game seconds >= 0\n";
            return 2;
        }
    }
    if ((!at.empty() || !size.empty()) && opt.screenshot.empty()) {
        std::cerr << "tethrix run: --at and --size go with --screenshot FILE.png\n";
        return 2;
    }
    long frameCount = opt.replay ? static_cast<long>(opt.replay->frameCount()) : 60;
    if (!opt.screenshot.empty() && frames.empty() && seconds.empty() && !opt.replay)
        frameCount = std::max(1L, static_cast<long>(std::ceil(opt.screenshotAt / frameTime - 1e-6)));
    if (!frames.empty())
        frameCount = std::strtol(frames.c_str(), nullptr, 10);
    else if (!seconds.empty())
        frameCount = framesForSeconds(std::strtod(seconds.c_str(), nullptr), frameTime, opt.replay.get());
    if (frameCount < 0) {
        std::cerr << "tethrix run: the frame count must not be negative\n";
        return 2;
    }

    Application::setHeadless(true);
    setenv("ALSOFT_DRIVERS", "null", 0);  // a headless run wants no sound card (unless told)
    std::unique_ptr<Screenshot> shot;
    if (!opt.screenshot.empty()) {
        std::string error;
        shot = Screenshot::open(opt.screenshot, opt.width, opt.height, error);
        if (!shot) {
            std::cerr << "tethrix run: cannot take a screenshot: " << error
                      << "; run under a display, for example xvfb-run -a tethrix run ...\n";
            return 1;
        }
    }
    bool shotFailed = false;
    {
        World world;
        world.makeCurrent();
        if (!startGame(world, opt))
            return 1;
        for (long i = 0; i < frameCount; ++i) {
            double frameDt = nextFrameTime(opt, frameTime);
            beforeFrame(world, opt);
            world.frame(frameDt);
            afterFrame(world, opt);
            if (shot && !shot->taken() && world.time().time >= opt.screenshotAt - 1e-6)
                shotFailed = !shot->capture();
        }
        if (shot && !shot->taken())
            shotFailed = !shot->capture();  // a run shorter than --at: the last frame
        finishGame(world, opt);
    }
    shot.reset();
    if (shotFailed)
        return 1;
    int errors = Log::count(LogLevel::Error);
    if (opt.replay)
        Log::info(cat("ran ", frameCount, " frames replaying ", inputFile, "; ", errors, " error(s)"));
    else
        Log::info(cat("ran ", frameCount, " frames of ", frameTime, " s; ", errors, " error(s)"));
    return strict && errors > 0 ? 1 : 0;
}

}  // namespace

TX_COMMAND(run, {"run", "run the game headless for a number of frames (tests, smoke runs)",
                 "usage: tethrix run [SCENE] [--frames N | --seconds S] [--dt SECONDS] [--input FILE]\n"
                 "                   [--screenshot FILE.png [--at SECONDS] [--size WxH]]\n"
                 "                   [--strict] [--quiet] [--log FILE] [--prefs PATH]\n"
                 "  SCENE      a scene name from the build list or a path to a scene file\n"
                 "  --frames   frames to step (default 60)\n"
                 "  --seconds  game seconds to step instead of a frame count\n"
                 "  --dt       the fixed frame time (default 1/60 s)\n"
                 "  --input    replay a recorded or hand-written input file (docs/input-recording.md)\n"
                 "             frame for frame with its frame times; runs its length unless --frames\n"
                 "             or --seconds says otherwise (--seconds counts the recording's own\n"
                 "             frame times), later frames take --dt and no input\n"
                 "  --strict   exit 1 if any error was logged\n"
                 "  --screenshot  render offscreen and write a PNG after --at game seconds (default 1)\n"
                 "                at --size pixels (default 1280x720); needs a display (xvfb-run)\n"
                 "  --quiet    print nothing but errors' exit status\n"
                 "  --log      also append the log to FILE\n"
                 "  --prefs    the preferences store to use instead of the player's own",
                 runHeadless});

}  // namespace tx::app
