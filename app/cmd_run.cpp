// `tethrix run`: the game stepped headless, frame by frame with a fixed frame time, so a run
// repeats exactly. Used by CI's smoke runs and by anyone checking a level without a window.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Command.h"
#include "app/Runner.h"
#include "app/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace tx::app {
namespace {

// Frames that make up `seconds` of game time: a replay's own frame times while it lasts,
// then `frameTime` each.
long framesForSeconds(double seconds, double frameTime, const Replay* replay) {
    // Walks the recording first and fills what is left with fixed frames. With recorded frames of
    // 0.5 s each, three of them, and 1.2 s asked for, all three count (t = 1.5) and nothing is
    // added.
    long frames = 0;
    double t = 0;
    if (replay)
        for (const RecordedFrame& f : replay->recording().frames) {
            // The check comes before the frame is counted, so zero seconds gives zero frames. The
            // tolerance absorbs rounding: ten frames of 0.1 s add up to just under 1, and without
            // it an eleventh would be taken.
            if (t >= seconds - 1e-9)
                return frames;
            t += f.frameTime;
            ++frames;
        }
    // Rounds instead of truncating: 1 s at the default frame time divides to just under 60 and
    // must give 60, not 59. The max covers a recording whose last frame ran past the seconds asked
    // for, which makes the remainder negative.
    return frames + std::max(0L, std::lround((seconds - t) / frameTime));
}

// Checks the whole command line before anything is opened, settles the number of frames, then
// steps a World that many times with the same beforeFrame, frame, afterFrame order as play. The
// optional Screenshot is opened before the World and released after it. Returns 2 for wrong
// options, 1 for a failed start or screenshot, or for logged errors under --strict, otherwise 0.
int runHeadless(const std::vector<std::string>& argv) {
    Args args(argv);
    RunOptions opt;
    if (!parseCommonOptions(args, opt))
        return 2;
    std::string frames = args.option("--frames");
    std::string seconds = args.option("--seconds");
    std::string dt = args.option("--dt", "0.016666667");
    bool strict = args.flag("--strict");
    bool gizmos = args.flag("--gizmos");
    bool overlay = args.flag("--overlay");
    std::string inputFile = args.option("--input");
    opt.screenshot = args.option("--screenshot");
    std::string at = args.option("--at");
    std::string size = args.option("--size");
    std::string trace = args.option("--trace");
    // Returns the exit code as well as printing, so that each check can be a single return
    // statement.
    auto fail = [](const std::string& line) {
        std::cerr << "tethrix run: " << line << "\n";
        return 2;
    };
    if (std::string p = args.problem("run"); !p.empty()) {
        std::cerr << p << "\n";
        return 2;
    }
    if (args.rest().size() > 1)
        return fail("one scene at most");
    if (!args.rest().empty())
        opt.scene = args.rest()[0];
    double dtValue = 0;
    // Written as a negated range so that NaN is refused too: every comparison with NaN is false,
    // and the plain form "<= 0 or > 1" would let it through.
    if (!parseNumber(dt, dtValue) || !(dtValue > 0 && dtValue <= 1))
        return fail("--dt takes a frame time in (0, 1] seconds, not '" + dt + "'");
    // The frame counts, the run's end and the stepping below use this one rounded value, so they
    // agree with each other.
    const float frameTime = static_cast<float>(dtValue);
    if (!frames.empty() && !seconds.empty())
        return fail("--frames and --seconds both give the run's length; give one");
    long frameCount = 60;
    // Zero is allowed: the game starts and finishes without a step.
    if (!frames.empty() && (!parseWhole(frames, frameCount) || frameCount < 0))
        return fail("--frames takes a whole number of frames >= 0, not '" + frames + "'");
    double secondsValue = 0;
    if (!seconds.empty() && (!parseNumber(seconds, secondsValue) || secondsValue < 0))
        return fail("--seconds takes a number of game seconds >= 0, not '" + seconds + "'");
    if (!opt.screenshot.empty()) {
        std::string ext = std::filesystem::path(opt.screenshot).extension().string();
        // Lower-casing lets .PNG through. The cast to unsigned char is needed because tolower is
        // undefined for negative char values.
        for (char& ch : ext)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ext != ".png")
            return fail("--screenshot writes PNG pictures: name the file .png, not '" + opt.screenshot + "'");
    }
    if (!size.empty() && !parseSize(size, opt.width, opt.height))
        return fail("--size takes WIDTHxHEIGHT, for example 1280x720, not '" + size + "'");
    long traceEvery = 0;
    if (!trace.empty() && (!parseWhole(trace, traceEvery) || traceEvery < 1))
        return fail("--trace takes a whole number of frames >= 1 between lines, not '" + trace + "'");
    if (!at.empty() && (!parseNumber(at, opt.screenshotAt) || opt.screenshotAt < 0))
        return fail("--at takes a number of seconds of frames >= 0, not '" + at + "'");
    // Looks at the option texts, since the parsed values cannot tell a default from the same value
    // typed by the user.
    if ((!at.empty() || !size.empty()) && opt.screenshot.empty())
        return fail("--at and --size go with --screenshot FILE.png");
    if (opt.gles && opt.screenshot.empty())
        return fail("--gles goes with --screenshot FILE.png (a run without one draws nothing)");
    // Must come before the frame count is settled, because both the seconds and the default length
    // below depend on opt.replay.
    if (!inputFile.empty() && !loadReplay(inputFile, opt))
        return 2;
    // Seconds of a recording are its own frame times, then --dt frames past its end.
    if (!seconds.empty())
        frameCount = framesForSeconds(secondsValue, frameTime, opt.replay.get());
    // The length comes from --frames or --seconds if given, then the recording, then the
    // screenshot's moment, else 60. For the screenshot it rounds up so that the run reaches --at:
    // 0.55 s at --dt 0.1 gives 6 frames. At least one frame is needed even for --at 0, since the
    // picture is taken inside the frame loop.
    if (opt.replay && frames.empty() && seconds.empty())
        frameCount = static_cast<long>(opt.replay->frameCount());
    else if (!opt.screenshot.empty() && frames.empty() && seconds.empty())
        frameCount = std::max(1L, static_cast<long>(std::ceil(opt.screenshotAt / frameTime - 1e-6)));
    // A recording's frames have their own times; its end is known only once it has run.
    const double runEnd = static_cast<double>(frameCount) * frameTime;
    // Refuses early what can be known early: 5 frames of 0.1 s end at 0.5 s, so --at 1 fails here
    // before a display is needed. A replay is left to the check after the loop.
    if (!opt.screenshot.empty() && !opt.replay && opt.screenshotAt > runEnd + 1e-6)
        return fail(cat("--at ", at, " is after the run's end (", runEnd, " s); run longer or take it earlier"));

    Application::setHeadless(true);
    // The last argument 0 keeps a value already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);  // a headless run wants no sound card (unless told)
    // Declared outside the World's block so that it outlives the World; it stays null when no
    // picture was asked for, and the loop then draws nothing.
    std::unique_ptr<Screenshot> shot;
    if (!opt.screenshot.empty()) {
        std::string error;
        shot = Screenshot::open(opt.screenshot, opt.width, opt.height, opt.gles, error);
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
        // The run's clock is its frames' times, paused frames included: game time stands still
        // under a pause, and a paused screen must still be reachable by --at.
        double ran = 0;
        // Counts from 1 inside the loop and is 0 while the game starts. traceLine holds it by
        // reference, so lines from the sink carry the current frame.
        long frame = 0;
        // One line per moment: frame, game time and where the player stands.
        auto traceLine = [&](const std::string& what) {
            // The dash stays when no object is tagged Player.
            std::string where = "-";
            if (SceneObject* p = world.findTagged("Player")) {
                Vector3 at = p->transform().position();
                char text[96];
                std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", at.x, at.y, at.z);
                where = text;
            }
            char head[96];
            std::snprintf(head, sizeof head, "trace: frame %ld, %.3f s, player ", frame, world.time().time);
            std::cout << head << where << (what.empty() ? "" : ": " + what) << "\n";
        };
        // Declared after the World, the frame counter and traceLine, so it is destroyed before
        // them, on the early return below as well.
        struct TraceScope {  // the sink reads this world and frame: gone with them
            ~TraceScope() { Trace::setSink(nullptr); }
        } traceScope;
        // Set before startGame so that what is traced during the first load is printed too.
        if (traceEvery > 0)
            Trace::setSink(traceLine);
        if (!startGame(world, opt))
            return 1;
        world.service<RenderSystem>().gizmosVisible = gizmos;
        world.service<RenderSystem>().overlayVisible = overlay;
        for (long i = 0; i < frameCount; ++i) {
            frame = i + 1;
            // Asked for each frame because a replay's frame times may differ; that is why the
            // elapsed time is summed in ran and not computed from the frame number.
            double frameDt = nextFrameTime(opt, frameTime);
            beforeFrame(world, opt);
            world.frame(frameDt);
            afterFrame(world, opt);
            ran += frameDt;
            // With --trace 30 these lines come at frames 30, 60 and so on, after the step; lines
            // from the sink come in between, as things happen.
            if (traceEvery > 0 && frame % traceEvery == 0)
                traceLine("");
            if (shot)
                shot->drawGui();  // every frame, as play does: the GUI renderer sees each frame's lists
            // Takes the first frame that reaches --at: with 0.25 s frames and --at 0.6, the third,
            // at 0.75 s. The tolerance accepts a sum that rounding left a hair short.
            if (shot && !shot->taken() && ran >= opt.screenshotAt - 1e-6)
                shotFailed = !shot->capture();
        }
        // A recording whose frame times add up to less than --at ends here, as does --frames 0
        // with --at 0.
        if (shot && !shot->taken()) {
            std::cerr << "tethrix run: the run ended at " << ran << " s, before --at " << opt.screenshotAt
                      << "; no screenshot written\n";
            shotFailed = true;
        }
        // Runs even when the screenshot failed, and while the World still exists.
        finishGame(world, opt);
    }
    shot.reset();
    if (shotFailed)
        return 1;
    // Counted after the World is gone, so errors logged by finishGame or during teardown count for
    // --strict.
    int errors = Log::count(LogLevel::Error);
    if (opt.replay)
        Log::info(cat("ran ", frameCount, " frames replaying ", inputFile, "; ", errors, " error(s)"));
    else
        Log::info(cat("ran ", frameCount, " frames of ", frameTime, " s; ", errors, " error(s)"));
    // Without --strict, logged errors show only in the summary line and the exit code stays 0.
    return strict && errors > 0 ? 1 : 0;
}

}  // namespace

// The defaults in this text are written by hand: 60 frames repeats frameCount's first value and
// 1/60 s the --dt default, so change them together.
TX_COMMAND(run, {"run", "run the game headless for a number of frames (tests, smoke runs)",
                 "usage: tethrix run [SCENE] [--frames N | --seconds S] [--dt SECONDS] [--input FILE]\n"
                 "                   [--screenshot FILE.png [--at SECONDS] [--size WxH] [--gizmos] [--overlay]]\n"
                 "                   [--trace N] [--gles] [--strict] [--quiet] [--log FILE] [--prefs PATH]\n"
                 "  SCENE      a scene name from the build list or a path to a scene file\n"
                 "  --frames   frames to step (default 60; with --screenshot, up to --at)\n"
                 "  --seconds  game seconds to step instead of a frame count\n"
                 "  --dt       the fixed frame time (default 1/60 s)\n"
                 "  --input    replay a recorded or hand-written input file (docs/input-recording.md)\n"
                 "             frame for frame with its frame times; runs its length unless --frames\n"
                 "             or --seconds says otherwise (--seconds counts the recording's own\n"
                 "             frame times), later frames take --dt and no input\n"
                 "  --strict   exit 1 if any error was logged\n"
                 "  --gizmos   draw the gizmos (as F4 in play) in the screenshot\n"
                 "  --overlay  draw the developer overlay (as F3 in play) in the screenshot\n"
                 "  --trace N  print a line every N frames and at each scene load and change, trigger entry\n"
                 "             of the player, door and pickup: the frame, the game time and the player's place\n"
                 "  --screenshot  render offscreen and write a PNG after --at seconds of frames (default 1;\n"
                 "                paused frames count), which must fall inside the run, at --size pixels\n"
                 "                (default 1280x720);\n"
                 "                needs a display (xvfb-run)\n"
                 "  --gles     take the screenshot through a GLES 3.0 context, as phones draw\n"
                 "  --quiet    print nothing but errors' exit status\n"
                 "  --log      also append the log to FILE\n"
                 "  --prefs    the preferences store to use instead of the player's own\n"
                 "  --content  the content folder (default: ./content, else the one above the executable)\n"
                 "Exits 2 on a wrong option, 1 if the scene cannot start or the screenshot fails.",
                 runHeadless});

}  // namespace tx::app
