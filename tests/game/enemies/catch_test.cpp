// Catching the player: which scene loads, after which delay, with the scare shown first; the
// proximity scare and the sound that restarts while two things stay near.
#include <gtest/gtest.h>

#include "game/enemies/CatchPlayer.h"
#include "game/flow/CaughtCard.h"
#include "tests/game/enemies/BuildSim.h"
#include "tests/game/enemies/EnemySim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Each test puts a body into a collider that carries one of the catch scripts, steps the simulated
// world, and reads back what a player would notice: the loaded scene's name, the card, the scare's
// active flag or the sound. The fixture shares one fixed-frame Sim and a five-scene build, whose
// open(sim, index) must come before any check on a scene change. Waits are run in pairs, one
// ending just before the expected moment and one just after it, so a delay that is too short fails
// as surely as one that is too long.
struct Catching : ::testing::Test {
    Sim sim;
    FiveSceneBuild build;
    Catching() { useFixedFrames(sim); }

    /// A monster body tagged "Enemy" at `at`, moved by code (kinematic) towards +z each frame.
    RigidBody& monster(Vector3 at) {
        RigidBody& rb = spawnBody(sim, at, {0.8f, 1.6f, 0.8f}, "Monster");
        rb.sceneObject().setTag("Enemy");
        // The tests that call this switch the flag off again before they set a velocity, because
        // they need a body that physics itself drives into the collider.
        rb.kinematic = true;
        return rb;
    }
};

}  // namespace

// Caught, the player sees it: the card comes up in the frame of the blow, stays its time, and
// only then does the level start again; a level's checkpoint keeper may put the player back
// instead of a load.
TEST_F(Catching, AnEnemyRunningIntoEnemyCollisionShowsTheCardThenRestartsTheLevel) {
    // Stands in for a level's checkpoint keeper. Returning true means it has dealt with the
    // restart and no scene is loaded; false lets the load go ahead.
    struct Keeper : CaughtRestart {
        bool hasCheckpoint = false;
        int asked = 0;
        bool restartAfterCatch() override {
            ++asked;
            return hasCheckpoint;
        }
    };
    // A missing keeper and a keeper that declines must end alike, in "Level". Only the accepting
    // keeper leaves "Chase" in place.
    const struct {
        bool keeper, hasCheckpoint;
        const char* sceneAfter;
    } cases[] = {{false, false, "Level"}, {true, false, "Level"}, {true, true, "Chase"}};
    for (const auto& c : cases) {
        // Hides the fixture's Sim, so every case starts in a fresh world and no card or loaded
        // scene carries over from the case before.
        Sim sim;
        useFixedFrames(sim);
        // Index 3 is "Chase", which differs from the restart scene "Level", so a load can be told
        // from no load by the name alone.
        build.open(sim, 3);
        spawnFloor(sim);
        Keeper* keeper = nullptr;
        if (c.keeper) {
            keeper = sim.spawn("Checkpoints").attach<Keeper>();
            keeper->hasCheckpoint = c.hasCheckpoint;
        }
        // The post's near face is at 2 - 0.25 = 1.75 and the monster's front at 1.25 + 0.4 = 1.65.
        // At 4 units a second the gap of 0.1 closes in 0.025 s, one and a half frames of 1/60 s.
        BoxCollider& post = spawnBox(sim, {0, 1, 2}, {1, 2, 0.5f}, "Post");
        post.sceneObject().attach<EnemyCollision>();
        // A dynamic body sliding at the post, 0.1 short of it: the blow comes within two frames.
        RigidBody& m = spawnBody(sim, {0, 0.8f, 1.25f}, {0.8f, 1.6f, 0.8f}, "Monster");
        m.sceneObject().setTag("Enemy");
        m.setVelocity({0, 0, 4});
        int frames = 0;
        // The limit of 100 frames turns a card that never comes into a failed check instead of an
        // endless loop.
        while (!sim.world.findFirst<CaughtCard>() && frames < 100) {
            sim.step();
            ++frames;
        }
        std::string what = c.keeper ? (c.hasCheckpoint ? "a checkpoint reached" : "no checkpoint yet") : "no keeper";
        // This must be an ASSERT: without a card the count is 100, the test stops here, and the
        // next line does not dereference null.
        ASSERT_LE(frames, 3) << "the card shows in the frame of the blow; " << what;
        CaughtCard& card = *sim.world.findFirst<CaughtCard>();
        // The length is read from the card itself, so retuning its times does not break the test.
        // The checks fall 0.1 s before and 0.1 s after that moment.
        float lasts = card.scareSeconds + card.cardSeconds;
        sim.run(lasts - 0.1f);
        EXPECT_EQ(sim.world.sceneName, "Chase") << "the card is still up; " << what;
        EXPECT_FALSE(card.restarted()) << what;
        sim.run(0.2f);
        EXPECT_EQ(sim.world.sceneName, c.sceneAfter) << what;
        // The keeper is read only in the case without a load, where the scene that holds it is
        // still there.
        if (keeper && c.hasCheckpoint) {
            EXPECT_EQ(keeper->asked, 1) << "asked once, not every frame after";
            sim.step();
            EXPECT_EQ(sim.world.findFirst<CaughtCard>(), nullptr) << "the card gives the screen back";
        }
    }
}

// Two lanes test both scripts at once: the post at x = 0 has EnemyCollision, the door at x = 4 has
// the handler. The crates hit them as the monsters do elsewhere, but have no "Enemy" tag.
TEST_F(Catching, ACollisionWithSomethingNotTaggedEnemyChangesNothing) {
    build.open(sim, 3);
    spawnFloor(sim);
    spawnBox(sim, {0, 1, 2}, {1, 2, 0.5f}, "Post").sceneObject().attach<EnemyCollision>();
    SceneObject& scare = sim.spawn("Scare");
    // The scare starts inactive, so an active flag later can only come from the handler.
    scare.setActive(false);
    spawnBox(sim, {4, 1, 2}, {1, 2, 0.5f}, "Door")
        .sceneObject()
        .attach<EnemyCollisionHandler>()
        ->objectToActivate = scare;
    for (float x : {0.0f, 4.0f}) {
        RigidBody& crate = spawnBody(sim, {x, 0.8f, 0}, {0.8f, 0.8f, 0.8f}, "Crate");
        crate.setVelocity({0, 0, 4});
    }
    sim.run(2);
    EXPECT_EQ(sim.world.sceneName, "Chase");
    EXPECT_FALSE(scare.activeFlag());
}

// Scene 3 of 5 (build index 2): the scare shows and the monster vanishes at the catch, and the
// fourth scene follows two seconds later.
TEST_F(Catching, TheHandlerShowsTheScareRemovesTheEnemyAndLoadsTheNextSceneTwoSecondsLater) {
    build.open(sim, 2);
    TestPlayer player = spawnTestPlayer(sim, {0, 0, 3}, false);
    EnemyCollisionHandler& h = *player.body->attach<EnemyCollisionHandler>();
    SceneObject& scare = sim.spawn("Scare");
    scare.setActive(false);
    h.objectToActivate = scare;
    // A monster body steered at the player, as a physics chaser is.
    RigidBody& body = monster({0, 0.9f, 0});
    body.kinematic = false;
    // With rotation locked the tall box stays upright while it is pushed along.
    body.constraints = BodyLock::Rotation;
    // A Ref turns false once its object is destroyed, which lets the loop and the later check ask
    // whether the monster still exists. The plain reference `body` must not be used after the
    // catch.
    Ref<SceneObject> m = body.sceneObject();
    float caughtAt = -1;
    // The velocity is set again every frame so that contact does not slow the approach. The loop
    // ends at the catch or after 100 frames, when caughtAt is still -1 and the ASSERT below fails.
    for (int i = 0; i < 100 && caughtAt < 0; ++i) {
        if (m)
            m->component<RigidBody>()->setVelocity({0, 0, 3});
        sim.step();
        if (scare.activeFlag())
            caughtAt = Time::time();
    }
    ASSERT_GT(caughtAt, 0) << "the monster walked into the player";
    sim.step();
    EXPECT_FALSE(m) << "the enemy is removed";
    // One frame plus 1.9 s is about 1.92 s after the catch, still under two seconds; the further
    // 0.2 s makes about 2.12.
    sim.run(1.9f);
    EXPECT_EQ(sim.world.sceneName, "duct");
    EXPECT_TRUE(scare.activeFlag());
    sim.run(0.2f);
    EXPECT_EQ(sim.world.sceneName, "Chase");
}

// Index 4 is the last of five scenes, so there is no next one. Four seconds leave room for the
// blow and the two-second delay, and the error count shows that the handler gives up quietly.
TEST_F(Catching, InTheLastSceneTheScareStaysAndNothingLoads) {
    build.open(sim, 4);
    spawnFloor(sim);
    SceneObject& scare = sim.spawn("Scare");
    scare.setActive(false);
    BoxCollider& wall = spawnBox(sim, {0, 1, 2}, {2, 2, 0.5f}, "Wall");
    wall.sceneObject().attach<EnemyCollisionHandler>()->objectToActivate = scare;
    RigidBody& m = monster({0, 0.8f, 0});
    m.kinematic = false;
    m.setVelocity({0, 0, 4});
    sim.run(4);
    EXPECT_EQ(sim.world.sceneName, "End");
    EXPECT_TRUE(scare.activeFlag());
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// objectToActivate is left unset on purpose. The gap to the wall is 1.75 - 0.4 = 1.35, about a
// third of a second at 4 units a second, so run(3) also covers the two-second delay before
// "Level", the scene after index 0.
TEST_F(Catching, AnUnsetScareIsSkippedAndTheRestStillHappens) {
    build.open(sim, 0);
    spawnFloor(sim);
    spawnBox(sim, {0, 1, 2}, {2, 2, 0.5f}, "Wall").sceneObject().attach<EnemyCollisionHandler>();
    RigidBody& m = monster({0, 0.8f, 0});
    m.kinematic = false;
    m.setVelocity({0, 0, 4});
    sim.run(3);
    EXPECT_EQ(sim.world.sceneName, "Level");
}

TEST_F(Catching, TheProximityScareFiresAtExactlyItsDistanceAndOnlyOnce) {
    // From the watcher at z = 1 this is 6 away, one unit outside the distance.
    SceneObject& player = sim.spawn("Player", {0, 0, 7});
    SceneObject& scare = sim.spawn("Scare");
    scare.setActive(false);
    SceneObject& o = sim.spawn("Watcher", {0, 0, 1});
    EnemyProximityHandler& p = *o.attach<EnemyProximityHandler>();
    p.player = player.transform();
    p.objectToActivate = scare;
    sim.step();
    EXPECT_FALSE(p.fired());
    player.transform().setPosition({3, 0, 5});  // exactly 5 from (0, 0, 1): 3-4-5
    sim.step();
    EXPECT_TRUE(p.fired());
    EXPECT_TRUE(scare.activeFlag());

    // The scare is hidden by hand and the player goes out to 19 and back to 1. A handler that
    // armed itself again would show it a second time.
    scare.setActive(false);
    player.transform().setPosition({0, 0, 20});
    sim.step();
    player.transform().setPosition({0, 0, 2});
    sim.step();
    EXPECT_FALSE(scare.activeFlag()) << "once per life";
}

// The rat's front enters the zone after (5.75 - 1) / 6 = 0.8 s and the creature's after (19.75 -
// 1) / 6 = 3.1 s. So the check at 2 s sees only the rat's passage, the one at 4 s finds the card
// still up, and the one at 7 s finds the new scene.
TEST_F(Catching, RestartductLoadsTheDuctOnlyForItsChosenObject) {
    build.open(sim, 3);
    BoxCollider& zone = spawnTrigger(sim, {0, 1, 0}, {2, 2, 2}, "Vent");
    Restartduct& r = *zone.sceneObject().attach<Restartduct>();
    // The creature reaches the vent after about 3 s; a rat runs through it beside its lane.
    RigidBody& creature = spawnBody(sim, {-0.6f, 1, 20}, {0.5f, 0.5f, 0.5f}, "Creature");
    creature.affectedByGravity = false;
    creature.setVelocity({0, 0, -6});
    r.objetoDeseado = creature.sceneObject();
    RigidBody& rat = spawnBody(sim, {0.6f, 1, -6}, {0.5f, 0.5f, 0.5f}, "Rat");
    rat.affectedByGravity = false;
    rat.setVelocity({0, 0, 6});
    sim.run(2);
    EXPECT_EQ(sim.world.sceneName, "Chase") << "another collider changes nothing";
    EXPECT_EQ(sim.world.findFirst<CaughtCard>(), nullptr);
    sim.run(2);
    ASSERT_NE(sim.world.findFirst<CaughtCard>(), nullptr) << "the player sees the catch";
    EXPECT_EQ(sim.world.sceneName, "Chase");
    sim.run(3);
    EXPECT_EQ(sim.world.sceneName, "duct");
}

TEST_F(Catching, SoundDetectedPlaysWithinTenAndLetsARunningSoundFinish) {
    SceneObject& a = sim.spawn("Creature", {0, 0, 0});
    SceneObject& b = sim.spawn("Player", {0, 0, 10.01f});
    AudioSource& sfx = *a.attach<AudioSource>();
    // If the source started by itself, the first check could not tell whether the script had
    // played it.
    sfx.playOnStart = false;
    sfx.clip = toneClip("growl", 0.5f);
    SoundDetected& s = *a.attach<SoundDetected>();
    s.obj1 = a.transform();
    s.obj2 = b.transform();
    sim.step();
    EXPECT_FALSE(sfx.isPlaying());
    EXPECT_NEAR(s.distantion, 10.01f, 1e-4f);

    b.transform().setPosition({0, 0, 10});
    sim.step();
    EXPECT_TRUE(sfx.isPlaying());
    b.transform().setPosition({0, 0, 10.01f});
    sim.run(0.3f);
    EXPECT_TRUE(sfx.isPlaying()) << "a sound already playing continues";
    // About 0.7 s have passed since the start, longer than the 0.5 s clip, and the distance is
    // above 10, so it must not start again.
    sim.run(0.4f);
    EXPECT_FALSE(sfx.isPlaying());

    b.transform().setPosition({0, 0, 4});
    // The first playing ends after 0.5 s, so sound at 0.7 s proves a second start.
    sim.run(0.7f);
    EXPECT_TRUE(sfx.isPlaying()) << "restarted after it ended, while the two stay near";
}
