// The hand launcher: fire, flight, hold and drag, handle pulls, retraction, cables.
#include <gtest/gtest.h>

#include "tests/game/tethrix/DeviceRig.h"

using namespace tx;
using namespace tx::test;

namespace {
// Returns the layer names the kit logged, oldest first. Searching backwards from position 0
// matches only lines that begin with the prefix, and 29 is the length of that prefix with its
// trailing space, so what remains is the bare name. It reads the whole log, so a test that wants
// only later lines clears the log first.
std::vector<std::string> layerLines() {
    std::vector<std::string> out;
    for (const LogLine& l : Log::lines())
        if (l.text.rfind("Layer Name of grabbedObject: ", 0) == 0)
            out.push_back(l.text.substr(29));
    return out;
}
}  // namespace

TEST(Tethrixkit, FireCastsTheSixMasksInOrderAndTheLastHitWinsTheHand) {
    Sim sim;
    DeviceRig rig(sim);
    // One object per mask, each further away, so every ray sees only its own.
    const char* layers[] = {"Grabbable", "PurpleHandScanner", "Handle", "GreenPowerSupply", "GreenPowerReciever"};
    std::vector<SceneObject*> targets;
    // The distances come out as 1, 1.5, 2, 2.5 and 3, all within reach, and at 0.2 thick the
    // targets do not overlap.
    for (int i = 0; i < 5; ++i)
        targets.push_back(&rig.target(layers[i], 1.0f + 0.5f * i, {2, 2, 0.2f}, 1, layers[i]));
    rig.click(0);
    EXPECT_EQ(layerLines(), (std::vector<std::string>{"Grabbable", "PurpleHandScanner", "Handle", "GreenPowerSupply",
                                                      "GreenPowerReciever"}));
    EXPECT_EQ(rig.kit->leftGrabbedObject.get(), targets.back());
    EXPECT_EQ(rig.left->parent(), &targets.back()->transform());
    EXPECT_EQ(rig.kit->handMovesRunning(), 5) << "one flight per hit, all at once";
    EXPECT_EQ(rig.heardCount("device_grab"), 5);
    EXPECT_TRUE(rig.kit->leftHandGrabbed);
    EXPECT_TRUE(rig.leftCable->enabled());
    // The left hand takes no power: the supply and receiver only carry it.
    EXPECT_FALSE(rig.kit->HasGreenPower);
}

TEST(Tethrixkit, AnObjectInTwoMasksRunsBothBranches) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& both = rig.target("Grabbable", 2);
    // Adding the grabbable bits to the handle mask lets two of the rays hit the same object, so it
    // is logged twice and starts two flights.
    rig.kit->handleLayer = LayerMask(rig.kit->handleLayer.value | rig.kit->grabbableLayer.value);
    rig.click(0);
    EXPECT_EQ(layerLines().size(), 2u);
    EXPECT_EQ(rig.kit->handMovesRunning(), 2);
    EXPECT_EQ(rig.left->parent(), &both.transform());
}

TEST(Tethrixkit, AHitNeedsTheTargetWithinMaxDistance) {
    struct Case {
        float distance;
        bool hits;
    };
    // The first two cases close in on the limit from both sides, which puts the reach between 4.9
    // and 5.1. Each case builds its own Sim, so no hand or timer carries over.
    const Case cases[] = {{4.9f, true}, {5.1f, false}, {12, false}};
    for (const Case& c : cases) {
        Sim sim;
        DeviceRig rig(sim);
        rig.target("Grabbable", c.distance);
        // A value far from 0.6 shows that the press overwrites the delay, on a miss as well as on
        // a hit.
        rig.kit->delayDrag = 3;
        rig.click(0);
        EXPECT_EQ(bool(rig.kit->leftGrabbedObject), c.hits) << c.distance;
        EXPECT_EQ(rig.kit->leftHandGrabbed, c.hits) << c.distance;
        EXPECT_EQ(rig.heardCount("device_grab"), c.hits ? 1 : 0) << c.distance;
        // The press also counts as the first frame of a hold: 0.6 after the 0.45 of the fire.
        EXPECT_NEAR(rig.kit->delayDrag, 0.6f - sim.dt, 1e-5f) << c.distance;
        if (!c.hits) {
            EXPECT_EQ(rig.left->position(), rig.restLeft->position()) << "a miss leaves the hand in";
        }
    }
}

TEST(Tethrixkit, TheFlightEndsExactlyOnTheHitPointAfterSmoothMoveDuration) {
    Sim sim;
    DeviceRig rig(sim);
    rig.target("Default", 3);
    // The mask is pointed at layer 0 so that an object on Default can be hit at all.
    rig.kit->grabbableLayer = LayerMask::layer(0);
    Vector3 hitPoint{-0.3f, 1, 3.3f};
    rig.click(0);
    float fired = Time::time();
    std::vector<float> distances;
    // The loop stops a hair before 0.36, so rounding in the summed frame times cannot ask for one
    // frame too many. Inside it the hand must not have arrived yet.
    while (Time::time() < fired + 0.36f - 1e-4f) {
        EXPECT_GT(Vector3::distance(rig.left->position(), hitPoint), 0.0f)
            << "still flying at " << Time::time() - fired;
        distances.push_back(Vector3::distance(rig.left->position(), hitPoint));
        rig.step();
    }
    EXPECT_LT(Vector3::distance(rig.left->position(), hitPoint), 1e-5f);
    // One more frame shows that the hand stays on the point once it has landed, and that the
    // finished flight has left the count.
    rig.step();
    EXPECT_LT(Vector3::distance(rig.left->position(), hitPoint), 1e-5f);
    EXPECT_EQ(rig.kit->handMovesRunning(), 0);
    // Each distance must be smaller than the one before, so a stall or a step backwards fails.
    // Starting at 1 gives every entry a predecessor.
    for (size_t i = 1; i < distances.size(); ++i)
        EXPECT_LT(distances[i], distances[i - 1]);
}

TEST(Tethrixkit, ADefaultObjectCarriesTheHandButIsNeverPulled) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& wall = rig.target("Default", 3);
    rig.kit->grabbableLayer = LayerMask::layer(0);
    Vector3 start = wall.transform().position();
    rig.press(0);
    // The button stays down for 1.5, well past the drag delay of 0.6, so a pull would have shown
    // by now.
    rig.run(1.5f);
    EXPECT_EQ(rig.left->parent(), &wall.transform());
    EXPECT_EQ(wall.transform().position(), start);
    EXPECT_FALSE(rig.kit->hasbeengrabbed);
}

TEST(Tethrixkit, AHeldButtonDragsAfterTheDelay) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& crate = rig.target("Grabbable", 3, {1, 1, 1});
    Vector3 start = crate.transform().position();
    rig.press(0);  // fire and the first frame of the hold
    float pressed = Time::time();
    // 0.55 is just short of the 0.6 delay, so up to here the crate must not have moved at all.
    while (Time::time() - pressed < 0.55f) {
        EXPECT_EQ(crate.transform().position(), start) << Time::time() - pressed;
        rig.step();
    }
    rig.step();
    // At about 5 units a second, half a second moves the crate roughly 2.5 units, which leaves
    // some margin over the 2 asked for below.
    rig.run(0.5f);
    Vector3 moved = crate.transform().position();
    EXPECT_LT(moved.z, start.z - 2.0f) << "about 5 units/s towards the device";
    EXPECT_TRUE(rig.kit->hasbeengrabbed);
    // The hand rides on the crate.
    EXPECT_EQ(rig.left->parent(), &crate.transform());
    // The button has to come up first, or the click would not count as a new press. That press
    // then only lets go.
    rig.release(0);
    rig.click(0);
    EXPECT_FALSE(rig.kit->leftGrabbedObject);
    EXPECT_EQ(rig.left->parent(), rig.kit->leftRetractParent.get());
    EXPECT_FALSE(rig.kit->hasbeengrabbed);
}

TEST(Tethrixkit, AnObjectPulledToThePlayerStopsThereAndDoesNotShoveThePlayer) {
    Sim sim;
    DeviceRig rig(sim);
    sim.add<BoxCollider>(*rig.player).size = {1, 2, 1};
    Physics::syncTransforms();
    SceneObject& crate = rig.target("Grabbable", 3, {1, 1, 1});
    const Vector3 player = rig.player->transform().position();
    rig.press(0);
    // The crate needs the 0.6 delay plus about 0.6 for at most 3 units at 5 a second, so the
    // button is held for well over a second after it arrives.
    rig.run(3);  // the button held long after the crate arrived
    EXPECT_LT(Vector3::distance(rig.player->transform().position(), player), 0.02f) << "not shoved";
    EXPECT_LT(rig.body->velocity().length(), 0.05f);
    // Both boxes are 1 deep, so half of each comes off the distance between the centres. Centres
    // 1.1 apart give a gap of 0.1, and a negative gap means overlap.
    const float gap = crate.transform().position().z - 0.5f - (player.z + 0.5f);
    EXPECT_GE(gap, -0.01f) << "not pressed into the player";
    EXPECT_LT(gap, 0.2f) << "pulled all the way to the player";
}

TEST(Tethrixkit, TheRightHandPullsOnlyWhileRighthandable) {
    for (bool able : {true, false}) {
        Sim sim;
        DeviceRig rig(sim);
        SceneObject& crate = rig.target("Grabbable", 3, {1, 1, 1});
        Vector3 start = crate.transform().position();
        rig.kit->righthandable = able;
        rig.press(1);
        rig.run(1);
        EXPECT_EQ(rig.green->parent(), &crate.transform()) << "attached either way";
        // Comparing the movement with the flag checks both directions: the crate has to move when
        // the flag is set and stay exactly in place when it is not.
        EXPECT_EQ(crate.transform().position() != start, able);
    }
}

TEST(Tethrixkit, AHandlePullLiftsThePlayerToTheHandlesHeightThenLetsGo) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& handle = rig.target("Handle", 2, {0.6f, 0.3f, 0.3f}, 3.0f, "Handle");
    // Aim both hands up at the handle.
    for (Transform* rest : {rig.restLeft, rig.restRight})
        rest->setRotation(Quaternion::rotationLookingAt(handle.transform().position() - rest->position()));
    rig.step();
    rig.press(1);
    int frames = 0;
    // The cap of 300 frames turns a pull that never ends into a failed expectation instead of a
    // hang.
    while (rig.kit->rightHandGrabbed && frames < 300) {
        rig.step();
        ++frames;
    }
    float y = rig.kit->transform().position().y;
    EXPECT_GE(y, handle.transform().position().y - 0.02f) << "stops at the handle's height";
    EXPECT_LT(y, handle.transform().position().y + 0.2f);
    EXPECT_TRUE(rig.kit->handleReached);
    EXPECT_TRUE(rig.kit->hasbeengrabbed);
    EXPECT_FALSE(rig.kit->rightHandGrabbed);
    EXPECT_EQ(rig.kit->rightGrabbedObject.get(), &handle) << "the cable stays";
    ASSERT_GE(rig.heard.size(), 2u);
    EXPECT_EQ(rig.heardCount("device_retract"), 2) << "0.5 and then 1.0";
    // Nothing pulls any more: only the drift of what the small upward force gave the body.
    float drift = rig.body->velocity().y;
    rig.run(0.5f);
    // The body is expected to coast at the speed it had left. Under ordinary gravity it would drop
    // about 1.2 units in this half second, far outside the tolerance, so this also fails if the
    // player starts to fall.
    EXPECT_NEAR(rig.kit->transform().position().y, y + drift * 0.5f, 0.02f) << "no further pull after the handle";
    EXPECT_TRUE(rig.greenCable->enabled());
    EXPECT_EQ(rig.green->position(), rig.restRight->position());
    rig.release(1);
    rig.click(1);
    EXPECT_FALSE(rig.kit->rightGrabbedObject) << "the next press only retracts";
    EXPECT_FALSE(rig.kit->rightHandGrabbed);
}

TEST(Tethrixkit, AHandlePullRisesAtTheSameSpeedWhateverTheFrameRate) {
    // At 60 frames a second some frames fall between two physics steps; their share counts too.
    auto rise = [](float frameRate) {
        Sim sim;
        DeviceRig rig(sim);
        sim.dt = 1 / frameRate;
        // The handle hangs at 5 here, not at 3 as in the other handle tests, so the pull is still
        // running while the speed is measured.
        SceneObject& handle = rig.target("Handle", 2, {0.6f, 0.3f, 0.3f}, 5.0f);
        rig.restLeft->setRotation(
            Quaternion::rotationLookingAt(handle.transform().position() - rig.restLeft->position()));
        rig.step();
        rig.press(0);
        const Vector3 start = rig.kit->transform().position();
        // Waits until the player has really started to move, so the flight and the delay before
        // the pull do not count towards the speed.
        for (int i = 0; i < 600 && Vector3::distance(rig.kit->transform().position(), start) < 0.05f; ++i)
            rig.step();
        const Vector3 from = rig.kit->transform().position();
        const float t0 = Time::time();
        rig.run(0.4f);
        // The run ends on a frame boundary, which differs with the frame rate, so the distance is
        // divided by the time that really passed and not by 0.4.
        return Vector3::distance(rig.kit->transform().position(), from) / (Time::time() - t0);
    };
    const float reference = rise(50);  // one physics step a frame
    // Guards the comparison below: if nothing moved, every rate would agree at zero.
    EXPECT_GT(reference, 4.0f);
    // With 50 physics steps a second, 60 frames leave 10 a second without a step of their own, and
    // 144 leave 94. A pull applied only on some of the frames would drift out of the five percent.
    for (float fps : {60.0f, 75.0f, 144.0f})
        EXPECT_NEAR(rise(fps), reference, 0.05f * reference) << fps << " frames a second";
}

TEST(Tethrixkit, HandlePullsNeedTheGreenOrPurpleRightHandEvenForTheLeftHand) {
    struct Case {
        const char* key;
        bool pulls;
    };
    const Case cases[] = {{"1", true}, {"2", true}, {"3", false}};
    for (const Case& c : cases) {
        Sim sim;
        DeviceRig rig(sim);
        SceneObject& handle = rig.target("Handle", 2, {0.6f, 0.3f, 0.3f}, 3.0f);
        rig.restLeft->setRotation(Quaternion::rotationLookingAt(handle.transform().position() - rig.restLeft->position()));
        rig.key(c.key);
        rig.press(0);
        rig.run(1.5f);
        // The handle is at 3, so a height above 1.5 shows a pull under way without waiting for its
        // end.
        EXPECT_EQ(rig.kit->transform().position().y > 1.5f, c.pulls) << c.key;
    }
}

TEST(Tethrixkit, UpforceFollowsTheTwoButtons) {
    Sim sim;
    DeviceRig rig(sim);
    EXPECT_FLOAT_EQ(rig.kit->upforce, 0.7f);
    // Both buttons go down before any frame runs, so the kit sees them held together from the
    // start.
    mouseDown(sim, 0);
    mouseDown(sim, 1);
    rig.step();
    EXPECT_FLOAT_EQ(rig.kit->upforce, 0.0002f);
    rig.release(1);
    EXPECT_FLOAT_EQ(rig.kit->upforce, 1.2f);
    rig.release(0);
    rig.run(0.5f);
    EXPECT_FLOAT_EQ(rig.kit->upforce, 1.2f) << "for good, until both are held again";
}

TEST(Tethrixkit, ASecondPressRetractsWithoutFiring) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& wall = rig.target("Grabbable", 2, {4, 4, 0.2f});
    rig.click(0);
    // Half a second outlasts the flight of 0.36, so the second press meets a hand that has landed.
    rig.run(0.5f);
    ASSERT_EQ(rig.kit->leftGrabbedObject.get(), &wall);
    // Sounds and log lines of the first press are dropped, so whatever is counted below belongs to
    // the second.
    rig.heard.clear();
    Log::clear();
    rig.click(0);
    EXPECT_FALSE(rig.kit->leftGrabbedObject);
    EXPECT_FALSE(rig.kit->leftHandGrabbed);
    EXPECT_TRUE(layerLines().empty()) << "no fire";
    ASSERT_EQ(rig.heard.size(), 1u);
    EXPECT_NE(rig.heard[0].clip.find("device_retract"), std::string::npos);
    EXPECT_FALSE(rig.leftCable->enabled());
    rig.step();
    EXPECT_EQ(rig.left->position(), rig.restLeft->position()) << "back on the backpack";
}

TEST(Tethrixkit, ARetractedHandKeepsFlyingToTheOldPointUntilItsFlightEnds) {
    Sim sim;
    DeviceRig rig(sim);
    rig.target("Grabbable", 3);
    rig.click(0);
    rig.step();
    rig.click(0);  // retracted 2 frames into the flight
    // Retracting does not cancel the flight, which goes on moving the hand until its time is up.
    EXPECT_EQ(rig.kit->handMovesRunning(), 1);
    EXPECT_NE(rig.left->position(), rig.restLeft->position());
    rig.run(0.4f);
    EXPECT_EQ(rig.kit->handMovesRunning(), 0);
    EXPECT_EQ(rig.left->position(), rig.restLeft->position());
}

TEST(Tethrixkit, TheAutomaticRetractionLetsGoAfterTheDelayAndKeepsTheCables) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& supply = rig.target("GreenPowerSupply", 2);
    rig.click(1);
    EXPECT_TRUE(rig.kit->canboost);
    float fired = Time::time();
    while (rig.kit->rightHandGrabbed && Time::time() - fired < 2)
        rig.step();
    // The release can only be noticed at the end of a frame, so the time may be off by one frame.
    EXPECT_NEAR(Time::time() - fired, 0.4f, sim.dt + 1e-4f);
    EXPECT_FALSE(rig.kit->canboost);
    EXPECT_FLOAT_EQ(rig.kit->retractTimer, 0.2f);
    // Letting go and forgetting the object are separate states here. The hand is free, but the
    // object stays set, and that is why the next press retracts instead of firing.
    EXPECT_EQ(rig.kit->rightGrabbedObject.get(), &supply);
    EXPECT_TRUE(rig.greenCable->enabled()) << "drawn from the resting hand";
    rig.step();
    EXPECT_EQ(rig.green->position(), rig.restRight->position());
    rig.heard.clear();
    rig.click(1);
    EXPECT_FALSE(rig.kit->rightGrabbedObject);
    EXPECT_EQ(rig.heardCount("device_grab"), 0) << "the press only retracts";
}

TEST(Tethrixkit, AConfiguredRetractTimerWaitsUntilArmed) {
    Sim sim;
    DeviceRig rig(sim);
    rig.kit->retractTimer = 0.5f;
    // Two seconds would have used up the 0.5 several times over if the timer ran without being
    // armed.
    rig.run(2);
    EXPECT_FLOAT_EQ(rig.kit->retractTimer, 0.5f);
}

TEST(Tethrixkit, AHandOnAnObjectThatIsDestroyedComesBackAndTheDeviceGoesOn) {
    Sim sim;
    DeviceRig rig(sim);
    SceneObject& crate = rig.target("Grabbable", 3, {1, 1, 1});
    rig.press(0);
    rig.run(0.8f);  // being pulled
    ASSERT_EQ(rig.left->parent(), &crate.transform());
    // The hand is a child of the crate at this point and could be destroyed along with it. The Ref
    // is what lets the test ask afterwards whether it still exists.
    Ref<Transform> hand = rig.left;
    remove(crate);
    rig.step();
    ASSERT_TRUE(hand) << "the hand survived its object";
    EXPECT_FALSE(rig.kit->leftGrabbedObject);
    EXPECT_FALSE(rig.kit->leftHandGrabbed);
    EXPECT_EQ(rig.left->parent(), rig.kit->leftRetractParent.get());
    EXPECT_FALSE(rig.leftCable->enabled());
    // The button has been down since the first press, so it must come up before the hand can fire
    // again.
    rig.release(0);
    rig.step();
    EXPECT_EQ(rig.left->position(), rig.restLeft->position());
    // Both hands still fire.
    SceneObject& wall = rig.target("Grabbable", 2, {4, 4, 0.2f});
    rig.click(0);
    rig.click(1);
    EXPECT_EQ(rig.kit->leftGrabbedObject.get(), &wall);
    EXPECT_EQ(rig.kit->rightGrabbedObject.get(), &wall);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Tethrixkit, CablesRunFromTheHandToTheBackpack) {
    Sim sim;
    DeviceRig rig(sim);
    rig.target("Grabbable", 3);
    rig.click(0);
    rig.run(0.5f);
    ASSERT_TRUE(rig.leftCable->enabled());
    // Stops the test before points 0 and 1 are read from a cable that does not have them.
    ASSERT_EQ(rig.leftCable->positionCount(), 2);
    rig.step();
    EXPECT_LT(Vector3::distance(rig.leftCable->getPosition(0), rig.left->position()), 1e-5f);
    EXPECT_EQ(rig.leftCable->getPosition(1), rig.kit->leftCableHolder->position());
    EXPECT_FALSE(rig.greenCable->enabled());
}

TEST(Tethrixkit, SwitchingTheDeviceOffEndsItsFlightsAsItWouldATimedSequence) {
    Sim sim;
    DeviceRig rig(sim);
    rig.target("Grabbable", 4);
    rig.click(0);
    ASSERT_EQ(rig.kit->handMovesRunning(), 1);
    Vector3 stopped = rig.left->position();
    rig.kit->sceneObject().setActive(false);
    rig.step();
    rig.kit->sceneObject().setActive(true);
    // Half a second would be enough to finish the flight had it resumed, so an unchanged position
    // shows that it ended for good.
    rig.run(0.5f);
    EXPECT_EQ(rig.kit->handMovesRunning(), 0);
    EXPECT_EQ(rig.left->position(), stopped) << "the hand stays where its flight ended";
}
