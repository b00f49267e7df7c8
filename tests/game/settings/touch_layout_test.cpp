// The player's touch layout: stored per screen aspect, mirrored for left-handed players, reset,
// a broken stored layout falling back to the made one; the editor on the settings screen; the
// settings over a paused level.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "engine/render/Settings.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "game/flow/MenuManager.h"
#include "game/settings/SettingsOverlay.h"
#include "game/settings/TouchLayoutEditor.h"
#include "tests/support/GameStart.h"
#include "tests/support/PrefsSim.h"
#include "tests/support/SceneSim.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// A live copy of the shipped rig's touch canvas on a screen of the given size.
struct RigCanvas {
    Sim sim;
    SceneObject* canvas = nullptr;
    std::vector<TouchControl> controls;
    Vector2 size;
    TouchLayout made;
    int w, h;

    RigCanvas(int width, int height) : w(width), h(height) {
        useMemoryPrefs(sim);
        Screen::setSize(w, h);
        auto prefab = Assets::load<Prefab>("prefabs/player.json");
        canvas = &sim.world.spawn(*prefab->findById("touchCanvas"));
        size = touchlayout::canvasSize(*canvas);
        controls = touchlayout::controlsOf(*canvas);
        made = touchlayout::defaults(controls, size);
    }
    ~RigCanvas() { Screen::setSize(1280, 720); }
};

void expectSameLayout(const TouchLayout& a, const TouchLayout& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (const auto& [name, r] : a) {
        ASSERT_TRUE(b.count(name)) << what << ": " << name;
        const Rect& s = b.at(name);
        EXPECT_NEAR(r.x, s.x, 0.11f) << what << ": " << name;
        EXPECT_NEAR(r.y, s.y, 0.11f) << what << ": " << name;
        EXPECT_NEAR(r.width, s.width, 0.11f) << what << ": " << name;
        EXPECT_NEAR(r.height, s.height, 0.11f) << what << ": " << name;
    }
}

Vector2 centreOf(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Where a control of a live canvas is, in that canvas's units from its lower-left corner.
Rect placeOn(SceneObject& canvas, const std::string& name) {
    auto& root = dynamic_cast<RectTransform&>(canvas.transform());
    Vector3 c0[4], c[4];
    root.worldCorners(c0);
    float f = root.localScale().x;
    for (Transform* t : canvas.transform().children())
        if (t->sceneObject().name() == name) {
            dynamic_cast<RectTransform*>(t)->worldCorners(c);
            return {(c[0].x - c0[0].x) / f, (c[0].y - c0[0].y) / f, (c[2].x - c[0].x) / f, (c[2].y - c[0].y) / f};
        }
    ADD_FAILURE() << "no control " << name;
    return {};
}

}  // namespace

TEST(TouchLayoutStore, EachScreenAspectKeepsItsOwnLayout) {
    EXPECT_EQ(touchlayout::aspectKey(1280, 720), "TouchLayout.1.78");
    EXPECT_EQ(touchlayout::aspectKey(1920, 1080), "TouchLayout.1.78");
    EXPECT_EQ(touchlayout::aspectKey(2400, 1080), "TouchLayout.2.22");
    EXPECT_EQ(touchlayout::aspectKey(1080, 2400), "TouchLayout.0.45");

    RigCanvas wide(2400, 1080);
    TouchLayout mine = wide.made;
    mine["Stick"].x += 100.25f;
    mine["Stick"].y += 50;
    mine["Jump"] = {mine["Jump"].x + 47.5f, mine["Jump"].y + 47.5f, 95, 95};  // half as large
    ASSERT_EQ(touchlayout::misfit(mine, wide.controls, wide.size), "");
    touchlayout::store(mine, 2400, 1080);
    expectSameLayout(touchlayout::stored(wide.controls, wide.size, 2400, 1080), mine, "the same aspect");
    // Another aspect has nothing stored: the made layout.
    expectSameLayout(touchlayout::stored(wide.controls, wide.size, 1280, 720), wide.made, "another aspect");
    EXPECT_EQ(Log::count(LogLevel::Warning), 0) << wide.sim.logText();

    // A control the stored layout does not name (one added by a later version) keeps its place.
    Preferences::writeString(touchlayout::aspectKey(2400, 1080), R"({"Stick": [400, 200, 260, 260]})");
    TouchLayout partial = touchlayout::stored(wide.controls, wide.size, 2400, 1080);
    EXPECT_EQ(partial["Stick"].x, 400);
    expectSameLayout({{"Jump", partial["Jump"]}}, {{"Jump", wide.made["Jump"]}}, "an unnamed control");

    // Reset forgets it.
    touchlayout::forget(2400, 1080);
    EXPECT_FALSE(Preferences::has("TouchLayout.2.22"));
}

TEST(TouchLayoutStore, MirroringKeepsTheLayoutValidAndTwinsOnTheirSides) {
    for (auto [w, h] : {std::pair{1280, 720}, {2400, 1080}, {1080, 2400}}) {
        RigCanvas rig(w, h);
        std::string at = std::to_string(w) + "x" + std::to_string(h);
        TouchLayout left = touchlayout::mirrored(rig.made, rig.size.x);
        EXPECT_EQ(touchlayout::misfit(left, rig.controls, rig.size), "") << at;
        expectSameLayout(touchlayout::mirrored(left, rig.size.x), rig.made, "mirrored twice at " + at);
        EXPECT_GT(centreOf(left["Stick"]).x, rig.size.x / 2) << at;
        EXPECT_LT(centreOf(left["Jump"]).x, rig.size.x / 2) << at;
        // The arrows and the hands still read left to right.
        EXPECT_LT(left["TurnLeft"].x, left["TurnRight"].x) << at;
        EXPECT_LT(left["LeftHandButton"].x, left["RightHandButton"].x) << at;
        EXPECT_EQ(left["LookPad"].width, rig.size.x) << at;
    }
}

TEST(TouchLayoutStore, ABrokenStoredLayoutFallsBackToTheMadeOneWithOneLine) {
    RigCanvas rig(1280, 720);
    const std::string key = touchlayout::aspectKey(1280, 720);
    const char* cases[] = {
        "not a layout at all",
        "[1, 2, 3]",
        R"({"Stick": [1, 2, 3]})",
        R"({"Stick": "here"})",
        R"({"Stick": [10, 10, -260, 260]})",
        R"({"Stick": [10, 10, 1e30, 260]})",
        R"({"Stick": [10, 10, 2000, 2000]})",   // beyond twice its size
        R"({"Stick": [1655, 75, 260, 260]})",   // on the jump button
        R"({"Reload": [40, 40, 30, 30]})",      // too small to hit
        R"({"LookPad": [0, 0, 50, 1080]})",     // no room for a thumb
        R"({"Jump": [1655, 950, 190, 190]})",   // up among the level's own buttons
    };
    for (const char* text : cases) {
        Log::clear();
        Preferences::writeString(key, text);
        expectSameLayout(touchlayout::stored(rig.controls, rig.size, 1280, 720), rig.made, text);
        EXPECT_EQ(Log::count(LogLevel::Warning), 1) << text << "\n" << rig.sim.logText();
        EXPECT_TRUE(rig.sim.logged("TouchLayout.1.78")) << text;
        EXPECT_EQ(Preferences::readString(key), text) << "what is stored stays for the player to fix";
    }
    // Stored as another type (an older build): unreadable too.
    Log::clear();
    Preferences::erase(key);
    Preferences::writeInt(key, 7);
    expectSameLayout(touchlayout::stored(rig.controls, rig.size, 1280, 720), rig.made, "an int");
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
}

TEST(TouchLayoutStore, APlaceJustOffTheCanvasIsMovedBackOn) {
    RigCanvas rig(1280, 720);
    // Stored on a screen with a slightly narrower safe area, say: it slides back inside.
    Preferences::writeString(touchlayout::aspectKey(1280, 720), R"({"Stick": [-30, -20, 260, 260]})");
    TouchLayout l = touchlayout::stored(rig.controls, rig.size, 1280, 720);
    EXPECT_EQ(l["Stick"].x, 0);
    EXPECT_EQ(l["Stick"].y, 0);
    EXPECT_EQ(Log::count(LogLevel::Warning), 0);
}

// ---- the editor on the settings screen ------------------------------------------------------

namespace {
struct SettingsScene {
    Sim sim;
    TouchLayoutEditor* editor = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* toolbar = nullptr;

    SettingsScene() {
        useMemoryPrefs(sim);
        uiScreen(sim, 1280, 720);
        EXPECT_TRUE(startBuildListScene(sim.world, "Settings"));
        sim.steps(2);
        editor = sim.world.findFirst<TouchLayoutEditor>(true);
        if (editor) {
            panel = editor->hideWhileEditing.get();
            toolbar = editor->toolbar.get();
        }
    }
    Button& button(const char* name) { return *objectNamed(sim, name)->component<Button>(); }
    // Screen pixels of a point in the preview's canvas units.
    Vector2 screenAt(Vector2 canvasPoint) {
        auto& root = dynamic_cast<RectTransform&>(editor->preview()->transform());
        Vector3 c[4];
        root.worldCorners(c);
        float f = editor->pixelsPerUnit();
        return {c[0].x + canvasPoint.x * f, c[0].y + canvasPoint.y * f};
    }
    void drag(Vector2 from, Vector2 to, int frames = 6) {
        touchDown(sim, 0, from);
        sim.step();
        for (int i = 1; i <= frames; ++i) {
            touchMove(sim, 0, from + (to - from) * (static_cast<float>(i) / frames));
            sim.step();
        }
        touchUp(sim, 0);
        sim.step();
    }
};
}  // namespace

TEST(TouchLayoutEditor, DraggingMovesAndResizesAndIsStoredAtOnce) {
    SettingsScene s;
    ASSERT_NE(s.editor, nullptr);
    ASSERT_NE(s.toolbar, nullptr);
    s.button("touchLayout").onClick.fire();
    s.sim.step();
    ASSERT_TRUE(s.editor->isOpen());
    EXPECT_FALSE(s.panel->activeWithParents()) << "the panel makes room for the controls";
    EXPECT_TRUE(s.toolbar->activeWithParents());
    const TouchLayout made = s.editor->shown();
    const float f = s.editor->pixelsPerUnit();

    // One finger on the stick, 150 px right: 150 / f canvas units, on screen and stored.
    Rect stick = made.at("Stick");
    Vector2 from = s.screenAt(centreOf(stick));
    s.drag(from, from + Vector2{150, 0});
    EXPECT_NEAR(s.editor->shown().at("Stick").x, stick.x + 150 / f, 1.0f);
    EXPECT_NEAR(placeOn(*s.editor->preview(), "Stick").x, stick.x + 150 / f, 1.0f) << "seen at once";
    TouchLayout kept;
    std::string why;
    ASSERT_TRUE(touchlayout::decode(Preferences::readString("TouchLayout.1.78"), kept, why)) << why;
    EXPECT_NEAR(kept.at("Stick").x, stick.x + 150 / f, 1.0f);

    // Dragged at the jump button it slides up to it and stops: never on top of another.
    Rect jump = made.at("Jump");
    from = s.screenAt(centreOf(s.editor->shown().at("Stick")));
    s.drag(from, s.screenAt(centreOf(jump)), 20);
    EXPECT_EQ(touchlayout::misfit(s.editor->shown(), s.editor->controls(), s.editor->canvasSize()),
              "");

    // Dragged far up it stops below the strip the level's own buttons (and the toolbar) use.
    from = s.screenAt(centreOf(s.editor->shown().at("Stick")));
    s.drag(from, from + Vector2{0, 600});
    EXPECT_NEAR(s.editor->shown().at("Stick").yEnd(), s.editor->canvasSize().y - touchlayout::kTopBand, 0.01f);

    // The corner makes the reload button larger, keeping its lower-left corner.
    Rect reload = made.at("Reload");
    Vector2 corner = s.screenAt({reload.xEnd() - 10, reload.yEnd() - 10});
    s.drag(corner, corner + Vector2{20, 20});
    Rect grown = s.editor->shown().at("Reload");
    EXPECT_GT(grown.width, reload.width + 20);
    EXPECT_NEAR(grown.x, reload.x, 0.01f);
    EXPECT_NEAR(grown.width / grown.height, reload.width / reload.height, 0.01f);

    // A pinch on the run button makes it smaller.
    Rect run = made.at("Run");
    Vector2 c = s.screenAt(centreOf(run));
    touchDown(s.sim, 1, c - Vector2{30, 0});
    touchDown(s.sim, 2, c + Vector2{30, 0});
    s.sim.step();
    for (int i = 1; i <= 5; ++i) {
        touchMove(s.sim, 2, c + Vector2{30.0f + 2 * i, 0});  // past the drag threshold first
        s.sim.step();
    }
    for (int i = 1; i <= 5; ++i) {
        touchMove(s.sim, 2, c + Vector2{40.0f - 6 * i, 0});
        s.sim.step();
    }
    touchUp(s.sim, 1);
    touchUp(s.sim, 2);
    s.sim.step();
    EXPECT_LT(s.editor->shown().at("Run").width, run.width - 10);

    // Done: the panel is back, the preview gone.
    s.button("touchDone").onClick.fire();
    s.sim.step();
    EXPECT_FALSE(s.editor->isOpen());
    EXPECT_TRUE(s.panel->activeWithParents());
    EXPECT_FALSE(s.toolbar->activeWithParents());
    EXPECT_EQ(objectNamed(s.sim, "Touch layout preview"), nullptr);
    EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
}

TEST(TouchLayoutEditor, LeftHandedMirrorsAndResetRestoresTheMadeLayout) {
    SettingsScene s;
    s.editor->Open();
    s.sim.step();
    const TouchLayout made = s.editor->shown();
    ASSERT_TRUE(s.editor->move("Stick", {300, 100}));
    s.editor->commit();
    const TouchLayout moved = s.editor->shown();

    objectNamed(s.sim, "leftHanded")->component<Toggle>()->setIsOn(true);
    s.sim.step();
    EXPECT_TRUE(touchlayout::leftHanded());
    expectSameLayout(s.editor->shown(), touchlayout::mirrored(moved, s.editor->canvasSize().x), "shown mirrored");
    EXPECT_GT(placeOn(*s.editor->preview(), "Stick").x, s.editor->canvasSize().x / 2) << "seen at once";

    // A move while left-handed is stored in the right-handed form.
    ASSERT_TRUE(s.editor->move("Stick", {-50, 0}));
    s.editor->commit();
    TouchLayout kept;
    std::string why;
    ASSERT_TRUE(touchlayout::decode(Preferences::readString("TouchLayout.1.78"), kept, why)) << why;
    EXPECT_NEAR(kept.at("Stick").x, moved.at("Stick").x + 50, 0.11f);

    // Reset: the made layout, still for the left hand; nothing stored for this aspect.
    s.button("touchReset").onClick.fire();
    s.sim.step();
    EXPECT_FALSE(Preferences::has("TouchLayout.1.78"));
    expectSameLayout(s.editor->shown(), touchlayout::mirrored(made, s.editor->canvasSize().x), "reset, left-handed");
    objectNamed(s.sim, "leftHanded")->component<Toggle>()->setIsOn(false);
    s.sim.step();
    expectSameLayout(s.editor->shown(), made, "reset, right-handed");

    // Opened again, the toggle shows the stored hand.
    touchlayout::setLeftHanded(true);
    s.editor->Close();
    s.editor->Open();
    EXPECT_TRUE(objectNamed(s.sim, "leftHanded")->component<Toggle>()->isOn);
}

// ---- the settings over a paused level --------------------------------------------------------

TEST(SettingsOverlay, OpensOverThePausedLevelAndBackReturnsToThePauseWindow) {
    Sim sim;
    useMemoryPrefs(sim);
    uiScreen(sim, 1280, 720);
    ASSERT_TRUE(startBuildListScene(sim.world, "Level"));
    sim.steps(2);
    SceneObject* pause = objectNamed(sim, "Pause window");
    ASSERT_NE(pause, nullptr);
    auto* overlay = pause->component<SettingsOverlay>();
    auto* window = pause->component<MenuWindow>();
    auto* toggle = objectNamed(sim, "PauseButton")->component<Toggle>();
    ASSERT_TRUE(overlay && window && toggle);
    SceneObject* panel = overlay->overlay.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeWithParents());

    toggle->setIsOn(true);
    sim.step();
    ASSERT_TRUE(window->enabled());
    // The window's "Settings" row: the window is laid out on 800 x 480 and scaled 1.5 here.
    guiClick(sim, {600, 522});
    sim.step();  // the panel's controls start
    EXPECT_TRUE(panel->activeWithParents());
    EXPECT_FALSE(window->enabled());
    EXPECT_FALSE(objectNamed(sim, "play")->activeWithParents()) << "no Play over a level";
    EXPECT_EQ(sim.world.sceneName, "Level");
    EXPECT_EQ(sim.world.time().scale, 0) << "still paused";

    // Its controls work over the level: the quality list changes the level at once.
    auto* quality = objectNamed(sim, "quality")->component<Dropdown>();
    quality->setValue(0);
    EXPECT_EQ(Quality::levelIndex(), 0);

    objectNamed(sim, "back")->component<Button>()->onClick.fire();
    sim.step();
    EXPECT_FALSE(panel->activeWithParents());
    EXPECT_TRUE(window->enabled());
    EXPECT_EQ(sim.world.sceneName, "Level");

    // Resuming (Escape, the back key) while the settings show closes them with the window.
    pause->deliver("OpenSettings", {});
    sim.step();
    toggle->setIsOn(false);
    sim.steps(2);
    EXPECT_FALSE(panel->activeWithParents());
    EXPECT_FALSE(window->enabled());
    EXPECT_EQ(sim.world.sceneName, "Level");
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
