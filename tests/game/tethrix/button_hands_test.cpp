// The button hands: one click grabs and releases; a hand on a destroyed object comes home.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Controls.h"
#include "game/tethrix/Tethrix.h"
#include "tests/support/PhysicsSim.h"

using namespace tx;
using namespace tx::test;

namespace {
struct ButtonHands {
    Sim sim;
    Tethrix* t = nullptr;
    Transform* rig = nullptr;
    Transform* hand = nullptr;
    Button* button = nullptr;
    BoxCollider* crate = nullptr;

    // The crate is a unit cube, so its near face is at crateZ - 0.5. With 1.5 that is z = 1.0, or
    // 0.8 ahead of LeftLocation; with 5 it is 4.3 ahead.
    explicit ButtonHands(float crateZ) {
        useFixedFrames(sim);
        crate = &spawnBox(sim, {0, 1, crateZ}, {1, 1, 1}, "Crate");
        SceneObject& rigObject = sim.spawn("Rig", {0, 1, 0});
        rig = &rigObject.transform();
        SceneObject& from = sim.spawn("LeftLocation", {0, 0, 0.2f}, rig);
        hand = &sim.spawn("LeftHand", {-0.3f, 0, 0.3f}, rig).transform();
        SceneObject& b = sim.spawn("LeftButton");
        button = b.attach<Button>();
        t = rigObject.attach<Tethrix>();
        t->tethrixHandLeft = hand;
        t->handLocationLeft = &from.transform();
        t->buttonLeft = button;
        t->grabbableLayer = LayerMask::all();
        sim.step();
    }
};
}  // namespace

TEST(Tethrix, OneClickLeavesTheHandOnWhatItHitAndClearsTheGrab) {
    ButtonHands w(1.5f);
    w.button->onClick.fire();
    EXPECT_EQ(w.hand->parent(), &w.crate->transform());
    EXPECT_LT(Vector3::distance(w.hand->position(), w.crate->transform().position()), 1e-4f) << "at its origin";
    EXPECT_FALSE(w.t->LeftGrabbing());

    ButtonHands far(5);  // beyond the reach of 2: nothing changes
    Vector3 before = far.hand->localPosition();
    far.button->onClick.fire();
    EXPECT_EQ(far.hand->parent(), far.rig);
    EXPECT_EQ(far.hand->localPosition(), before);
}

TEST(Tethrix, GrabbingDrawsTheHandTowardsItsLocation) {
    ButtonHands w(1.5f);
    // Called directly because a full click ends with the grab cleared, as the test above shows,
    // and the pull is measured while the grab is still on.
    w.t->GrabLeft();
    ASSERT_TRUE(w.t->LeftGrabbing());
    float start = Vector3::distance(w.hand->position(), w.t->handLocationLeft->position());
    // Each frame the hand covers the fraction delta x grabSpeed (5) of what is left.
    const float keep = 1 - w.sim.dt * 5;
    w.sim.step();
    EXPECT_NEAR(Vector3::distance(w.hand->position(), w.t->handLocationLeft->position()), start * keep,
                start * 1e-4f);
    w.sim.steps(9);
    // One step plus nine makes ten, hence the tenth power. The tolerance is ten times wider
    // because rounding builds up over the frames.
    EXPECT_NEAR(Vector3::distance(w.hand->position(), w.t->handLocationLeft->position()), start * std::pow(keep, 10.0f),
                start * 1e-3f);
    // A long frame moves it all the way, never past.
    w.sim.step(0.5f);
    // Unclamped, the fraction would be 0.5 x 5 = 2.5 and the hand would land 1.5 times the
    // remaining distance beyond its location.
    EXPECT_LT(Vector3::distance(w.hand->position(), w.t->handLocationLeft->position()), 1e-4f);
}

TEST(Tethrix, AHandOnADestroyedObjectComesBackToItsRig) {
    ButtonHands w(1.5f);
    // Taken in the rig's space, so it can be compared again only once the rig is the parent, which
    // is checked first.
    Vector3 rest = w.hand->localPosition();
    w.button->onClick.fire();
    ASSERT_EQ(w.hand->parent(), &w.crate->transform());
    // The hand is a child of the crate at this moment, so it must be moved out to survive its
    // parent's removal. That is why it is asserted alive before its parent is read.
    remove(w.crate->sceneObject());
    w.sim.step();
    ASSERT_TRUE(w.hand->sceneObject().alive());
    EXPECT_EQ(w.hand->parent(), w.rig);
    EXPECT_EQ(w.hand->localPosition(), rest);
    w.button->onClick.fire();  // the hands still work
    EXPECT_EQ(w.hand->parent(), w.rig) << "nothing left in reach";
}
