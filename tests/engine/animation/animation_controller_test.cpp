/*
 * Builds small clips and controllers from JSON, plays them on an object in a Sim one frame at a
 * time, and checks which state is current, where the object ended up and what was logged. A clip
 * is made under a short name such as "at_a", and controllers refer to it as
 * animations/at_a.clip.json, so each test makes its clips before the first frame runs. Parameters
 * are set between frames and take effect in the next step. The callback tests share one global
 * pointer, g_calls, through which behaviours created by the controller write into a vector local
 * to the test. Expected positions and times follow from the clip's keys and the frame length in
 * sim.dt.
 */
#include <gtest/gtest.h>

#include "tests/support/AnimationSim.h"

using namespace tx;
using namespace tx::test;

namespace {

/// Two one-second clips that put the object at x = 0 (state A) or x = 10 (state B), so the
/// object's position tells which state plays.
void putStateClips() {
    // Both keys hold the same value, so the position depends only on which state plays and not on
    // how far it has played.
    clipFromJson(R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]})",
                 "at_a");
    clipFromJson(R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [10, 0, 0]], [1, [10, 0, 0]]]}]})",
                 "at_b");
}

// Assembles a controller from JSON fragments. The parameters argument is a whole array, while aToB
// goes inside the brackets of A's transition list. The extra text lands straight after B's clip,
// so it has to begin with a comma, as in `, "transitions": [...]`. Left empty, it gives B no way
// out. A is listed first and is the state the tests start in.
std::shared_ptr<StateGraph> twoStates(const std::string& parameters, const std::string& aToB,
                                              const std::string& extra = "") {
    putStateClips();
    std::string json = R"({"parameters": )" + parameters + R"(, "states": [
        {"name": "A", "clip": "animations/at_a.clip.json", "transitions": [)" +
                       aToB + R"(]},
        {"name": "B", "clip": "animations/at_b.clip.json")" +
                       extra + "}]}";
    return controllerFromJson(json.c_str());
}

// Names the state the layer is in. A state that is still being faded in is read with nextState
// instead.
std::string state(const AnimationController& a, int layer = 0) {
    return a.currentState(layer).name;
}

}  // namespace

// Each row runs in a fresh Sim. The near value is held for three frames and must leave the
// controller in A, then the set value must reach B within a single frame. Together they pin the
// comparison as strict: "above 2" refuses 2 and accepts 3, and "below 0.5" refuses 0.5 and accepts
// 0.49.
TEST(AnimationController, TransitionsFollowEveryKindOfCondition) {
    struct Case {
        const char* parameter;  // declaration
        const char* condition;
        std::function<void(AnimationController&)> set;   // makes the condition hold
        std::function<void(AnimationController&)> near;  // a value just short of it
    };
    // The rows for "unset", "below" and "isNot" carry a default because a parameter starting at
    // false or 0 would already satisfy them. For a trigger, the near step is simply leaving it
    // cleared.
    const Case cases[] = {
        {R"({"name": "go", "type": "trigger"})", R"({"parameter": "go", "test": "set"})",
         [](AnimationController& a) { a.raiseTrigger("go"); }, [](AnimationController& a) { a.clearTrigger("go"); }},
        {R"({"name": "go", "type": "bool"})", R"({"parameter": "go", "test": "set"})",
         [](AnimationController& a) { a.setBoolParameter("go", true); }, [](AnimationController& a) { a.setBoolParameter("go", false); }},
        {R"({"name": "go", "type": "bool", "default": true})", R"({"parameter": "go", "test": "unset"})",
         [](AnimationController& a) { a.setBoolParameter("go", false); }, [](AnimationController& a) { a.setBoolParameter("go", true); }},
        {R"({"name": "n", "type": "int"})", R"({"parameter": "n", "test": "above", "value": 2})",
         [](AnimationController& a) { a.setIntegerParameter("n", 3); }, [](AnimationController& a) { a.setIntegerParameter("n", 2); }},
        {R"({"name": "n", "type": "int", "default": 9})", R"({"parameter": "n", "test": "below", "value": 2})",
         [](AnimationController& a) { a.setIntegerParameter("n", 1); }, [](AnimationController& a) { a.setIntegerParameter("n", 2); }},
        {R"({"name": "n", "type": "int"})", R"({"parameter": "n", "test": "is", "value": 4})",
         [](AnimationController& a) { a.setIntegerParameter("n", 4); }, [](AnimationController& a) { a.setIntegerParameter("n", 5); }},
        {R"({"name": "n", "type": "int", "default": 4})", R"({"parameter": "n", "test": "isNot", "value": 4})",
         [](AnimationController& a) { a.setIntegerParameter("n", -4); }, [](AnimationController& a) { a.setIntegerParameter("n", 4); }},
        {R"({"name": "f", "type": "float"})", R"({"parameter": "f", "test": "above", "value": 0.5})",
         [](AnimationController& a) { a.setFloatParameter("f", 0.51f); }, [](AnimationController& a) { a.setFloatParameter("f", 0.5f); }},
        {R"({"name": "f", "type": "float", "default": 1})", R"({"parameter": "f", "test": "below", "value": 0.5})",
         [](AnimationController& a) { a.setFloatParameter("f", 0.49f); }, [](AnimationController& a) { a.setFloatParameter("f", 0.5f); }},
    };
    for (const Case& c : cases) {
        Sim sim;
        SceneObject& o = sim.spawn();
        AnimationController& a = addAnimationController(sim, o,
                                  twoStates(std::string("[") + c.parameter + "]",
                                            std::string(R"({"to": "B", "conditions": [)") + c.condition + "]}"));
        // Set before the first frame, so no transition has been tested yet when the near value
        // takes hold.
        c.near(a);
        sim.steps(3);
        EXPECT_EQ(state(a), "A") << c.condition;
        EXPECT_EQ(o.transform().position().x, 0) << c.condition;
        c.set(a);
        // One frame has to be enough both to take the transition and to write the new state's
        // pose. If the pose came a frame late, the position would still be 0 here.
        sim.step();
        EXPECT_EQ(state(a), "B") << c.condition;
        EXPECT_EQ(o.transform().position().x, 10) << "the new state's pose shows in the same frame";
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

TEST(AnimationController, ConditionsOfOneTransitionMustAllHold) {
    Sim sim;
    SceneObject& o = sim.spawn();
    AnimationController& a = addAnimationController(sim, o,
                              twoStates(R"([{"name": "x", "type": "bool"}, {"name": "y", "type": "bool"}])",
                                        R"({"to": "B", "conditions": [{"parameter": "x", "test": "set"},
                                                                              {"parameter": "y", "test": "set"}]})"));
    // With x alone the transition must stay shut for two frames. Since x is a bool it keeps its
    // value, so setting y later completes the pair without x being set again.
    a.setBoolParameter("x", true);
    sim.steps(2);
    EXPECT_EQ(state(a), "A");
    a.setBoolParameter("y", true);
    sim.step();
    EXPECT_EQ(state(a), "B");
}

TEST(AnimationController, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    // A -> B and B -> A both on "hit": one trigger moves one step, not back and forth.
    Sim sim;
    SceneObject& o = sim.spawn();
    AnimationController& a =
        addAnimationController(sim, o,
                    twoStates(R"([{"name": "hit", "type": "trigger"}, {"name": "other", "type": "trigger"}])",
                              R"({"to": "B", "conditions": [{"parameter": "hit", "test": "set"}]})",
                              R"(, "transitions": [{"to": "A", "conditions": [{"parameter": "hit", "test": "set"}]}])"));
    // Both triggers are raised before the same frame, so the only difference between them is that
    // a transition tests "hit" and none tests "other".
    a.raiseTrigger("hit");
    a.raiseTrigger("other");
    sim.step();
    EXPECT_EQ(state(a), "B");
    // Triggers can be read through boolParameter too: false means consumed or cleared, true means
    // still waiting.
    EXPECT_FALSE(a.boolParameter("hit"));
    EXPECT_TRUE(a.boolParameter("other")) << "a trigger no transition tested stays set";
    // B's way back to A also tests "hit", so if the trigger were still set, one of these frames
    // would return to A.
    sim.steps(5);
    EXPECT_EQ(state(a), "B") << "the trigger was used up by the first transition";
    a.raiseTrigger("hit");
    sim.step();
    EXPECT_EQ(state(a), "A");
    a.clearTrigger("other");
    EXPECT_FALSE(a.boolParameter("other"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(AnimationController, ExitTimeWaitsForTheNormalizedTimeOfTheState) {
    Sim sim;
    // With steps of 0.1 s, a leave time of 0.55 falls between two frames, so rounding in the
    // summed time cannot decide which frame takes the transition.
    sim.dt = 0.1f;
    SceneObject& o = sim.spawn();
    // A loops (1 s); leaving at 0.5 only once "go" is set: the next pass of 0.5 in a later loop.
    AnimationController& a =
        addAnimationController(sim, o,
                    twoStates(R"([{"name": "go", "type": "bool"}])",
                              R"({"to": "B", "leaveAt": 0.55, "conditions": [{"parameter": "go", "test": "set"}]})"));
    sim.steps(4);  // 0.4
    a.setBoolParameter("go", true);
    sim.step();  // 0.5
    EXPECT_EQ(state(a), "A");
    sim.step();  // 0.6: passes 0.55
    EXPECT_EQ(state(a), "B");

    // Set after the leave time of this loop: waits for the next one.
    Sim sim2;
    sim2.dt = 0.1f;
    SceneObject& o2 = sim2.spawn();
    AnimationController& b =
        addAnimationController(sim2, o2,
                    twoStates(R"([{"name": "go", "type": "bool"}])",
                              R"({"to": "B", "leaveAt": 0.55, "conditions": [{"parameter": "go", "test": "set"}]})"));
    // At 0.7 the leave time of this loop has gone by. Comparing the progress with 0.55 alone would
    // leave in the very next frame, whereas the transition needs the frame in which 0.55 is
    // crossed, and that is next at 1.55.
    sim2.steps(7);  // 0.7
    b.setBoolParameter("go", true);
    sim2.steps(8);  // 1.5
    EXPECT_EQ(state(b), "A");
    sim2.step();  // 1.6
    EXPECT_EQ(state(b), "B");
    // The leave time was crossed at 1.55 and the frame ended at 1.6, but the 0.05 s left over is
    // not carried into B.
    EXPECT_NEAR(b.currentState(0).progress, 0, 1e-6f) << "B starts from its beginning";
}

TEST(AnimationController, ExitTimeAloneLeavesAStateThatDoesNotLoopWhenItEnds) {
    // The clip lasts 0.5 s and does not loop. A leave time is a fraction of the clip, so leaveAt 1
    // means 0.5 s here, not one second.
    clipFromJson(R"({"curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [1, 0, 0]]]}]})", "once");
    putStateClips();
    auto c = controllerFromJson(R"({"states": [
        {"name": "Swing", "clip": "animations/once.clip.json", "transitions": [{"to": "Rest", "leaveAt": 1}]},
        {"name": "Rest", "clip": "animations/at_b.clip.json"}]})");
    Sim sim;
    sim.dt = 0.1f;
    SceneObject& o = sim.spawn();
    AnimationController& a = addAnimationController(sim, o, c);
    sim.steps(4);
    EXPECT_EQ(state(a), "Swing");
    // Four frames make 0.4 s, which is 0.4 / 0.5 = 0.8 of the way to x = 1. The fifth frame
    // reaches the end, and the transition fires without any condition.
    EXPECT_NEAR(o.transform().position().x, 0.8f, 1e-5f);
    sim.step();
    EXPECT_EQ(state(a), "Rest");
}

TEST(AnimationController, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirTarget) {
    putStateClips();
    auto c = controllerFromJson(R"({"parameters": [{"name": "die", "type": "bool"}, {"name": "walk", "type": "bool"}],
        "states": [{"name": "Idle", "clip": "animations/at_a.clip.json",
                    "transitions": [{"to": "Walk", "conditions": [{"parameter": "walk", "test": "set"}]}]},
                   {"name": "Walk", "clip": "animations/at_a.clip.json"},
                   {"name": "Dead", "clip": "animations/at_b.clip.json"}],
        "fromAnyState": [{"to": "Dead", "conditions": [{"parameter": "die", "test": "set"}]}]})");
    // Dead is reached once from Idle, which has a transition of its own, and once from Walk, which
    // has none. Idle and Walk play the same clip, so the state's name is checked here and not the
    // position.
    for (bool walkFirst : {false, true}) {
        Sim sim;
        AnimationController& a = addAnimationController(sim, sim.spawn(), c);
        if (walkFirst) {
            a.setBoolParameter("walk", true);
            sim.step();
            ASSERT_EQ(state(a), "Walk");
        }
        a.setBoolParameter("die", true);
        sim.step();
        EXPECT_EQ(state(a), "Dead") << walkFirst;
        sim.steps(30);
        EXPECT_EQ(state(a), "Dead");
        // The frame that enters Dead leaves its progress at 0, and 30 more frames of 1/60 s bring
        // a one-second clip to 0.5. Restarting while "die" stays true would hold the progress near
        // 0.
        EXPECT_NEAR(a.currentState(0).progress, 30 / 60.0f, 1e-4f)
            << "a bool that stays true does not restart the state it leads to";
    }
}

TEST(AnimationController, UnknownOrMistypedParametersAreReportedOnceAndChangeNothing) {
    Sim sim;
    AnimationController& a = addAnimationController(sim, sim.spawn("Door"),
                              twoStates(R"([{"name": "Open", "type": "bool"}])",
                                        R"({"to": "B", "conditions": [{"parameter": "Open", "test": "set"}]})"));
    a.setBoolParameter("Opne", true);
    a.setBoolParameter("Opne", true);
    // The same wrong name was set twice and counts as one error. The count is taken here, before
    // the calls below add messages of their own.
    EXPECT_EQ(sim.errors(), 1);
    EXPECT_TRUE(sim.logged("parameter 'Opne' does not exist in controller 'test'")) << sim.logText();
    a.raiseTrigger("Open");  // a bool set as a trigger
    EXPECT_TRUE(sim.logged("parameter 'Open' of controller 'test' is a bool, not a trigger")) << sim.logText();
    // Reading a parameter the controller does not have gives 0.
    EXPECT_EQ(a.floatParameter("Speed"), 0);
    sim.steps(3);
    EXPECT_EQ(state(a), "A");
    // The earlier raiseTrigger on this bool was refused, so its value is still false and A was not
    // left.
    EXPECT_FALSE(a.boolParameter("Open"));
    a.play("Nowhere");
    EXPECT_TRUE(sim.logged("state 'Nowhere' does not exist in controller 'test'")) << sim.logText();
    EXPECT_EQ(state(a), "A");

    Sim bare;
    // Added without a graph. Two calls and two frames on such a controller must add up to one
    // logged line, not one for each call or frame.
    AnimationController& none = bare.add<AnimationController>(bare.spawn());
    none.setBoolParameter("Open", true);
    none.play("Open");
    bare.steps(2);
    EXPECT_EQ(bare.errors(), 1) << bare.logText();
    EXPECT_TRUE(bare.logged("AnimationController has no controller")) << bare.logText();
}

namespace {
// The controller creates the Journal instances from JSON, so a test cannot hand them a vector
// directly and points this at its own instead. It must go back to null before that vector goes out
// of scope, or a later Journal would write into a dead object. While it is null, calls are not
// recorded.
std::vector<std::string>* g_calls = nullptr;

// Writes each state callback as label:what(state,layer), for example "a:enter(A,0)", so a test can
// compare the whole sequence of calls as a list of strings. The two fields are filled from the
// behaviour's entry in the controller JSON.
class Journal : public StateBehaviour {
public:
    std::string label = "?";
    bool playOnEnter = false;
    void note(const char* what, const StateInfo& info, int layer) {
        if (g_calls)
            g_calls->push_back(label + ":" + what + "(" + info.name + "," + std::to_string(layer) + ")");
    }
    void stateEntered(AnimationController& a, const StateInfo& info, int layer) override {
        note("enter", info, layer);
        // Calls back into the controller while it is still inside its own enter callback, which is
        // the reentrant case that PlayingFromACallbackIsSafeAndBounded relies on.
        if (playOnEnter)
            a.play("A");  // bounces back at once
    }
    void stateUpdated(AnimationController&, const StateInfo& info, int layer) override { note("update", info, layer); }
    void stateLeft(AnimationController&, const StateInfo& info, int layer) override { note("exit", info, layer); }
    // The names given here are the keys accepted in JSON. A key that is not among them, such as
    // "lable", is reported as an unknown field.
    static void describe(Schema<Journal>& s) {
        s.field("label", &Journal::label).field("playOnEnter", &Journal::playOnEnter);
    }
};
// Makes the type available to controllers as "type": "Journal".
TX_REGISTER_STATE_BEHAVIOUR(Journal);
}  // namespace

TEST(StateBehaviour, EnterUpdateAndExitComeInOrder) {
    putStateClips();
    auto c =
        controllerFromJson(R"({"parameters": [{"name": "go", "type": "trigger"}, {"name": "back", "type": "trigger"}],
        "states": [
          {"name": "A", "clip": "animations/at_a.clip.json", "behaviours": [{"type": "Journal", "label": "a"}],
           "transitions": [{"to": "B", "conditions": [{"parameter": "go", "test": "set"}]}]},
          {"name": "B", "clip": "animations/at_b.clip.json", "behaviours": [{"type": "Journal", "label": "b"}],
           "transitions": [{"to": "A", "duration": 0.05, "conditions": [{"parameter": "back", "test": "set"}]}]}]})");
    std::vector<std::string> calls;
    g_calls = &calls;
    Sim sim;
    sim.dt = 0.02f;
    AnimationController& a = addAnimationController(sim, sim.spawn(), c);
    sim.steps(2);
    // The frame that enters a state does not also update it, so two frames give one enter and one
    // update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:enter(A,0)", "a:update(A,0)"}));
    calls.clear();
    a.raiseTrigger("go");  // instant: A leaves before B starts
    sim.steps(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:exit(A,0)", "b:enter(B,0)", "b:update(B,0)"}));
    calls.clear();
    a.raiseTrigger("back");  // a 0.05 s fade: both play, then B leaves
    sim.steps(4);
    // With frames of 0.02 s, the fade begins in the first frame, stands at 0.02 and 0.04 s in the
    // next two, and passes its 0.05 s in the fourth at 0.06 s. In that fourth frame B is left
    // without a last update, and A is updated alone. While both play, the state being left is
    // updated first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:enter(A,0)", "b:update(B,0)",   // the fade starts
                                               "b:update(B,0)", "a:update(A,0)",  // both play
                                               "b:update(B,0)", "a:update(A,0)", "b:exit(B,0)",
                                               "a:update(A,0)"}));  // 0.06 s: B is done
    g_calls = nullptr;
}

TEST(StateBehaviour, EachControllerHasItsOwnConfiguredInstances) {
    putStateClips();
    auto c = controllerFromJson(R"({"states": [{"name": "A", "clip": "animations/at_a.clip.json",
        "behaviours": [{"type": "Journal", "label": "configured"}]}]})");
    std::vector<std::string> calls;
    g_calls = &calls;
    Sim sim;
    addAnimationController(sim, sim.spawn("one"), c);
    addAnimationController(sim, sim.spawn("two"), c);
    sim.step();
    // Both controllers use the same graph object, and each enters its state with the label taken
    // from JSON. The two lines are identical, so this shows that both were called but not which
    // came first.
    EXPECT_EQ(calls, (std::vector<std::string>{"configured:enter(A,0)", "configured:enter(A,0)"}));
    g_calls = nullptr;

    std::string error;
    std::vector<std::string> warnings;
    // Parsed directly so that the warnings can be read. The first behaviour has an unknown type,
    // the second a known type with a misspelt field. Neither makes the result null, unlike the
    // faults in BrokenControllersNameTheFaultAndItsPath.
    auto bad = StateGraph::fromJson(Json::parse(R"({"states": [{"name": "A",
        "behaviours": [{"type": "Jurnal"}, {"type": "Journal", "lable": "x"}]}]})"),
                                            error, warnings);
    ASSERT_NE(bad, nullptr) << "an unknown behaviour leaves the rest of the controller usable";
    // An ASSERT and not an EXPECT, because the lines below index into the list and must not run if
    // it is shorter.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("/states/0/behaviours/0: unknown state behaviour \"Jurnal\""), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("/states/0/behaviours/1/lable: unknown field"), std::string::npos) << warnings[1];
}

TEST(StateBehaviour, PlayingFromACallbackIsSafeAndBounded) {
    putStateClips();
    auto c = controllerFromJson(R"({"states": [
        {"name": "A", "clip": "animations/at_a.clip.json", "behaviours": [{"type": "Journal", "label": "a"}]},
        {"name": "B", "clip": "animations/at_b.clip.json", "behaviours": [{"type": "Journal", "label": "b", "playOnEnter": true}]}]})");
    std::vector<std::string> calls;
    g_calls = &calls;
    Sim sim;
    AnimationController& a = addAnimationController(sim, sim.spawn(), c);
    sim.step();
    // Drops the calls of the first frame, in which A was entered, so that the list below starts
    // with play.
    calls.clear();
    a.play("B");
    sim.step();
    // Playing B leaves A and enters B, whose enter callback plays A. That request leaves B again
    // and enters A, all by the end of the one frame and with no update in between. The chain stops
    // there because the Journal on A does not have playOnEnter set.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:exit(A,0)", "b:enter(B,0)", "b:exit(B,0)", "a:enter(A,0)"}));
    EXPECT_EQ(state(a), "A");
    g_calls = nullptr;
}

TEST(AnimationController, BlendTreesWeighTheirClipsByFloatParameters) {
    clipFromJson(R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]})",
                 "p0");
    clipFromJson(R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [0, 0, 4]], [1, [0, 0, 4]]]}]})",
                 "p4");
    clipFromJson(R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [8, 0, 0]], [1, [8, 0, 0]]]}]})",
                 "x8");
    // The children are listed with the higher threshold first, so the blend must work whatever
    // order they come in.
    auto c =
        controllerFromJson(R"({"parameters": [{"name": "speed", "type": "float"}, {"name": "turn", "type": "float"}],
        "layers": [{"states": [{"name": "Move", "blend": {"type": "1D", "parameter": "speed", "children": [
            {"clip": "animations/p4.clip.json", "threshold": 2}, {"clip": "animations/p0.clip.json", "threshold": 0}]}}]}]})");
    Sim sim;
    SceneObject& o = sim.spawn();
    AnimationController& a = addAnimationController(sim, o, c);
    struct Case {
        float speed, z;
    };
    // Between the thresholds 0 and 2 the weight is linear: speed 0.5 gives p4 a share of 0.5 / 2 =
    // 0.25, so z = 4 * 0.25 = 1. Speeds of -1 and 9 lie outside and take the nearest child alone,
    // not an extrapolated pose.
    for (Case k : {Case{-1, 0}, Case{0.5f, 1}, Case{1.5f, 3}, Case{2, 4}, Case{9, 4}}) {
        a.setFloatParameter("speed", k.speed);
        sim.step();
        EXPECT_NEAR(o.transform().position().z, k.z, 1e-5f) << k.speed;
    }
    auto d = controllerFromJson(R"({"parameters": [{"name": "x", "type": "float"}, {"name": "y", "type": "float"}],
        "states": [{"name": "Move", "blend": {"type": "2D", "parameters": ["x", "y"], "children": [
            {"clip": "animations/p0.clip.json", "position": [0, 0]}, {"clip": "animations/x8.clip.json", "position": [1, 0]},
            {"clip": "animations/p4.clip.json", "position": [0, 1]}]}}]})");
    // Replaces the graph of a controller that is already running. The new graph has its own
    // parameters, and y is never set, so it stays at 0 throughout.
    a.setGraph(d);
    a.setFloatParameter("x", 1);
    sim.step();
    EXPECT_NEAR(o.transform().position().x, 8, 1e-5f) << "on a child's point: that child alone";
    a.setFloatParameter("x", 0.5f);
    sim.step();  // half way between (0,0) and (1,0); (0,1) is further and weighs less
    Vector3 p = o.transform().position();
    // An even split between the first two children alone would give x = 4 and z = 0. The third
    // child must add some z but less than half of x. Ranges are used so that the test does not fix
    // the exact weighting formula.
    EXPECT_GT(p.x, 3);
    EXPECT_LT(p.x, 5);
    EXPECT_GT(p.z, 0);
    EXPECT_LT(p.z, p.x / 2);
}

TEST(AnimationController, FadeToBlendsThePosesOverItsDuration) {
    putStateClips();
    auto c = controllerFromJson(R"({"parameters": [{"name": "go", "type": "trigger"}], "states": [
        {"name": "A", "clip": "animations/at_a.clip.json",
         "transitions": [{"to": "B", "duration": 0.5, "conditions": [{"parameter": "go", "test": "set"}]}]},
        {"name": "B", "clip": "animations/at_b.clip.json"}]})");
    Sim sim;
    // A fade of 0.5 s at 0.125 s a frame adds a quarter of the weight each time. After the
    // starting frame x goes 2.5, 5, 7.5 and 10, and the fade is over when B has the full weight.
    sim.dt = 0.125f;
    SceneObject& o = sim.spawn();
    AnimationController& a = addAnimationController(sim, o, c);
    sim.step();
    a.raiseTrigger("go");
    sim.step();  // the fade starts: B weighs 0
    EXPECT_TRUE(a.isFading(0));
    EXPECT_EQ(a.nextState(0).name, "B");
    sim.step();
    EXPECT_NEAR(o.transform().position().x, 2.5f, 1e-4f);
    sim.step();
    EXPECT_NEAR(o.transform().position().x, 5, 1e-4f);
    sim.steps(2);
    EXPECT_FALSE(a.isFading(0));
    EXPECT_EQ(state(a), "B");
    EXPECT_NEAR(o.transform().position().x, 10, 1e-4f);

    // The trigger's fade began inside a frame and so showed a weight of 0 first. This one begins
    // before the frame, which therefore already counts: 0.125 / 0.25 = 0.5 puts x half way from 10
    // to 0.
    a.fadeTo("A", 0.25f);  // called between frames: the next frame is already a step into it
    sim.step();
    EXPECT_NEAR(o.transform().position().x, 5, 1e-4f);
    sim.step();
    EXPECT_NEAR(o.transform().position().x, 0, 1e-4f);
    EXPECT_FALSE(a.isFading(0));
}

TEST(AnimationController, UpperLayersOverrideWhatTheyAnimateByTheirWeight) {
    putStateClips();
    clipFromJson(R"({"curves": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]})", "arm_down");
    clipFromJson(R"({"curves": [{"path": "Arm", "property": "rotation", "keys": [[0, [0, 90, 0]]]}]})", "arm_up");
    // The base layer turns the arm to 0 degrees and the upper one to 90. At a weight of 0.5 the
    // upper layer takes the arm half way from the base pose, to 45.
    auto c = controllerFromJson(R"({"layers": [
        {"name": "Base", "states": [{"name": "Walk", "clip": "animations/arm_down.clip.json"}]},
        {"name": "Arms", "weight": 0.5, "states": [{"name": "Wave", "clip": "animations/arm_up.clip.json"}]}]})");
    Sim sim;
    SceneObject& o = sim.spawn();
    // Curve paths are relative to the animated object, so the child's name has to match "Arm" in
    // the clips.
    SceneObject& arm = sim.spawn("Arm", {}, &o.transform());
    AnimationController& a = addAnimationController(sim, o, c);
    sim.step();
    EXPECT_NEAR(localYaw(arm.transform()), 45, 1e-3f);
    EXPECT_EQ(a.currentState(1).name, "Wave");
    a.play("Walk");  // found in the base layer
    EXPECT_EQ(state(a), "Walk");
}

namespace {
// Takes over applying root motion: it reads where the animator would put the object, keeps that in
// seen, and sets the position itself with its own height. The animator reference must be set
// before the next frame, since ownMotion uses it unchecked.
struct Mover : Behaviour {
    Ref<AnimationController> animator;
    int calls = 0;
    Vector3 seen;
    void ownMotion() override {
        ++calls;
        seen = animator->rootPosition();
        Vector3 p = seen;
        p.y = 5;  // keeps its own height, as the crowd keeps the agent's
        transform().setPosition(p);
    }
};
}  // namespace

TEST(AnimationController, RootMotionMovesTheObjectAlongItsOwnAxes) {
    // Over one second the root goes 2 forward along Z while turning 90 degrees.
    clipFromJson(R"({"loop": true, "rootMotion": [[0, [0, 0, 0], 0], [1, [0, 0, 2], 90]]})", "stride");
    auto c = controllerFromJson(R"({"states": [{"name": "Walk", "clip": "animations/stride.clip.json"}]})");
    Sim sim;
    sim.dt = 0.25f;
    // Facing +X (yaw 90): the clip's forward is the world's +X.
    SceneObject& o = sim.spawn("walker", {1, 0, 0});
    o.transform().setEulerAngles({0, 90, 0});
    AnimationController& a = addAnimationController(sim, o, c);
    sim.step();
    EXPECT_EQ(o.transform().position(), Vector3(1, 0, 0)) << "useRootMotion is off by default";
    // The movement is worked out even while it is not applied. A quarter of a second covers 2 *
    // 0.25 = 0.5, and since the object faces +X it shows up on the world's x axis.
    EXPECT_NEAR(a.movedBy().x, 0.5f, 1e-4f);
    a.useRootMotion = true;
    // The clip stands at 0.25 s by now, so these four frames run to 1.25 s and cross the loop's
    // seam. The root's jump back to its start there must not move the object back.
    sim.steps(4);  // a full cycle: 2 forward, a quarter turn
    Vector3 p = o.transform().position();
    EXPECT_GT(p.x, 1.5f);
    EXPECT_LT(p.z, 0) << "turning right while walking forward";
    // The object began at a yaw of 90 and turned another 90. The absolute value is taken because
    // 180 and -180 are the same heading.
    EXPECT_NEAR(std::fabs(localYaw(o.transform())), 180, 1e-2f);
    // An arc 2 long that turns through 90 degrees has a radius of 2 / (pi / 2) = 1.27, and its
    // chord is 1.27 * sqrt(2) = 1.80. The tolerance allows for the path being walked in four
    // steps.
    EXPECT_NEAR((p - Vector3(1, 0, 0)).length(), 1.80f, 0.05f);  // a chord of the arc walked

    // A behaviour with ownMotion takes over: the animator leaves the object alone.
    auto& m = sim.add<Mover>(o);
    m.animator = &a;
    Vector3 before = o.transform().position();
    sim.step();
    EXPECT_EQ(m.calls, 1);
    // The position offered to ownMotion already includes this frame's movement of about 0.5.
    EXPECT_NEAR((m.seen - before).length(), 0.5f, 0.02f);
    EXPECT_EQ(o.transform().position().y, 5);
}

namespace {
// Receives animation events by operation name. Footstep takes the event's "arg" as its float, and
// Clap takes nothing.
struct Listener : Behaviour {
    std::vector<float> steps;
    int claps = 0;
    void Footstep(float volume) { steps.push_back(volume); }
    void Clap() { ++claps; }
    static void describe(Schema<Listener>& s) { s.op("Footstep", &Listener::Footstep).op("Clap", &Listener::Clap); }
};
TX_REGISTER(Listener);
}  // namespace

TEST(AnimationController, EventsCallOperationsOnTheAnimatedObjectOncePerPass) {
    // The clip has no curves to take a duration from, so "length" sets it.
    clipFromJson(R"({"loop": true, "length": 1, "events": [
        {"time": 0, "op": "Clap"}, {"time": 0.5, "op": "Footstep", "arg": 0.8}, {"time": 0.7, "op": "Nobody"}]})",
                 "steps");
    auto c = controllerFromJson(R"({"states": [{"name": "Walk", "clip": "animations/steps.clip.json"}]})");
    Sim sim;
    sim.dt = 0.1f;
    SceneObject& o = sim.spawn("walker");
    auto& l = sim.add<Listener>(o);
    addAnimationController(sim, o, c);
    sim.step();
    EXPECT_EQ(l.claps, 1) << "an event at the very start fires";
    sim.steps(3);
    EXPECT_TRUE(l.steps.empty());
    sim.step();  // 0.5
    EXPECT_EQ(l.steps, (std::vector<float>{0.8f}));
    // Eleven frames go from 0.5 to 1.6 s, passing the second Clap at 1.0 and the second Footstep
    // at 1.5, one of each.
    sim.steps(11);  // through the next loop
    EXPECT_EQ(l.steps.size(), 2u);
    EXPECT_EQ(l.claps, 2);
    sim.step(0.3333f);  // a stall: passes the start and possibly more, each event once a pass
    // "Nobody" was passed at 0.7 s in the first loop and again at 1.7 s in the long frame, which
    // runs from 1.6 to about 1.93 s. The count stays at 1.
    EXPECT_EQ(sim.errors(), 1) << "'Nobody' has no receiver, reported once\n" << sim.logText();
    EXPECT_TRUE(sim.logged("animation event 'Nobody' of clip 'steps' has no receiver"));
}

namespace {
// Has one field of each type a curve can drive, plus a Vector3 that a curve cannot.
struct Lamp : Behaviour {
    float intensity = 1;
    int level = 0;
    bool lit = false;
    Vector3 colour;
    static void describe(Schema<Lamp>& s) {
        s.field("intensity", &Lamp::intensity)
            .field("level", &Lamp::level)
            .field("lit", &Lamp::lit)
            .field("colour", &Lamp::colour);
    }
};
TX_REGISTER(Lamp);
}  // namespace

TEST(AnimationController, ClipsDriveComponentFieldsAndActiveFlags) {
    Sim sim;
    SceneObject& o = sim.spawn("prop");
    SceneObject& bulb = sim.spawn("Bulb", {}, &o.transform());
    SceneObject& glow = sim.spawn("Glow", {}, &bulb.transform());
    auto& lamp = sim.add<Lamp>(bulb);
    clipFromJson(R"({"curves": [
        {"path": "Bulb", "component": "Lamp", "field": "intensity", "keys": [[0, 0], [1, 2]]},
        {"path": "Bulb", "component": "Lamp", "field": "level", "keys": [[0, 0], [1, 10]]},
        {"path": "Bulb", "component": "Lamp", "field": "lit", "keys": [[0, false], [0.5, true]]},
        {"path": "Bulb/Glow", "property": "active", "keys": [[0, true], [0.75, false]]},
        {"path": "Bulb", "component": "Lamp", "field": "colour", "keys": [[0, 1]]},
        {"path": "Bulb", "component": "Bulb", "field": "x", "keys": [[0, 1]]},
        {"path": "Nowhere", "property": "position", "keys": [[0, [0, 0, 0]]]}]})",
                 "flicker");
    auto c = controllerFromJson(R"({"states": [{"name": "On", "clip": "animations/flicker.clip.json"}]})");
    sim.dt = 0.25f;
    addAnimationController(sim, o, c);
    struct Expect {
        float intensity;
        int level;
        bool lit, glowing;
    };
    // One row for each 0.25 s. Number fields are interpolated, so level passes 2.5, 5, 7.5 and 10
    // and is rounded to 3, 5, 8 and 10. Flags switch at their key and hold until then: lit turns
    // on at 0.5 s, and the Glow object goes inactive at 0.75 s. The last row lies on the end of a
    // clip that does not loop, so it shows the final keys.
    const Expect frames[] = {{0.5f, 3, false, true}, {1, 5, true, true}, {1.5f, 8, true, false}, {2, 10, true, false}};
    for (const Expect& e : frames) {
        sim.step();
        EXPECT_NEAR(lamp.intensity, e.intensity, 1e-5f);
        EXPECT_EQ(lamp.level, e.level);  // rounded: 2.5 -> 3
        EXPECT_EQ(lamp.lit, e.lit);
        EXPECT_EQ(glow.activeFlag(), e.glowing);
    }
    // Unbindable curves are reported once each when the clip is bound, and left out.
    EXPECT_EQ(sim.errors(), 3) << sim.logText();
    EXPECT_TRUE(sim.logged("Lamp.colour is a Vector3, not a float, int or bool")) << sim.logText();
    EXPECT_TRUE(sim.logged("no Bulb on prop/Bulb")) << sim.logText();
    EXPECT_TRUE(sim.logged("no object 'Nowhere' below prop")) << sim.logText();
}

// A clip can hold any number of bad curves, so the reports are capped: Missing0 to Missing99 get a
// line each and a single line stands for the other 4900. Running three frames also shows that the
// reports are not repeated.
TEST(AnimationController, AClipOfThousandsOfUnbindableCurvesLogsAHundredAndOneLine) {
    std::string curves;
    for (int i = 0; i < 5000; ++i)
        curves += cat(i ? "," : "", R"({"path": "Missing)", i, R"(", "property": "position", "keys": [[0, [0, 0, 0]]]})");
    const std::string clip = R"({"curves": [)" + curves + "]}";
    clipFromJson(clip.c_str(), "broken");
    auto c = controllerFromJson(R"({"states": [{"name": "On", "clip": "animations/broken.clip.json"}]})");
    Sim sim;
    SceneObject& o = sim.spawn("prop");
    addAnimationController(sim, o, c);
    sim.steps(3);
    EXPECT_EQ(sim.errors(), 101) << "a hundred curves and one line for the rest";
    EXPECT_TRUE(sim.logged("no object 'Missing99' below prop"));
    EXPECT_FALSE(sim.logged("no object 'Missing100' below prop"));
    EXPECT_TRUE(sim.logged("more curves are left out"));
}

TEST(AnimationController, RunsAfterUpdateAndBeforeTheAfterUpdateStepOnScaledTime) {
    // x equals the clip's time in seconds, so a position read by the watcher tells how far the
    // animation had come at that moment.
    clipFromJson(R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})",
                 "ramp");
    auto c = controllerFromJson(R"({"states": [{"name": "Ramp", "clip": "animations/ramp.clip.json"}]})");
    struct Watcher : Behaviour {
        float inUpdate = -1, inLate = -1;
        void update() override { inUpdate = transform().position().x; }
        void afterUpdate() override { inLate = transform().position().x; }
    };
    Sim sim;
    sim.dt = 0.25f;
    SceneObject& o = sim.spawn();
    auto& w = sim.add<Watcher>(o);
    addAnimationController(sim, o, c);
    sim.step();
    sim.step();
    // In the second frame update still sees the pose of the first, 0.25, because the animator has
    // not run yet. By afterUpdate the animator has moved on to 0.5.
    EXPECT_NEAR(w.inUpdate, 0.25f, 1e-5f);
    EXPECT_NEAR(w.inLate, 0.5f, 1e-5f);
    sim.world.setTimeScale(0);
    sim.steps(3);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-5f) << "paused game time holds the pose";
    sim.world.setTimeScale(2);
    sim.step();
    // The doubled step adds 0.25 * 2 = 0.5 to a clip standing at 0.5 and lands exactly on its end
    // at 1, which counts as time 0 of the next loop and not as x = 1.
    EXPECT_NEAR(o.transform().position().x, 0, 1e-5f) << "twice as fast, and wrapped to the loop's start";
}

TEST(AnimationController, BrokenControllersNameTheFaultAndItsPath) {
    putStateClips();
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row has a single fault. A state may go without a clip and a transition may lead back to
    // its own state, so neither of these is what is being reported. A top-level "states" list
    // describes the base layer directly, which is why those paths start at /states.
    const Case cases[] = {
        {R"({"states": []})", "/states: a layer needs at least one state"},
        {R"({"layers": []})", "/layers: a controller needs a base layer"},
        {R"({"parameters": [{"name": "a", "type": "vector"}], "states": [{"name": "S"}]})",
         "/parameters/0/type: unknown parameter type \"vector\""},
        {R"({"states": [{"name": "S", "transitions": [{"to": "T", "leaveAt": 1}]}]})",
         "/states/0/transitions/0/to: no state named \"T\" in this layer"},
        {R"({"states": [{"name": "S", "transitions": [{"to": "S"}]}]})",
         "/states/0/transitions/0: a transition needs conditions or a leave time"},
        {R"({"states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "x", "test": "set"}]}]}]})",
         "/states/0/transitions/0/conditions/0/parameter: no parameter named \"x\""},
        {R"({"parameters": [{"name": "f", "type": "float"}],
             "states": [{"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "f", "test": "set"}]}]}]})",
         "/states/0/transitions/0/conditions/0/test: \"set\" does not apply to the float parameter \"f\""},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "S", "blend":
             {"type": "1D", "parameter": "b", "children": [{"clip": "animations/at_a.clip.json", "threshold": 0}]}}]})",
         "/states/0/blend: blends are driven by float parameters"},
        {R"({"states": [{"name": "S"}, {"name": "S"}]})", "/states/1/name: a second state named \"S\""},
        {R"({"states": [{"name": "S"}], "firstState": "T"})", "/firstState: no state named \"T\""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_EQ(StateGraph::fromJson(Json::parse(c.json), error, warnings), nullptr) << c.json;
        // The expected text only has to occur within the error, so the message may carry more
        // around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

namespace {
// Removes the object that carries it at once, not at the end of the frame. The call arrives as an
// animation event, so the controller that is sending it goes away during the call.
struct SelfDestruct : Behaviour {
    void Vanish() { world().removeNow(sceneObject()); }
    static void describe(Schema<SelfDestruct>& s) { s.op("Vanish", &SelfDestruct::Vanish); }
};
TX_REGISTER(SelfDestruct);
}  // namespace

TEST(AnimationController, AnEventThatDestroysItsOwnObjectEndsTheFrameSafely) {
    // The first frame of 0.2 s passes both events at 0.1 s, so the second falls due when its
    // receiver no longer exists. The curve and the Journal give the controller further work in
    // that same frame, which it has to drop.
    clipFromJson(R"({"loop": true, "length": 1, "events": [{"time": 0.1, "op": "Vanish"}, {"time": 0.1, "op": "Vanish"}],
                     "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})",
                 "vanish");
    auto c = controllerFromJson(R"({"states": [{"name": "S", "clip": "animations/vanish.clip.json",
        "behaviours": [{"type": "Journal"}]}]})");
    Sim sim;
    sim.dt = 0.2f;
    SceneObject& o = sim.spawn("ghost");
    sim.add<SelfDestruct>(o);
    // Held as a Ref because a plain reference would dangle after the first frame. A Ref tests
    // false once its target is destroyed.
    Ref<AnimationController> a = &addAnimationController(sim, o, c);
    sim.steps(3);
    EXPECT_FALSE(a);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
