// Trigger and collision notifications: sequences, who gets them, removal inside callbacks,
// ignored pairs and the layer matrix.
#include <gtest/gtest.h>

#include "tests/support/PhysicsSim.h"

using namespace tx;
using namespace tx::test;

namespace {
/// Writes every contact notification it gets as "Enter:Other", "Stay:Other" ...
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<std::string>* mirror = nullptr;  // outlives the object, for tests that destroy it
    // Runs after the event has been written down, so a callback that destroys this object does not
    // lose the entry.
    std::function<void(Collider&)> onEnter;

    void triggerEntered(Collider& c) override {
        events.push_back("Enter:" + c.name());
        if (mirror)
            mirror->push_back(events.back());
        if (onEnter)
            onEnter(c);
    }
    void triggerStayed(Collider& c) override {
        events.push_back("Stay:" + c.name());
        if (mirror)
            mirror->push_back(events.back());
    }
    // Exits go to `events` alone. A mirrored list therefore holds Enter and Stay entries and no
    // Exit.
    void triggerLeft(Collider& c) override { events.push_back("Exit:" + c.name()); }
    void collisionBegan(Collision& c) override {
        events.push_back("CollisionEnter:" + c.collider().name());
        // Kept so that tests can look at contacts, normals and velocity after the step has
        // returned.
        last = c;
    }
    void collisionStayed(Collision& c) override { events.push_back("CollisionStay:" + c.collider().name()); }
    void collisionEnded(Collision& c) override { events.push_back("CollisionExit:" + c.collider().name()); }
    // Counts exact matches of the whole string, so the event kind and the other object's name must
    // both fit.
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    Collision last;
};

/// A kinematic body moved through a trigger along x by `step` per frame.
struct Crossing {
    Sim sim;
    BoxCollider* trigger;
    ContactLog* log;
    RigidBody* mover;
    // The zone spans x from -1 to 1 and the walker is 1 wide, so they overlap while the walker's
    // centre is within 1.5 of the origin. It starts at -3, well clear of that.
    Crossing() {
        useFixedFrames(sim);
        trigger = &spawnTrigger(sim, {0, 0, 0}, {2, 2, 2}, "Zone");
        log = &sim.add<ContactLog>(trigger->sceneObject());
        mover = &spawnBody(sim, {-3, 0, 0}, Vector3::one, "Walker");
        mover->kinematic = true;
        Physics::syncTransforms();
    }
    // Places the walker directly and runs one step, so a call brings at most one round of
    // notifications for the pair.
    void walkTo(float x) {
        mover->transform().setPosition({x, 0, 0});
        sim.step();
    }
};
}  // namespace

TEST(Triggers, EnterStayExitSequenceOnBothSides) {
    Crossing c;
    ContactLog& walkerLog = c.sim.add<ContactLog>(c.mover->sceneObject());
    // At -2 the walker ends at -1.5 and misses the zone. At -1 it enters, at 0 and 1 it stays, at
    // 3 it leaves, and at 4 nothing more may come.
    c.walkTo(-2);
    c.walkTo(-1);
    c.walkTo(0);
    c.walkTo(1);
    c.walkTo(3);
    c.walkTo(4);
    std::vector<std::string> expected{"Enter:Walker", "Stay:Walker", "Stay:Walker", "Exit:Walker"};
    EXPECT_EQ(c.log->events, expected);
    EXPECT_EQ(walkerLog.events.front(), "Enter:Zone");
    EXPECT_EQ(walkerLog.events.back(), "Exit:Zone");
}

// The two boxes overlap fully, but neither has a rigid body or a mover, and such a pair is not
// reported.
TEST(Triggers, StaticTriggerAndStaticColliderGetNothing) {
    Sim sim;
    useFixedFrames(sim);
    ContactLog& log = sim.add<ContactLog>(spawnTrigger(sim, {0, 0, 0}, {2, 2, 2}).sceneObject());
    spawnBox(sim, {0, 0, 0}, Vector3::one, "Crate");
    sim.steps(3);
    EXPECT_TRUE(log.events.empty());
}

// With no body in the world the step has nothing to do; a zone moved meanwhile must still be
// met where it is now, not where it was, once a body comes.
TEST(Triggers, AZoneMovedWhileNoBodyExistedIsMetWhereItIsNow) {
    const struct {
        float bodyX;
        bool entered;
    } cases[] = {{10, true}, {0, false}};
    for (auto k : cases) {
        Sim sim;
        useFixedFrames(sim);
        BoxCollider& zone = spawnTrigger(sim, {0, 0, 0}, {2, 2, 2}, "Zone");
        ContactLog& log = sim.add<ContactLog>(zone.sceneObject());
        // These steps run with the zone at its old place and no body present. The two after the
        // move do the same at the new place, so a stale position would show once the body arrives.
        sim.steps(2);
        zone.transform().setPosition({10, 0, 0});
        sim.steps(2);
        // The body appears either at the zone's new place, where it must be met, or at its old
        // one, where it must not.
        RigidBody& body = spawnBody(sim, {k.bodyX, 0, 0}, Vector3::one, "Walker");
        body.kinematic = true;
        sim.steps(2);
        EXPECT_EQ(log.count("Enter:Walker"), k.entered ? 1 : 0) << k.bodyX;
    }
}

TEST(Triggers, ExitWhenTheOtherSideIsDestroyedOrDeactivated) {
    for (bool destroyIt : {true, false}) {
        Crossing c;
        c.walkTo(0);
        // The second call stays in place to give a Stay, so the pair is well established before
        // the walker goes.
        c.walkTo(0);
        if (destroyIt)
            remove(c.mover->sceneObject());
        else
            c.mover->sceneObject().setActive(false);
        c.sim.step();
        // The extra step would show a second Exit if the lost pair were reported again.
        c.sim.step();
        EXPECT_EQ(c.log->events.back(), "Exit:Walker") << destroyIt;
        EXPECT_EQ(c.log->count("Exit:Walker"), 1) << destroyIt;
    }
}

TEST(Triggers, DestroyingEitherSideInsideTheCallbackIsSafe) {
    struct Case {
        bool destroyTrigger;
        bool immediate;
    };
    // Covers both victims, the zone that owns the log and the walker, each with delayed and with
    // immediate removal.
    for (Case k : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        Crossing c;
        World& world = c.sim.world;
        SceneObject& zone = c.trigger->sceneObject();
        std::vector<std::string> seen;
        c.log->mirror = &seen;
        // The case is captured by value. The rest is captured by reference and lives until the end
        // of this loop round, longer than the steps that call the function.
        c.log->onEnter = [&, k](Collider& other) {
            SceneObject& victim = k.destroyTrigger ? zone : other.sceneObject();
            if (k.immediate)
                world.removeNow(victim);
            else
                remove(victim);
        };
        c.walkTo(0);
        // With one side gone no Stay may follow the Enter, and the steps must not log an error.
        c.sim.steps(3);
        std::vector<std::string> expected{"Enter:Walker"};
        EXPECT_EQ(seen, expected) << k.destroyTrigger << k.immediate;
        EXPECT_EQ(c.sim.errors(), 0) << c.sim.logText();
    }
}

TEST(Triggers, ChildTriggerOfAMoverMeetsOtherTriggers) {
    Sim sim;
    useFixedFrames(sim);
    ContactLog& zoneLog = sim.add<ContactLog>(spawnTrigger(sim, {5, 1, 0}, {2, 2, 2}, "Zone").sceneObject());
    CapsuleMover& player = spawnMover(sim, {0, 0, 0});
    SceneObject& marker = sim.spawn("playerLookAt", {0, 0, 0}, &player.transform());
    BoxCollider& cube = sim.add<BoxCollider>(marker);
    cube.trigger = true;
    // The small cube sits at the player's centre, inside the capsule, so both reach the zone in
    // the same step.
    cube.size = Vector3::one * 0.2f;
    ContactLog& playerLog = sim.add<ContactLog>(player.sceneObject());
    sim.step();
    EXPECT_TRUE(zoneLog.events.empty());
    player.transform().setPosition({5, 1, 0});
    sim.step();
    EXPECT_EQ(zoneLog.count("Enter:Player"), 1);
    EXPECT_EQ(zoneLog.count("Enter:playerLookAt"), 1);
    // One Enter comes from the capsule itself and one from the cube on the child object, which has
    // no log of its own.
    EXPECT_EQ(playerLog.count("Enter:Zone"), 2) << "the mover's object hears its child's triggers too";
    player.setEnabled(false);
    sim.step();
    EXPECT_EQ(zoneLog.count("Exit:Player"), 1) << "a disabled mover leaves the world";
}

TEST(Collisions, EnterStayExitWithContactsAndRelativeVelocity) {
    Sim sim;
    useFixedFrames(sim);
    BoxCollider& floor = spawnFloor(sim);
    ContactLog& floorLog = sim.add<ContactLog>(floor.sceneObject());
    RigidBody& ball = spawnBody(sim, {0, 3, 0}, Vector3::one, "Ball");
    ContactLog& ballLog = sim.add<ContactLog>(ball.sceneObject());
    // Stops at the first event, so that `last` still holds the Enter data. The fall of 2.5 units
    // takes about 0.7 s, or 36 steps, well within the limit of 100.
    for (int i = 0; i < 100 && ballLog.events.empty(); ++i)
        sim.step();
    ASSERT_EQ(ballLog.events.size(), 1u);
    EXPECT_EQ(ballLog.events[0], "CollisionEnter:Floor");
    EXPECT_EQ(floorLog.events[0], "CollisionEnter:Ball");
    const Collision& hit = ballLog.last;
    // A fall of 2.5 units ends at about 7 units per second. The value is the other side's velocity
    // as seen from the ball, hence positive.
    EXPECT_GT(hit.relativeVelocity().y, 5) << "the floor comes up at the falling ball";
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.contacts()[0].normal.y, 1, 1e-3f) << "from the floor towards the ball";
    EXPECT_EQ(hit.contacts()[0].own, ball.component<Collider>());
    // Each side gets the contact from its own point of view, so the floor's normal is the ball's
    // turned round.
    EXPECT_NEAR(floorLog.last.contacts()[0].normal.y, -1, 1e-3f);
    // The floor is a bare collider without a body, so the ball's collision has none to give, while
    // the floor's names the ball.
    EXPECT_EQ(hit.body(), nullptr);
    EXPECT_EQ(floorLog.last.body(), &ball);
    sim.steps(5);
    EXPECT_GE(ballLog.count("CollisionStay:Floor"), 4);
    // At 20 units per second the ball rises nearly 2 units in five steps, so it cannot come back
    // and touch the floor again.
    ball.setVelocity({0, 20, 0});
    sim.steps(5);
    EXPECT_EQ(ballLog.count("CollisionExit:Floor"), 1);
}

TEST(Collisions, IgnoredPairsAndLayersFallThrough) {
    // Variant 0 is the control that lands, 1 ignores the pair of colliders, and 2 ignores the pair
    // of layers.
    for (int variant = 0; variant < 3; ++variant) {
        Sim sim;
        useFixedFrames(sim);
        BoxCollider& floor = spawnFloor(sim);
        RigidBody& crate = spawnBody(sim, {0, 2, 0});
        if (variant == 1)
            Physics::ignorePair(floor, *crate.component<Collider>());
        if (variant == 2) {
            crate.sceneObject().setLayer(12);
            Physics::ignoreLayerPair(0, 12);
        }
        // One second of free fall from 2 ends near -2.9, clearly below the -1 asked for when
        // nothing stops the crate.
        sim.run(1);
        if (variant == 0)
            EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
        else
            EXPECT_LT(crate.transform().position().y, -1) << "variant " << variant;
        if (variant == 2) {
            // Asks with the layers swapped, since ignoring a pair has to work in both orders.
            EXPECT_FALSE(Physics::layersCollide(12, 0));
            // The layer matrix is set through a static call and not on this Sim, so it is put back
            // for the tests that follow.
            Physics::ignoreLayerPair(0, 12, false);
        }
    }
}

TEST(Bodies, ChildCollidersFormOneBody) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    SceneObject& table = sim.spawn("Table", {0, 2, 0});
    RigidBody& rb = sim.add<RigidBody>(table);
    // The legs have colliders but no bodies, and the table has a body but no collider. A leg
    // reaches from 0 down to -1 below the table's origin, so the table rests at y = 1.
    for (float x : {-1.0f, 1.0f}) {
        SceneObject& leg = sim.spawn("Leg", {x, -0.5f, 0}, &table.transform());
        sim.add<BoxCollider>(leg).size = {0.2f, 1, 0.2f};
    }
    Physics::syncTransforms();
    sim.run(2);
    EXPECT_NEAR(table.transform().position().y, 1, 0.03f) << "rests on its legs";
    auto hit = Physics::castRay({1, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Leg");
    // The hit names the leg's collider, but its body is the one on the parent.
    EXPECT_EQ(hit->body(), &rb);
}
