// The first-person kit's rules that are easy to lose in a refactor: run ignored while
// crouched, the jump sound once per jump, the quick turn's target taken from where the body
// is, the slide down the fall line without steering.
#include <gtest/gtest.h>

#include "tests/game/player/PlayerSim.h"

using namespace tx;
using namespace tx::test;

namespace {
struct Kit {
    Sim sim;
    PlayerRig p;
    explicit Kit(bool mobile = false) {
        useFixedFrames(sim);
        spawnFloor(sim);
        p = spawnPlayer(sim, {}, mobile);
        settle(sim, p);
    }
    float flatSpeed() const { return p.flatVelocity().length(); }
};
float yawOf(const Transform& t) {
    float y = t.eulerAngles().y;
    return y > 180 ? y - 360 : y;
}
float yawDifference(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}
}  // namespace

TEST(FP_Controller, RunIsIgnoredWhileCrouched) {
    Kit k;  // keyboard: crouch, run and forward held: crouch speed
    keyDown(k.sim, "left ctrl");
    keyDown(k.sim, "left shift");
    keyDown(k.sim, "w");
    k.sim.steps(60);
    EXPECT_TRUE(k.p.motor->IsCrouching());
    EXPECT_NEAR(k.flatSpeed(), 2, 0.05f);

    Kit t(true);  // touch: crouch toggled on, the run button held, the stick at rest
    fingerDown(t.sim, 1, {1000, 250});
    t.sim.steps(2);
    lift(t.sim, 1);
    t.sim.steps(30);
    ASSERT_TRUE(t.p.motor->IsCrouching());
    fingerDown(t.sim, 2, {1000, 100});
    t.sim.steps(40);
    EXPECT_LT(t.flatSpeed(), 0.05f) << "the run button's forward push is off while crouched";
}

TEST(FP_Controller, TheJumpSoundPlaysOncePerJump) {
    Kit k;
    ASSERT_FALSE(heardVoiceOf(k.sim, k.p.steps->jumpSound));
    keyDown(k.sim, "space");
    k.sim.step();
    EXPECT_TRUE(heardVoiceOf(k.sim, k.p.steps->jumpSound)) << "played in the frame the key goes down";
    k.sim.steps(20);  // the 0.2 s clip has ended; the player is still in the air, key held
    EXPECT_FALSE(heardVoiceOf(k.sim, k.p.steps->jumpSound)) << "not started again while held";
    k.sim.steps(60);  // landed, key still held: no new jump, no new sound
    EXPECT_FALSE(heardVoiceOf(k.sim, k.p.steps->jumpSound));
    keyUp(k.sim, "space");
    k.sim.steps(5);
    keyDown(k.sim, "space");
    k.sim.step();
    EXPECT_TRUE(heardVoiceOf(k.sim, k.p.steps->jumpSound)) << "a second jump, a second sound";

    // Pressed while falling off a ledge: no jump, one sound for the whole fall.
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    spawnBox(sim, {0, 3, 0}, {2, 6, 2}, "Ledge");
    PlayerRig p = spawnPlayer(sim, {0, 6, 0});
    settle(sim, p);
    keyDown(sim, "w");
    for (int i = 0; i < 120 && p.motor->IsGrounded(); ++i)
        sim.step();
    ASSERT_FALSE(p.motor->IsGrounded());
    keyDown(sim, "space");
    sim.step();
    EXPECT_TRUE(heardVoiceOf(sim, p.steps->jumpSound));
    sim.steps(15);
    ASSERT_FALSE(p.motor->IsGrounded()) << "still falling";
    EXPECT_FALSE(heardVoiceOf(sim, p.steps->jumpSound)) << "not started again every frame of the fall";
}

TEST(FP_FastTurn, StartsStillAndASecondPressTurnsOnFromWhereTheBodyIs) {
    Kit k;
    FP_FastTurn::turn = false;
    auto& turn = k.sim.add<FP_FastTurn>(*k.p.body);
    k.sim.steps(10);
    EXPECT_NEAR(yawOf(k.p.body->transform()), 0, 1e-3f) << "no turn before a press";
    tapKey(k.sim, "z");  // 180 degrees at 550 degrees a second
    k.sim.steps(4);
    float midway = yawOf(k.p.body->transform());
    ASSERT_GT(yawDifference(midway, 0), 20);
    ASSERT_LT(yawDifference(midway, 0), 160) << "still turning";
    float atPress = yawOf(k.p.body->transform());
    tapKey(k.sim, "z");  // the target is 180 past where the body is now
    k.sim.steps(60);
    EXPECT_FALSE(FP_FastTurn::turn) << "the turn has ended";
    float end = yawOf(k.p.body->transform());
    EXPECT_NEAR(yawDifference(end, atPress), 180, 12) << "turned 180 from the second press (" << atPress << " to "
                                                        << end << ")";
    EXPECT_GT(yawDifference(end, 0), 20) << "not the old target twice over (back to 0)";
    (void)turn;
}

TEST(FP_Controller, ASlideGoesDownTheFallLineAndTheStickDoesNotSteerIt) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim, -20);
    // A 55 degree ramp (the slope limit is 45) whose fall line runs along -z.
    BoxCollider& ramp = spawnBox(sim, {0, 0, 0}, {6, 1, 30}, "Ramp");
    ramp.transform().setRotation(Quaternion::fromEuler(-55, 0, 0));
    Physics::syncTransforms();
    Vector3 up = ramp.transform().up();
    Vector3 fall = Vector3(up.x, 0, up.z).normalized();  // downhill, seen from above
    PlayerRig p = spawnPlayer(sim, {0, 6, 4.5f});
    keyDown(sim, "d");  // pushing sideways the whole time
    int sliding = 0;
    for (int i = 0; i < 200; ++i) {
        sim.step();
        Vector3 v = p.flatVelocity();
        if (!p.motor->IsSliding() || v.length() < 0.5f)
            continue;
        ++sliding;
        EXPECT_GT(Vector3::dot(v.normalized(), fall), 0.98f) << "step " << i << ": " << v;
    }
    EXPECT_GT(sliding, 5);
}
