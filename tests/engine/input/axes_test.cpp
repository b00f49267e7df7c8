// Named axes and buttons: smoothing, snapping, mouse motion, configuration from project.json.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Project.h"
#include "engine/input/InputSystem.h"
#include "tests/support/InputSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// One key event per frame (or none), and the axis value expected after that frame.
struct AxisFrame {
    const char* event;  // "+d" press d, "-d" release d, "" nothing
    float value;
    // The unsmoothed reading, which jumps straight to -1, 0 or 1 as keys change while `value` is
    // still moving.
    float raw;
};
struct AxisCase {
    const char* label;
    bool snap;
    std::vector<AxisFrame> frames;
};

// Only the first character is tested and the rest is the key name, so "+right" presses "right". An
// empty string holds just its terminator, matches neither branch and leaves the frame without an
// event.
void apply(Sim& sim, const char* event) {
    if (event[0] == '+')
        keyDown(sim, event + 1);
    else if (event[0] == '-')
        keyUp(sim, event + 1);
}

// The list holds a single axis. Its dead zone of 0.001 is far below the smallest non-zero value in
// the tables, 0.25, so it never alters an expected number.
Json axisWith(bool snap) {
    Json a = {{"name", "Horizontal"}, {"positive", "d"},  {"negative", "a"}, {"secondPositive", "right"},
              {"returnSpeed", 2},         {"sensitivity", 4}, {"deadZone", 0.001},   {"snap", snap}};
    return Json::array({a});
}

}  // namespace

// The reversal cases differ only in `snap`. From 0.75, pressing "a" without it steps to 0.25, then
// -0.25; with it the value drops to 0 before the same 0.5 step and lands on -0.5. Opposite keys
// give a raw value of 0, which is no reversal, so even with `snap` on the axis falls at the return
// speed from 0.5 to 0.25.
TEST(Axes, KeyAxesRiseWithSensitivityFallAtReturnSpeedAndSnapOnReversal) {
    // dt 0.125: each frame moves 0.5 towards a held direction and 0.25 back towards 0.
    const AxisCase cases[] = {
        {"rise, hold at 1, fall",
         false,
         {{"+d", 0.5f, 1}, {"", 1, 1}, {"", 1, 1}, {"-d", 0.75f, 0}, {"", 0.5f, 0}, {"", 0.25f, 0}, {"", 0, 0}}},
        {"reversal without snap passes through the middle",
         false,
         {{"+d", 0.5f, 1}, {"", 1, 1}, {"-d", 0.75f, 0}, {"+a", 0.25f, -1}, {"", -0.25f, -1}, {"", -0.75f, -1}}},
        {"reversal with snap jumps to 0 first",
         true,
         {{"+d", 0.5f, 1}, {"", 1, 1}, {"-d", 0.75f, 0}, {"+a", -0.5f, -1}, {"", -1, -1}}},
        {"opposite keys together cancel", true, {{"+d", 0.5f, 1}, {"+a", 0.25f, 0}, {"", 0, 0}, {"-d", -0.5f, -1}}},
        {"the alternative key drives the same axis", false, {{"+right", 0.5f, 1}, {"-right", 0.25f, 0}}},
    };
    for (const AxisCase& c : cases) {
        // A new Sim per case starts the axis at 0 with no key held, as each table assumes.
        Sim sim;
        sim.dt = 0.125f;
        input(sim).setAxes(axisWith(c.snap));
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // The event has to be queued before the step, because the expected values are those
            // after the frame that takes it in.
            apply(sim, c.frames[i].event);
            sim.step();
            EXPECT_FLOAT_EQ(Input::axis("Horizontal"), c.frames[i].value) << c.label << ", frame " << i;
            EXPECT_EQ(Input::axisUnsmoothed("Horizontal"), c.frames[i].raw) << c.label << ", frame " << i;
        }
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

TEST(Axes, SmoothingRunsOnRealTimeSoItWorksWhilePaused) {
    Sim sim;
    sim.dt = 0.125f;
    input(sim).setAxes(axisWith(false));
    // Smoothing by scaled time would move 4 * 0 = 0 here; real time gives 4 * 0.125 = 0.5.
    sim.world.setTimeScale(0);
    keyDown(sim, "d");
    sim.step();
    EXPECT_FLOAT_EQ(Input::axis("Horizontal"), 0.5f);
}

TEST(Axes, MouseAxesReadThisFramesMotionScaled) {
    Sim sim;
    // This move and its step only settle the starting position, so the next frame holds nothing
    // but the relative moves.
    moveMouse(sim, {100, 100});
    sim.step();
    moveMouseBy(sim, {30, -20});
    moveMouseBy(sim, {10, 0});
    scroll(sim, {0, -3});
    sim.step();
    EXPECT_FLOAT_EQ(Input::axis("Mouse X"), 4.0f);      // 40 px at the default 0.1
    EXPECT_FLOAT_EQ(Input::axisUnsmoothed("Mouse Y"), -2.0f);  // down is negative
    EXPECT_FLOAT_EQ(Input::axis("Mouse ScrollWheel"), -0.3f);
    // A frame without mouse events reads 0 at once: motion is not carried over or eased back as a
    // key axis is.
    sim.step();
    EXPECT_EQ(Input::axis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::axis("Mouse ScrollWheel"), 0.0f);

    input(sim).setAxes(Json::parse(R"([{"name": "Look", "type": "mouse", "axis": "y", "sensitivity": 2,
                                        "invert": true}])"));
    // 5 px * 2 = 10, and `invert` turns it into -10.
    moveMouseBy(sim, {0, 5});
    sim.step();
    EXPECT_FLOAT_EQ(Input::axis("Look"), -10.0f);
}

TEST(Axes, ButtonsReadTheirKeysAndMouseButtons) {
    Sim sim;
    input(sim).setMobileMode(false);
    keyDown(sim, "space");
    sim.step();
    EXPECT_TRUE(Input::buttonHeld("Jump"));
    EXPECT_TRUE(Input::buttonPressed("Jump"));
    EXPECT_FLOAT_EQ(Input::axisUnsmoothed("Jump"), 1.0f);
    keyUp(sim, "space");
    mouseDown(sim, 0);
    sim.step();
    EXPECT_TRUE(Input::buttonReleased("Jump"));
    EXPECT_FALSE(Input::buttonHeld("Jump"));
    EXPECT_TRUE(Input::buttonPressed("Fire1"));  // "mouse 0" is Fire1's alternative
    EXPECT_FALSE(Input::buttonHeld("Fire2"));
}

TEST(Axes, AnUnknownAxisReadsZeroAndIsReportedOncePerName) {
    Sim sim;
    // Nine faulty reads over three frames use two names, so two errors are expected; `axis` and
    // `buttonHeld` share the report for one name.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::axis("Horizontl"), 0.0f);
        EXPECT_FALSE(Input::buttonHeld("Horizontl"));
        EXPECT_EQ(Input::axisUnsmoothed("Sprint"), 0.0f);
        sim.step();
    }
    EXPECT_EQ(sim.errors(), 2) << sim.logText();
    EXPECT_TRUE(sim.logged("'Horizontl'"));
    EXPECT_TRUE(sim.logged("'Sprint'"));
}

TEST(Axes, TheProjectsAxesReplaceTheDefaultsAndFaultyEntriesAreSkipped) {
    // The settings are shared by the whole process, so they are put back at the end. The checks in
    // between are EXPECTs, which carry on after a failure, so the restore is still reached.
    Json saved = Project::settings().inputAxes;
    Project::settings().inputAxes = Json::parse(R"([
        {"name": "Lean", "positive": "e", "negative": "q", "returnSpeed": 1000, "sensitivity": 1000},
        {"name": "Crouch", "positive": "ctrl"},
        {"name": "Spin", "type": "gamepad"},
        {"positive": "x"},
        {"name": "Lean", "positive": "z"},
        {"name": "Peek", "positive": "p", "gravity": 3}
    ])");
    {
        Sim sim;
        keyDown(sim, "q");
        sim.step();
        // A sensitivity of 1000 reaches the limit in one frame of 1 ms or more. It also proves
        // that the first "Lean" was kept, as the second has no "q".
        EXPECT_FLOAT_EQ(Input::axis("Lean"), -1.0f);
        EXPECT_EQ(Input::axis("Crouch"), 0.0f);  // its key name was wrong: left out
        EXPECT_TRUE(sim.logged("\"ctrl\""));
        EXPECT_TRUE(sim.logged("\"gamepad\""));
        EXPECT_TRUE(sim.logged("needs a \"name\""));
        EXPECT_TRUE(sim.logged("second axis"));
        EXPECT_TRUE(sim.logged("(\"Peek\"): unknown field \"gravity\", ignored"));
        keyDown(sim, "p");
        sim.step();
        EXPECT_TRUE(Input::buttonHeld("Peek")) << "an unknown field does not drop its entry";
        EXPECT_EQ(Input::axis("Horizontal"), 0.0f);  // defaults are replaced, not merged
        EXPECT_TRUE(sim.logged("'Horizontal'"));
    }
    Project::settings().inputAxes = saved;

    Sim sim;  // without project axes, the built-in ones
    keyDown(sim, "w");
    sim.step();
    EXPECT_GT(Input::axis("Vertical"), 0.0f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Axes, TheShippedProjectFileDefinesEveryAxisWithoutFaults) {
    Sim sim;
    std::ifstream in("content/project.json");
    ASSERT_TRUE(in) << "run from the repository root";
    Json project = Json::parse(in);
    input(sim).setAxes(project.at("inputAxes"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
    // Reading an undefined axis logs its name in quotes, so the value is dropped and only the log
    // matters.
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Jump", "Fire1"}) {
        Input::axis(axis);
        EXPECT_FALSE(sim.logged(std::string("'") + axis + "'")) << axis;
    }
}
