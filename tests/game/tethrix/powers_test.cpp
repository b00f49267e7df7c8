// The right-hand kinds and their powers: kind keys, green power, the scanner boost, batteries
// and the flare hand.
#include <gtest/gtest.h>

#include "tests/game/tethrix/DeviceRig.h"

using namespace tx;
using namespace tx::test;

// All cases run on one rig, one after the other, so each key also has to clear the flags of the
// kind before it. The rig starts with the green hand, so "1" comes last, where selecting green is
// a real change.
TEST(HandKinds, EachKeyPutsItsHandCableAndFlagsOnTheRight) {
    struct Case {
        const char* key;
        const char* hand;
        const char* parent;
        const char* cable;
        bool able, green, purple, flare;
    };
    const Case cases[] = {
        {"2", "PurpleHand", "PurpleParent", "PurpleCable", true, false, true, false},
        {"3", "EmptyHand", "Device", "EmptyCable", false, false, false, true},
        {"1", "GreenHand", "GreenParent", "GreenCable", true, true, false, false},
    };
    Sim sim;
    DeviceRig rig(sim);
    for (const Case& c : cases) {
        rig.key(c.key);
        Tethrixkit& k = *rig.kit;
        EXPECT_EQ(k.rightHand->name(), c.hand) << c.key;
        EXPECT_EQ(k.rightRetractParent->name(), c.parent) << c.key;
        EXPECT_EQ(k.rightCableRenderer->name(), c.cable) << c.key;
        EXPECT_EQ(k.righthandable, c.able) << c.key;
        EXPECT_EQ(k.greenhandout, c.green) << c.key;
        EXPECT_EQ(k.purplehandout, c.purple) << c.key;
        EXPECT_EQ(k.FlareHandOut, c.flare) << c.key;
        // A selected hand has to hang under its own parent and also sit at the common rest
        // position, not where it was last left.
        EXPECT_EQ(k.rightHand->parent(), k.rightRetractParent.get()) << c.key;
        EXPECT_EQ(k.rightHand->position(), rig.restRight->position()) << c.key;
    }
    // Several keys in one frame: tested 1, 2, 3, so the last wins.
    keyDown(sim, "2");
    keyDown(sim, "3");
    rig.step();
    EXPECT_TRUE(rig.kit->FlareHandOut);
}

TEST(HandKinds, ASwapWhileTheRightHandIsOutLeavesItThereAndTheNextPressOnlyRetracts) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& wall = rig.target("Grabbable", 2, {4, 4, 0.2f});
    rig.click(1);
    // Half a second for the hand to fly out and attach, so that the swap below happens while it is
    // on the wall.
    rig.run(0.5f);
    Vector3 onWall = rig.green->position();
    rig.key("2");
    EXPECT_EQ(rig.green->parent(), &wall.transform()) << "the old hand is neither moved nor re-parented";
    EXPECT_EQ(rig.green->position(), onWall);
    EXPECT_EQ(rig.kit->rightGrabbedObject.get(), &wall);
    EXPECT_FALSE(rig.greenCable->enabled());
    // The new hand first jumped to the placeholder, which the hit made the old hand.
    EXPECT_EQ(rig.kit->rightHandPlaceholder.get(), rig.green);
    EXPECT_EQ(rig.purple->parent()->name(), "PurpleParent");
    // Emptied so that the check below sees only what the second press logs, not lines from the
    // shot that reached the wall.
    Log::clear();
    rig.click(1);
    EXPECT_FALSE(rig.kit->rightGrabbedObject);
    EXPECT_FALSE(Log::contains("Layer Name of grabbedObject")) << "retracted, not fired";
}

// The last case has the green hand selected but fires the left one, which shows that the power
// depends on the hand that hits, not just on the kind selected.
TEST(GreenPower, ASupplyPowersOnlyTheGreenRightHandForTenSeconds) {
    struct Case {
        const char* key;
        int button;
        bool powers;
    };
    const Case cases[] = {{"1", 1, true}, {"2", 1, false}, {"3", 1, false}, {"1", 0, false}};
    for (const Case& c : cases) {
        // A new world for each case, so power gained in one cannot leak into the next.
        Sim sim;
        DeviceRig rig(sim);
        SceneObject& supply = rig.target("GreenPowerSupply", 2, {4, 4, 0.2f});
        rig.key(c.key);
        rig.click(c.button);
        Ref<SceneObject> held = c.button == 0 ? rig.kit->leftGrabbedObject : rig.kit->rightGrabbedObject;
        EXPECT_EQ(held.get(), &supply) << c.key << c.button << ": the hand attaches either way";
        EXPECT_EQ(rig.kit->HasGreenPower, c.powers) << c.key << c.button;
        // The flag is checked right after the click, but effect, light and material are checked
        // one frame later, when the device has brought them into line with it.
        rig.step();
        EXPECT_EQ(rig.effect->activeFlag(), c.powers);
        EXPECT_EQ(rig.light->activeFlag(), c.powers);
        EXPECT_EQ(rig.greenMesh->sharedMaterial(), c.powers ? rig.glow : rig.plain);
        // The timing below means something only for the case that got power.
        if (!c.powers)
            continue;
        EXPECT_EQ(rig.heardCount("electric_buzz"), 1);
        // One frame and 9.8 s after the hit the power is still on. Another 0.3 s takes it past 10
        // s, and everything it switched on has to be off again.
        rig.run(9.8f);
        EXPECT_TRUE(rig.kit->HasGreenPower) << "still 0.2 s left";
        rig.run(0.3f);
        EXPECT_FALSE(rig.kit->HasGreenPower);
        EXPECT_FALSE(rig.effect->activeFlag());
        EXPECT_EQ(rig.greenMesh->sharedMaterial(), rig.plain);
    }
}

TEST(GreenPower, AReceiverSpendsThePowerAFifthOfASecondLater) {
    for (bool powered : {true, false}) {
        Sim sim;
        DeviceRig rig(sim);
        SceneObject& receiver = rig.target("GreenPowerReciever", 2, {4, 4, 0.2f});
        if (powered) {
            // Power is given directly, with 5 s left, so the drop to 0.2 s on hitting the receiver
            // cannot be mistaken for ordinary running down.
            rig.kit->HasGreenPower = true;
            rig.kit->greenpowerTime = 5;
        }
        rig.click(1);
        EXPECT_EQ(rig.kit->rightGrabbedObject.get(), &receiver);
        EXPECT_NEAR(rig.kit->greenpowerTime, 0.2f, 1e-6f) << "set whether powered or not";
        EXPECT_EQ(rig.kit->HasGreenPower, powered);
        EXPECT_TRUE(rig.kit->canboost);
        // The buzz is heard once in both cases, so the sound does not show whether the receiver
        // got any power.
        EXPECT_EQ(rig.heardCount("electric_buzz"), 1);
        // Nine frames must keep the power and eleven must have ended it, which brackets the 0.2 s:
        // at 0.02 s a frame that is ten frames. The margin on each side absorbs rounding in the
        // countdown.
        rig.steps(9);
        EXPECT_EQ(rig.kit->HasGreenPower, powered);
        EXPECT_EQ(rig.effect->activeFlag(), powered) << "an unpowered hand shows nothing";
        rig.steps(2);
        EXPECT_FALSE(rig.kit->HasGreenPower);
        EXPECT_FALSE(rig.effect->activeFlag());
    }
}

TEST(Scanner, OnlyThePurpleRightHandIsThrownUp) {
    struct Case {
        const char* key;
        int button;
        bool boosts;
    };
    // The last case fires the left hand while purple is selected on the right, and must not boost.
    const Case cases[] = {{"2", 1, true}, {"1", 1, false}, {"3", 1, false}, {"2", 0, false}};
    for (const Case& c : cases) {
        Sim sim;
        DeviceRig rig(sim);
        rig.target("PurpleHandScanner", 2, {4, 4, 0.2f});
        rig.key(c.key);
        // Cleared after the key press, so that a "boost" line can come only from the click.
        Log::clear();
        rig.click(c.button);
        EXPECT_EQ(Log::contains("boost"), c.boosts) << c.key << c.button;
        rig.step();  // the impulse is taken up by the next physics step
        // An impulse changes velocity by itself divided by the mass, so equality with upwardForce
        // relies on the rig's body having mass 1.
        EXPECT_NEAR(rig.body->velocity().y, c.boosts ? rig.kit->upwardForce : 0.0f, 1e-3f) << c.key << c.button;
        EXPECT_EQ(rig.kit->canboost, c.boosts);
        if (c.boosts) {
            // An ASSERT, because the next line reads entries 1 and 2. Their gains are compared as
            // a ratio, about 0.85, so the check does not depend on the overall loudness.
            ASSERT_EQ(rig.heard.size(), 3u) << "grab, then the buzz twice";
            EXPECT_NEAR(rig.heard[1].gain / rig.heard[2].gain, 1.1f / 1.3f, 1e-4f) << "louder the second time";
        }
    }
}

// Follows one battery through its whole cycle: hit and attached, carried home by the automatic
// retraction, one press that only retracts, then a press that throws.
TEST(Batteries, AHitPicksTheBatteryUpAndALaterHitThrowsIt) {
    Sim sim;
    DeviceRig rig(sim);
    RigidBody& cell = spawnBody(sim, {-0.3f, 1, 2.5f}, {0.3f, 0.3f, 0.3f}, "Battery");
    cell.sceneObject().setLayer(DeviceRig::layer("Battery"));
    // Without gravity the battery stays in the left hand's line of fire, and its speed after the
    // throw comes from the throw alone.
    cell.affectedByGravity = false;
    rig.step();
    rig.click(0);
    EXPECT_TRUE(rig.kit->holdingBattery);
    EXPECT_EQ(cell.transform().parent(), rig.left);
    // While carried it is kinematic, so it follows its parent hand instead of being moved by
    // forces.
    EXPECT_TRUE(cell.kinematic);
    EXPECT_EQ(rig.kit->leftGrabbedObject.get(), &cell.sceneObject());
    EXPECT_TRUE(Log::contains("letgo"));
    // Carried: no kind swap.
    rig.key("3");
    // Key 3 would have cleared this flag, as the table in the first test shows, so its still being
    // true means that the swap was refused.
    EXPECT_TRUE(rig.kit->greenhandout);
    // The automatic retraction brings the hand back with the battery on it.
    rig.run(0.6f);
    EXPECT_EQ(rig.left->position(), rig.restLeft->position());
    // The battery rides 0.4 ahead of the hand along z, not at the hand's own position.
    EXPECT_LT(Vector3::distance(cell.transform().position(), rig.left->transform().position() + Vector3(0, 0, 0.4f)),
              1e-4f);
    EXPECT_TRUE(rig.kit->canrealesebattery);
    rig.click(0);  // the cable was still drawn: this press only retracts
    EXPECT_FALSE(rig.kit->leftGrabbedObject);
    EXPECT_TRUE(rig.kit->holdingBattery);
    // Keeps the two presses a frame apart, so the second is taken as a shot of its own after the
    // retraction.
    rig.step();
    rig.click(0);  // fires into the battery on the hand: thrown
    EXPECT_FALSE(rig.kit->holdingBattery);
    EXPECT_FALSE(rig.kit->canrealesebattery);
    // Letting go undoes both parts of the pickup. Left kinematic, the body would not respond to
    // the throwing force.
    EXPECT_EQ(cell.transform().parent(), nullptr);
    EXPECT_FALSE(cell.kinematic);
    rig.run(0.1f);
    // The throw acts as an impulse, so the speed is force over mass: a throwforce of 10 on a mass
    // of 2 would give 5.
    EXPECT_NEAR(cell.velocity().z, rig.kit->throwforce / cell.mass, 0.05f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// Same sequence of presses as the test before, but the battery has only a collider. Pickup and
// release must still work, with the missing body mattering only at the throw.
TEST(Batteries, ABatteryWithoutABodyIsLetGoWithOneLineAndTheDeviceGoesOn) {
    Sim sim;
    DeviceRig rig(sim);
    BoxCollider& cell = spawnBox(sim, {-0.3f, 1, 2.5f}, {0.3f, 0.3f, 0.3f}, "Battery", DeviceRig::layer("Battery"));
    rig.step();
    rig.click(0);
    ASSERT_TRUE(rig.kit->holdingBattery);
    rig.run(0.6f);
    rig.click(0);  // retracts
    rig.step();
    // Only warnings from the throw itself should be counted below.
    Log::clear();
    rig.click(0);  // the throw: nothing to push
    EXPECT_FALSE(rig.kit->holdingBattery);
    EXPECT_FALSE(rig.kit->canrealesebattery);
    EXPECT_EQ(cell.transform().parent(), nullptr);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << sim.logText();
    EXPECT_TRUE(Log::contains("no rigid body"));
    // The device goes on: the battery stays where it was let go and later presses run clean.
    Vector3 letGo = cell.transform().position();
    // Compared exactly with the place of release: with no body nothing may move it, and the later
    // presses must not carry it off either.
    rig.run(0.6f);
    rig.click(0);
    rig.run(0.6f);
    EXPECT_EQ(cell.transform().position(), letGo);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Batteries, TheFlareHandPicksNoBatteryUp) {
    Sim sim;
    DeviceRig rig(sim);
    // Placed at x 0.3, on the right hand's side, where the battery of the left-hand test is at
    // -0.3.
    RigidBody& cell = spawnBody(sim, {0.3f, 1, 2.5f}, {0.3f, 0.3f, 0.3f}, "Battery");
    cell.sceneObject().setLayer(DeviceRig::layer("Battery"));
    cell.affectedByGravity = false;
    rig.key("3");
    rig.click(1);
    EXPECT_FALSE(rig.kit->holdingBattery);
    EXPECT_EQ(cell.transform().parent(), nullptr);
}

TEST(Flares, FiveShotsACooldownBetweenThemAndATimedReload) {
    Sim sim;
    DeviceRig rig(sim);
    EXPECT_EQ(rig.ammo->text, "5") << "shown before the first frame";
    rig.key("3");
    // The object count before the first shot is the baseline: five more objects after the fifth
    // shot are the flares, and a return to this number at the end shows that all of them were
    // removed.
    int flaresBefore = static_cast<int>(sim.world.objects().size());
    rig.click(1);
    EXPECT_FLOAT_EQ(rig.kit->flareammo, 4);
    EXPECT_EQ(rig.heardCount("flare_shot"), 1);
    // Refused while cooling down, even with flares left.
    rig.step();
    EXPECT_EQ(rig.ammo->text, "4") << "written every frame";
    // Only one frame after the first shot, so the cooldown has to refuse it and the count stays at
    // 4.
    rig.click(1);
    EXPECT_FLOAT_EQ(rig.kit->flareammo, 4);
    // A full second between shots lets the cooldown run out. Ammo then follows 5 minus the shot
    // number: 3 after the second, 0 after the fifth.
    for (int shot = 2; shot <= 5; ++shot) {
        rig.run(1.0f);
        rig.click(1);
        EXPECT_FLOAT_EQ(rig.kit->flareammo, 5.0f - shot) << shot;
        EXPECT_EQ(rig.reloading->activeFlag(), shot == 5) << "shown from the fifth shot's frame";
    }
    EXPECT_EQ(static_cast<int>(sim.world.objects().size()) - flaresBefore, 5);
    rig.step();
    EXPECT_EQ(rig.ammo->text, "0");
    // 2.3 s fall short of the 2.5 s reload and the 0.3 s below take it past. The flares come back
    // all at once, not one by one.
    rig.run(2.3f);
    EXPECT_FLOAT_EQ(rig.kit->flareammo, 0) << "2.5 s to reload";
    rig.run(0.3f);
    EXPECT_FLOAT_EQ(rig.kit->flareammo, 5);
    EXPECT_FALSE(rig.reloading->activeFlag());
    // The timer is set back to its full length, ready for the next reload.
    EXPECT_FLOAT_EQ(rig.kit->reloadTimer, 2.5f);
    // The cooldown starts at 1 and about 2.6 s have gone by since the last shot, so it stands near
    // -1.6. Code that reads it must test for 0 or less, not for equality with 0.
    EXPECT_LT(rig.kit->flareCooldownTimer, 0) << "keeps running below 0";
    // Each flare goes after its lifetime.
    rig.run(10);
    EXPECT_EQ(static_cast<int>(sim.world.objects().size()), flaresBefore);
}

TEST(Flares, AFlareIsPushedAlongTheBarrel) {
    Sim sim;
    DeviceRig rig(sim);
    rig.key("3");
    rig.click(1);
    SceneObject* shot = nullptr;
    for (SceneObject* o : sim.world.objects())
        if (o->name() == "Flare copy")
            shot = o;
    ASSERT_NE(shot, nullptr);
    // The push shows up in the velocity only after the next physics step.
    rig.step();
    EXPECT_NEAR(shot->component<RigidBody>()->velocity().z, 0.45f, 1e-3f);
    EXPECT_FALSE(rig.kit->rightGrabbedObject) << "the flare hand's press fired at nothing";
}

// The two failures differ in one respect: without a barrel the shot is refused before the cooldown
// starts, while without a body the cooldown does start. Neither one uses up a flare.
TEST(Flares, AMissingBarrelOrBodyIsReportedAndCostsNothing) {
    {
        Sim sim;
        DeviceRig rig(sim);
        rig.key("3");
        rig.kit->Barrel = nullptr;
        rig.click(1);
        EXPECT_TRUE(sim.logged("Barrel object is not assigned!"));
        EXPECT_FLOAT_EQ(rig.kit->flareammo, 5);
        EXPECT_LE(rig.kit->flareCooldownTimer, 0) << "no cooldown starts";
    }
    {
        Sim sim;
        DeviceRig rig(sim);
        rig.key("3");
        // Taken off the object that the shots are copied from, so the copy has no body to push.
        remove(*rig.flare->component<RigidBody>());
        rig.step();
        rig.click(1);
        EXPECT_TRUE(sim.logged("has no RigidBody"));
        EXPECT_FLOAT_EQ(rig.kit->flareammo, 5);
        EXPECT_FLOAT_EQ(rig.kit->flareCooldownTimer, 1);
        EXPECT_EQ(rig.heardCount("flare_shot"), 0);
    }
}
