// The first-person motor and camera look, stepped on real physics.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "tests/game/player/PlayerSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// A player standing on a flat floor. The floor is spawned before the player and settle comes last,
// so each test begins with the player at rest on the ground. The sim is declared first because the
// rig refers to objects living in it, and members are destroyed in reverse order.
struct World1 {
    Sim sim;
    PlayerRig p;
    explicit World1(bool mobile = false, Vector3 feet = {0, 0, 0}) {
        useFixedFrames(sim);
        spawnFloor(sim);
        p = spawnPlayer(sim, feet, mobile);
        settle(sim, p);
    }
    float flatSpeed() const { return p.flatVelocity().length(); }
};
}  // namespace

TEST(FP_Controller, DiagonalFactorAppliesWheneverBothAxesAreNonZero) {
    {
        World1 w;  // keyboard (1, 1): both scaled, so the speed stays the walk speed
        keyDown(w.sim, "w");
        keyDown(w.sim, "d");
        w.sim.steps(60);
        // Each axis gives 1 x 0.7071 x 6 = 4.24, and two of those at right angles make 6. Without
        // the factor the player would go 8.49.
        EXPECT_NEAR(w.flatSpeed(), 6, 0.05f);
    }
    {
        World1 w(true);  // a fully deflected diagonal stick: 0.707 x 0.7071 x 6 per axis
        fingerDown(w.sim, 0, w.p.touch.stickCentre);
        w.sim.step();
        // 45.96 on both axes is a drag of 65 along the diagonal, the same length the run test uses
        // for a stick fully forward. Each axis then moves at about 3, which makes 4.24 together.
        drag(w.sim, 0, w.p.touch.stickCentre + Vector2(45.96f, 45.96f));
        w.sim.steps(30);
        EXPECT_NEAR(w.flatSpeed(), 4.24f, 0.05f);
    }
}

TEST(FP_Controller, RunButtonAloneRunsForwardAndDoublesWithTheStick) {
    World1 w(true);
    Vector2 run = {1000, 100};
    // Finger 3 holds the button and finger 0 takes the stick later, so both touches are down at
    // once.
    fingerDown(w.sim, 3, run);
    w.sim.steps(30);
    EXPECT_NEAR(w.p.flatVelocity().z, 11, 0.05f) << "run button, stick at rest";
    fingerDown(w.sim, 0, w.p.touch.stickCentre);
    w.sim.step();
    drag(w.sim, 0, w.p.touch.stickCentre + Vector2(0, 65));
    w.sim.steps(30);
    EXPECT_NEAR(w.p.flatVelocity().z, 22, 0.1f) << "stick fully forward: forward axis 2";

    World1 k;  // keyboard: the run key raises the speed, not the axis
    keyDown(k.sim, "w");
    keyDown(k.sim, "left shift");
    k.sim.steps(60);
    EXPECT_NEAR(k.p.flatVelocity().z, 11, 0.05f);
}

TEST(FP_Controller, FirstJumpStepRisesAtJumpForceLessOneStepOfGravity) {
    World1 w;
    keyDown(w.sim, "space");
    w.sim.step();  // the frame reads the key; the next physics step jumps
    w.sim.step();
    // 8 - 0.4 = 7.6: gravity is already taken off in the step that starts the jump.
    EXPECT_NEAR(w.p.motor->MoveDirection().y, 8 - 20 * 0.02f, 1e-4f);
    EXPECT_NEAR(w.p.capsule->velocity().y, 8 - 20 * 0.02f, 0.05f);
    // Rising at 8 against a gravity of 20, a jump lasts 2 x 8 / 20 = 0.8 s, or 40 steps. After 30
    // the player is still in the air, and 60 more leave ample time to land.
    w.sim.steps(30);
    float heightWhileHeld = w.p.position().y;
    w.sim.steps(60);  // holding the key does not jump again
    EXPECT_LT(w.p.position().y, 1.2f);
    EXPECT_GT(heightWhileHeld, 1.2f);
}

TEST(FP_Controller, CrouchShrinksTheCapsuleAndALowCeilingKeepsItSmall) {
    World1 w;
    // A ceiling 1.5 above the floor, from z = 2 on.
    spawnBox(w.sim, {0, 1.5f + 0.5f, 6}, {6, 1, 8}, "Ceiling");
    keyDown(w.sim, "left ctrl");
    w.sim.steps(40);
    EXPECT_NEAR(w.p.capsule->height, 1, 0.01f);
    EXPECT_TRUE(w.p.motor->IsCrouching());
    keyDown(w.sim, "w");
    // 120 steps of 0.02 s at 2 units/s is 4.8 units, well past the ceiling's front edge at z = 2
    // and short of its far edge at z = 10.
    w.sim.steps(120);  // crouch-walk 2 units/s under the ceiling
    EXPECT_GT(w.p.position().z, 3);
    keyUp(w.sim, "left ctrl");
    w.sim.steps(30);
    // The flag follows the key even where there is no headroom. That the player is still low shows
    // only in the capsule height and in the speed, which stays at 2 instead of the walking 6.
    EXPECT_FALSE(w.p.motor->IsCrouching());
    EXPECT_LT(w.p.capsule->height, 1.5f) << "no room to stand";
    EXPECT_NEAR(w.flatSpeed(), 2, 0.05f) << "crouch speed under the ceiling";
    keyUp(w.sim, "w");
    keyDown(w.sim, "s");  // back out into the open
    w.sim.steps(150);
    keyUp(w.sim, "s");
    w.sim.steps(40);
    EXPECT_NEAR(w.p.capsule->height, 2, 0.02f);
}

TEST(FP_Controller, SteepSlopeSlidesTheSlowPlayerDownAtSlideSpeed) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim, -20);
    // A 55 degree ramp facing +z (the slope limit is 45).
    BoxCollider& ramp = spawnBox(sim, {0, 0, 0}, {6, 1, 30}, "Ramp");
    ramp.transform().setRotation(Quaternion::fromEuler(-55, 0, 0));
    // The rotation was set on the transform, so it has to be pushed to the physics before the
    // player meets the ramp.
    Physics::syncTransforms();
    PlayerRig p = spawnPlayer(sim, {0, 6, 4.5f});
    bool slid = false;
    for (int i = 0; i < 200; ++i) {
        sim.step();
        if (p.motor->IsSliding()) {
            slid = true;
            EXPECT_LE(p.flatVelocity().length(), 2.2f) << "step " << i;
        }
    }
    // The speed is checked only in sliding frames, so without this the test would pass if the
    // player never slid at all.
    EXPECT_TRUE(slid);
}

TEST(FP_Controller, LandingSoundAfterAFallOfMoreThanTwoUnitsOnly) {
    // The same walk off two heights, one on each side of the limit: 1 must be silent, 3 must be
    // heard.
    for (float ledge : {1.0f, 3.0f}) {
        Sim sim;
        useFixedFrames(sim);
        spawnFloor(sim);
        spawnBox(sim, {0, ledge / 2, 0}, {2, ledge, 2}, "Ledge");
        PlayerRig p = spawnPlayer(sim, {0, ledge, 0});
        settle(sim, p);
        keyDown(sim, "w");  // walk off the ledge
        bool landed = false;
        for (int i = 0; i < 120; ++i) {
            sim.step();
            // Collected over all steps, because the voice may have ended long before the loop
            // does.
            landed |= heardVoiceOf(sim, p.steps->landSound);
        }
        EXPECT_EQ(landed, ledge > 2) << "ledge " << ledge;
    }
}

TEST(FP_FootSteps, RandomStepNeverRepeatsAndParksThePlayedClipFirst) {
    World1 w;
    auto a = silentClip("A"), b = silentClip("B"), c = silentClip("C");
    w.p.steps->footsteps = {{"Untagged", {a, b, c}}};
    AudioSource& emitter = *w.p.body->attach<AudioSource>();
    for (int i = 0; i < 20; ++i) {
        // A copy, since the call below reorders the list. On the first round before[0] is A, which
        // is passed over although it has not been played yet.
        auto before = w.p.steps->footsteps[0].stepSounds;
        w.p.steps->PlayRandomStep(emitter);
        EXPECT_NE(emitter.clip, before[0]) << "the clip played last is never chosen";
        EXPECT_EQ(w.p.steps->footsteps[0].stepSounds[0], emitter.clip);
    }
    // One clip: it plays every step; none: nothing is read.
    w.p.steps->footsteps = {{"Untagged", {a}}, {"Untagged", {}}};
    w.p.steps->PlayRandomStep(emitter);
    EXPECT_EQ(emitter.clip, a);
}

TEST(FP_CameraLook, PitchStopsAtSixtyEitherWayAndYawIsFree) {
    World1 w;
    for (int i = 0; i < 40; ++i) {
        moveMouseBy(w.sim, {20, 40});
        w.sim.step();
    }
    EXPECT_NEAR(w.p.look->Pitch(), 60, 1e-3f);
    // Euler angles are read back in the range 0 to 360, so a pitch of -60 comes out as 300.
    EXPECT_NEAR(w.p.head->localEulerAngles().x, 300, 1e-2f) << "looking up is a negative pitch";
    EXPECT_GT(w.p.body->transform().eulerAngles().y, 1) << "the body turned right";
    // Twice as many frames as on the way up, because the look has to cross 120 degrees, from 60 to
    // -60.
    for (int i = 0; i < 80; ++i) {
        moveMouseBy(w.sim, {0, -40});
        w.sim.step();
    }
    EXPECT_NEAR(w.p.look->Pitch(), -60, 1e-3f);
}

TEST(FP_Controller, WithoutControlTheLastInputKeepsMovingAndTheBobRuns) {
    World1 w;
    keyDown(w.sim, "w");
    w.sim.steps(40);
    // No step runs between this and the key's release, so the motor never sees the release while
    // in control. If it still read the keys, the speed would drop to 0 instead of staying at 6.
    w.p.motor->canControl = false;
    keyUp(w.sim, "w");
    Vector3 cam = w.p.camera->localPosition();
    w.sim.steps(40);
    EXPECT_NEAR(w.p.flatVelocity().z, 6, 0.05f);
    EXPECT_NE(w.p.camera->localPosition(), cam) << "the head bob goes on";
}
