// The enemy brain on a real navigation mesh: the patrol and its pauses, hearing, the chase, the
// attack timer, the retreat, the player's death and its own.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/enemies/skulk/TimedDestroy.h"
#include "tests/game/enemies/EnemySim.h"

using namespace tx;
using namespace tx::test;

namespace {
// Plays enemies frame by frame on a baked 40 x 40 floor and checks what the brain does from
// outside: its state name, its agent's goal, the animation, the sounds and the damage messages the
// player gets. Each test bakes the arena, spawns a player and enemies, then steps the simulation
// until a situation arises or a frame limit runs out. Health is static and shared by the whole
// program, so it is put back both before and after each test. The random seed is fixed, so drawn
// waits and attack distances repeat from run to run.
struct Brain : ::testing::Test {
    Sim sim;
    Arena arena{sim};
    Brain() {
        resetSharedHealth();
        Random::seed(17);
        Assets::clear();
    }
    ~Brain() override { resetSharedHealth(); }
};

// Counts the "PlayerTakeDamage" messages a player receives, with their times.
class HitCounter : public Behaviour {
public:
    // Messages are delivered by name, so this string has to stay the one the sender uses, or the
    // counter stays empty.
    static void describe(Schema<HitCounter>& s) { s.op("PlayerTakeDamage", &HitCounter::PlayerTakeDamage); }
    void PlayerTakeDamage(float amount) {
        times.push_back(Time::time());
        amounts.push_back(amount);
    }
    // The two lists grow together: entry i of both belongs to the same hit.
    std::vector<float> times, amounts;
};
TX_REGISTER(HitCounter);

// During a blend the state being entered is reported, not the one being left: halfway from Idle to
// Walk this gives "Walk". With no blend under way the next state has an empty name and the current
// one is used.
std::string animState(const AnimationController& a) {
    StateInfo next = a.nextState(0);
    return next.name.empty() ? a.currentState(0).name : next.name;
}

// The distinct situations an enemy went through, in order.
struct Trace {
    std::vector<std::string> states;
    // Called once a frame, it adds an entry just when the name changes, so pausing, pausing,
    // walking leaves two entries. A state that is entered again later is listed again.
    void note(const EnemyAI& b) {
        if (states.empty() || states.back() != b.stateName())
            states.push_back(b.stateName());
    }
    // Looks for the names in this order with gaps allowed. With pausing, walking, chasing
    // recorded, {pausing, chasing} is found and {chasing, walking} is not.
    bool contains(std::initializer_list<const char*> seq) const {
        size_t at = 0;
        for (const char* s : seq) {
            while (at < states.size() && states[at] != s)
                ++at;
            if (at == states.size())
                return false;
            // Steps past the match, so one entry cannot serve two names: asking for walking twice
            // needs two separate visits.
            ++at;
        }
        return true;
    }
    std::string text() const {
        std::string t;
        for (const auto& s : states)
            t += s + " > ";
        return t;
    }
};
}  // namespace

TEST_F(Brain, APatrolStartsIdlePausesThenWalksTheWaypointsInOrder) {
    // The mesh is baked from the boxes added so far, so walls have to be in the arena before this,
    // and the enemy comes after it to have a mesh to walk on.
    arena.bake();
    // The far corner, about 25 units from the enemy, and silent since the voice does not start by
    // itself: nothing interrupts the patrol.
    spawnTestPlayer(sim, {-18, 0, -18});
    std::vector<Vector3> route = {{5, 0, 0}, {5, 0, 6}, {0, 0, 6}};
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, route, [](AIData& d) { d.maxPatrolWaitTime = 0; });
    sim.step();
    EXPECT_TRUE(e.brain->pausing()) << "an agent without a destination has arrived";
    sim.step();
    EXPECT_EQ(animState(*e.animator), "Idle");

    // maxPatrolWaitTime 0: every draw is <= 0, so each pause lasts exactly one second.
    std::vector<int> visits;
    std::vector<float> pauseStarts;
    // The enemy is already in its first pause here, so the end of that pause counts as the first
    // departure.
    bool wasPausing = true;
    // At most 2400 frames, 40 seconds at 60 a second: an enemy that gets stuck fails the check on
    // visits instead of hanging the test.
    for (int frame = 0; frame < 60 * 40 && visits.size() < 5; ++frame) {
        sim.step();
        bool pausing = e.brain->pausing();
        // The goal is read on the frame a pause turns into a walk, when the next waypoint has just
        // been chosen.
        if (wasPausing && !pausing) {
            Vector3 goal = e.brain->agent()->destination();
            // The waypoints are at least 5 units apart, so a tolerance of 0.2 matches one at most.
            // A goal near none of them adds nothing and shows up as a gap in visits.
            for (int i = 0; i < 3; ++i)
                if (Vector3::distance(goal, route[i]) < 0.2f)
                    visits.push_back(i);
            EXPECT_EQ(animState(*e.animator), "Walk");
        }
        if (!wasPausing && pausing)
            pauseStarts.push_back(Time::time());
        wasPausing = pausing;
    }
    // Five departures cover one full round and the wrap from the last waypoint back to the first.
    EXPECT_EQ(visits, (std::vector<int>{0, 1, 2, 0, 1}));
    ASSERT_FALSE(pauseStarts.empty());
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST_F(Brain, APauseLastsTheDrawnTimeAndOneSecondWhenTheDrawIsNotPositive) {
    arena.bake();
    spawnTestPlayer(sim, {-18, 0, -18});
    // A maximum of 6 has to give a pause between half of it and all of it, 3 to 6 seconds; zero
    // and a negative maximum both fall back to one second.
    const struct { float maxWait, shortest, longest; } cases[] = {{0, 1, 1}, {-5, 1, 1}, {6, 3, 6}};
    for (auto c : cases) {
        TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {{6, 0, 0}}, [&](AIData& d) { d.maxPatrolWaitTime = c.maxWait; });
        sim.step();
        ASSERT_TRUE(e.brain->pausing());
        float start = Time::time();
        ASSERT_TRUE(runUntil(
            sim, [&] { return !e.brain->pausing(); }, 10));
        float took = Time::time() - start;
        // Time is seen in whole frames, so both bounds get a frame and a half of slack: at 60
        // frames a second, one second may measure 0.975 to 1.025.
        EXPECT_GE(took, c.shortest - sim.dt * 1.5f) << c.maxWait;
        EXPECT_LE(took, c.longest + sim.dt * 1.5f) << c.maxWait;
        remove(*e.root);
        sim.step();
    }
}

TEST_F(Brain, TheRadarSwitchesOffBeyondItsRangeAndTheRangeCoversSightAndHearing) {
    arena.bake();
    // The expected range is the largest of the three distances: 10, 12 and 15 give 15, while 5, 12
    // and 8 give 12.
    const struct {
        float switchOff, sight, hearing, expected;
    } cases[] = {{30, 12, 15, 30}, {10, 12, 15, 15}, {10, 12, 8, 10}, {5, 12, 8, 12}};
    for (auto c : cases) {
        TestPlayer p = spawnTestPlayer(sim, {0, 0, -5});
        TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {}, [&](AIData& d) {
            d.switchOffRadarDistance = c.switchOff;
            d.sightDistance = c.sight;
            d.hearingRadius = c.hearing;
            // A standing enemy stays put, so the distance changes just when the test moves the
            // player.
            d.enemyBehavior = AIData::EnemyType::Standing;
        });
        sim.step();
        EXPECT_FLOAT_EQ(e.brain->switchOffRange(), c.expected);
        EXPECT_TRUE(e.brain->radar()->activeFlag());
        Vector3 body = e.body->transform().position();
        // The player's origin sits 1.08 above its feet; place it so the distance is exact.
        p.body->transform().setPosition(body + Vector3(0, 0, -c.expected));
        // The limit itself counts as outside: at exactly 15 of 15 the radar is off, at 14.9 it is
        // on.
        sim.step();
        EXPECT_FALSE(e.brain->radar()->activeFlag()) << c.expected << " is at the range: off";
        p.body->transform().setPosition(body + Vector3(0, 0, -(c.expected - 0.1f)));
        sim.step();
        EXPECT_TRUE(e.brain->radar()->activeFlag()) << "back inside: on again";
        // Both go before the next case, which spawns its own pair; a leftover player could be
        // found in place of the new one.
        remove(*e.root);
        remove(*p.body);
        sim.step();
    }
}

TEST_F(Brain, PatrolHearChaseAttackRetreatAndBackToThePatrol) {
    // A long room: the enemy patrols near one end; the player makes a sound behind it, is then
    // seen and chased, stands to be hit, then runs off out of reach.
    arena.bake();
    TestPlayer p = spawnTestPlayer(sim, {0, 0, -12});
    auto alert = toneClip("alert", 0.3f);
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {{3, 0, 0}, {-3, 0, 0}}, [&](AIData& d) {
        d.maxPatrolWaitTime = 1.5f;
        d.enemyAlertSound = alert;
        // With both ends equal the drawn attack distance can be nothing but 3.
        d.minAttackDistance = d.maxAttackDistance = 3;
    });
    HitCounter& hits = sim.add<HitCounter>(*p.body);
    Trace trace;
    // Steps frame by frame and notes the situation after each step, so that no short-lived one is
    // missed. It returns true as soon as the condition holds and false when the time runs out;
    // without a condition it runs the full time.
    auto run = [&](float seconds, const std::function<bool()>& until) {
        for (int i = 0; i < static_cast<int>(seconds / sim.dt); ++i) {
            sim.step();
            trace.note(*e.brain);
            if (until && until())
                return true;
        }
        return false;
    };
    // The longest pause is 1.5 seconds, so three seconds hold the first pause and the start of a
    // walk.
    run(3, nullptr);
    EXPECT_TRUE(trace.contains({"pausing", "walking"})) << trace.text();

    // Heard: within 15 with a playing sound above the threshold. Behind the enemy (out of its
    // cone), so it only follows the sound.
    p.voice->volume = 0.8f;
    // The test voice loops, so it goes on sounding while the enemy walks towards it.
    p.voice->play();
    ASSERT_TRUE(run(1, [&] { return e.brain->isSeeking; })) << trace.text();
    Vector3 heardAt = p.body->transform().position();
    EXPECT_LT(Vector3::distance(e.brain->agent()->destination(), heardAt), 1e-4f) << "walks to where it heard";

    // Following the sound brings the player into its cone: a chase, with the alert once.
    ASSERT_TRUE(run(10, [&] { return e.brain->playerDetected; })) << trace.text();
    EXPECT_TRUE(heardVoiceOf(sim, alert));
    // It closes in and attacks.
    ASSERT_TRUE(run(10, [&] { return !hits.times.empty(); })) << trace.text();
    EXPECT_FLOAT_EQ(hits.amounts[0], 10);
    EXPECT_EQ(animState(*e.animator), "Shoot");

    // The player is suddenly far away (beyond 16 along the path): the chase ends next frame.
    p.voice->stop();
    p.moveTo({0, 0, 19});
    Vector3 far = p.body->transform().position();
    (void)far;
    ASSERT_TRUE(run(2, [&] { return !e.brain->playerDetected; })) << trace.text();
    // Other situations may lie between these, such as a second round of chasing and attacking;
    // just the order counts.
    EXPECT_TRUE(trace.contains({"pausing", "walking", "following a sound", "chasing", "attacking", "walking"}))
        << trace.text();
    EXPECT_NEAR(e.brain->agent()->speed, 1.8f, 1e-5f) << "walking speed again";
}

TEST_F(Brain, StandingStillInReachTakesOneHitEvery08To16Seconds) {
    arena.bake();
    auto gunfire = toneClip("gunfire", 0.2f);
    TestPlayer p = spawnTestPlayer(sim, {0, 0, 3});
    HitCounter& hits = sim.add<HitCounter>(*p.body);
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {}, [&](AIData& d) {
        d.enemyBehavior = AIData::EnemyType::Standing;
        d.gunfireSound = gunfire;
    });
    int gunfireFrames = 0;
    // 720 frames are 12 seconds. At the slowest pace of 1.6 seconds a hit, seven hits take 11.2,
    // which is where the minimum below comes from.
    for (int i = 0; i < 60 * 12; ++i) {
        sim.step();
        // This counts frames in which the shot is sounding, not shots: one 0.2 second clip spans
        // several frames.
        if (heardVoiceOf(sim, gunfire))
            ++gunfireFrames;
    }
    ASSERT_GE(hits.times.size(), 7u);
    EXPECT_GT(gunfireFrames, 0);
    for (size_t i = 1; i < hits.times.size(); ++i) {
        float gap = hits.times[i] - hits.times[i - 1];
        EXPECT_GE(gap, 0.8f - 1e-3f) << i;
        EXPECT_LE(gap, 1.6f + 2 * sim.dt) << i;  // a new attack starts the frame after a hit
    }
    // The counter just records; the health manager on the same player takes the damage from the
    // same hits.
    EXPECT_LT(PlayerHealthManager::currentPlayerHealth, 100);
}

TEST_F(Brain, AChaseNeverHitsFromSightRangeOnItsFirstFrame) {
    arena.bake();
    TestPlayer p = spawnTestPlayer(sim, {0, 0, 11});  // seen at once, 11 away, attack distance 4..8
    HitCounter& hits = sim.add<HitCounter>(*p.body);
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {{0, 0, -5}});
    // Stops on the very frame the player is detected, so the next check sees the first frame of
    // the chase.
    for (int i = 0; i < 30 && !e.brain->playerDetected; ++i)
        sim.step();
    ASSERT_TRUE(e.brain->playerDetected);
    EXPECT_FALSE(e.brain->attacking()) << "11 units along the path is beyond any attack distance";
    // One frame cannot close the 3 units between 11 and the longest attack distance of 8, so the
    // second frame must be without an attack too.
    sim.step();
    EXPECT_FALSE(e.brain->attacking());
    EXPECT_TRUE(hits.times.empty());
}

TEST_F(Brain, ThePlayersDeathRefillsHealthBlindsTheFirstEnemyTenSecondsAndSendsItHome) {
    arena.bake();
    TestPlayer p = spawnTestPlayer(sim, {0, 0, 3});
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {}, [](AIData& d) { d.enemyBehavior = AIData::EnemyType::Standing; });
    TestEnemy other = spawnEnemy(sim, {8, 0, -8}, {}, [](AIData& d) { d.enemyBehavior = AIData::EnemyType::Standing; });
    // Taken before the first step, while the enemy still stands where it was spawned.
    Vector3 home = e.body->transform().position();
    sim.steps(5);
    ASSERT_TRUE(e.brain->playerDetected);
    p.health->PlayerTakeDamage(100);
    // Has to be asked before the next step, in which a brain notices the death and refills the
    // health.
    EXPECT_TRUE(p.health->dead());
    sim.step();
    EXPECT_FLOAT_EQ(PlayerHealthManager::currentPlayerHealth, 100) << "the first brain to notice refills it";
    EXPECT_NE(e.brain->blind(), other.brain->blind()) << "only one brain noticed";
    // Which brain notices first depends on the order they are updated in, so the test goes on with
    // whichever went blind.
    EnemyAI* noticed = e.brain->blind() ? e.brain : other.brain;
    EXPECT_FALSE(noticed->playerDetected);
    EXPECT_FALSE(noticed->radar()->activeFlag());
    EXPECT_STREQ(noticed->stateName(), "blind");
    if (noticed == e.brain) {
        EXPECT_LT(Vector3::distance(e.brain->agent()->destination(), home), 0.3f) << "a standing enemy goes home";
    }
    // 9.8 seconds fall short of the ten, and the 0.4 that follow bring it to 10.2, so the two
    // checks sit on either side of the end.
    sim.run(9.8f);
    EXPECT_TRUE(noticed->blind());
    EXPECT_FALSE(noticed->radar()->activeFlag()) << "nothing switches it on while blind";
    sim.run(0.4f);
    EXPECT_FALSE(noticed->blind());
    EXPECT_TRUE(noticed->radar()->activeFlag());
}

TEST_F(Brain, ADeadEnemyLeavesItsItemsWhichLastTheDelay) {
    arena.bake();
    spawnTestPlayer(sim, {-18, 0, -18});
    auto cry = toneClip("cry", 0.5f);
    // Declared before the enemy so that it outlives it: the AIData holds plain pointers to the key
    // kept in here.
    Templates templates;
    SceneObject& key = templates.make("Key");
    TestEnemy e = spawnEnemy(sim, {4, 0, 4}, {}, [&](AIData& d) {
        d.deathSpawnItems = {&key, nullptr, &key};
        d.delayBeforeDestroy = 2;
        d.enemyDeathSound = cry;
    });
    sim.step();
    for (int i = 0; i < 4; ++i)
        e.brain->TakeHit();  // 4 x 25
    // Kept now because the next step removes the body together with the root.
    Vector3 where = e.body->transform().position();
    sim.step();
    EXPECT_FALSE(sim.world.find("Enemy")) << "the whole root is removed";
    std::vector<SceneObject*> items;
    for (SceneObject* o : sim.world.objects())
        if (o->name() == "Key copy")
            items.push_back(o);
    ASSERT_EQ(items.size(), 2u) << "an empty entry is skipped";
    for (SceneObject* o : items) {
        EXPECT_LT(Vector3::distance(o->transform().position(), where), 1e-4f);
        EXPECT_TRUE(o->component<Brackwater::Skulk::Enemy::TimedDestroy>());
    }
    // The death cry is looked for one frame after the removal, when its sound has reached the
    // output.
    sim.step();
    EXPECT_TRUE(heardVoiceOf(sim, cry)) << "the death cry outlives the enemy";
    // Just past the two seconds of delayBeforeDestroy, so the copies must be gone.
    sim.run(2.1f);
    for (SceneObject* o : sim.world.objects())
        EXPECT_NE(o->name(), "Key copy");
}

TEST_F(Brain, ADeathShownByTheControllerKeepsTheBodyAndItNeverHitsAgain) {
    arena.bake();
    TestPlayer p = spawnTestPlayer(sim, {0, 0, 3});
    HitCounter& hits = sim.add<HitCounter>(*p.body);
    auto clip = Assets::load<AnimationClip>("animations/enemy_death.clip.json");
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {}, [&](AIData& d) {
        d.hasDeathAnim = true;
        d.deathAnimations = {clip};
        d.enemyBehavior = AIData::EnemyType::Standing;
    });
    // Waits for an attack to be under way, so that there is a pending hit for the death to cancel.
    ASSERT_TRUE(runUntil(
        sim, [&] { return e.brain->attacking(); }, 3));
    e.brain->currentEnemyHealth = 0;
    sim.step();
    // Counted after the frame of the death, so a hit landing in that same frame is not held
    // against it. The three seconds that follow are nearly twice the longest gap between hits.
    size_t before = hits.times.size();
    sim.run(3);
    EXPECT_TRUE(e.root->alive());
    EXPECT_TRUE(e.brain->dead());
    EXPECT_EQ(animState(*e.animator), "Death");
    EXPECT_EQ(hits.times.size(), before) << "the attack under way was dropped";
    EXPECT_FALSE(e.brain->radar()->activeFlag());
}

TEST_F(Brain, AStandingEnemyIgnoresItsWaypointsAndAnEmptyRouteWaitsAtHome) {
    arena.bake();
    spawnTestPlayer(sim, {-18, 0, -18});
    TestEnemy standing =
        spawnEnemy(sim, {-4, 0, 0}, {{-4, 0, 6}}, [](AIData& d) { d.enemyBehavior = AIData::EnemyType::Standing; });
    TestEnemy empty = spawnEnemy(sim, {4, 0, 0});
    sim.run(6);
    EXPECT_FALSE(standing.brain->pausing());
    // The waypoint child exists, but a standing enemy does not take it into its route.
    EXPECT_TRUE(standing.brain->waypoints.empty());
    EXPECT_LT(Vector3::distance(standing.body->transform().position(), {-4, 0, 0}), 0.2f);
    EXPECT_LT(Vector3::distance(empty.body->transform().position(), {4, 0, 0}), 0.2f);
}

TEST_F(Brain, IntegerParametersSetOnlyTheStatesOwnNumber) {
    arena.bake();
    spawnTestPlayer(sim, {-18, 0, -18});
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {{4, 0, 0}}, [](AIData& d) {
        d.triggerType = Brackwater::Skulk::Enemy::MechanimTriggerType::Int;
        d.maxPatrolWaitTime = 0;
    });
    sim.step();
    EXPECT_EQ(e.animator->integerParameter("idle"), 4);
    // Walk still has -1 because the enemy has not walked yet; its own number, 0, arrives once the
    // one-second pause is over.
    EXPECT_EQ(e.animator->integerParameter("walk"), -1);
    sim.run(1.2f);
    EXPECT_EQ(e.animator->integerParameter("walk"), 0);
    EXPECT_EQ(e.animator->integerParameter("idle"), 4) << "left as it was";
}

TEST_F(Brain, TwoEnemiesShareOneMarkerAndAMissingPlayerIsReportedOnce) {
    arena.bake();
    {
        TestPlayer p = spawnTestPlayer(sim, {-18, 0, -18});
        spawnEnemy(sim, {0, 0, 0});
        spawnEnemy(sim, {3, 0, 0});
        int markers = 0;
        // All children are gone through, since a lookup by name would not show a second marker.
        for (Transform* c : p.body->transform().children())
            if (c->sceneObject().name() == "playerLookAt") {
                ++markers;
                EXPECT_TRUE(c->sceneObject().hasTag("Player"));
                EXPECT_FALSE(c->sceneObject().component<MeshRenderer>());
                EXPECT_TRUE(c->sceneObject().component<Collider>()->trigger);
            }
        EXPECT_EQ(markers, 1);
        remove(*p.body);
        sim.step();
    }
    // Empties the log so that the message looked for below must come from after the player's
    // removal.
    Log::clear();
    TestEnemy alone = spawnEnemy(sim, {0, 0, 0}, {{4, 0, 0}});
    sim.run(2);
    // Matched letter for letter against what the brain logs, spelling included, so both have to
    // change together.
    EXPECT_TRUE(sim.logged("No player found. Please attach aplayer ot target"));
    EXPECT_FALSE(alone.brain->radar()->activeFlag());
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST_F(Brain, AWaypointOrThePlayerRemovedMidWayIsDroppedAndTheEnemyGoesOn) {
    arena.bake();
    TestPlayer p = spawnTestPlayer(sim, {-18, 0, -18});
    TestEnemy e =
        spawnEnemy(sim, {0, 0, 0}, {{5, 0, 0}, {5, 0, 5}, {0, 0, 5}}, [](AIData& d) { d.maxPatrolWaitTime = 0; });
    sim.step();
    // The first pause has to end before the removal, so that the enemy is on its way to waypoint
    // 0.
    ASSERT_TRUE(runUntil(
        sim, [&] { return !e.brain->pausing(); }, 3));
    remove(*e.waypoints[1]);  // while it walks to waypoint 0
    // The route goes on without it: 2, then 0.
    std::vector<Vector3> goals;
    for (int i = 0; i < 60 * 20 && goals.size() < 3; ++i) {
        // Read before the step, so the end of a pause is caught on the frame it happens.
        bool was = e.brain->pausing();
        sim.step();
        if (was && !e.brain->pausing())
            goals.push_back(e.brain->agent()->destination());
    }
    // With waypoint 1 gone the two that are left alternate, so the goals are 2, 0 and 2 again.
    ASSERT_EQ(goals.size(), 3u);
    EXPECT_LT(Vector3::distance(goals[0], {0, 0, 5}), 0.2f);
    EXPECT_LT(Vector3::distance(goals[1], {5, 0, 0}), 0.2f);
    EXPECT_LT(Vector3::distance(goals[2], {0, 0, 5}), 0.2f);

    // Chasing a player who is then removed: back to the patrol, no errors.
    p.moveTo(e.body->transform().position() + e.body->transform().forward() * 5);
    ASSERT_TRUE(runUntil(
        sim, [&] { return e.brain->playerDetected; }, 2));
    remove(*p.body);
    sim.steps(3);
    EXPECT_FALSE(e.brain->playerDetected);
    sim.run(2);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST_F(Brain, APlayerListedAfterTheEnemiesIsFoundBeforeTheFirstFrame) {
    arena.bake();
    // spawnEnemy opens and closes a load of its own inside this one, so the test relies on loads
    // nesting: the enemy must not come to life before the outer endLoad, when the player exists
    // too.
    sim.world.beginLoad();  // one scene: the enemy comes to life first
    TestEnemy e = spawnEnemy(sim, {0, 0, 0});
    TestPlayer p = spawnTestPlayer(sim, {0, 0, 6});
    sim.world.endLoad();
    sim.steps(3);
    // The reference has to be set in both places, the brain and its AIData.
    EXPECT_EQ(e.brain->player.get(), p.body);
    EXPECT_EQ(e.data->player.get(), p.body);
    EXPECT_TRUE(p.body->transform().find("playerLookAt"));
    EXPECT_FALSE(sim.logged("No player found"));
    EXPECT_TRUE(e.brain->playerDetected) << "and it sees the player in front of it";
}

TEST_F(Brain, WithTheGizmosOnALabelOverTheEnemyNamesItsSituation) {
    arena.bake();
    spawnTestPlayer(sim, {-18, 0, -18});
    TestEnemy e = spawnEnemy(sim, {0, 0, 0}, {{4, 0, 0}}, [](AIData& d) { d.maxPatrolWaitTime = 0; });
    RenderSystem& render = sim.world.service<RenderSystem>();
    sim.step();
    EXPECT_FALSE(e.body->transform().find("StateLabel")) << "nothing is made while the gizmos are off";
    render.gizmosVisible = true;
    sim.step();
    Transform* label = e.body->transform().find("StateLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->sceneObject().component<TextMesh>()->text, "pausing");
    // 1.2 seconds outlast the one-second pause, so the text has to follow the change to walking.
    sim.run(1.2f);
    EXPECT_EQ(label->sceneObject().component<TextMesh>()->text, "walking");
    render.gizmosVisible = false;
    sim.step();
    // Switching the gizmos off hides the label and keeps the object, which is why the pointer
    // found earlier can still be used.
    EXPECT_FALSE(label->sceneObject().activeFlag());
}
