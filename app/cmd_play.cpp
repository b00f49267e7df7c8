// `tethrix play`: the game in a window with the real frame loop, input, sound and rendering.
#include <chrono>
#include <iostream>
#include <thread>

#include "app/Command.h"
#include "app/LiveReload.h"
#include "app/Runner.h"
#include "engine/backends/gl/GlApi.h"
#include "engine/backends/gl/GlDevice.h"
#include "engine/backends/gl/GuiRenderer.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Recording.h"

namespace tx::app {
namespace {

// Runs one windowed session from option parsing to exit code: 2 for a wrong command line, 1 when
// the window, the game or the recording cannot start, otherwise 0. The window opens first and
// outlives the World, which sits in an inner block. Each pass of the loop pumps events, perhaps
// reloads saved content, steps the world by the measured time, records that step, draws the GUI,
// swaps, and sleeps if a frame rate is aimed for. beforeFrame and afterFrame must stay around
// world.frame, and finishGame needs the World still alive.
int play(const std::vector<std::string>& argv) {
    Args args(argv);
    RunOptions opt;
    if (!parseCommonOptions(args, opt))
        return 2;
    WindowOptions win;
    std::string size = args.option("--size");
    win.fullScreen = args.flag("--fullscreen");
    win.vsync = !args.flag("--no-vsync");
    win.gles = opt.gles;
    std::string recordFile = args.option("--record");
    bool watch = args.flag("--watch");
    if (std::string p = args.problem("play"); !p.empty()) {
        std::cerr << p << "\n";
        return 2;
    }
    // Without --size the width and height keep the values WindowOptions gave them.
    if (!size.empty() && !parseSize(size, win.width, win.height)) {
        std::cerr << "tethrix play: --size takes WIDTHxHEIGHT, for example 1280x720\n";
        return 2;
    }
    if (args.rest().size() > 1) {
        std::cerr << "tethrix play: one scene at most\n";
        return 2;
    }
    if (!args.rest().empty())
        opt.scene = args.rest()[0];

    std::string error;
    // A null window is the failure signal, with the reason in error. It returns 1 rather than 2
    // because the command line itself was fine.
    std::unique_ptr<SdlWindow> window = SdlWindow::open(win, error);
    if (!window) {
        std::cerr << "tethrix play: " << error << "; without a display, try `tethrix run"
                  << (opt.scene.empty() ? "" : " " + opt.scene) << "`\n";
        return 1;
    }
    Application::setHeadless(false);
    // Desktop drivers say "4.5 (Core Profile) ...", GLES ones "OpenGL ES 3.2 ...".
    if (const GLubyte* v = glGetString(GL_VERSION)) {
        std::string version = reinterpret_cast<const char*>(v);
        // rfind with position 0 matches only at the start, so "4.5 (Core Profile)" gets the prefix
        // while "OpenGL ES 3.2" is not given it twice.
        Log::info("drawing through " + (version.rfind("OpenGL", 0) == 0 ? version : "OpenGL " + version));
    }
    // Loading a level (and baking its navigation) takes a moment: show the dark of the game
    // at once rather than whatever the new window holds.
    glClearColor(0.02f, 0.022f, 0.03f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear touches only the back buffer; without this swap the dark would not show until the
    // first frame is done.
    window->swap();
    int exitCode = 0;
    {
        World world;
        world.makeCurrent();
        Recorder recorder;
        // Short-circuiting sets the order: the recording file is opened only after the game has
        // started, and only if --record was given.
        if (!startGame(world, opt) || (!recordFile.empty() && !recorder.open(recordFile))) {
            exitCode = 1;
        } else {
            using Clock = std::chrono::steady_clock;
            // The clock starts after startGame, so the first frame's time does not include
            // loading. steady_clock cannot step backwards, so dt is never negative.
            auto last = Clock::now();
            LiveReload live(Application::contentPath());
            if (watch)
                live.changed();  // what is there now
            auto lastLook = last;
            while (window->pumpEvents(world)) {
                auto now = Clock::now();
                // A quarter-second look keeps a save's reload well within a second.
                if (watch && now - lastLook >= std::chrono::milliseconds(250)) {
                    lastLook = now;
                    if (std::vector<std::string> saved = live.changed(); !saved.empty()) {
                        std::cout << "watch: " << saved.front() << (saved.size() > 1 ? " and more" : "")
                                  << " saved; loading the scene again\n";
                        // An empty list means the scene was loaded again.
                        std::vector<std::string> faults = live.reload(world);
                        for (const std::string& f : faults)
                            std::cout << f << "\n";
                        if (!faults.empty())
                            std::cout << "watch: not loaded; the running scene stays\n";
                        // Setting both gives this frame a dt of exactly 0: a load of 0.8 s would
                        // otherwise reach the world as one 0.8 s step. Moving now also moves the
                        // due time computed below.
                        now = last = Clock::now();  // the load's time is no frame's
                    }
                }
                double dt = std::chrono::duration<double>(now - last).count();
                last = now;
                beforeFrame(world, opt);
                world.frame(dt);
                afterFrame(world, opt);
                // Recorded after the step with the same dt the world was given, so a replay can
                // repeat the frame times.
                if (recorder.isOpen())
                    recorder.recordFrame(world, dt);
                renderGuiDrawData();
                window->swap();
                // The due time counts from the frame's start, so work is part of the budget: at 60
                // fps, 5 ms of work leaves about 11.7 ms of sleep. A frame already late does not
                // sleep, and a rate of 0 or less turns this pacing off.
                if (int fps = Application::aimedFrameRate(); fps > 0) {
                    auto due = now + std::chrono::duration<double>(1.0 / fps);
                    std::this_thread::sleep_until(due);
                }
            }
            finishGame(world, opt);
            recorder.close();
        }
        // Runs on the failed start too, while the World and the window both still exist.
        shutdownGuiRenderer();
    }
    window.reset();
    return exitCode;
}

}  // namespace

TX_COMMAND(play, {"play", "play the game in a window",
                  "usage: tethrix play [SCENE] [--size WxH] [--fullscreen] [--no-vsync] [--gles] [--record FILE]\n"
                  "                    [--watch] [--quiet] [--log FILE] [--prefs PATH]\n"
                  "  SCENE         a scene name from the build list or a path; default: the first scene\n"
                  "  --size        window size in pixels (default 1280x720)\n"
                  "  --fullscreen  start in full screen\n"
                  "  --no-vsync    do not wait for the display's refresh\n"
                  "  --gles        draw through a GLES 3.0 context, as phones do, not desktop GL\n"
                  "  --record      write every frame's input and frame time to FILE, for `run --input`\n"
                  "  --watch       a saved scene, prefab, material or state graph under content/ loads the\n"
                  "                scene again within a second, the player where they stood if they fit;\n"
                  "                a save with faults prints them and the running scene stays\n"
                  "In the game: F3 (or a three-finger tap) shows the dev overlay, F4 the gizmos,\n"
                  "Escape pauses a level; the main menu's Quit ends the game.",
                  play});

}  // namespace tx::app
