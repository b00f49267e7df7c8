// The shipped controllers and clips: they load cleanly, carry the parameter names the game's
// behaviours set, and move the rigs they were made for.
#include <gtest/gtest.h>

#include "tests/support/AnimationSim.h"

using namespace tx;
using namespace tx::test;

// Guards the link by name between graph files and game code: a parameter renamed in a graph has to
// be renamed here and wherever it is set. The error count at the end also catches faults logged by
// a load that still returned a graph.
TEST(ShippedStateGraphs, LoadWithoutFaultsAndHaveTheParametersTheGameSets) {
    Sim sim;
    Assets::clear();
    struct Case {
        const char* path;
        std::vector<std::string> parameters;
    };
    const Case cases[] = {
        {"graphs/door.graph.json", {"Open", "isOpening"}},
        {"graphs/enemy_locomotion.graph.json",
         {"isWalking", "isRunning", "isAiming", "isShooting", "isIdle", "isDead", "isWalkingBool", "isRunningBool",
          "isAimingBool", "isShootingBool", "isIdleBool", "isDeadBool", "walk", "run", "aim", "shoot", "idle", "die"}},
        {"graphs/npc_walk.graph.json", {"move", "velx", "vely"}},
    };
    for (const Case& c : cases) {
        auto controller = Assets::load<StateGraph>(c.path);
        ASSERT_NE(controller, nullptr) << c.path << "\n" << sim.logText();
        for (const std::string& p : c.parameters)
            EXPECT_GE(controller->findParameter(p), 0) << c.path << " lacks " << p;
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(ShippedStateGraphs, TheDoorOpensOnItsFlagAndFreezesWhenSwitchedOff) {
    // A keypad's door: "Open" set, and half a second later the animator switched off.
    Sim sim;
    SceneObject& door = spawnDoor(sim);
    door.transform().setEulerAngles({0, 30, 0});  // placed turned; the hinge turns below it
    Transform& hinge = *door.transform().find("Hinge");
    AnimationController& a = addAnimationController(sim, door, Assets::load<StateGraph>("graphs/door.graph.json"));
    sim.steps(10);
    EXPECT_NEAR(localYaw(hinge), 0, 1e-3f);
    a.setBoolParameter("Open", true);
    sim.run(0.5f);
    // No step runs between this line and the disabling, so the graph has not yet acted on the
    // cleared flag. It takes effect only once the animator is enabled again.
    a.setBoolParameter("Open", false);
    a.setEnabled(false);
    float reached = localYaw(hinge);
    // The bounds are wide on purpose: the door must be caught part of the way to its full 90
    // degrees, and the exact angle depends on the easing and the transition.
    EXPECT_GT(reached, 40);
    EXPECT_LT(reached, 70);
    sim.run(2);
    EXPECT_NEAR(localYaw(hinge), reached, 1e-4f) << "a disabled animator leaves the pose where it was";
    // The clip turns only the hinge, so the 30 degrees the door was placed with must survive the
    // animation.
    EXPECT_NEAR(localYaw(door.transform()), 30, 1e-3f);
    a.setEnabled(true);  // goes on from there: "Open" is false, so it closes
    sim.run(2);
    EXPECT_NEAR(localYaw(hinge), 0, 1e-3f);
    EXPECT_EQ(a.currentState(0).name, "Closing");
}

TEST(ShippedStateGraphs, TheDoorPlaysItsOpenAndCloseStatesByName) {
    // A toggled door plays "Open" and "Close" from their start; toggling twice returns it
    // to its first state.
    Sim sim;
    SceneObject& door = spawnDoor(sim);
    Transform& hinge = *door.transform().find("Hinge");
    AnimationController& a = addAnimationController(sim, door, Assets::load<StateGraph>("graphs/door.graph.json"));
    sim.step();
    // Playing a state by name needs no parameter: "Open" the flag stays false throughout this
    // test, while "Open" the state runs to its end.
    a.play("Open", 0, 0);
    sim.run(1.5f);
    EXPECT_EQ(a.currentState(0).name, "Open") << "no flag pulls a played state away";
    EXPECT_NEAR(localYaw(hinge), 90, 1e-3f);
    a.play("Close", 0, 0);
    sim.run(1.5f);
    EXPECT_NEAR(localYaw(hinge), 0, 1e-3f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(ShippedStateGraphs, TheEnemyRigFollowsTheBrainsTriggersAndBools) {
    Sim sim;
    SceneObject& enemy = spawnRig(sim);
    AnimationController& a =
        addAnimationController(sim, enemy, Assets::load<StateGraph>("graphs/enemy_locomotion.graph.json"));
    Transform& legL = *enemy.transform().find("Hips/LegL");
    // The graph is stepped once before it is asked for its state, so that it has entered its first
    // one.
    sim.step();
    EXPECT_EQ(a.currentState(0).name, "Idle");
    a.raiseTrigger("isRunning");
    sim.run(0.5f);
    EXPECT_EQ(a.currentState(0).name, "Run");
    // The largest swing over 40 steps is kept, because any single step may catch the leg near the
    // middle of its stride.
    float swing = 0;
    for (int i = 0; i < 40; ++i) {
        sim.step();
        float pitch = legL.localEulerAngles().x;
        // Angles are read in the range 0 to 360, so a backward swing of 40 degrees appears as 320
        // and is folded back: 360 - 320 = 40.
        swing = std::max(swing, pitch > 180 ? 360 - pitch : pitch);
    }
    EXPECT_GT(swing, 35) << "the run swings the legs";
    // Set while the run is still playing, so this covers going to Death straight from Run, without
    // passing through Idle first.
    a.setBoolParameter("isDeadBool", true);
    sim.run(2);
    EXPECT_EQ(a.currentState(0).name, "Death");
    EXPECT_LT(enemy.transform().find("Hips")->localPosition().y, 0.4f) << "the body lies on the floor";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(ShippedStateGraphs, TheCrowdWalkIsDrivenByMoveAndItsRootMotion) {
    Sim sim;
    SceneObject& npc = spawnRig(sim, "npc");
    AnimationController& a = addAnimationController(sim, npc, Assets::load<StateGraph>("graphs/npc_walk.graph.json"));
    // With this set, the clip's root motion moves the object itself. The test never writes the
    // position, so the travel measured below comes from the animation alone.
    a.useRootMotion = true;
    sim.run(1);
    EXPECT_NEAR(npc.transform().position().z, 0, 1e-5f) << "idle does not travel";
    a.setBoolParameter("move", true);
    a.setFloatParameter("vely", 1);
    sim.run(0.5f);  // through the fade
    // Measuring starts here because idle and walk are mixed during the fade, and the speed is not
    // yet steady. From this point 2 seconds at 1 unit a second should add 2 units.
    float z = npc.transform().position().z;
    sim.run(2);
    EXPECT_NEAR(npc.transform().position().z - z, 2, 0.05f) << "vely 1 walks one unit a second";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
