// Rope hands and their manager: fire, stick, pull, release and return; the shared manager.
#include <gtest/gtest.h>

#include "game/tethrix/ControlMobileHand.h"
#include "tests/game/tethrix/RopeHandsSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// Frames until `done` holds, at most `limit`; -1 if it never does.
template <class F>
int framesUntil(Sim& sim, F done, int limit = 600) {
    // The step comes before the check, so a condition that already holds still costs one frame and
    // returns 1. Several callers ignore the result, and a wait that runs out then shows up in the
    // expectations that follow.
    for (int i = 1; i <= limit; ++i) {
        sim.step();
        if (done())
            return i;
    }
    return -1;
}
}  // namespace

TEST(GrabHands, FliesToTheAimSticksWhileHeldAndComesAllTheWayBack) {
    Sim sim;
    RopeRig r = spawnRopeRig(sim);
    GrabHands& h = *r.right;
    h.UsingHand = true;
    int flight = framesUntil(sim, [&] { return h.Grabbing; });
    // One frame would mean the hand jumped to the wall. A timeout returns -1 and fails here too,
    // before the checks that need a landed hand.
    ASSERT_GT(flight, 1);
    EXPECT_NEAR(h.ShotPos.z, 9.5f, 1e-3f);
    EXPECT_NEAR(h.transform().position().z, 9.5f, 1e-3f) << "placed on the aimed point";
    EXPECT_NEAR(Vector3::angle(-h.transform().up(), h.ShotRot), 0, 0.5f) << "palm on the wall";
    sim.steps(30);
    EXPECT_TRUE(h.Grabbing) << "sticks while held";
    EXPECT_NEAR(h.transform().position().z, 9.5f, 1e-3f);

    h.UsingHand = false;
    int back = framesUntil(sim, [&] { return r.handOffset(h).length() < 0.01f; });
    // Passing needs at least three frames of retraction, and the -1 of a timeout fails as well.
    EXPECT_GT(back, 2) << "retracts over several frames at this speed";
    EXPECT_FALSE(h.usingHand);
    EXPECT_FALSE(h.Grabbing);
    EXPECT_TRUE(h.DesfreezeHand);
    sim.steps(30);
    EXPECT_LT(r.handOffset(h).length(), 1e-3f) << "stays home";
    EXPECT_LT(r.manager->CurrentUse, 1e-3f) << "no rope counted for a hand at rest";
}

TEST(GrabHands, HoldingWithNothingInRangeFliesToThePreviousAim) {
    Sim sim;
    RopeRig r = spawnRopeRig(sim);
    GrabHands& h = *r.left;
    h.UsingHand = true;
    framesUntil(sim, [&] { return h.Grabbing; });
    h.UsingHand = false;
    // The hand has to be home before the second shot. With Grabbing still set from the first one,
    // the next wait could end on its first frame.
    framesUntil(sim, [&] { return r.handOffset(h).length() < 0.01f; });
    // This copy is taken before the second shot, so the comparison below shows that the new shot
    // did not replace the aim.
    Vector3 aimed = h.ShotPos;
    r.body->transform().setEulerAngles({0, 180, 0});  // away from the wall: nothing in range
    h.UsingHand = true;
    framesUntil(sim, [&] { return h.Grabbing; });
    EXPECT_EQ(h.ShotPos, aimed);
    EXPECT_LT(Vector3::distance(h.transform().position(), aimed), 0.1f) << "on it, give or take the body's sway";
}

TEST(GrabHands, RetractSpeedOfAFullTurnReturnsInOneFrame) {
    Sim sim;
    // Times 2 pi, a full turn in radians, the third argument is 1, and the test expects that to
    // cover the whole way in a single retract step.
    RopeRig r = spawnRopeRig(sim, 9.5f, 1 / (2 * math::kPi));
    GrabHands& h = *r.right;
    h.UsingHand = true;
    framesUntil(sim, [&] { return h.Grabbing; });
    h.UsingHand = false;
    sim.step();  // lets go
    sim.step();  // one retract step
    EXPECT_LT(r.handOffset(h).length(), 1e-4f);
    // The comparison is exact, so the last step has to land on the starting rotation and not
    // merely come near it.
    EXPECT_EQ(h.transform().localRotation(), h.rotationStart);
}

TEST(HandsManager, UsedUpRopePullsThePlayerAndOnlyTwoMoreForceTheHandsBack) {
    Sim sim;
    RopeRig r = spawnRopeRig(sim);
    // Both hands on the wall use about 2 x 9.4 / pi = 6 of rope.
    r.manager->MaxRopeMeMetters = 5;
    r.left->UsingHand = r.right->UsingHand = true;
    framesUntil(sim, [&] { return r.left->Grabbing && r.right->Grabbing; });
    sim.steps(2);
    // The window runs from the limit of 5 to the limit plus two, 7. The estimated 6 lies between
    // them, where the rope pulls the player but the hands still hold.
    EXPECT_GE(r.manager->CurrentUse, 5.0f);
    EXPECT_LT(r.manager->CurrentUse, 7.0f);
    EXPECT_TRUE(r.manager->Pulling());
    // During the pull the walker and the collider are off and the body keeps only its rotation
    // lock, which leaves its position free to follow the rope.
    EXPECT_FALSE(r.walker->enabled());
    EXPECT_FALSE(r.body->sceneObject().component<Collider>()->enabled());
    EXPECT_EQ(r.body->constraints, BodyLock::Rotation);
    sim.steps(5);
    EXPECT_GT(r.body->velocity().z, 1.0f) << "pulled towards the hands";
    EXPECT_TRUE(r.left->Grabbing) << "between the limit and two more the hands hold";

    r.left->UsingHand = r.right->UsingHand = false;
    framesUntil(sim, [&] { return !r.manager->Pulling(); });
    // The walker and the full lock are checked one frame after Pulling() turns false, not in the
    // same frame.
    sim.step();
    EXPECT_TRUE(r.walker->enabled());
    EXPECT_EQ(r.body->constraints, BodyLock::All);
}

TEST(HandsManager, RopeBeyondTheLimitPlusTwoForcesTheHandsBack) {
    Sim sim;
    RopeRig r = spawnRopeRig(sim);
    r.manager->MaxRopeMeMetters = 0.5f;  // one hand on the wall uses 2.8: over 0.5 + 2
    r.right->UsingHand = true;
    framesUntil(sim, [&] { return r.right->Grabbing; });
    sim.steps(3);
    // A held hand within the limit sits exactly on its point; this one is drawn back each frame.
    EXPECT_GT(Vector3::distance(r.right->transform().position(), r.right->ShotPos), 0.5f)
        << "pulled back although held";
    // The forced return leaves the hold flag alone: the hand is drawn back while its user still
    // counts as holding.
    EXPECT_TRUE(r.right->UsingHand);
}

TEST(HandsManager, FirstManagerOfEachSceneBecomesTheInstance) {
    constexpr const char* scene = R"({"objects": [
        {"id": "a", "name": "ManagerA", "components": [{"type": "HandsManager"}]},
        {"id": "b", "name": "ManagerB", "components": [{"type": "HandsManager"}]}]})";
    Sim sim;
    // An empty result means the scene loaded without errors. Both managers come from one load, so
    // the instance has to settle on one of them.
    ASSERT_TRUE(loadScene(sim, scene).empty());
    SceneObject* first = objectNamed(sim, "ManagerA");
    ASSERT_TRUE(first);
    EXPECT_EQ(HandsManager::instance.get(), first->component<HandsManager>()) << "the second leaves it alone";

    // From here on the pointer held in first is stale, so the reloaded manager is looked up again
    // by name.
    sim.world.removeAllObjects(false);  // the scene is left
    EXPECT_FALSE(HandsManager::instance) << "reads empty, not a freed manager";
    ASSERT_TRUE(loadScene(sim, scene).empty());
    SceneObject* again = objectNamed(sim, "ManagerA");
    ASSERT_TRUE(again);
    EXPECT_EQ(HandsManager::instance.get(), again->component<HandsManager>()) << "the reloaded scene's own";
}

TEST(ControlMobileHand, HoldingTheControlFlyesTheHandOut) {
    Sim sim;
    RopeRig r = spawnRopeRig(sim);
    SceneObject& o = sim.spawn("HoldControl");
    auto& control = sim.add<ControlMobileHand>(o);
    control.Hand = r.right;
    // A default event is enough, since neither a position nor a pointer is filled in. One press
    // keeps the hand held for the whole flight, until the release call.
    PointerEvent e;
    control.pointerPressed(e);
    framesUntil(sim, [&] { return r.right->Grabbing; });
    EXPECT_TRUE(r.right->UsingHand);
    control.pointerReleased(e);
    sim.step();
    EXPECT_FALSE(r.right->UsingHand);
}
