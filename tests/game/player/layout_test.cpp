// The shipped touch layout on the screens players have: a desktop window, a wide phone held
// sideways and one held upright. No two controls may overlap and all stay on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Project.h"
#include "engine/gui/GuiSkinPreview.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ProjectFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FP_Joystick.h"
#include "game/player/InputModeSwitch.h"
#include "game/player/Prompt.h"
#include "game/player/TouchButtons.h"
#include "game/player/TouchLayout.h"
#include "game/tethrix/Tethrixkit.h"
#include "game/world/Keys.h"
#include "game/world/ObjectiveLine.h"
#include "tests/game/player/PlayerSim.h"
#include "tests/support/InputSim.h"
#include "tests/support/PrefsSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
struct ScreenRect {
    std::string name;
    float x0, y0, x1, y1;  // pixels, origin bottom-left
    bool overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

ScreenRect rectOf(SceneObject& o) {
    auto& r = dynamic_cast<RectTransform&>(o.transform());
    Vector3 c[4];
    r.worldCorners(c);
    return {o.name(), std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

struct Size {
    int w, h;
};
const Size kScreens[] = {{1280, 720}, {2400, 1080}, {1080, 2400}};

void loadBuildScene(Sim& sim, const char* name) {
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    ASSERT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf(name)));
}
}  // namespace

TEST(TouchLayout, NoTwoControlsOfTheFirstLevelOverlapOnAnyScreenShape) {
    for (Size s : kScreens) {
        Sim sim;
        useFixedFrames(sim);
        Screen::setSize(s.w, s.h);
        loadBuildScene(sim, "Level");
        sim.steps(2);
        std::vector<ScreenRect> controls;
        for (SceneObject* o : sim.world.objects())
            if (o->activeWithParents() &&
                (o->component<FP_Button>() || o->component<FP_Joystick>() || o->component<Button>()))
                controls.push_back(rectOf(*o));
        ASSERT_GE(controls.size(), 9u) << "stick, five buttons, two turns, lamp and exit";
        for (size_t i = 0; i < controls.size(); ++i) {
            const ScreenRect& a = controls[i];
            EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= s.w && a.y1 <= s.h)
                << a.name << " leaves the " << s.w << "x" << s.h << " screen";
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(a.overlaps(controls[j]))
                    << a.name << " overlaps " << controls[j].name << " at " << s.w << "x" << s.h;
        }
    }
    Screen::setSize(1280, 720);
}

TEST(TouchLayout, ControlsKeepClearOfTheSafeAreaInsets) {
    Sim sim;
    useFixedFrames(sim);
    Screen::setSize(2400, 1080);
    Screen::setSafeInsets(120, 60, 40, 0);  // a notch on the left, rounded corners
    loadBuildScene(sim, "Level");
    sim.steps(2);
    for (SceneObject* o : sim.world.objects())
        if (o->activeWithParents() && (o->component<FP_Button>() || o->component<FP_Joystick>())) {
            ScreenRect r = rectOf(*o);
            EXPECT_TRUE(r.x0 >= 120 && r.x1 <= 2400 - 60 && r.y0 >= 40) << r.name;
        }
    Screen::setSafeInsets(0, 0, 0, 0);
    Screen::setSize(1280, 720);
}

TEST(TouchLayout, TheUiDemoWindowLeavesTheSettingsPanelFree) {
    for (Size s : kScreens) {
        Sim sim;
        useFixedFrames(sim);
        Screen::setSize(s.w, s.h);
        loadBuildScene(sim, "UiDemo");
        sim.steps(2);
        SceneObject* panel = objectNamed(sim, "Settings panel");
        ASSERT_NE(panel, nullptr);
        auto* preview = sim.world.findFirst<GuiSkinPreview>();
        ASSERT_NE(preview, nullptr);
        Rect w = preview->windowRect;  // GUI coordinates: from the top left
        float x0 = preview->fromRight ? s.w - w.x - w.width : w.x;
        ScreenRect window{"window", x0, s.h - w.y - w.height, x0 + w.width, s.h - w.y};
        EXPECT_FALSE(window.overlaps(rectOf(*panel))) << s.w << "x" << s.h;
        EXPECT_TRUE(window.x0 >= 0 && window.x1 <= s.w) << s.w << "x" << s.h;
    }
    Screen::setSize(1280, 720);
}

// The layout a player made in the settings is what the rig shows when a level starts: for this
// screen's aspect only, mirrored for the left hand, and still inside the safe area and apart.
TEST(TouchLayout, TheStoredLayoutIsAppliedAtTheRigsStartInALevel) {
    struct Case {
        bool leftHanded;
        bool otherAspect;  // stored for another screen shape: the made layout here
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (Case c : cases) {
        Sim sim;
        useFixedFrames(sim);
        useMemoryPrefs(sim);
        Screen::setSize(2400, 1080);
        Screen::setSafeInsets(120, 60, 40, 0);
        // The made stick is at 130..390 on a 1920-unit-high canvas; the player's is further in
        // and larger, with the jump button smaller.
        std::string mine = R"({"Stick": [500, 300, 390, 390], "Jump": [2000, 75, 95, 95]})";
        Preferences::writeString(touchlayout::aspectKey(c.otherAspect ? 1280 : 2400, c.otherAspect ? 720 : 1080), mine);
        touchlayout::setLeftHanded(c.leftHanded);
        loadBuildScene(sim, "Level");
        sim.steps(2);
        std::string what = std::string(c.leftHanded ? "left-handed" : "right-handed") +
                           (c.otherAspect ? ", stored for another aspect" : "");

        auto switches = sim.world.findAll<InputModeSwitch>(true);
        ASSERT_EQ(switches.size(), 1u);
        SceneObject& canvas = *switches[0]->touchControls.get();
        auto& root = dynamic_cast<RectTransform&>(canvas.transform());
        Vector3 c0[4];
        root.worldCorners(c0);
        float f = root.localScale().x, width = root.rect().width;
        ScreenRect stick = rectOf(*objectNamed(sim, "Stick"));
        float x0 = (stick.x0 - c0[0].x) / f, y0 = (stick.y0 - c0[0].y) / f, side = (stick.x1 - stick.x0) / f;
        // The knob stays centred in the ring, however large the ring is now.
        ScreenRect knob = rectOf(*objectNamed(sim, "Knob"));
        EXPECT_NEAR((knob.x0 + knob.x1) / 2, (stick.x0 + stick.x1) / 2, 0.5f) << what;
        if (c.otherAspect) {
            EXPECT_NEAR(x0, 130, 0.5f) << what;
            EXPECT_NEAR(side, 260, 0.5f) << what;
        } else {
            EXPECT_NEAR(x0, c.leftHanded ? width - 500 - 390 : 500, 0.5f) << what;
            EXPECT_NEAR(y0, 300, 0.5f) << what;
            EXPECT_NEAR(side, 390, 0.5f) << what;
            ScreenRect jump = rectOf(*objectNamed(sim, "Jump"));
            EXPECT_NEAR((jump.x1 - jump.x0) / f, 95, 0.5f) << what;
            // The stick takes a finger at its new place, its reach growing with the ring.
            auto* joystick = objectNamed(sim, "Stick")->component<FP_Joystick>();
            Vector2 centre{(stick.x0 + stick.x1) / 2, (stick.y0 + stick.y1) / 2};
            fingerDown(sim, 0, centre + Vector2{40, 0});
            sim.step();
            EXPECT_TRUE(joystick->IsPressed()) << what;
            EXPECT_NEAR(joystick->Coordinates().x, 40 / (f * 1.5f * joystick->dragRadius), 0.02f) << what;
        }

        std::vector<ScreenRect> controls;
        for (SceneObject* o : sim.world.objects())
            if (o->activeWithParents() && (o->component<FP_Button>() || o->component<FP_Joystick>()))
                controls.push_back(rectOf(*o));
        for (size_t i = 0; i < controls.size(); ++i) {
            const ScreenRect& a = controls[i];
            EXPECT_TRUE(a.x0 >= 120 - 0.5f && a.x1 <= 2400 - 60 + 0.5f && a.y0 >= 40 - 0.5f) << a.name << ", " << what;
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(a.overlaps(controls[j])) << a.name << " overlaps " << controls[j].name << ", " << what;
        }
        EXPECT_FALSE(sim.logged("touch layout")) << sim.logText();
        Screen::setSafeInsets(0, 0, 0, 0);
        Screen::setSize(1280, 720);
    }
}

TEST(TouchLayout, ALayoutThatNoLongerFitsLeavesTheRigAsMadeWithOneLine) {
    Sim sim;
    useFixedFrames(sim);
    useMemoryPrefs(sim);
    Screen::setSize(1280, 720);
    Preferences::writeString(touchlayout::aspectKey(1280, 720), R"({"Stick": [1655, 75, 260, 260]})");  // on Jump
    loadBuildScene(sim, "Level");
    sim.steps(2);
    auto& root = dynamic_cast<RectTransform&>(sim.world.findFirst<InputModeSwitch>()->touchControls->transform());
    Vector3 c0[4];
    root.worldCorners(c0);
    ScreenRect stick = rectOf(*objectNamed(sim, "Stick"));
    EXPECT_NEAR((stick.x0 - c0[0].x) / root.localScale().x, 130, 0.5f);
    int lines = 0;
    for (const LogLine& l : Log::lines())
        lines += Log::format(l).find("touch layout") != std::string::npos;
    EXPECT_EQ(lines, 1) << sim.logText();
    EXPECT_TRUE(sim.logged("touch layout TouchLayout.1.78 no longer fits (Stick overlaps Jump)")) << sim.logText();
}

namespace {
std::vector<ScreenRect> activeControls(Sim& sim) {
    std::vector<ScreenRect> controls;
    for (SceneObject* o : sim.world.objects())
        if (o->activeWithParents() && (o->component<FP_Button>() || o->component<FP_Joystick>()))
            controls.push_back(rectOf(*o));
    return controls;
}
// GUI rectangles run from the top left; the controls' from the bottom left.
ScreenRect fromGui(const char* name, Rect r, int height) {
    return {name, r.x, height - r.y - r.height, r.x + r.width, height - r.y};
}
}  // namespace

// What the HUD writes on screen: whole, large enough to read on a phone, and over no control.
TEST(TouchLayout, PromptsAndTheFlareCountAreWholeReadableAndClearOfTheControls) {
    for (Size s : kScreens) {
        Sim sim;
        useFixedFrames(sim);
        Screen::setSize(s.w, s.h);
        loadBuildScene(sim, "Level");
        sim.steps(2);
        std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        std::vector<ScreenRect> controls = activeControls(sim);
        ASSERT_GE(controls.size(), 8u) << at;
        float shortSide = static_cast<float>(std::min(s.w, s.h));

        // The longest prompt there is, with the icon it has on touch and the key it names on keyboard.
        for (auto [label, icon] : {std::pair{"Locked: it needs a key", true}, std::pair{"E   Close the door", false}}) {
            prompt::Placement p = prompt::place(label, icon, s.w, s.h);
            ScreenRect r = fromGui("prompt", p.rect, s.h);
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= s.w && r.y1 <= s.h)
                << label << " leaves the screen at " << at;
            EXPECT_GE(p.fontSize, 0.03f * shortSide) << label << " is too small to read at " << at;
            for (const ScreenRect& c : controls)
                EXPECT_FALSE(r.overlaps(c)) << label << " covers " << c.name << " at " << at;
        }

        auto* kit = sim.world.findFirst<Tethrixkit>();
        ASSERT_NE(kit, nullptr);
        EXPECT_FALSE(kit->flareCountRect()) << "no count while another hand is out, at " << at;
        EXPECT_FALSE(kit->textMesh->sceneObject().activeWithParents()) << "the count floating on the device, at " << at;
        tapKey(sim, "3");
        sim.steps(2);
        ASSERT_TRUE(kit->FlareHandOut) << at;
        std::optional<Rect> count = kit->flareCountRect();
        ASSERT_TRUE(count) << at;
        ScreenRect r = fromGui("flare count", *count, s.h);
        EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= s.w && r.y1 <= s.h) << "the count leaves the screen at " << at;
        for (const ScreenRect& c : activeControls(sim))
            EXPECT_FALSE(r.overlaps(c)) << "the count covers " << c.name << " at " << at;
        ScreenRect button = rectOf(kit->rightHandButton->sceneObject());
        float gapX = std::max({0.0f, button.x0 - r.x1, r.x0 - button.x1});
        float gapY = std::max({0.0f, button.y0 - r.y1, r.y0 - button.y1});
        EXPECT_LE(std::hypot(gapX, gapY), 0.05f * shortSide) << "the count is not beside its button at " << at;
    }
    Screen::setSize(1280, 720);
}

// Every line the first level puts up, as the scene file says it: the start line, each
// checkpoint's and every Show bound to the line.
static void collectLines(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "ObjectiveLine" && j.contains("line"))
            out.push_back(j["line"]);
        if (j.value("type", "") == "Checkpoint" && j.value("objective", "") != "")
            out.push_back(j["objective"]);
        if (j.value("op", "") == "Show" && j.contains("arg") && j["arg"].is_string())
            out.push_back(j["arg"]);
    }
    if (j.is_structured())
        for (const auto& v : j)
            collectLines(v, out);
}

// The objective line at the top: whole on screen, readable, and over no control (the pause
// button and the lamp switch are up there too), with the longest line the level has.
TEST(TouchLayout, TheObjectiveLineIsWholeReadableAndClearOfEveryControl) {
    std::vector<std::string> lines;
    collectLines(nlohmann::json::parse(std::ifstream("content/scenes/level.json")), lines);
    ASSERT_GE(lines.size(), 3u);
    for (Size s : kScreens) {
        Sim sim;
        useFixedFrames(sim);
        Screen::setSize(s.w, s.h);
        loadBuildScene(sim, "Level");
        sim.steps(2);
        std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        std::vector<ScreenRect> controls;
        for (SceneObject* o : sim.world.objects())
            if (o->activeWithParents() && (o->component<FP_Button>() || o->component<FP_Joystick>() ||
                                           o->component<Button>() || o->component<Toggle>()))
                controls.push_back(rectOf(*o));
        auto* objective = sim.world.findFirst<ObjectiveLine>();
        ASSERT_NE(objective, nullptr);
        ASSERT_NE(objective->text.get(), nullptr);
        const Text& text = *objective->text;
        ASSERT_NE(text.canvas(), nullptr);
        float scale = text.canvas()->scaleFactor();
        float shortSide = static_cast<float>(std::min(s.w, s.h));
        EXPECT_GE(text.fontSize * scale, 0.03f * shortSide) << "too small to read at " << at;
        for (const std::string& line : lines) {
            objective->Show(line);
            sim.steps(1);
            ScreenRect r = rectOf(objective->sceneObject());
            EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= s.w && r.y1 <= s.h) << "the line leaves the screen at " << at;
            // Wrapped at its width, the text still fits its box: it spills over nothing.
            EXPECT_LE(text.preferredHeight() * scale, r.y1 - r.y0 + 0.5f) << '"' << line << "\" spills at " << at;
            for (const ScreenRect& c : controls)
                EXPECT_FALSE(r.overlaps(c)) << "the line covers " << c.name << " at " << at;
        }
    }
    Screen::setSize(1280, 720);
}

// The daycare keypad: while it is up no control lies under its keys, and "Correct" closes it
// and gives the controls back.
TEST(TouchLayout, TheKeypadCoversNoControlAndClosesAfterTheRightCode) {
    for (Size s : kScreens) {
        Sim sim;
        useFixedFrames(sim);
        Screen::setSize(s.w, s.h);
        loadBuildScene(sim, "Daycare");
        sim.steps(2);
        std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        size_t before = activeControls(sim).size();
        auto* keypad = sim.world.findFirst<Keypad>();
        ASSERT_NE(keypad, nullptr);
        ASSERT_TRUE(keypad->panel) << "the panel is found from its display";
        keypad->panel->setActive(true);  // as the keypad's reach shows it
        sim.steps(2);
        ScreenRect panel = rectOf(*keypad->panel);
        EXPECT_TRUE(panel.x0 >= 0 && panel.y0 >= 0 && panel.x1 <= s.w && panel.y1 <= s.h) << at;
        for (const ScreenRect& c : activeControls(sim))
            EXPECT_FALSE(panel.overlaps(c)) << "the keypad lies over " << c.name << " at " << at;

        keypad->Ans->setText(keypad->keypadCode);
        keypad->CheckCode();
        sim.run(keypad->closeAfterCorrect + 0.1f);
        EXPECT_FALSE(keypad->panel->activeFlag()) << "the keypad stays up after Correct at " << at;
        EXPECT_EQ(activeControls(sim).size(), before) << "the covered controls come back at " << at;
        keypad->panel->setActive(true);  // walking into reach again
        sim.steps(2);
        EXPECT_FALSE(keypad->panel->activeFlag()) << "a solved keypad opens again at " << at;
    }
    Screen::setSize(1280, 720);
}

// A touch meant for the pause window must not move the player or fire a hand under it.
TEST(TouchLayout, TheTouchControlsHideWhileThePauseWindowIsUp) {
    Sim sim;
    useFixedFrames(sim);
    Screen::setSize(1280, 720);
    loadBuildScene(sim, "Level");
    sim.steps(2);
    auto* modes = sim.world.findFirst<InputModeSwitch>();
    ASSERT_NE(modes, nullptr);
    SceneObject& controls = *modes->touchControls.get();
    ASSERT_TRUE(controls.activeFlag());
    tapKey(sim, "escape");
    sim.steps(3);
    EXPECT_FALSE(controls.activeFlag()) << "the controls show through the pause window";
    tapKey(sim, "escape");
    sim.steps(3);
    EXPECT_TRUE(controls.activeFlag()) << "the controls come back with the game";
}
