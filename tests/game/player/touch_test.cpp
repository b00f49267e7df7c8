// The touch surfaces, driven by fingers through the real input service and UI event system.
#include <gtest/gtest.h>

#include "engine/scene/Validate.h"
#include "tests/game/player/PlayerSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
struct TouchSim {
    Sim sim;
    TouchControls t;
    TouchSim() {
        useFixedFrames(sim);
        t = spawnTouchControls(sim);
        sim.step();  // starts
    }
    Vector2 centreOf(FP_Button& b) {
        auto& r = dynamic_cast<RectTransform&>(b.transform());
        Vector3 c[4];
        r.worldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // Press and release each get their own step, so they arrive in different frames. The method
    // returns right after the release frame, with nothing stepped beyond it.
    void tapButton(FP_Button& b, int finger = 1) {
        fingerDown(sim, finger, centreOf(b));
        sim.step();
        lift(sim, finger);
        sim.step();
    }
};
struct KnobCase {
    Vector2 dragBy;
    Vector2 expected;
};
}  // namespace

TEST(FP_Joystick, CoordinatesFollowTheKnobAndStopAtTheRim) {
    // The knob travels 65 units, and the coordinates are its offset divided by that: 32.5 gives
    // 0.5 and -13 gives -0.2. A drag of (300, 400) is 500 long, so it is cut to (39, 52), which
    // reads as (0.6, 0.8).
    const KnobCase cases[] = {
        {{32.5f, 0}, {0.5f, 0}},     // half way out
        {{0, 65}, {0, 1}},           // exactly on the rim
        {{300, 400}, {0.6f, 0.8f}},  // beyond the rim: on it, length 1
        {{-13, 0}, {-0.2f, 0}},
    };
    for (const KnobCase& c : cases) {
        // Each case gets a fresh simulation because the finger is never lifted, and a held knob
        // would carry over into the next case.
        TouchSim s;
        fingerDown(s.sim, 0, s.t.stickCentre);
        s.sim.step();
        drag(s.sim, 0, s.t.stickCentre + c.dragBy);
        Vector2 got = s.t.stick->Coordinates();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.dragBy;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.dragBy;
        // The knob itself must stay inside the rim, not just the reported value. The extra 0.001
        // allows for float rounding.
        EXPECT_LE(s.t.stick->stick->anchoredPosition.length(), 65.001f);
    }
}

TEST(FP_Joystick, KnobReturnsByTheRateEachPhysicsStepAndAPressStopsIt) {
    TouchSim s;
    fingerDown(s.sim, 0, s.t.stickCentre);
    s.sim.step();
    drag(s.sim, 0, s.t.stickCentre + Vector2(50, 0));
    lift(s.sim, 0);
    s.sim.step();  // released this frame, then one physics step next frame
    float before = s.t.stick->stick->anchoredPosition.x;
    s.sim.step();
    // One physics step of 0.02 s at rate 15 takes away 0.3 of the offset, so a knob at 50 moves to
    // 35. Comparing with the value read just before keeps the check independent of where the
    // release left it.
    EXPECT_NEAR(s.t.stick->stick->anchoredPosition.x, before * (1 - 15 * 0.02f), 1e-3f);
    EXPECT_TRUE(s.t.stick->Returning());
    // The new finger lands 10 units off centre and is never dragged, so the press alone has to
    // stop the return and place the knob at 10 / 65, about 0.154.
    fingerDown(s.sim, 0, s.t.stickCentre + Vector2(10, 0));
    s.sim.step();
    EXPECT_FALSE(s.t.stick->Returning());
    EXPECT_NEAR(s.t.stick->Coordinates().x, 10 / 65.0f, 1e-3f);
}

TEST(FP_Button, ClickAndReleasePulsesEndAfterTheNextFrameAndCrouchToggles) {
    TouchSim s;
    FP_Button& b = *s.t.crouch;
    struct Reader : Behaviour {  // reads in its update, as the motor does
        Ref<FP_Button> button;
        std::vector<std::string> seen;
        void update() override {
            // One entry per frame, three places wide: C for clicked, R for released, P for held,
            // and a dash where the answer is no.
            seen.push_back(std::string(button->ClickedThisFrame() ? "C" : "-") +
                           (button->ReleasedThisFrame() ? "R" : "-") + (button->IsPressed() ? "P" : "-"));
        }
    };
    auto& reader = s.sim.add<Reader>(s.sim.spawn("reader"));
    reader.button = &b;
    s.sim.step();
    // Drops the entry of the warm-up step, so that exactly six remain: three frames held and three
    // after the lift.
    reader.seen.clear();
    fingerDown(s.sim, 1, s.centreOf(b));
    s.sim.steps(3);
    lift(s.sim, 1);
    s.sim.steps(3);
    // The press arrives in frame 1's event step, before every reader's update: the pulse is
    // seen in that frame and by every reader of the next one, then ends.
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"C-P", "C-P", "--P", "-R-", "-R-", "---"}));
    EXPECT_TRUE(b.IsToggled());
    s.tapButton(b);
    EXPECT_FALSE(b.IsToggled()) << "two presses leave crouch off";
}

TEST(FP_Button, ReloadReportsOnceAfterReleaseAndStickAndLookWorkTogether) {
    TouchSim s;
    SceneObject& body = s.sim.spawn("Player");
    // The component is attached and given its controls within one load, so all three references
    // are set before the first step runs.
    s.sim.world.beginLoad();
    auto* in = body.attach<FP_Input>();
    in->mobileInputs.moveJoystick = s.t.stick;
    in->mobileInputs.lookPad = s.t.lookPad;
    in->mobileInputs.reloadButton = s.t.reload;
    s.sim.world.endLoad();

    // Reload answers to the release and not to the press, so it has to stay false for as long as
    // the finger is down.
    fingerDown(s.sim, 2, s.centreOf(*s.t.reload));
    s.sim.step();
    EXPECT_FALSE(in->Reload()) << "nothing while held";
    lift(s.sim, 2);
    s.sim.step();
    EXPECT_TRUE(in->Reload());
    s.sim.step();
    // The release pulse is read here from outside, after the step has finished: still up after the
    // frame of the lift, over after the next one.
    EXPECT_FALSE(in->Reload());

    // Stick with one finger, look pad with another, in the same frames.
    fingerDown(s.sim, 0, s.t.stickCentre);
    fingerDown(s.sim, 1, {900, 400});
    s.sim.step();
    // A push over the full 65 units upwards becomes 1 on the forward axis z. The other finger goes
    // from (900, 400) to (930, 390) in the same frame, and the look delta is that plain
    // difference, (30, -10).
    fingerMove(s.sim, 0, s.t.stickCentre + Vector2(0, 65));
    fingerMove(s.sim, 1, {930, 390});
    s.sim.step();
    EXPECT_NEAR(in->GetMoveAxis().z, 1, 1e-3f);
    Vector3 look = in->GetLookDelta();
    EXPECT_NEAR(look.x, 30, 1e-3f);
    EXPECT_NEAR(look.y, -10, 1e-3f);
    s.sim.step();
    EXPECT_NEAR(in->GetLookDelta().x, 0, 1e-6f) << "a resting finger stops the look after one frame";
    // No movement does not mean no touch: the pad still counts as pressed while its delta is zero.
    EXPECT_TRUE(s.t.lookPad->IsPressed());
}

TEST(FP_Lookpad, PausedFrameGivesNoVelocityAndTheViewStaysANumber) {
    Sim sim;
    useFixedFrames(sim);
    PlayerRig p = spawnPlayer(sim, {0, 0, 0}, true);
    spawnFloor(sim);
    settle(sim, p);
    fingerDown(sim, 1, {900, 400});
    sim.step();
    // At time scale 0 a frame lasts no time, so a finger speed found by dividing by it would be
    // infinite or not a number. Once in a rotation, such a value would stay there, which is why
    // the finger also moves during the pause.
    sim.world.setTimeScale(0);  // paused with the finger resting, then moving
    sim.steps(3);
    fingerMove(sim, 1, {950, 400});
    sim.steps(3);
    sim.world.setTimeScale(1);
    drag(sim, 1, {980, 420}, 3);
    Quaternion q = p.body->transform().rotation();
    Vector3 headEuler = p.head->localEulerAngles();
    // Checks the whole body rotation and the head's pitch, as a single bad component is enough to
    // spoil the view.
    for (float v : {q.x, q.y, q.z, q.w, headEuler.x})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(p.body->transform().eulerAngles().y, 0.5f) << "the view still turns after the pause";
}

TEST(FP_CameraLook, PausedFramesTurnNeitherBodyNorHeadAfterALookDrag) {
    // Runs once with the finger still down and once with it lifted, since the smoothed look can go
    // on turning the view in either state.
    for (bool liftedBeforePause : {false, true}) {
        Sim sim;
        useFixedFrames(sim);
        PlayerRig p = spawnPlayer(sim, {0, 0, 0}, true);
        spawnFloor(sim);
        settle(sim, p);
        fingerDown(sim, 1, {900, 400});
        sim.step();
        drag(sim, 1, {1000, 450}, 3);  // a fast drag leaves the smoothed look moving
        if (liftedBeforePause) {
            lift(sim, 1);
            sim.step();
        }
        sim.world.setTimeScale(0);
        // Taken after the clock is stopped and before any further step, so whatever difference
        // shows up later was made by the paused frames alone.
        Quaternion body = p.body->transform().rotation();
        Quaternion head = p.head->localRotation();
        sim.steps(50);
        EXPECT_LT(Quaternion::angle(body, p.body->transform().rotation()), 1e-3f)
            << (liftedBeforePause ? "finger lifted" : "finger held");
        EXPECT_LT(Quaternion::angle(head, p.head->localRotation()), 1e-3f)
            << (liftedBeforePause ? "finger lifted" : "finger held");
    }
}

TEST(FP_AND, SwitchesItsObjectOnAtTheFirstPressOnlyAndNotWhileNotInteractable) {
    for (bool interactable : {true, false}) {
        TouchSim s;
        SceneObject& lamp = s.sim.spawn("Lamp");
        // The lamp starts switched off, so finding it on can only be the work of the button.
        lamp.setActive(false);
        s.sim.world.beginLoad();
        auto& button = touchButton<FP_AND>(s.sim, *s.t.canvas, "LampButton", {600, 100});
        button.activeObject = &lamp;
        button.Interactable = interactable;
        s.sim.world.endLoad();
        s.sim.step();
        s.tapButton(button);
        EXPECT_EQ(lamp.activeFlag(), interactable);
        EXPECT_EQ(button.ObjectActivated(), interactable);
        s.sim.step();
        EXPECT_FLOAT_EQ(button.component<CanvasGroup>()->alpha,
                        interactable ? button.activeAlpha : button.defaultAlpha)
            << "a used switch stays lit at rest";
        // Switched off again by hand, the lamp has to stay off through a second tap, because the
        // button spends its one activation on the first.
        lamp.setActive(false);
        s.tapButton(button);
        EXPECT_FALSE(lamp.activeFlag()) << "never switched on twice";
    }
}

TEST(FP_FastTurn, ZTurnsTheBodyExactly180DegreesAndARepressRetargets) {
    Sim sim;
    SceneObject& body = sim.spawn("Player");
    body.transform().setRotation(Quaternion::fromEuler(0, 30, 0));
    sim.add<FP_FastTurn>(body);
    sim.step();
    // The flag is static and outlives a simulation, so a turn left unfinished elsewhere could
    // still be set here.
    FP_FastTurn::turn = false;
    // E is the use key: a press to open a door must not swing the player away from it.
    tapKey(sim, "e");
    sim.steps(30);
    EXPECT_FALSE(FP_FastTurn::turn) << "E turned the player";
    EXPECT_NEAR(body.transform().eulerAngles().y, 30, 1e-2f);
    tapKey(sim, "z");
    sim.step();
    EXPECT_TRUE(FP_FastTurn::turn);
    // Steps until the turn reports its end, with a limit of 60 so that a turn that never finishes
    // fails the next check instead of looping forever.
    for (int i = 0; i < 60 && FP_FastTurn::turn; ++i)
        sim.step();
    EXPECT_FALSE(FP_FastTurn::turn);
    // The angle between the rotations proves a half turn, and the yaw fixes the end point: 30 +
    // 180 = 210.
    EXPECT_NEAR(Quaternion::angle(body.transform().rotation(), Quaternion::fromEuler(0, 30, 0)), 180, 1e-2f);
    EXPECT_NEAR(body.transform().eulerAngles().y, 210, 1e-2f);
}

TEST(FP_Input, ValidateNamesAMissingStickWhileTouchInputIsOn) {
    // The first object leaves UseMobileInput at its default and the second turns it off. Just one
    // fault is expected, so the default must be on and a keyboard-only input must not be reported.
    TempContent content;
    content.write("scenes/a.json", R"({"objects": [
        {"name": "Touch", "components": [{"type": "FP_Input"}]},
        {"name": "Keys", "components": [{"type": "FP_Input", "UseMobileInput": false}]}]})");
    ValidateResult r = validateContent({content.path("scenes/a.json")});
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_NE(r.faults[0].find("/objects/0/components/0: FP_Input reads the touch controls"), std::string::npos)
        << r.faults[0];
}

TEST(Validate, NamesANeededComponentThatIsMissingAndSceneChangesOutsideTheBuildList) {
    TempContent content;
    EXPECT_TRUE(content.project(R"({"scenes": [{"name": "Level", "path": "scenes/a.json"}]})").empty());
    // Three of the four objects hold one mistake each: a missing FP_Input, a misspelt scene and no
    // scene at all. The last names a listed scene and must add nothing.
    content.write("scenes/a.json", R"({"objects": [
        {"name": "Motor", "components": [{"type": "CapsuleMover"}, {"type": "FP_FootSteps"}, {"type": "FP_Controller"}]},
        {"name": "Exit", "components": [{"type": "FP_Button2", "sceneName": "Levle"}]},
        {"name": "Nowhere", "components": [{"type": "FP_Button2"}]},
        {"name": "Back", "components": [{"type": "FP_Button2", "sceneName": "Level"}]}]})");
    content.write("scenes/b.json", R"({"objects": []})");
    ValidateResult r = validateContent();
    const std::string a = content.path("scenes/a.json") + ": ";
    ASSERT_EQ(r.faults.size(), 3u) << ::testing::PrintToString(r.faults);
    EXPECT_EQ(r.faults[0], a + "/objects/0/components/2: FP_Controller needs a FP_Input on the same object; add "
                               "{\"type\": \"FP_Input\"} to its components");
    EXPECT_EQ(r.faults[1], a + "/objects/1/components/0/sceneName: sceneName of FP_Button2: no scene 'Levle' in the "
                               "build list of project.json; did you mean 'Level'?");
    EXPECT_EQ(
        r.faults[2],
        a + "/objects/2/components/0/sceneName: sceneName of FP_Button2 is empty: name a scene of the build list");
    // A scene file outside the build list is a hint and not a fault, so it must not be counted
    // among the three above.
    ASSERT_EQ(r.hints.size(), 1u) << ::testing::PrintToString(r.hints);
    EXPECT_NE(r.hints[0].find("scenes/b.json: in no entry of the build list"), std::string::npos) << r.hints[0];
}

TEST(FP_Controller, WithoutItsInputTheFaultIsLoggedOnceWithTheObjectNotEveryFrame) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    sim.world.beginLoad();
    // The object gets everything but the FP_Input, so each update of the controller runs into the
    // same missing reference.
    SceneObject& body = sim.spawn("Player", {0, 1.1f, 0});
    body.attach<CapsuleMover>();
    body.attach<FP_FootSteps>();
    body.attach<FP_Controller>();
    sim.world.endLoad();
    sim.steps(60);
    // Sixty frames with the same fault must leave a single error, so the log stays readable while
    // the name of the object is still given.
    EXPECT_EQ(sim.errors(), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("Player: ")) << sim.logText();
    EXPECT_TRUE(sim.logged("FP_Controller.update: a reference to a FP_Input is not assigned")) << sim.logText();
}
