// The enemy's radar: what its sight cone and line-of-sight ray see, what it hears, and when it
// is deaf and blind.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "game/enemies/NoisyFloor.h"
#include "game/enemies/SoundCues.h"
#include "tests/game/enemies/EnemySim.h"

using namespace tx;
using namespace tx::test;

namespace {
// A standing enemy at the origin facing +Z; its radar sits 0.5 above the floor. The player is a
// plain capsule whose origin is at the radar's height, so angles are exactly as placed.
struct Radar : ::testing::Test {
    Sim sim;
    Arena arena{sim};
    TestEnemy enemy;
    SceneObject* player = nullptr;
    AudioSource* voice = nullptr;

    Radar() {
        resetSharedHealth();
        Assets::clear();
    }
    void build(std::function<void(AIData&)> configure = {}) {
        arena.bake();
        player = &sim.spawn("Player", {0, 0.5f, -25});
        player->setTag("Player");
        auto& capsule = sim.add<CapsuleCollider>(*player);
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        voice = &sim.add<AudioSource>(*player);
        voice->playOnStart = false;
        voice->loop = true;
        voice->clip = toneClip("voice");
        enemy = spawnEnemy(sim, {0, 0, 0}, {}, [&](AIData& d) {
            d.enemyBehavior = AIData::EnemyType::Standing;
            d.minAttackDistance = d.maxAttackDistance = 0.5f;  // never close enough to turn and hit
            if (configure)
                configure(d);
        });
        sim.step();
        // It may chase what it sees, but stays put and keeps facing +Z for the next case.
        enemy.brain->agent()->movesTransform = false;
        enemy.brain->agent()->turnsTransform = false;
    }
    Vector3 eye() const { return enemy.brain->radar()->transform().position(); }
    void placeAt(float angleDegrees, float distance) {
        float a = angleDegrees * math::kDegToRad;
        player->transform().setPosition(eye() + Vector3(std::sin(a), 0, std::cos(a)) * distance);
    }
    // One frame of looking, from a fresh start (nothing seen, not chasing).
    bool seesAfterOneFrame() {
        enemy.brain->radar()->setActive(false);
        enemy.brain->radar()->setActive(true);
        sim.step();
        bool seen = enemy.brain->playerDetected;
        enemy.brain->playerDetected = false;
        return seen;
    }
};
}  // namespace

TEST_F(Radar, TheConeIsStrictTheRangeIsTheSphereAndTheRayMustReachThePlayer) {
    build();
    const struct {
        float angle, distance;
        bool seen;
    } cases[] = {
        {0, 5, true},   {44, 11.5f, true}, {-44, 6, true}, {45.5f, 6, false},
        {60, 6, false}, {180, 3, false},   {0, 13, false},  // outside the 12-unit sphere, in clear sight
    };
    for (auto c : cases) {
        placeAt(c.angle, c.distance);
        EXPECT_EQ(seesAfterOneFrame(), c.seen) << c.angle << " degrees, " << c.distance << " units";
    }
    // Exactly on the edge (45 of a 90-degree cone) is not inside.
    player->transform().setPosition(eye() + Vector3(4, 0, 4));
    float edge = Vector3::angle(player->transform().position() - eye(), Vector3::forward);
    EXPECT_EQ(seesAfterOneFrame(), edge < 45) << edge;
}

TEST_F(Radar, AWallBetweenIsWhatTheRayRecordsAndThePlayerStaysUnseen) {
    build();
    placeAt(0, 8);
    SceneObject& wall = arena.wall({0, 1, 4}, {4, 2, 0.3f}).sceneObject();
    EXPECT_FALSE(seesAfterOneFrame());
    bool wallSeen = false;
    for (const auto& o : enemy.radar()->seen())
        wallSeen |= o.get() == &wall;
    EXPECT_TRUE(wallSeen);
    remove(wall);
    sim.step();
    EXPECT_TRUE(seesAfterOneFrame());
}

TEST_F(Radar, SeenStaysSeenUntilTheRadarIsSwitchedOnAgain) {
    build();
    placeAt(0, 6);
    sim.step();
    ASSERT_TRUE(enemy.brain->playerDetected);
    placeAt(170, 6);  // behind it now: still detected
    enemy.brain->agent()->halted = true;
    sim.steps(3);
    EXPECT_TRUE(enemy.brain->playerDetected);
    // Out of range (30) and back: the switch-on withdraws the detection.
    player->transform().setPosition(eye() + Vector3(0, 0, -31));
    sim.step();
    EXPECT_FALSE(enemy.brain->radar()->activeFlag());
    player->transform().setPosition(eye() + Vector3(0, 0, -14));  // behind, out of sight
    sim.step();
    EXPECT_TRUE(enemy.brain->radar()->activeFlag());
    EXPECT_FALSE(enemy.brain->playerDetected);
}

TEST_F(Radar, ItHearsPlayingSoundsLouderThanTheThresholdWithinItsRadius) {
    build();
    const struct {
        float distance, volume;
        bool playing, heard;
    } cases[] = {
        {14, 0.5f, true, true},     {14, 0.35f, true, false}, {14, 0.5f, false, false},
        {15.8f, 0.9f, true, false}, {3, 1.0f, true, true},
    };
    for (auto c : cases) {
        placeAt(180, c.distance);  // behind: hearing only
        voice->volume = c.volume;
        if (c.playing)
            voice->play();
        else
            voice->stop();
        enemy.brain->agent()->halted = true;
        sim.step();
        EXPECT_EQ(enemy.brain->isSeeking, c.heard) << c.distance << " units, volume " << c.volume;
        EXPECT_FALSE(enemy.brain->playerDetected);
    }
    // A wall and another loud object inside the sphere change nothing.
    placeAt(180, 10);
    voice->volume = 0.5f;
    voice->play();
    arena.wall({0, 1, -5}, {4, 2, 0.3f});
    SceneObject& radio = sim.spawn("Radio", {2, 0.5f, -3});
    sim.add<BoxCollider>(radio);
    AudioSource& loud = sim.add<AudioSource>(radio);
    loud.clip = toneClip("radio");
    loud.play();
    sim.step();
    EXPECT_TRUE(enemy.brain->isSeeking);
    voice->stop();
    sim.step();
    EXPECT_FALSE(enemy.brain->isSeeking);
}

TEST_F(Radar, ADeafEnemyAndASwitchedOffRadarNoticeNothing) {
    build([](AIData& d) { d.canHear = false; });
    placeAt(180, 5);
    voice->volume = 1;
    voice->play();
    sim.step();
    EXPECT_FALSE(enemy.brain->isSeeking);
    enemy.data->canHear = true;
    sim.step();
    EXPECT_TRUE(enemy.brain->isSeeking);
    // Switched off by distance: nothing is heard or seen.
    enemy.data->switchOffRadarDistance = 2;
    enemy.data->sightDistance = 1;
    enemy.data->hearingRadius = 1;
    enemy.brain->isSeeking = false;
    sim.steps(2);
    EXPECT_FALSE(enemy.brain->radar()->activeFlag());
    EXPECT_FALSE(enemy.brain->isSeeking);
}

TEST_F(Radar, SeenObjectsAreClearedAfterHalfASecondOfRealTimeEvenWhilePaused) {
    build();
    placeAt(0, 6);
    sim.step();
    ASSERT_FALSE(enemy.radar()->seen().empty());
    Time::setScale(0);
    enemy.brain->playerDetected = false;
    player->transform().setPosition(eye() + Vector3(0, 0, -20));  // gone from the cone
    sim.run(0.55f);
    EXPECT_TRUE(enemy.radar()->seen().empty());
    Time::setScale(1);
}

TEST_F(Radar, AnObjectAtTheRadarsOwnPositionCastsNoRay) {
    build();
    // A solid object whose origin is exactly the radar's position: no direction, so no ray,
    // and nothing is recorded for it.
    SceneObject& stuck = sim.spawn("Stuck", eye());
    sim.add<BoxCollider>(stuck).size = {0.1f, 0.1f, 0.1f};
    enemy.brain->radar()->setActive(false);
    enemy.brain->radar()->setActive(true);
    sim.step();
    for (const auto& o : enemy.radar()->seen())
        EXPECT_NE(o.get(), &stuck);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(NoisyFloorTest, WalkingOnItCreaksFromThePlayerAndOnlyThenIsThePlayerHeard) {
    Sim sim;
    useFixedFrames(sim);
    resetSharedHealth();
    Arena arena(sim);
    arena.bake();
    BoxCollider& zone = spawnTrigger(sim, {0, 0.5f, -9}, {4, 1, 4}, "Grating");
    NoisyFloor& floor = sim.add<NoisyFloor>(zone.sceneObject());
    floor.creak = toneClip("creak", 0.3f);
    TestPlayer p = spawnTestPlayer(sim, {0, 0, -12}, false);
    // Only sounds louder than 1 count: ordinary footsteps (volume 1) do not.
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {}, [](AIData& d) {
        d.enemyBehavior = AIData::EnemyType::Standing;
        d.audibilityThreshold = 1;
        d.sightDistance = 0.5f;  // it only listens here
    });
    auto walk = [&](Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            p.capsule->move(velocity * sim.dt);
            sim.step();
        }
    };
    walk({0, -1, 0}, 10);  // settle on the floor
    walk({0, 0, 2}, 60);   // onto the grating (z -11 .. -7)
    EXPECT_TRUE(floor.creaking());
    EXPECT_TRUE(e.brain->isSeeking) << "heard from 6 units";
    // Standing still on it: it falls quiet and the monster hears nothing more.
    e.brain->isSeeking = false;
    walk({0, -1, 0}, 40);
    EXPECT_FALSE(floor.creaking());
    EXPECT_FALSE(e.brain->isSeeking);
}

TEST_F(Radar, WithVisibleCuesOnAHeardPlayerSeesACaptionAndAMarker) {
    Preferences::openInMemory();  // never the player's own store
    build();
    SceneObject& hud = sim.spawn("HUD");
    SceneObject& markerObject = sim.spawn("Marker", {}, &hud.transform());
    auto* marker = markerObject.attach<RectTransform>();
    SceneObject& captionObject = sim.spawn("Caption", {}, &hud.transform());
    Text& caption = sim.add<Text>(captionObject);
    // The player's eye, 6 behind the enemy and looking at it: the marker belongs at the top.
    SceneObject& eyeObject = sim.spawn("Eye", {0, 1.5f, -6});
    eyeObject.setTag("MainCamera");
    sim.add<Camera>(eyeObject);
    SoundCues& cues = sim.add<SoundCues>(hud);
    cues.marker = marker;
    cues.caption = &caption;
    sim.step();
    EXPECT_FALSE(captionObject.activeFlag());

    placeAt(180, 6);  // behind: heard only
    voice->volume = 1;
    voice->play();
    enemy.brain->agent()->halted = true;
    sim.steps(2);
    EXPECT_TRUE(enemy.brain->isSeeking);
    EXPECT_FALSE(captionObject.activeFlag()) << "off by default";

    voice->stop();
    sim.steps(2);
    cues.SetCuesOn(true);
    EXPECT_EQ(Preferences::readInt("VisibleSoundCues"), 1);
    voice->play();
    sim.steps(2);
    EXPECT_TRUE(captionObject.activeFlag());
    EXPECT_EQ(caption.text, "something heard you");
    EXPECT_TRUE(markerObject.activeFlag());
    EXPECT_GT(marker->anchoredPosition.y, 0);
    EXPECT_NEAR(marker->anchoredPosition.x, 0, 1);
    sim.run(3);
    EXPECT_FALSE(captionObject.activeFlag()) << "gone after its time";
}
