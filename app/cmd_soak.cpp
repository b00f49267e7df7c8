// `tethrix soak`: the game played headless for minutes by random (seeded) touches and keys,
// loading the main menu and each campaign level in turn, to find what only a long session
// shows: crashes (run it from the sanitizer build), errors in the log, memory that keeps
// growing. scripts/soak.sh runs it; CI runs a short one.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/Runner.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace tx::app {
namespace {

const char* const kScenes[] = {"MainMenu", "Level", "duct", "chasis", "Daycare", "SampleScene"};
// The keys the game reads: movement (both sets), run, jump, crouch and fire, quick turns and
// use, the flashlight, the device's right-hand kinds, the touch/keyboard switch, pause.
const char* const kKeys[] = {"w", "a", "s", "d", "up", "down", "left", "right", "left shift", "space",
                             "left ctrl", "q", "e", "f", "1", "2", "3", "tab", "escape"};
constexpr int kFingers = 3;  // ids 1..3; the mouse is finger 0 on a desktop

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A touch target: the part of the screen a control (anything under a pointer listener, the
// look area and the stick included) covers on an overlay canvas that takes pointers.
struct Target {
    float x0, y0, x1, y1;
};

bool underListener(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const auto& c : t->sceneObject().components())
            if (dynamic_cast<const PointerListener*>(c.get()))
                return true;
    return false;
}

std::vector<Target> touchTargets(World& world) {
    std::vector<Target> out;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (Graphic* g : world.findAll<Graphic>()) {
        Canvas* canvas = g->canvas();
        RectTransform* rect = g->rectTransform();
        if (!g->takesPart() || !g->takesPointers || !rect || !canvas || !canvas->takesPart() ||
            !canvas->takesPointers || canvas->mode != CanvasMode::Overlay || !underListener(g->sceneObject()))
            continue;
        Vector3 c[4];
        rect->worldCorners(c);
        Target t{w, h, 0, 0};
        for (const Vector3& p : c) {
            t.x0 = std::min(t.x0, p.x), t.y0 = std::min(t.y0, p.y);
            t.x1 = std::max(t.x1, p.x), t.y1 = std::max(t.y1, p.y);
        }
        t.x0 = std::max(t.x0, 0.0f), t.y0 = std::max(t.y0, 0.0f);
        t.x1 = std::min(t.x1, w), t.y1 = std::min(t.y1, h);
        if (t.x1 > t.x0 && t.y1 > t.y0)
            out.push_back(t);
    }
    return out;
}

// Random input as a restless player gives it: keys held for a while, fingers pressed on the
// controls (now and then anywhere) and dragged, the mouse looking around and clicking.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : m_rng(seed) {}

    void feed(World& world) {
        InputSystem& input = world.service<InputSystem>();
        for (auto it = m_keys.begin(); it != m_keys.end();) {
            if (--it->second <= 0) {
                input.push({InputEvent::Type::KeyUp, it->first});
                it = m_keys.erase(it);
            } else {
                ++it;
            }
        }
        // On a phone the only key is the back button (escape); at a desk every key.
        if (m_keyboard ? chance(0.06) : chance(0.002)) {
            std::string key = m_keyboard ? kKeys[pick(std::size(kKeys))] : "escape";
            if (!m_keys.count(key)) {
                input.push({InputEvent::Type::KeyDown, key});
                ++keyPresses;
                m_keys[key] = 1 + static_cast<int>(pick(key == "escape" || key == "tab" ? 3 : 120));
            }
        }
        for (int id = 1; id <= kFingers; ++id) {
            Finger& f = m_fingers[id - 1];
            if (f.framesLeft > 0) {
                if (--f.framesLeft == 0) {
                    input.push(fingerEvent(InputEvent::Type::FingerUp, id, f.at));
                } else if (chance(0.7)) {
                    f.at.x = clampTo(f.at.x + uniform(-25, 25), Screen::width());
                    f.at.y = clampTo(f.at.y + uniform(-25, 25), Screen::height());
                    input.push(fingerEvent(InputEvent::Type::FingerMove, id, f.at));
                }
            } else if (chance(0.04)) {
                f.at = pointOn(world);
                f.framesLeft = 1 + static_cast<int>(pick(chance(0.5) ? 6 : 150));
                input.push(fingerEvent(InputEvent::Type::FingerDown, id, f.at));
            }
        }
        if (chance(0.2)) {
            Vector2 delta{uniform(-30, 30), uniform(-20, 20)};
            m_mouse.x = clampTo(m_mouse.x + delta.x, Screen::width());
            m_mouse.y = clampTo(m_mouse.y + delta.y, Screen::height());
            InputEvent e{InputEvent::Type::MouseMove};
            e.position = m_mouse;
            e.delta = delta;
            input.push(e);
        }
        for (int b = 0; b < 2; ++b) {
            if (m_buttons[b] > 0 && --m_buttons[b] == 0) {
                InputEvent e{InputEvent::Type::MouseUp};
                e.button = b, e.position = m_mouse;
                input.push(e);
            } else if (m_buttons[b] == 0 && chance(0.01)) {
                m_buttons[b] = 1 + static_cast<int>(pick(60));
                if (b == 0)
                    m_mouse = pointOn(world);
                InputEvent e{InputEvent::Type::MouseDown};
                e.button = b, e.position = m_mouse;
                input.push(e);
            }
        }
        if (chance(0.005)) {
            InputEvent e{InputEvent::Type::Wheel};
            e.delta = {0, uniform(-3, 3)};
            input.push(e);
        }
    }

    /// Plays the next while as a phone player (touches and the back button) or as a desk
    /// player (keys too, which switch the game to keyboard and mouse and hide the touch controls).
    void chooseStyle() { m_keyboard = chance(0.5); }

    /// Lets go of everything, so a new scene starts with nothing held.
    void releaseAll(World& world) {
        InputSystem& input = world.service<InputSystem>();
        for (const auto& [key, frames] : m_keys)
            input.push({InputEvent::Type::KeyUp, key});
        m_keys.clear();
        for (int id = 1; id <= kFingers; ++id)
            if (m_fingers[id - 1].framesLeft > 0) {
                input.push(fingerEvent(InputEvent::Type::FingerUp, id, m_fingers[id - 1].at));
                m_fingers[id - 1].framesLeft = 0;
            }
        for (int b = 0; b < 2; ++b)
            if (m_buttons[b] > 0) {
                InputEvent e{InputEvent::Type::MouseUp};
                e.button = b, e.position = m_mouse;
                input.push(e);
                m_buttons[b] = 0;
            }
    }

    long pressesOnControls = 0, pressesAnywhere = 0;  // fingers and left clicks
    long keyPresses = 0;

    /// A frame time as a phone gives them: mostly 60 a second, sometimes 30, now and then a stall.
    double frameTime() {
        double r = uniform(0, 1);
        return r < 0.85 ? 1.0 / 60 : r < 0.98 ? 1.0 / 30 : uniform(0.1f, 0.4f);
    }

private:
    struct Finger {
        int framesLeft = 0;
        Vector2 at;
    };
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_rng); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_rng); }
    static float clampTo(float v, int size) { return std::clamp(v, 0.0f, static_cast<float>(std::max(1, size) - 1)); }
    static InputEvent fingerEvent(InputEvent::Type type, int id, Vector2 at) {
        InputEvent e{type};
        e.finger = id;
        e.position = at;
        return e;
    }
    // Mostly on a control; one press in five anywhere on the screen.
    Vector2 pointOn(World& world) {
        std::vector<Target> targets = chance(0.8) ? touchTargets(world) : std::vector<Target>{};
        if (targets.empty()) {
            ++pressesAnywhere;
            return {uniform(0, static_cast<float>(Screen::width() - 1)), uniform(0, static_cast<float>(Screen::height() - 1))};
        }
        ++pressesOnControls;
        const Target& t = targets[pick(targets.size())];
        return {uniform(t.x0, std::max(t.x0, t.x1 - 1)), uniform(t.y0, std::max(t.y0, t.y1 - 1))};
    }

    std::mt19937 m_rng;
    std::map<std::string, int> m_keys;  // held key -> frames left
    Finger m_fingers[kFingers];
    int m_buttons[2] = {0, 0};
    Vector2 m_mouse{640, 360};
    bool m_keyboard = false;
};

int soak(const std::vector<std::string>& argv) {
    Args args(argv);
    RunOptions opt;
    if (!parseCommonOptions(args, opt))
        return 2;
    std::string minutesText = args.option("--minutes", "2");
    std::string seedText = args.option("--seed", "1");
    std::string visitText = args.option("--visit", "30");
    auto fail = [](const std::string& line) {
        std::cerr << "tethrix soak: " << line << "\n";
        return 2;
    };
    if (std::string p = args.problem("soak"); !p.empty()) {
        std::cerr << p << "\n";
        return 2;
    }
    if (!args.rest().empty())
        return fail("takes no scene: it visits the main menu and every campaign level");
    double minutes = 0, visitSeconds = 0;
    long seed = 0;
    if (!parseNumber(minutesText, minutes) || minutes <= 0 || minutes > 24 * 60)
        return fail("--minutes takes a number of minutes in (0, 1440], not '" + minutesText + "'");
    if (!parseWhole(seedText, seed) || seed < 0)
        return fail("--seed takes a whole number >= 0, not '" + seedText + "'");
    if (!parseNumber(visitText, visitSeconds) || visitSeconds <= 0)
        return fail("--visit takes game seconds > 0, not '" + visitText + "'");

    Application::setHeadless(true);
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (opt.prefsPath.empty())
        Preferences::openInMemory();  // a soak never touches the player's own store
    Screen::setSize(1280, 720);
    Log::setQuiet(true);  // errors are listed at the end; the levels' info lines would drown them

    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    const double totalSeconds = minutes * 60;
    // The memory baseline: after the first minute, once loading every level and the
    // allocators' own warm-up are behind. A shorter run has nothing steady to compare.
    const double baselineAt = 60;
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - begin).count(); };

    RandomPlayer player(static_cast<unsigned>(seed));
    std::map<std::string, long> shown;  // scene -> times it was shown, however it got there
    long baselineKb = 0, endKb = 0, frames = 0, visits = 0;
    double nextReport = 30;
    int quits = 0;
    bool started = false;
    {
        World world;
        world.makeCurrent();
        Random::seed(static_cast<uint32_t>(seed));  // the game's own randomness, too
        opt.scene = kScenes[0];
        // A scene that cannot start has said why in the log: reported with the rest below.
        started = startGame(world, opt);
        if (!started)
            Log::error("soak: cannot start " + opt.scene);
        std::vector<std::string> cycle;
        for (const char* s : kScenes) {
            if (Project::buildIndexOf(s) >= 0)
                cycle.push_back(s);
            else
                std::cout << "soak: " << s << " is not in the build list; skipped\n";
        }
        std::string last;  // the scene shown
        size_t next = 1;
        double visitEnd = visitSeconds;
        double gameSeconds = 0;  // unscaled, so a paused level still ends its visit
        while (started && elapsed() < totalSeconds) {
            const std::string now = SceneManager::activeSceneName();
            if (now != last) {
                ++shown[now];
                last = now;
            }
            player.feed(world);
            double dt = player.frameTime();
            world.frame(dt);
            ++frames;
            gameSeconds += world.time().unscaledDelta;
            if (Log::count(LogLevel::Error) > 0) {  // failed already: the first error says most
                std::cout << "soak: stopped at the first error, in " << SceneManager::activeSceneName() << " after "
                          << static_cast<int>(elapsed()) << " s\n";
                break;
            }
            if (Application::quitRequested()) {  // the menu's Quit: on to the next visit
                Application::clearQuitRequest();
                ++quits;
                visitEnd = gameSeconds;
            }
            if (baselineKb == 0 && elapsed() >= baselineAt) {
                baselineKb = residentKb();
                std::cout << "soak: resident " << baselineKb / 1024 << " MB after " << static_cast<int>(elapsed())
                          << " s (" << frames << " frames)\n";
            }
            if (gameSeconds >= visitEnd) {
                player.releaseAll(world);
                player.chooseStyle();
                world.frame(1.0 / 60);  // the releases land in the old scene
                world.setTimeScale(1);  // a paused level is left as the game leaves it
                const std::string& scene = cycle[next++ % cycle.size()];
                ++visits;
                if (!SceneManager::loadNow(world, Project::buildIndexOf(scene)))
                    Log::error("soak: cannot load " + scene);
                last.clear();  // counted as shown in the next frame
                visitEnd = gameSeconds + visitSeconds;
            }
            if (elapsed() >= nextReport) {
                nextReport += 30;
                std::cout << "soak: " << static_cast<int>(elapsed()) << " s, " << visits << " visits, now "
                          << SceneManager::activeSceneName() << ", resident " << residentKb() / 1024 << " MB\n"
                          << std::flush;
            }
        }
        endKb = residentKb();  // with a level still loaded, as after the first minute
        finishGame(world, opt);
    }
    const int errors = Log::count(LogLevel::Error);
    std::cout << "soak: " << frames << " frames in " << static_cast<int>(elapsed()) << " s, seed " << seed << "; shown:";
    for (const auto& [scene, n] : shown)
        std::cout << " " << scene << " x" << n;
    if (quits)
        std::cout << "; Quit pressed " << quits << " time(s)";
    std::cout << "\nsoak: " << player.pressesOnControls << " presses on controls, " << player.pressesAnywhere
              << " elsewhere, " << player.keyPresses << " key presses";
    if (baselineKb > 0)
        std::cout << "\nsoak: resident " << baselineKb / 1024 << " MB after the first minute, " << endKb / 1024
                  << " MB at the end\n";
    else
        std::cout << "\nsoak: resident " << endKb / 1024
                  << " MB at the end; memory growth not checked: the run ended within its first minute\n";
    bool ok = true;
    if (errors > 0) {
        ok = false;
        std::cerr << "soak: " << errors << " error(s) in the log:\n";
        int listed = 0;
        for (const LogLine& l : Log::lines())
            if (l.level == LogLevel::Error && listed++ < 20)
                std::cerr << "  " << Log::format(l) << "\n";
    }
    if (baselineKb > 0 && endKb > baselineKb + baselineKb / 10) {
        ok = false;
        std::cerr << "soak: memory grew: resident " << endKb / 1024 << " MB at the end is more than 10% above "
                  << baselineKb / 1024 << " MB after the first minute\n";
    }
    std::cout << (ok ? "soak: passed\n" : "soak: FAILED\n");
    return ok ? 0 : 1;
}

}  // namespace

TX_COMMAND(soak, {"soak", "random touches and keys across the main menu and every level, for minutes",
                  "usage: tethrix soak [--minutes M] [--seed N] [--visit SECONDS] [--log FILE] [--prefs PATH]\n"
                  "  --minutes  real minutes to run (default 2)\n"
                  "  --seed     the random input's seed (default 1): the same seed, the same input\n"
                  "  --visit    game seconds in each scene before the next one is loaded (default 30);\n"
                  "             the menu, the pause window or a finished level may change it sooner\n"
                  "  --prefs    a preferences store to use (default: one in memory; the player's own\n"
                  "             is never touched)\n"
                  "Loads the main menu, then each campaign level of the build list in turn, headless, feeding\n"
                  "random (seeded) finger presses on the on-screen controls, drags, mouse moves and clicks,\n"
                  "and in about one visit of two the game's keys too. It stops at the first error logged and\n"
                  "exits 1, as it does when the resident memory at the end is more than 10% above what it\n"
                  "was after the first minute (not checked in a run of a minute or less). Run it from the\n"
                  "sanitizer build (scripts/soak.sh) to also catch memory faults.",
                  soak});

}  // namespace tx::app
