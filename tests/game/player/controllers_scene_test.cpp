// The Controllers scene from the build list: each controller picked by its number key and driven
// by the input it reads moves its player the right way, with only its own objects switched on.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Graphics.h"
#include "game/player/ControllerSwitcher.h"
#include "tests/support/GameStart.h"
#include "tests/support/InputSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

Vector2 screenCentre(SceneObject& ui) {
    Vector3 c[4];
    ui.component<RectTransform>()->worldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

enum class Drive { Key, UiStick, MouseRight };

struct Case {
    const char* number;  // the key that picks it
    const char* name;    // the switcher's name for it
    const char* moved;   // the object whose position is checked
    Drive drive;
    const char* input;  // the key held, or the stick's object name
    Vector2 stick;      // the stick's reading
    Vector3 way;        // expected direction of the move
};

// Each controller's own input; the stick cases hold a finger there, the key cases a key.
const Case kCases[] = {
    {"1", "FirstPersonController", "FirstPerson", Drive::Key, "w", {}, {0, 0, 1}},
    {"2", "PlayerController", "StickWalker", Drive::UiStick, "StickWalkerControls", {1, 0}, {1, 0, 0}},
    {"3", "MyPlayer", "TouchSet", Drive::UiStick, "TouchSetControls", {0, 1}, {0, 0, 1}},
    {"4", "TouchLook", "TouchWalker", Drive::UiStick, "TouchLookControls", {-1, 0}, {-1, 0, 0}},
    {"5", "PlayerMotor", "WorldSlider", Drive::Key, "a", {}, {-1, 0, 0}},
    {"6", "PlayerControl", "SideRoller", Drive::Key, "d", {}, {1, 0, 0}},
    {"7", "SimpleCharacterMotor", "EasedWalker", Drive::Key, "s", {}, {0, 0, -1}},
    // The orbiting camera swings round the figure from behind it towards -x.
    {"8", "MouseLook", "OrbitCamera", Drive::MouseRight, nullptr, {}, {-1, 0, 0}},
};

/// The stick of a controls group: its first child with a stick on it.
SceneObject* stickOf(SceneObject& group) {
    for (int i = 0; i < group.transform().childCount(); ++i) {
        SceneObject& c = group.transform().child(i).sceneObject();
        if (c.name() == "Stick")
            return &c;
    }
    return nullptr;
}

struct Room {
    Sim sim;
    ControllerSwitcher* switcher = nullptr;
    bool start() {
        Screen::setSize(1280, 720);
        if (!startBuildListScene(sim.world, "Controllers"))
            return false;
        sim.steps(5);
        switcher = sim.world.findFirst<ControllerSwitcher>();
        return switcher != nullptr;
    }
    /// Names of the controllers whose objects are all on.
    std::vector<std::string> switchedOn() {
        std::vector<std::string> on;
        for (const ControllerChoice& c : switcher->controllers) {
            bool all = !c.objects.empty();
            for (const Ref<SceneObject>& o : c.objects)
                all = all && o && o->activeWithParents();
            if (all)
                on.push_back(c.name);
        }
        return on;
    }
};

}  // namespace

TEST(ControllersScene, EachNumberKeyPicksAControllerThatItsOwnInputMovesTheRightWay) {
    Room room;
    ASSERT_TRUE(room.start()) << room.sim.logText();
    Sim& sim = room.sim;
    ASSERT_EQ(room.switcher->controllers.size(), std::size(kCases));
    auto* label = objectNamed(sim, "Active")->component<Text>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tapKey(sim, c.number);
        sim.steps(20);  // let a body settle on the floor
        EXPECT_EQ(room.switchedOn(), std::vector<std::string>{c.name}) << "only the chosen one is on";
        EXPECT_NE(label->text.find(c.name), std::string::npos) << label->text;
        SceneObject* moved = objectNamed(sim, c.moved);
        ASSERT_NE(moved, nullptr);
        Vector3 before = moved->transform().position();
        switch (c.drive) {
        case Drive::Key:
            holdKey(sim, c.input, 60);
            break;
        case Drive::UiStick: {
            SceneObject* stick = stickOf(*objectNamed(sim, c.input));
            ASSERT_NE(stick, nullptr);
            Vector2 centre = screenCentre(*stick);
            fingerDown(sim, 3, centre);
            sim.step();
            drag(sim, 3, centre + c.stick * 80, 4);
            sim.steps(56);
            lift(sim, 3);
            break;
        }
        case Drive::MouseRight:
            for (int i = 0; i < 10; ++i) {
                moveMouseBy(sim, {4, 0});
                sim.step();
            }
            break;
        }
        sim.steps(30);  // the key axes and eased speeds run out
        Vector3 d = moved->transform().position() - before;
        d.y = 0;
        EXPECT_GT(d.length(), 0.5f) << cat(d);
        EXPECT_GT(Vector3::dot(d.normalized(), c.way), 0.9f) << cat(d);
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(ControllersScene, TheButtonRowPicksTooAndAStrayPickChangesNothing) {
    Room room;
    ASSERT_TRUE(room.start()) << room.sim.logText();
    Sim& sim = room.sim;
    EXPECT_EQ(room.switchedOn(), std::vector<std::string>{"FirstPersonController"}) << "the first is on at the start";
    Vector2 button = screenCentre(*objectNamed(sim, "Pick6"));
    fingerDown(sim, 0, button);
    sim.step();
    lift(sim, 0);
    sim.steps(2);
    EXPECT_EQ(room.switchedOn(), std::vector<std::string>{"PlayerControl"});
    EXPECT_EQ(objectNamed(sim, "Pick6")->component<Image>()->color, room.switcher->activeColor);
    EXPECT_EQ(objectNamed(sim, "Pick1")->component<Image>()->color, room.switcher->idleColor);

    room.switcher->Select(8);
    tapKey(sim, "9");  // past the eight
    sim.step();
    EXPECT_EQ(room.switchedOn(), std::vector<std::string>{"PlayerControl"});
    EXPECT_TRUE(sim.logged("no controller 8"));
}
