// The compact first-person controller, stepped on real physics and real input.
#include <gtest/gtest.h>

#include "tests/game/player/compact/CompactRig.h"

using namespace tx;
using namespace tx::test;

namespace {
// World for these tests: a floor, the compact player and ten settled frames. A player spawned at
// floor height is standing when the constructor returns, while one spawned higher is still
// falling, so handlers added afterwards can catch its landing. The rig only holds pointers into
// the world, so it is valid no longer than the simulation beside it.
struct Level {
    Sim sim;
    CompactRig p;
    explicit Level(Vector3 feet = {}, bool audio = true) {
        useFixedFrames(sim);
        spawnFloor(sim);
        p = spawnCompactPlayer(sim, feet, audio);
        sim.steps(10);
    }
};
}  // namespace

TEST(FirstPersonMovement, TheLastSpeedProviderWinsOverWalkAndRun) {
    Level w;
    FirstPersonMovement& m = *w.p.movement;
    // Only the addresses matter: they are the owner keys by which an override is added and
    // removed.
    int a = 0, b = 0;
    struct Case {
        const char* what;
        std::function<void()> setUp;
        float expected;
    };
    // The cases run in order and build on each other's overrides. The repeated owner must neither
    // move to the end, which would give 1 at once, nor replace its old entry, which would give 1
    // instead of 3 once the second owner leaves.
    const Case cases[] = {
        {"no provider, walking", [] {}, 5},
        {"one provider", [&] { m.AddSpeedOverride(&a, [] { return 3.0f; }); }, 3},
        {"a second provider is the last", [&] { m.AddSpeedOverride(&b, [] { return 7.0f; }); }, 7},
        {"the same owner again adds nothing", [&] { m.AddSpeedOverride(&a, [] { return 1.0f; }); }, 7},
        {"the last one leaves", [&] { m.RemoveSpeedOverride(&b); }, 3},
        {"all gone, running",
         [&] {
             // The last override has to go before the run key can show, since it would hold the
             // speed at 3.
             m.RemoveSpeedOverride(&a);
             keyDown(w.sim, "left shift");
         },
         9},
    };
    keyDown(w.sim, "w");
    for (const Case& c : cases) {
        c.setUp();
        w.sim.steps(60);
        EXPECT_NEAR(w.p.flatVelocity().length(), c.expected, 0.05f) << c.what;
    }
}

TEST(FirstPersonMovement, MovesAlongTheBodysFacingAndKeepsTheFall) {
    Level w({0, 3, 0});
    w.p.look->lookAngles.x = 90;  // facing +x
    keyDown(w.sim, "w");
    // With the fixture's ten frames this is about 0.36 s of falling, roughly 1.7 of the 3 units,
    // so the body is still in the air when its vertical velocity is read.
    w.sim.steps(8);
    EXPECT_LT(w.p.rb->velocity().y, -0.5f) << "gravity still acts on the vertical velocity";
    w.sim.steps(60);
    EXPECT_NEAR(w.p.rb->velocity().x, 5, 0.05f);
    EXPECT_NEAR(w.p.rb->velocity().z, 0, 0.05f);
}

TEST(Crouch, LowersHeadAndCapsuleSlowsEvenWhileRunningAndStandsUpAgain) {
    Level w;
    int starts = 0, ends = 0;
    w.p.crouch->CrouchStart.add(&starts, [&] { ++starts; });
    w.p.crouch->CrouchEnd.add(&ends, [&] { ++ends; });
    keyDown(w.sim, "w");
    keyDown(w.sim, "left shift");
    keyDown(w.sim, "left ctrl");
    w.sim.steps(60);
    EXPECT_TRUE(w.p.crouch->IsCrouched());
    EXPECT_TRUE(w.p.movement->IsRunning()) << "the run key is still held";
    EXPECT_NEAR(w.p.flatVelocity().length(), 2, 0.05f) << "the crouch provider is the last entry";
    EXPECT_FLOAT_EQ(w.p.camera->transform().localPosition().y, 1);
    // Lowered by the head's travel (1.6 - 1): the capsule's bottom stays at the feet.
    EXPECT_NEAR(w.p.capsule->height, 1.4f, 1e-5f);
    // Half the new height: 0.7 - 1.4 / 2 = 0, the same bottom as standing, 1 - 2 / 2 = 0.
    EXPECT_NEAR(w.p.capsule->center.y, 0.7f, 1e-5f);
    EXPECT_TRUE(w.p.audio->crouchedAudio->isPlaying()) << "the crouched sound wins over running";
    EXPECT_FALSE(w.p.audio->runningAudio->isPlaying());

    // Only the crouch key is released. Forward and run stay held, so the speed must return to 9
    // rather than to the walking 5.
    keyUp(w.sim, "left ctrl");
    w.sim.steps(60);
    EXPECT_FALSE(w.p.crouch->IsCrouched());
    EXPECT_NEAR(w.p.camera->transform().localPosition().y, 1.6f, 1e-5f);
    EXPECT_NEAR(w.p.capsule->height, 2, 1e-5f);
    EXPECT_NEAR(w.p.flatVelocity().length(), 9, 0.05f);
    EXPECT_TRUE(w.p.movement->speedOverrides.empty());
    // The key was held for 60 frames, so the events mark the changes of state and are not raised
    // per frame.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
}

TEST(Crouch, WithoutAHeadTheCapsuleHalvesAndHeightsAreCapturedOnce) {
    Level w;
    w.p.crouch->headToLower = nullptr;
    keyDown(w.sim, "left ctrl");
    w.sim.step();
    EXPECT_NEAR(w.p.capsule->height, 1, 1e-5f);
    keyUp(w.sim, "left ctrl");
    w.sim.step();
    w.p.capsule->height = 3;  // edited later: the first capture still holds
    keyDown(w.sim, "left ctrl");
    w.sim.step();
    // Half of the captured 2. Capturing the height again at this crouch would give 1.5.
    EXPECT_NEAR(w.p.capsule->height, 1, 1e-5f);
    EXPECT_EQ(*w.p.crouch->DefaultColliderHeight(), 2);
}

TEST(GroundCheck, LandingRaisesGroundedOnceAndNotAtTheStart) {
    {
        Level standing;
        int landings = 0;
        standing.p.ground->Grounded.add(&landings, [&] { ++landings; });
        standing.sim.steps(30);
        EXPECT_EQ(landings, 0) << "the probe starts grounded";
    }
    // Ten frames of falling cover only about 0.2 units, so the handler below is in place well
    // before the feet reach the floor.
    Level w({0, 0.8f, 0});
    int landings = 0;
    w.p.ground->Grounded.add(&landings, [&] { ++landings; });
    EXPECT_FALSE(w.p.ground->isGrounded);
    w.sim.steps(120);
    EXPECT_TRUE(w.p.ground->isGrounded);
    EXPECT_EQ(landings, 1);
}

TEST(Jump, JumpsOnlyFromTheGroundUnlessNoGroundCheckIsSet) {
    Level w({0, 4, 0});
    int jumps = 0;
    w.p.jump->Jumped.add(&jumps, [&] { ++jumps; });
    tapKey(w.sim, "space");  // airborne: nothing
    w.sim.step();
    EXPECT_EQ(jumps, 0);
    // 120 steps are 2.4 s, while a fall of 4 units takes about 0.9 s.
    w.sim.steps(120);
    ASSERT_TRUE(w.p.ground->isGrounded);
    // If the mass were ignored, the push would give 200 x 0.02 = 4 m/s instead of 2.
    w.p.rb->mass = 2;  // a force, not an acceleration: the mass divides it
    tapKey(w.sim, "space");
    // Already counted before the next explicit step, so the tap itself runs the frame that sees
    // the key.
    EXPECT_EQ(jumps, 1);
    w.sim.step();
    // A force of 100 x jumpStrength (2) for one fixed step on 2 kg: 200 x 0.02 / 2 = 2 m/s up,
    // less that step's gravity. An impulse of 200, or the force of one strength, is far off.
    const float dt = w.sim.world.time().physicsDelta;
    // With a step of 0.02 this is 2 - 0.196, about 1.80 m/s.
    EXPECT_NEAR(w.p.rb->velocity().y, 200 * dt / 2 - 9.81f * dt, 0.02f);
    w.sim.steps(4);
    // About 1.02 m/s after five steps of gravity. A force still acting would have kept the body
    // speeding up.
    EXPECT_NEAR(w.p.rb->velocity().y, 200 * dt / 2 - 5 * 9.81f * dt, 0.02f) << "one push, then only gravity";

    // The body is still rising from the first jump, so only the missing ground check can allow
    // this one.
    w.p.jump->groundCheck = nullptr;  // now allowed in mid-air
    tapKey(w.sim, "space");
    EXPECT_EQ(jumps, 2);
}

TEST(FirstPersonLook, PitchStopsAtNinetyYawDoesNot) {
    Level w;
    // Forty frames ask for about 800 degrees on both axes: far past the pitch limit, and more than
    // two full turns of yaw, which is kept unwrapped.
    for (int i = 0; i < 40; ++i) {
        moveMouseBy(w.sim, {100, 100});  // 100 px x 0.1 x sensitivity 2 = 20 degrees a frame
        w.sim.step();
    }
    EXPECT_FLOAT_EQ(w.p.look->lookAngles.y, 90);
    EXPECT_GT(w.p.look->lookAngles.x, 360);
    Vector3 f = w.p.camera->transform().forward();
    EXPECT_NEAR(f.y, 1, 1e-4f) << "positive pitch looks up";
    // From 90 down to -90 is 180 degrees, nine frames at the full rate; the rest push against the
    // lower limit.
    for (int i = 0; i < 80; ++i) {
        moveMouseBy(w.sim, {0, -100});
        w.sim.step();
    }
    EXPECT_FLOAT_EQ(w.p.look->lookAngles.y, -90);
}

TEST(Zoom, WheelNarrowsToMaxZoomAndStops) {
    Level w;
    w.p.camera->fieldOfView = 70;
    // The default field of view is read on attaching, so the camera's value is set first. The
    // rig's own Zoom took its default earlier and is switched off below, leaving one component to
    // answer the wheel.
    Zoom& z = *w.p.camera->sceneObject().attach<Zoom>();  // takes the camera's 70
    w.p.zoom->setEnabled(false);
    EXPECT_EQ(z.defaultFOV, 70);
    scroll(w.sim, {0, 10});  // 10 x 0.05 = half way
    w.sim.step();
    // A second frame without scrolling must leave the zoom at 0.5: each wheel movement counts
    // once.
    w.sim.step();
    EXPECT_NEAR(z.currentZoom, 0.5f, 1e-5f);
    // Half way from 70 to the narrowest 15: 70 - 0.5 x 55 = 42.5.
    EXPECT_NEAR(w.p.camera->fieldOfView, 42.5f, 1e-4f);
    // Three more half steps would reach 2, so the zoom has to stop at 1.
    for (int i = 0; i < 3; ++i) {
        scroll(w.sim, {0, 10});
        w.sim.step();
    }
    EXPECT_EQ(z.currentZoom, 1);
    EXPECT_NEAR(w.p.camera->fieldOfView, 15, 1e-4f);
    // -40 x 0.05 = -2, which would take the zoom from 1 to -1; it stops at 0.
    scroll(w.sim, {0, -40});
    w.sim.step();
    EXPECT_EQ(z.currentZoom, 0);
}

TEST(FirstPersonAudio, RandomClipNeverRepeatsWhenItCanAndNeverHangs) {
    Sim sim;
    AudioSource& e = spawnSource(sim);
    auto a = makeClip(0.1f, "a"), b = makeClip(0.1f, "b"), c = makeClip(0.1f, "c");
    std::vector<std::shared_ptr<AudioClip>> three{a, b, c};
    for (int i = 0; i < 50; ++i) {
        // Null on the first pass, the previous pick afterwards. With three distinct clips another
        // choice always exists.
        auto before = e.clip;
        FirstPersonAudio::PlayRandomClip(&e, three);
        EXPECT_NE(e.clip, before);
    }
    e.clip = a;
    FirstPersonAudio::PlayRandomClip(&e, {a});
    EXPECT_EQ(e.clip, a) << "a single clip is replayed";
    EXPECT_TRUE(e.isPlaying());
    // Every entry equal to the current clip, or two empty slots before any clip: played, no hang.
    FirstPersonAudio::PlayRandomClip(&e, {a, a});
    EXPECT_EQ(e.clip, a);
    e.clip = nullptr;
    FirstPersonAudio::PlayRandomClip(&e, {nullptr, nullptr});
    EXPECT_EQ(e.clip, nullptr);
    FirstPersonAudio::PlayRandomClip(nullptr, three);  // no emitter: nothing
}

TEST(FirstPersonAudio, StepLoopPlaysWhileMovingAndPausesBelowTheThreshold) {
    Level w;
    keyDown(w.sim, "w");
    w.sim.steps(30);
    EXPECT_TRUE(w.p.audio->stepAudio->isPlaying());
    keyDown(w.sim, "left shift");
    w.sim.steps(5);
    EXPECT_TRUE(w.p.audio->runningAudio->isPlaying());
    EXPECT_FALSE(w.p.audio->stepAudio->isPlaying());
    // Letting go of both keys for 30 frames brings the body to rest, so the slow walk below starts
    // from silence.
    keyUp(w.sim, "left shift");
    keyUp(w.sim, "w");
    w.sim.steps(30);
    // 0.4 units per second is 0.008 a step: below the threshold, so it counts as standing.
    w.p.movement->speed = 0.4f;
    keyDown(w.sim, "w");
    w.sim.steps(60);
    EXPECT_FALSE(w.p.audio->stepAudio->isPlaying());
    EXPECT_FALSE(w.p.audio->runningAudio->isPlaying());
}

TEST(FirstPersonAudio, ConfigureFindsOrCreatesTheNamedEmitters) {
    // Built without the rig's audio, so the component made below is the only one of its kind on
    // this player.
    Level w(Vector3{}, false);
    SceneObject& a = w.sim.spawn("Audio", {}, &w.p.body->transform());
    // Named and parented before Configure runs, so that the search by name has something to find.
    SceneObject& existing = w.sim.spawn("Step Audio", {}, &a.transform());
    AudioSource& mine = w.sim.add<AudioSource>(existing);
    a.setActive(false);
    FirstPersonAudio& fa = w.sim.add<FirstPersonAudio>(a);
    fa.Configure();
    a.setActive(true);
    // The existing emitter is adopted, not doubled by a new one.
    EXPECT_EQ(fa.stepAudio.get(), &mine);
    ASSERT_TRUE(fa.runningAudio);
    EXPECT_EQ(fa.runningAudio->sceneObject().name(), "Running Audio");
    EXPECT_EQ(fa.runningAudio->spatialBlend, 1);
    EXPECT_FALSE(fa.runningAudio->playOnStart);
    EXPECT_EQ(fa.runningAudio->transform().parent(), &a.transform());
    EXPECT_EQ(fa.character.get(), w.p.movement);
    EXPECT_EQ(fa.groundCheck.get(), w.p.ground);
    ASSERT_TRUE(fa.jumpAudio);
    EXPECT_EQ(fa.jumpAudio->sceneObject().name(), "Jump audio");
    ASSERT_TRUE(fa.crouchEndAudio);
    // Disabling removes every subscription it made.
    size_t before = w.p.ground->Grounded.size();
    fa.setEnabled(false);
    // Exactly one handler goes, the component's own; those of other listeners stay.
    EXPECT_EQ(w.p.ground->Grounded.size(), before - 1);
}
