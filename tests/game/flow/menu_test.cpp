/*
 * Drives the in-game menus frame by frame through a simulated GUI and checks windows, stored
 * preferences, scene loads and time scale. Navigation takes two stages: an action set on a window
 * is posted to its manager, which opens and closes windows by index, so tests step the simulation
 * before they look. Window tests use a manager over several windows, element tests use one
 * unmanaged window the size of the design screen so clicks can be aimed from configured positions,
 * and level tests add a small build list. Preferences, time scale, listener volume and ambient
 * light are shared beyond one simulation, so tests set what they depend on first.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/prefs/Preferences.h"
#include "engine/render/Settings.h"
#include "game/flow/MenuOpeners.h"
#include "tests/game/flow/FlowSim.h"
#include "tests/support/AudioSim.h"
#include "tests/support/InputSim.h"

using namespace tx;
using namespace tx::test;
using ET = MenuElement::ElementTypes;

namespace {

/// A manager over `n` windows of 200 x 100 at the design size, the first one open.
struct Menus {
    Sim& sim;
    MenuManager* manager;
    std::vector<MenuWindow*> windows;
    Menus(Sim& s, int n, Vector2 screen = {800, 480}) : sim(s) {
        uiScreen(sim, static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (int i = 0; i < n; ++i) {
            MenuWindow& w = sim.add<MenuWindow>(sim.spawn("Window " + std::to_string(i)));
            w.size = {200, 100};
            w.position = {10, 20};
            // The position in this vector is also the index the manager uses, because its list is
            // filled from it in the same order.
            windows.push_back(&w);
        }
        manager = &sim.add<MenuManager>(sim.spawn("Menu"));
        for (MenuWindow* w : windows)
            manager->windows.emplace_back(w);
    }
    // One character per window in index order, '1' for an enabled one: "110" means windows 0 and 1
    // are open and window 2 is closed.
    std::string open() const {
        std::string s;
        for (MenuWindow* w : windows)
            s += w->enabled() ? '1' : '0';
        return s;
    }
};

}  // namespace

// ---- navigation -------------------------------------------------------------------------------

TEST(MenuManager, NavigatesWindowsByIndex) {
    struct Case {
        const char* what;
        // The window that is active at the start and also the one that raises the action.
        int from;
        Action action;
        // A negative value selects the SetAction overload without a parameter.
        float parameter;
        std::string open;
        int active;
    };
    // The plain forms leave the raising window open, the close forms shut it. Next from the last
    // window and previous from the first have no target, so the close still happens but the active
    // index stays put. A fractional target is cut to a whole index (2.7 opens window 2), and an
    // index outside the list changes nothing.
    const Case cases[] = {
        {"next", 0, Action::GoToNextWindow, -1, "110", 1},
        {"close and next", 1, Action::close_GoToNextWindow, -1, "001", 2},
        {"close and next on the last window", 2, Action::close_GoToNextWindow, -1, "000", 2},
        {"previous", 1, Action::GoToPreviousWindow, -1, "110", 0},
        {"previous of the first", 0, Action::close_GoToPreviousWindow, -1, "000", 0},
        {"go to keeps the current one open", 0, Action::GoToWindow, 2, "101", 2},
        {"close and go to", 0, Action::close_GoToWindow, 2.7f, "001", 2},
        {"go to outside the list", 0, Action::GoToWindow, 5, "100", 0},
        {"close", 1, Action::close, 0, "000", 1},
    };
    for (const Case& c : cases) {
        Sim sim;
        useMemoryPrefs(sim);
        Menus m(sim, 3);
        // Set before the first step, since that step opens the active window. The expected strings
        // rely on the other windows being closed: closing window 1 and going to the next gives
        // "001", with window 0 shut as well.
        m.manager->activeWindow = c.from;
        sim.step();
        ASSERT_TRUE(m.windows[static_cast<size_t>(c.from)]->enabled()) << c.what;
        if (c.parameter >= 0)
            m.windows[static_cast<size_t>(c.from)]->SetAction(c.action, c.parameter);
        else
            m.windows[static_cast<size_t>(c.from)]->SetAction(c.action);
        sim.steps(2);  // the window posts it, the manager carries it out
        EXPECT_EQ(m.open(), c.open) << c.what;
        EXPECT_EQ(m.manager->activeWindow, c.active) << c.what;
        // Both the manager and the raising window must drop the action once it is done, otherwise
        // it would be carried out again in the next frame.
        EXPECT_EQ(m.manager->GetAction(), Action::none) << c.what;
        EXPECT_EQ(m.windows[static_cast<size_t>(c.from)]->GetAction(), Action::none) << c.what;
    }
}

// Going next from window 0 leaves 0 and 1 open with 1 active. Closing the manager shuts both and
// disables it, but it remembers index 1, so enabling it again gives "010" rather than the earlier
// "110", and does so at once, without a step.
TEST(MenuManager, CloseEverythingAndReEnableReopensTheActiveWindow) {
    Sim sim;
    useMemoryPrefs(sim);
    Menus m(sim, 3);
    sim.step();
    m.windows[0]->SetAction(Action::GoToNextWindow);
    sim.steps(2);
    m.windows[1]->SetAction(Action::close_MenuManager);
    sim.steps(2);
    EXPECT_EQ(m.open(), "000");
    EXPECT_FALSE(m.manager->enabled());
    m.manager->setEnabled(true);
    EXPECT_EQ(m.open(), "010");
}

// The manager acts on the window that last raised something. Here the actions are given to it
// directly, so there is no such window: each one is consumed and reset to none, and window 0 stays
// open.
TEST(MenuManager, AnActionFromOutsideBeforeAnyWindowRaisedOneTouchesNoWindow) {
    Sim sim;
    useMemoryPrefs(sim);
    Menus m(sim, 2);
    sim.step();
    for (Action a : {Action::close, Action::close_GoToNextWindow, Action::GoToWindow}) {
        m.manager->SetAction(a);
        sim.step();
        EXPECT_EQ(m.open(), "10");
        EXPECT_EQ(m.manager->GetAction(), Action::none);
    }
    EXPECT_EQ(sim.errors(), 0);
    m.manager->SetAction(Action::close_MenuManager);  // needs no window
    sim.step();
    EXPECT_EQ(m.open(), "00");
}

// With no manager to post to, the window handles its own action in its next step. Going to the
// next window has no meaning for a lone window and leaves it open, while close disables it.
TEST(MenuWindow, WithoutAManagerOnlyCloseIsCarriedOut) {
    Sim sim;
    useMemoryPrefs(sim);
    uiScreen(sim, 800, 480);
    MenuWindow& w = sim.add<MenuWindow>(sim.spawn("Lone"));
    w.size = {100, 100};
    sim.step();
    w.SetAction(Action::GoToNextWindow);
    sim.step();
    EXPECT_TRUE(w.enabled());
    // The overload with a parameter looks for an AudioSource on the window's object. There is none
    // here, so it logs the hint, and the close is still carried out.
    w.SetAction(Action::close, 0);
    sim.step();
    EXPECT_FALSE(w.enabled());
    EXPECT_EQ(w.GetAction(), Action::none);
    EXPECT_TRUE(sim.logged("sound feedback needs an AudioSource"));
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << "only the action with a parameter gives the hint";
}

// ---- placement and scale ----------------------------------------------------------------------

TEST(MenuWindow, EachLoadOfTheSameMenuDrawsIntoTheSameGuiWindows) {
    // The GUI keeps every window it was ever given; a new id per load would pile them up.
    Sim sim;
    // The first load sets the baseline, and the three later ones must give the same count.
    int afterFirstLoad = 0;
    for (int load = 0; load < 4; ++load) {
        Menus m(sim, 2);
        sim.run(0.2f);
        ASSERT_TRUE(m.windows[0]->enabled());
        // Reads the GUI library's internal window list, which outlives the menu objects removed at
        // the end of each round.
        const int windows = sim.world.service<GuiSystem>().context()->Windows.Size;
        if (load == 0)
            afterFirstLoad = windows;
        EXPECT_EQ(windows, afterFirstLoad) << "load " << load;
        sim.world.removeAllObjects(false);
        sim.step();
    }
    // Guards the comparison above: if nothing were ever drawn, every load would count 0 and the
    // test would pass without proving anything.
    EXPECT_GT(afterFirstLoad, 0);
}

// Each axis scales by its own factor against 800 x 480. At 2400 x 1080 these are 3 and 2.25, so a
// 200 x 100 window becomes 600 x 225 and is centred at ((2400 - 600) / 2, (1080 - 225) / 2) =
// (900, 427.5). The right-aligned element, now 150 wide, lands at 600 - 150 = 450. With
// autoAdjustSize off, sizes stay as configured but the centring still uses the real screen.
TEST(MenuWindow, WindowsAndElementsScaleFromTheDesignSizeAndAlign) {
    struct Case {
        Vector2 screen;
        bool autoAdjust;
        Vector2 windowSize, windowPos, elementSize, elementPos, alignedPos;
    };
    const Case cases[] = {
        // design size: nothing scales; the window sits centred, the element at the window's right
        {{800, 480}, true, {200, 100}, {300, 190}, {50, 20}, {10, 30}, {150, 30}},
        {{1600, 960}, true, {400, 200}, {600, 380}, {100, 40}, {20, 60}, {300, 60}},
        {{2400, 1080}, true, {600, 225}, {900, 427.5f}, {150, 45}, {30, 67.5f}, {450, 67.5f}},
        {{2400, 1080}, false, {200, 100}, {1100, 490}, {50, 20}, {10, 30}, {150, 30}},
    };
    for (const Case& c : cases) {
        Sim sim;
        useMemoryPrefs(sim);
        Menus m(sim, 1, c.screen);
        MenuWindow& w = *m.windows[0];
        w.autoAdjustSize = c.autoAdjust;
        w.globalAligment = Aligments::center_center;
        w.Elements.push_back(element(ET::label, {10, 30}, {50, 20}));
        MenuElement right = element(ET::label, {10, 30}, {50, 20});
        // Alignment is measured inside the window, not the screen, and this rule replaces x alone:
        // y keeps its configured, scaled value.
        right.globalAligment = Aligments::right;
        w.Elements.push_back(right);
        sim.step();
        std::string label = std::to_string(c.screen.x) + (c.autoAdjust ? " scaled" : " fixed");
        // The results are written back into the window's and elements' own size and position
        // fields, so after the first step these hold screen pixels, not design units.
        EXPECT_EQ(w.size, c.windowSize) << label;
        EXPECT_EQ(w.position, c.windowPos) << label;
        EXPECT_EQ(w.windowRect, (Rect{c.windowPos.x, c.windowPos.y, c.windowSize.x, c.windowSize.y})) << label;
        EXPECT_EQ(w.Elements[0].size, c.elementSize) << label;
        EXPECT_EQ(w.Elements[0].position, c.elementPos) << label;
        EXPECT_EQ(w.Elements[1].position, c.alignedPos) << label;
    }
}

// The screen is twice the design size. Scaled, the content is 600 high in a window 200 high, so
// scrolling ends at 400, and the last row's bottom, 500 + 80 = 580, shows at 180. Unscaled, the
// figures are 300, 100, 200 and 290, which shows at 90. If the elements scaled but the content did
// not, the last row would lie beyond the end of the scroll.
TEST(MenuWindow, AScrollingContentScalesWithItsElementsSoTheLastRowCanBeReached) {
    for (bool autoAdjust : {true, false}) {
        Sim sim;
        useMemoryPrefs(sim);
        Menus m(sim, 1, {1600, 960});
        MenuWindow& w = *m.windows[0];
        w.autoAdjustSize = autoAdjust;
        w.scrollViewSize = {200, 300};
        w.Elements.push_back(element(ET::button_GoTo, {10, 250}, {100, 40}, 0));
        sim.step();
        const float scale = autoAdjust ? 2 : 1;
        EXPECT_EQ(w.scrollViewSize, (Vector2{200 * scale, 300 * scale})) << autoAdjust;
        // Scrolled as far as it goes, the content's end meets the window's.
        w.scrollPosition = {0, 10000};
        // The requested 10000 is far past the end, and the clamped value is written back to
        // scrollPosition.
        sim.steps(2);
        EXPECT_FLOAT_EQ(w.scrollPosition.y, 200 * scale) << autoAdjust;
        const MenuElement& last = w.Elements[0];
        EXPECT_LE(last.position.y + last.size.y - w.scrollPosition.y, w.size.y) << autoAdjust;
    }
}

// Centring gives (800 - 100) / 2 = 350 and (480 - 50) / 2 = 215, and the far edges give 800 - 100
// = 700 and 480 - 50 = 430. Rules that name a single axis keep the box's own 7 or 9 on the other
// one.
TEST(Aligments, EveryRulePlacesTheBoxInItsContainer) {
    const Vector2 p{7, 9}, s{100, 50}, c{800, 480};
    const std::pair<Aligments, Vector2> cases[] = {
        {Aligments::none, {7, 9}},
        {Aligments::center_center, {350, 215}},
        {Aligments::center_up, {350, 0}},
        {Aligments::center_down, {350, 430}},
        {Aligments::left_center, {0, 215}},
        {Aligments::left_up, {0, 0}},
        {Aligments::left_down, {0, 430}},
        {Aligments::right_center, {700, 215}},
        {Aligments::right_up, {700, 0}},
        {Aligments::right_down, {700, 430}},
        {Aligments::center_x, {350, 9}},
        {Aligments::center_y, {7, 215}},
        {Aligments::left, {0, 9}},
        {Aligments::right, {700, 9}},
        {Aligments::up, {7, 0}},
        {Aligments::down, {7, 430}},
    };
    for (auto [a, expected] : cases)
        EXPECT_EQ(menu::align(a, p, s, c), expected) << static_cast<int>(a);
}

// ---- slides -----------------------------------------------------------------------------------

TEST(MenuWindow, SlidesInFromItsEdgeAtItsSpeedAndSnapsWhilePaused) {
    // From the left and top a window starts its own size outside the screen (-200, -100). From the
    // right and bottom it starts its own size past the far edge: 800 + 200 = 1000 and 480 + 100 =
    // 580.
    struct Case {
        StartAnimation from;
        Vector2 start;
        Vector2 afterOne;  // after 0.1 s at 1000 px/s
    };
    // The window is 200 x 100 at (10, 20) on an 800 x 480 screen.
    const Case cases[] = {
        {StartAnimation::move_from_left, {-200, 20}, {-100, 20}},
        {StartAnimation::move_from_right, {1000, 20}, {900, 20}},
        {StartAnimation::move_from_top, {10, -100}, {10, 0}},
        {StartAnimation::move_from_bottom, {10, 580}, {10, 480}},
    };
    for (const Case& c : cases) {
        Sim sim;
        useMemoryPrefs(sim);
        Menus m(sim, 1);
        MenuWindow& w = *m.windows[0];
        w.startAnimation = c.from;
        sim.dt = 0.1f;
        sim.step();  // the first frame opens it, sets it up and takes the first step
        // The first frame's steps ran with its own frame time; open again to start clean.
        w.setEnabled(false);
        w.setEnabled(true);
        // Reopening puts the window at its start position immediately, before any frame has run.
        EXPECT_EQ(w.animatedPosition, c.start) << static_cast<int>(c.from);
        sim.step();
        EXPECT_NEAR(w.animatedPosition.x, c.afterOne.x, 1e-3f) << static_cast<int>(c.from);
        EXPECT_NEAR(w.animatedPosition.y, c.afterOne.y, 1e-3f) << static_cast<int>(c.from);
        EXPECT_EQ(w.windowRect.x, w.animatedPosition.x);
        // The longest slide, from x 1000 to 10, needs 0.99 s and gets 2 s more here. Its tenth
        // step would carry it to 0, past its place, so the exact comparison below also proves that
        // the last step is cut short.
        sim.steps(20);
        EXPECT_EQ(w.animatedPosition, (Vector2{10, 20})) << "it stops exactly at its place";
        EXPECT_EQ(w.currentAnimation, StartAnimation::none);
    }
    Sim sim;
    useMemoryPrefs(sim);
    Menus m(sim, 1);
    MenuWindow& w = *m.windows[0];
    w.startAnimation = StartAnimation::move_from_left;
    MenuElement e = element(ET::label, {40, 30}, {50, 20});
    e.startAnimation = StartAnimation::move_from_bottom;
    w.Elements.push_back(e);
    sim.step();
    // Time must stop before the window is reopened, so that the slide begins with no time passing.
    // A menu opened on a paused game would otherwise stay outside the screen.
    Time::setScale(0);
    w.setEnabled(false);
    w.setEnabled(true);
    sim.step();
    EXPECT_EQ(w.animatedPosition, (Vector2{10, 20})) << "paused: shown at once";
    EXPECT_EQ(w.Elements[0].animatedPosition, (Vector2{40, 30}));
    EXPECT_EQ(w.currentAnimation, StartAnimation::move_from_left) << "the slide goes on once time runs";
}

// ---- element effects --------------------------------------------------------------------------

namespace {
/// One window of the design size at the top left, caption-less, with the given elements; the
/// elements' screen positions equal their configured ones.
struct OneWindow {
    Sim sim;
    MenuWindow* window;
    // Pass false for freshPrefs to keep the store left by an earlier window, as a test of reading
    // values back needs.
    explicit OneWindow(std::vector<MenuElement> elements, bool freshPrefs = true) {
        if (freshPrefs)
            useMemoryPrefs(sim);
        uiScreen(sim, 800, 480);
        window = &sim.add<MenuWindow>(sim.spawn("Settings"));
        window->size = {800, 480};
        window->Elements = std::move(elements);
        // The size and elements were set after the window had opened, so it has to open again to
        // take them up.
        reopen(*window);
        sim.step();
    }
    MenuElement& e(size_t i) { return window->Elements[i]; }
    // Aims at the element's middle. This needs the window at the screen's origin and at the design
    // size, where element positions are screen positions.
    void click(size_t i) {
        const MenuElement& el = e(i);
        guiClick(sim, {el.position.x + el.size.x / 2, el.position.y + el.size.y / 2});
    }
};
}  // namespace

TEST(MenuElement, SensitivityStartsAt101IsStoredEveryPassButNotAtExactlyOne) {
    OneWindow w({element(ET::slider_MouseSens, {100, 100}, {400, 40}, 10)});
    EXPECT_FLOAT_EQ(w.e(0).mouseSensitivity, 1.01f);
    w.sim.step();
    EXPECT_FLOAT_EQ(Preferences::readFloat("MouseSens", 0), 1.01f);
    Preferences::erase("MouseSens");
    // Exactly 1 is the one value tested here that is not written: after the key is erased, two
    // more passes do not bring it back.
    w.e(0).mouseSensitivity = 1.0f;
    w.sim.steps(2);
    EXPECT_FALSE(Preferences::has("MouseSens"));
    // Dragging the thumb to the right end stores the top of the range.
    guiDrag(w.sim, {100 + 70 + 165, 120}, {700, 120});
    // The drag is released at x 700, well past the slider's right edge at 500, and the value stops
    // at the top of its range.
    EXPECT_FLOAT_EQ(Preferences::readFloat("MouseSens", 0), 2.01f);

    // The next scene reads it back.
    Sim again;
    // No fresh store is made for this second simulation. It has to see the value the first one
    // saved.
    uiScreen(again, 800, 480);
    MenuWindow& next = again.add<MenuWindow>(again.spawn("Settings"));
    next.size = {800, 480};
    next.Elements.push_back(element(ET::slider_MouseSens, {100, 100}, {400, 40}, 10));
    reopen(next);
    again.step();
    EXPECT_FLOAT_EQ(next.Elements[0].mouseSensitivity, 2.01f);
}

TEST(MenuElement, InvertToggleStoresMinusOneWhenOnAndOneWhenOff) {
    OneWindow w({element(ET::toggle_InvertMouse, {100, 100}, {300, 40})});
    EXPECT_FALSE(w.e(0).invertState);
    w.sim.step();
    // The toggle writes its state in an ordinary pass, before anyone has clicked it.
    EXPECT_EQ(Preferences::readInt("MouseInverted", 0), 1);
    w.click(0);
    EXPECT_EQ(Preferences::readInt("MouseInverted", 0), -1);
    w.click(0);
    EXPECT_EQ(Preferences::readInt("MouseInverted", 0), 1);
    // A stored 0 switches the storing off (and reads as inverted).
    Preferences::writeInt("MouseInverted", 0);
    OneWindow z({element(ET::toggle_InvertMouse, {100, 100}, {300, 40})}, false);
    z.click(0);
    // The fallback of 5 tells a stored 0 apart from a missing key: the click neither overwrote nor
    // erased the entry.
    EXPECT_EQ(Preferences::readInt("MouseInverted", 5), 0);
}

TEST(MenuElement, SoundToggleMutesAndGivesBackTheVolumeItSaw) {
    for (float startVolume : {0.6f, 0.0f}) {
        OneWindow w({element(ET::toggle_Sound, {100, 100}, {300, 40})});
        // Set after the window's first frame, so the volume given back later is one the toggle
        // picked up after opening, not at setup.
        AudioListener::setVolume(startVolume);
        w.click(0);
        EXPECT_EQ(AudioListener::volume(), 0) << startVolume;
        w.click(0);
        EXPECT_FLOAT_EQ(AudioListener::volume(), startVolume) << "unmuting a volume that was 0 gives 0";
    }
}

TEST(MenuElement, BrightnessSliderForcesTheAmbientColourEvenWhenLocked) {
    MenuElement e = element(ET::slider_masterBrightness, {100, 100}, {400, 40}, 10);
    e.locked = true;
    // A colour different from the expected one, so that the result can come only from the slider.
    // Nothing touches the slider: drawing it is enough to overwrite the ambient light, and its
    // lock does not prevent that.
    SceneLook::setAmbientLight({0.3f, 0.3f, 0.3f, 1});
    OneWindow w({e});
    w.sim.step();
    EXPECT_EQ(SceneLook::ambientLight(), (Color{0, 0, 0, 0.5f}));
}

TEST(MenuElement, ButtonsRaiseTheirActionsAndLockedOnesDoNothing) {
    struct Case {
        ET type;
        bool locked;
        Action action;
        float parameter;
    };
    const Case cases[] = {
        {ET::button_CloseGoTo, false, Action::close_GoToWindow, 3},
        {ET::button_GoTo, false, Action::GoToWindow, 3},
        {ET::button_CloseBack, false, Action::close_GoToPreviousWindow, -1},
        {ET::button_CloseNext, false, Action::close_GoToNextWindow, -1},
        {ET::button_CloseEverything, false, Action::close_MenuManager, -1},
        {ET::button_Back, false, Action::GoToPreviousWindow, -1},
        {ET::button_Next, false, Action::GoToNextWindow, -1},
        {ET::button_GoTo, true, Action::none, -1},
    };
    for (const Case& c : cases) {
        // Every element carries the number 3, but only the two go-to buttons pass it on. The
        // others report -1, meaning no parameter.
        MenuElement e = element(c.type, {100, 100}, {200, 50}, 3);
        e.locked = c.locked;
        OneWindow w({e});
        // A manager keeps the action from being carried out on the lone window.
        SceneObject& holder = w.sim.spawn("Manager");
        MenuManager& m = *holder.attach<MenuManager>();
        // An enabled manager would take the action and reset it on the window. Disabled, it leaves
        // the action there to be read.
        m.setEnabled(false);
        w.window->SetManager(&m);
        // One frame each for the pointer resting on the button's middle, the press and the
        // release.
        guiMouse(w.sim, {200, 125}, false);
        w.sim.step();
        guiMouse(w.sim, {200, 125}, true);
        w.sim.step();
        guiMouse(w.sim, {200, 125}, false);
        w.sim.step();
        EXPECT_EQ(w.window->GetAction(), c.action) << static_cast<int>(c.type);
        EXPECT_EQ(w.window->GetActionParameter(), c.parameter) << static_cast<int>(c.type);
    }
}

// A tap on a locked level must not look like a broken button: it says what opens it, then the
// caption comes back.
TEST(MenuElement, ALockedButtonSaysWhatOpensItForAMoment) {
    OneWindow w({element(ET::button_LoadLevel, {100, 100}, {200, 50}, 2)});
    w.e(0).locked = true;
    w.sim.step();
    EXPECT_FALSE(w.e(0).ShowsLockedHint());
    w.click(0);
    EXPECT_TRUE(w.e(0).ShowsLockedHint());
    EXPECT_EQ(w.window->GetAction(), Action::none) << "still locked";
    // Three seconds outlast the hint.
    w.sim.run(3);
    EXPECT_FALSE(w.e(0).ShowsLockedHint()) << "the caption comes back";
}

TEST(MenuElement, LoadLevelWaitsForTheWindowsSoundToEnd) {
    BuildList b;
    uiScreen(b.sim, 800, 480);
    SceneObject& o = b.sim.spawn("Levels");
    AudioSource& source = b.sim.add<AudioSource>(o);
    // The source must be silent until the click, otherwise the wait could be for a sound that
    // started with the scene.
    source.playOnStart = false;
    source.clip = makeClip(0.5f);
    MenuWindow& w = b.sim.add<MenuWindow>(o);
    w.size = {800, 480};
    w.Elements.push_back(element(ET::button_LoadLevel, {100, 100}, {200, 50}, 2));
    reopen(w);
    b.sim.step();
    guiClick(b.sim, {200, 125});
    // The click marks the load as pending instead of loading at once. The clip lasts 0.5 s, so
    // running 0.6 s takes it past the end, and build index 2, "Annex", then loads.
    EXPECT_TRUE(w.Elements[0].loadPending);
    EXPECT_EQ(b.scene(), "Level") << "still playing the click";
    b.sim.run(0.6f);
    EXPECT_EQ(b.scene(), "Annex");
}

TEST(MenuElement, ALevelButtonNamingASceneLoadsItAndAnUnknownNameLeavesTheMenuRunning) {
    BuildList b;
    uiScreen(b.sim, 800, 480);
    MenuWindow& w = b.sim.add<MenuWindow>(b.sim.spawn("Levels"));
    w.size = {800, 480};
    // The name wins over the index (2 is "Annex").
    w.Elements.push_back(element(ET::button_LoadLevel, {100, 100}, {200, 50}, 2, "NotBuiltYet"));
    w.Elements.push_back(element(ET::button_LoadLevel, {100, 200}, {200, 50}, 2, "SampleScene"));
    reopen(w);
    b.sim.step();
    guiClick(b.sim, {200, 125});
    b.sim.steps(2);
    // The unknown name does not fall back to the valid index 2: the scene stays, one error is
    // logged, and the menu still takes the next click.
    EXPECT_EQ(b.scene(), "Level");
    EXPECT_EQ(b.sim.errors(), 1) << b.sim.logText();
    EXPECT_TRUE(b.sim.logged("'NotBuiltYet'"));
    guiClick(b.sim, {200, 225});
    b.sim.step();
    EXPECT_EQ(b.scene(), "SampleScene");
    EXPECT_EQ(b.sim.errors(), 1);
}

namespace {
struct Receiver : Behaviour {
    // Stays at -1 until the message arrives.
    float got = -1;
    void Rang(float v) { got = v; }
    // The button finds the method by this registered name: the element's parameter is the name and
    // its parameterFloat the argument.
    static void describe(Schema<Receiver>& s) { s.op("Rang", &Receiver::Rang); }
};
}  // namespace

TEST(MenuElement, UrlButtonsOpenOnlyWebAddressesAndMessagesReachTheWindowsObject) {
    OneWindow w({element(ET::button_OpenURL, {100, 100}, {200, 50}, 0, "file:///etc/passwd"),
                 element(ET::button_OpenURL, {100, 200}, {200, 50}, 0, "https://example.org/more"),
                 element(ET::button_SendMessage, {100, 300}, {200, 50}, 4.5f, "Rang")});
    Receiver& r = *w.window->sceneObject().attach<Receiver>();
    w.click(0);
    EXPECT_TRUE(w.sim.logged("refused to open 'file:///etc/passwd'"));
    w.click(1);
    // The address is logged rather than opened, so the test starts no browser.
    EXPECT_TRUE(w.sim.logged("would open https://example.org/more"));
    w.click(2);
    EXPECT_FLOAT_EQ(r.got, 4.5f);
}

TEST(MenuElement, ResumeGivesBackTimeAndClosesAndRestartReloads) {
    BuildList b;
    uiScreen(b.sim, 800, 480);
    MenuWindow& w = b.sim.add<MenuWindow>(b.sim.spawn("Pause"));
    w.size = {800, 480};
    w.Elements.push_back(element(ET::button_Resume, {100, 100}, {200, 50}));
    w.Elements.push_back(element(ET::button_Restart, {100, 200}, {200, 50}));
    reopen(w);
    b.sim.step();
    // The click has to work with time frozen, as it is while a pause menu is open.
    Time::setScale(0);
    guiClick(b.sim, {200, 125});
    EXPECT_EQ(Time::scale(), 1);
    b.sim.step();  // the window carries out its own close in its next frame
    EXPECT_FALSE(w.enabled());
    // Kept for its address alone. The restart replaces the scene's objects, so it must not be
    // dereferenced afterwards.
    SceneObject* before = objectNamed(b.sim, "in Level");
    // Resume has closed the window, and the second button can be clicked only after it is open
    // again and has been drawn.
    w.setEnabled(true);
    b.sim.step();
    Time::setScale(0);
    guiClick(b.sim, {200, 225});
    EXPECT_EQ(Time::scale(), 1);
    EXPECT_NE(objectNamed(b.sim, "in Level"), before) << "a fresh copy of the scene";
}

// ---- openers ----------------------------------------------------------------------------------

TEST(OpenByButton, TheKeyTogglesTheWindowAndFreezesTimeWhileItIsOpen) {
    Sim sim;
    useMemoryPrefs(sim);
    uiScreen(sim, 800, 480);
    SceneObject& o = sim.spawn("Pause");
    MenuWindow& w = sim.add<MenuWindow>(o);
    // The opener works on the window that shares its object and closes it during the first step.
    sim.add<OpenByButton>(o);
    sim.step();
    EXPECT_FALSE(w.enabled()) << "menus start closed";
    tapKey(sim, "escape");
    sim.step();
    EXPECT_TRUE(w.enabled());
    EXPECT_EQ(Time::scale(), 0);
    // The second press arrives while the time scale is 0, so the opener must read keys even when
    // time stands still.
    tapKey(sim, "escape");
    sim.step();
    EXPECT_FALSE(w.enabled());
    EXPECT_EQ(Time::scale(), 1);

    auto& lonely = sim.add<OpenByButton>(sim.spawn("No window"));
    sim.step();
    EXPECT_TRUE(sim.logged("Sorry but there is no MenuWindow script attached"));
    lonely.pauseGame = true;
    tapKey(sim, "escape");
    sim.step();
    // The wording differs from the message at startup ("there's" against "there is"), so this
    // matches the one logged by the key press and not the earlier one.
    EXPECT_TRUE(sim.logged("Sorry but there's no MenuWindow script attached"));
}
