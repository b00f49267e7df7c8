// The capsule mover walking a test course: flat ground, steps, slopes, walls, ledges, ceilings,
// crouching and platforms. Default mover: radius 0.5, height 2, skin 0.08, step 0.3, slope 45.
#include <gtest/gtest.h>

#include "tests/support/PhysicsSim.h"

using namespace tx;
using namespace tx::test;

namespace {
constexpr float kRestY = 1.08f;  // centre height of a default mover on flat ground at y = 0

class HitLog : public Behaviour {
public:
    std::vector<std::string> names;
    std::vector<Vector3> normals;
    void moverTouched(MoverHit& hit) override {
        names.push_back(hit.collider().name());
        normals.push_back(hit.normal);
    }
};

/// Walks with a per-step displacement plus a small downward push, as the player motor does.
void walk(Sim& sim, CapsuleMover& c, Vector3 perStep, int steps) {
    for (int i = 0; i < steps; ++i) {
        c.move(perStep + Vector3(0, -0.05f, 0));
        sim.step();
    }
}

/// A ramp rising along +z from z = 0 at `degrees`, its top surface passing through the origin.
BoxCollider& spawnRamp(Sim& sim, float degrees) {
    float a = degrees * math::kDegToRad;
    // A 20-long, 2-thick slab whose top face's near edge is at (0, 0, 0).
    Vector3 centre(0, 10 * std::sin(a) - std::cos(a), 10 * std::cos(a) + std::sin(a));
    BoxCollider& ramp = spawnBox(sim, centre, {10, 2, 20}, "Ramp");
    ramp.transform().setEulerAngles({-degrees, 0, 0});  // negative pitch tilts the far end up
    Physics::syncTransforms();
    return ramp;
}
}  // namespace

TEST(CapsuleMover, WalksFlatGroundAtTheGivenPaceAndStaysGrounded) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    CapsuleMover& c = spawnMover(sim, {0, 0, 0});
    walk(sim, c, {0, 0, 0.1f}, 50);
    Vector3 p = c.transform().position();
    EXPECT_NEAR(p.z, 5, 1e-3f);
    EXPECT_NEAR(p.y, kRestY, 2e-3f);
    EXPECT_TRUE(c.grounded());
    EXPECT_EQ(c.touching(), MoverContact::Ground);
    EXPECT_NEAR(c.velocity().z, 0.1f / 0.02f, 0.01f);
}

TEST(CapsuleMover, ClimbsAStepBelowStepOffsetAndStopsAtAHigherOne) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (Case k : {Case{0.2f, true}, Case{0.29f, true}, Case{0.4f, false}, Case{1.0f, false}}) {
        Sim sim;
        useFixedFrames(sim);
        spawnFloor(sim);
        spawnBox(sim, {0, k.stepHeight / 2, 8}, {10, k.stepHeight, 10}, "Step");  // near face at z = 3
        CapsuleMover& c = spawnMover(sim, {0, 0, 0});
        walk(sim, c, {0, 0, 0.1f}, 60);
        Vector3 p = c.transform().position();
        if (k.climbs) {
            EXPECT_NEAR(p.z, 6, 0.01f) << k.stepHeight;
            EXPECT_NEAR(p.y, kRestY + k.stepHeight, 0.01f) << k.stepHeight;
        } else if (k.stepHeight < 0.58f) {
            // Lower than the bottom sphere's centre: the rounded bottom rests against the edge.
            float dy = 0.58f - k.stepHeight;
            EXPECT_NEAR(p.z, 3 - std::sqrt(0.58f * 0.58f - dy * dy), 0.01f) << k.stepHeight;
            EXPECT_NEAR(p.y, kRestY, 0.01f) << k.stepHeight;
        } else {
            EXPECT_NEAR(p.z, 3 - 0.58f, 0.01f) << k.stepHeight;
            EXPECT_NEAR(p.y, kRestY, 0.01f) << k.stepHeight;
            EXPECT_TRUE(c.touching() & MoverContact::Side) << k.stepHeight;
        }
        EXPECT_TRUE(c.grounded()) << k.stepHeight;
    }
}

TEST(CapsuleMover, WalksUpAWalkableSlopeButNotASteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case k : {Case{20, true}, Case{40, true}, Case{50, false}, Case{70, false}}) {
        Sim sim;
        useFixedFrames(sim);
        spawnFloor(sim);
        spawnRamp(sim, k.degrees);
        CapsuleMover& c = spawnMover(sim, {0, 0, -2});
        walk(sim, c, {0, 0, 0.1f}, 60);
        Vector3 p = c.transform().position();
        if (k.climbs) {
            float climbed = p.y - kRestY;
            EXPECT_GT(climbed, 1) << k.degrees;
            // On the slope the capsule rests on its rounded bottom, (r + skin) / cos(a) above.
            float a = k.degrees * math::kDegToRad;
            float surface = p.z * std::tan(a);
            EXPECT_NEAR(p.y, surface + 0.58f / std::cos(a) + 0.5f, 0.03f) << k.degrees;
            EXPECT_TRUE(c.grounded()) << k.degrees;
        } else {
            EXPECT_LT(p.y, kRestY + 0.1f) << k.degrees;
            EXPECT_LT(p.z, 0) << k.degrees;
        }
    }
}

TEST(CapsuleMover, SlidesAlongAWall) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    spawnBox(sim, {2.5f, 1, 0}, {1, 2, 40}, "Wall");  // face at x = 2
    CapsuleMover& c = spawnMover(sim, {0, 0, 0});
    HitLog& log = sim.add<HitLog>(c.sceneObject());
    walk(sim, c, {0.1f, 0, 0.1f}, 50);
    Vector3 p = c.transform().position();
    EXPECT_NEAR(p.x, 2 - 0.58f, 0.01f);
    EXPECT_NEAR(p.z, 5, 0.02f) << "the forward part of the motion is kept";
    EXPECT_EQ(c.touching(), MoverContact::Side | MoverContact::Ground);
    ASSERT_NE(std::find(log.names.begin(), log.names.end(), "Wall"), log.names.end());
    size_t wall = std::find(log.names.begin(), log.names.end(), "Wall") - log.names.begin();
    EXPECT_NEAR(log.normals[wall].x, -1, 1e-3f);
}

TEST(CapsuleMover, GroundedOnASlopeAndAtALedgeAndNotInTheAir) {
    Sim sim;
    useFixedFrames(sim);
    spawnBox(sim, {-5, -0.5f, 0}, {10, 1, 10}, "Ledge");  // ends at x = 0
    CapsuleMover& c = spawnMover(sim, {0.3f, 0, 0});
    for (int i = 0; i < 4; ++i)
        c.move({0, -0.05f, 0});
    EXPECT_TRUE(c.grounded()) << "the rounded bottom rests on the edge";
    c.transform().setPosition({3, kRestY, 0});
    c.move({0, -0.05f, 0});
    EXPECT_FALSE(c.grounded());
    EXPECT_EQ(c.touching(), MoverContact::None);

    Sim slope;
    useFixedFrames(slope);
    spawnRamp(slope, 30);
    CapsuleMover& d = spawnMover(slope, {0, 5 * std::tan(30 * math::kDegToRad) + 0.5f, 5});
    for (int i = 0; i < 10; ++i)
        d.move({0, -0.1f, 0});
    EXPECT_TRUE(d.grounded());
    float y = d.transform().position().y;
    d.move({0, -0.1f, 0});
    EXPECT_NEAR(d.transform().position().y, y, 1e-3f) << "gravity alone does not slide it down";
}

TEST(CapsuleMover, HitsACeilingAboveAndReportsEachTouchedCollider) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    spawnBox(sim, {0, 3.5f, 0}, {10, 1, 10}, "Ceiling");  // underside at y = 3
    CapsuleMover& c = spawnMover(sim, {0, 0, 0});
    HitLog& log = sim.add<HitLog>(c.sceneObject());
    int flags = c.move({0, 2, 0});
    EXPECT_EQ(flags, MoverContact::Ceiling);
    EXPECT_NEAR(c.transform().position().y, 3 - 1.08f, 0.01f);
    ASSERT_EQ(log.names.size(), 1u);
    EXPECT_EQ(log.names[0], "Ceiling");
    EXPECT_NEAR(log.normals[0].y, -1, 1e-3f);
}

TEST(CapsuleMover, CrouchResizeKeepsItOnTheFloor) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    CapsuleMover& c = spawnMover(sim, {0, 0, 0});
    walk(sim, c, {}, 3);
    // Shrinking about the centre lifts the feet; it falls back to the floor.
    c.height = 1;
    walk(sim, c, {}, 30);
    EXPECT_NEAR(feetOf(c), 0, 2e-3f);
    EXPECT_TRUE(c.grounded());
    // Growing back pushes it up out of the floor rather than through it.
    c.height = 2;
    walk(sim, c, {}, 3);
    EXPECT_NEAR(feetOf(c), 0, 2e-3f);
    EXPECT_NEAR(c.transform().position().y, kRestY, 2e-3f);
    // Crouching with the centre lowered keeps the feet where they are.
    c.height = 1;
    c.center = {0, -0.5f, 0};
    walk(sim, c, {0, 0, 0.05f}, 10);
    EXPECT_NEAR(c.transform().position().y, kRestY, 2e-3f);
    EXPECT_TRUE(c.grounded());
}

TEST(CapsuleMover, RidesAPlatformThatParentsItOrPushesItUp) {
    for (bool parented : {true, false}) {
        Sim sim;
        useFixedFrames(sim);
        BoxCollider& platform = spawnBox(sim, {0, -0.5f, 0}, {4, 1, 4}, "Platform");
        RigidBody& rb = sim.add<RigidBody>(platform.sceneObject());
        rb.kinematic = true;
        CapsuleMover& c = spawnMover(sim, {0, 0, 0});
        walk(sim, c, {}, 2);
        if (parented)
            c.transform().setParent(&platform.transform());
        for (int i = 0; i < 50; ++i) {
            platform.transform().setPosition(platform.transform().position() + Vector3(0, 0.04f, 0));
            c.move({0, -0.05f, 0});
            sim.step();
        }
        EXPECT_NEAR(feetOf(c), 2, 0.01f) << parented;
        EXPECT_TRUE(c.grounded()) << parented;
        auto hit = Physics::castRay({0, 10, 0}, {0, -1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &c) << "queries hit the mover where it now stands";
    }
}

TEST(CapsuleMover, DisabledMoverIsOutOfTheWorldAndDoesNotMove) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    CapsuleMover& c = spawnMover(sim, {0, 0, 0});
    EXPECT_TRUE(Physics::castRay({0, 10, 0}, {0, -1, 0})->collider == &c);
    c.setEnabled(false);
    EXPECT_EQ(Physics::castRay({0, 10, 0}, {0, -1, 0})->collider->name(), "Floor");
    EXPECT_EQ(c.move({1, 0, 0}), MoverContact::None);
    c.move({1, 0, 0});
    EXPECT_NEAR(c.transform().position().x, 0, 1e-6f);
    EXPECT_TRUE(sim.logged("disabled or inactive controller"));
}

TEST(CapsuleMover, SimpleMoveFallsUnderGravityAndWalks) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    CapsuleMover& c = spawnMover(sim, {0, 2, 0});
    for (int i = 0; i < 60; ++i) {
        c.walk({0, 5, 2});  // y is ignored
        sim.step();
    }
    EXPECT_TRUE(c.grounded());
    EXPECT_NEAR(c.transform().position().y, kRestY, 0.01f);
    EXPECT_NEAR(c.velocity().z, 2, 0.01f);
}

TEST(CapsuleMover, WalksUnderALowLintelThatTheStepLiftWouldHit) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    CapsuleMover& c = spawnMover(sim, {0, 0, 0});
    // An opening whose top is above the capsule (2 + skin) but below it plus the step lift.
    spawnBox(sim, {0, 2.2f + 0.5f, 3}, {6, 1, 0.4f}, "Lintel");
    for (int i = 0; i < 60; ++i)
        c.move(Vector3(0, -0.1f, 3) * 0.02f);
    EXPECT_GT(c.transform().position().z, 3.2f) << "through the opening";
}
