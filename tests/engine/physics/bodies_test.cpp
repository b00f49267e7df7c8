// Rigid bodies against real Bullet: falling and resting, forces, kinematic bodies, constraints.
#include <gtest/gtest.h>

#include "tests/support/PhysicsSim.h"

using namespace tx;
using namespace tx::test;

// A unit box has its centre 0.5 above whatever it stands on, so 0.5 is its resting height on the
// floor.
TEST(RigidBody, FallingBoxLandsOnTheFloorAndGoesToSleep) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    RigidBody& box = spawnBody(sim, {0, 5, 0});
    sim.run(0.5f);
    // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.23 units. The bound uses 0.2
    // instead of 0.25, so a drop of 0.98 is enough and the rounding of fixed steps does not
    // matter.
    EXPECT_LT(box.transform().position().y, 5 - 0.5f * 9.81f * 0.2f) << "falls under gravity";
    sim.run(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.velocity().length(), 0, 0.05f);
    // Bullet puts a body to sleep after it has stayed slow for a while, so being at rest and being
    // asleep are checked 3 s apart.
    sim.run(3);
    EXPECT_TRUE(box.asleep());
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step, mass 2, push 4 along x
};

TEST(RigidBody, EachForceModeChangesVelocityAsDocumented) {
    const ForceCase cases[] = {
        {ForceMode::Continuous, 4 / 2.0f * 0.02f},  // F / m * dt
        {ForceMode::Acceleration, 4 * 0.02f},  // a * dt
        {ForceMode::Impulse, 4 / 2.0f},        // J / m
        {ForceMode::VelocityChange, 4},
    };
    // Each mode gets its own world and body, so speed from one case cannot add to the next.
    for (const ForceCase& c : cases) {
        Sim sim;
        useFixedFrames(sim);
        RigidBody& rb = spawnBody(sim, {0, 10, 0});
        rb.affectedByGravity = false;
        rb.mass = 2;
        Physics::syncTransforms();
        rb.addForce({4, 0, 0}, c.mode);
        sim.step();
        // The expected speeds are 0.04, 0.08, 2 and 4. They lie far further apart than the
        // tolerance, so two modes mixed up would fail.
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        sim.step();  // forces last one step only
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(RigidBody, TorqueVelocityChangeSpinsAndRotationConstraintStopsIt) {
    Sim sim;
    useFixedFrames(sim);
    RigidBody& rb = spawnBody(sim, {0, 10, 0});
    rb.affectedByGravity = false;
    // Without damping the spin stays at the 3 rad/s that the torque gives it.
    rb.angularDrag = 0;
    Physics::syncTransforms();
    rb.addTorque({0, 3, 0}, ForceMode::VelocityChange);
    sim.step();
    EXPECT_NEAR(rb.angularVelocity().y, 3, 1e-3f);
    // One step at 3 rad/s turns the body 0.06 rad, about 3.4 degrees. The bound of 1 is therefore
    // in degrees.
    EXPECT_GT(Quaternion::angle(Quaternion::identity, rb.transform().rotation()), 1.0f);

    rb.constraints = BodyLock::Rotation | BodyLock::PositionY;
    rb.setAngularVelocity({});
    rb.affectedByGravity = true;
    // The new locks get a step of their own before the torque is added and the height is read, so
    // the checks below cover just the five steps that follow.
    sim.step();
    rb.addTorque({0, 3, 0}, ForceMode::VelocityChange);
    float y = rb.transform().position().y;
    sim.steps(5);
    EXPECT_NEAR(rb.angularVelocity().y, 0, 1e-5f);
    // Five steps of free fall would lower the body by about 0.05, thousands of times the
    // tolerance.
    EXPECT_NEAR(rb.transform().position().y, y, 1e-5f) << "frozen Y: gravity does not move it";
}

TEST(RigidBody, KinematicBodyIgnoresGravityAndCarriesADynamicOne) {
    Sim sim;
    useFixedFrames(sim);
    RigidBody& lift = spawnBody(sim, {0, 0, 0}, {4, 1, 4}, "Lift");
    lift.kinematic = true;
    // The lift's top is at 0.5, so the crate rests with its centre at 1. It starts 0.01 higher to
    // begin without overlap.
    RigidBody& crate = spawnBody(sim, {0, 1.01f, 0});
    sim.run(1);
    EXPECT_NEAR(lift.transform().position().y, 0, 1e-6f);
    EXPECT_NEAR(crate.transform().position().y, 1, 0.03f);
    for (int i = 0; i < 50; ++i) {  // up 1 unit in 1 s
        // The target is worked out from the present position, so the step has to follow each call;
        // otherwise the same target would be set again.
        lift.moveTo(lift.transform().position() + Vector3(0, 0.02f, 0));
        sim.step();
    }
    EXPECT_NEAR(lift.transform().position().y, 1, 1e-4f);
    EXPECT_NEAR(crate.transform().position().y, 2, 0.05f) << "carried up";
}

TEST(RigidBody, SwitchingToKinematicAtRunTimeStopsTheFall) {
    Sim sim;
    useFixedFrames(sim);
    RigidBody& rb = spawnBody(sim, {0, 10, 0});
    sim.run(0.2f);
    rb.kinematic = true;
    // One step lets the switch take effect before the height to be held is read.
    sim.step();
    float y = rb.transform().position().y;
    sim.run(0.5f);
    EXPECT_FLOAT_EQ(rb.transform().position().y, y);
    rb.kinematic = false;
    sim.run(0.2f);
    // Free fall over 0.2 s is about 0.2 units, twice what is asked for.
    EXPECT_LT(rb.transform().position().y, y - 0.1f);
}

TEST(RigidBody, ExplosionPushesAwayWithFalloffAndNothingBeyondRadius) {
    Sim sim;
    useFixedFrames(sim);
    RigidBody& near = spawnBody(sim, {2, 10, 0}, Vector3::one, "Near");
    RigidBody& far = spawnBody(sim, {20, 10, 0}, Vector3::one, "Far");
    for (RigidBody* rb : {&near, &far})
        rb->affectedByGravity = false;
    Physics::syncTransforms();
    // The blast centre is level with both boxes, so the push lies along x. The falloff uses the
    // distance to the box's centre: 10 * (1 - 2/4) = 5. Its near face, 1.5 away, would give 6.25.
    near.addBlast(10, {0, 10, 0}, 4, 0, ForceMode::VelocityChange);
    far.addBlast(10, {0, 10, 0}, 4, 0, ForceMode::VelocityChange);
    sim.step();
    EXPECT_NEAR(near.velocity().x, 10 * (1 - 2 / 4.0f), 1e-3f);
    EXPECT_NEAR(far.velocity().length(), 0, 1e-6f);
}

TEST(RigidBody, TransformMovedByCodeTeleportsTheBody) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    RigidBody& rb = spawnBody(sim, {0, 0.5f, 0});
    sim.run(0.5f);
    rb.transform().setPosition({5, 3, 5});
    sim.step();
    EXPECT_NEAR(rb.transform().position().x, 5, 1e-4f);
    // One step of gravity lowers the body by about 0.004. Being a little below 3 shows that it was
    // moved and falls on from the new place, although it had been resting on the floor.
    EXPECT_LT(rb.transform().position().y, 3);
    EXPECT_GT(rb.transform().position().y, 2.9f);
}

TEST(Colliders, RegisteredWithTheFieldsADesignerSets) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"BoxCollider", {"trigger", "center", "size"}},
        {"SphereCollider", {"trigger", "center", "radius"}},
        {"CapsuleCollider", {"radius", "height", "direction"}},
        {"MeshCollider", {"vertices", "triangles"}},
        {"RigidBody", {"mass", "drag", "angularDrag", "affectedByGravity", "kinematic", "constraints"}},
        {"CapsuleMover", {"slopeLimit", "stepHeight", "contactGap", "center", "radius", "height"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* t = Registry::find(c.type);
        // The pointer is used on the next lines, so a type that is not found has to end the test
        // here.
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_TRUE(t->create) << c.type;
        for (const char* f : c.fields)
            EXPECT_NE(t->findField(f), nullptr) << c.type << "." << f;
    }
}
