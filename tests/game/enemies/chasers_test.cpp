// The scripted chasers on real physics and navigation: each closes in on its target by its own
// means of motion, the ragdoll monster's poses and fall, the cool-downs and the restart.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/scene/SceneManager.h"
#include "game/enemies/DirectMovers.h"
#include "game/enemies/NavFollowers.h"
#include "game/enemies/PhysicsChasers.h"
#include "game/enemies/RoamingEnemy.h"
#include "game/enemies/StateBehaviours.h"
#include "game/enemies/Watchers.h"
#include "tests/game/enemies/BuildSim.h"
#include "tests/game/enemies/EnemySim.h"
#include "tests/support/AnimationSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Each test spawns one enemy script with a target, steps the world, and compares positions, flags,
// animator parameters or the agent's destination with figures worked out from speeds and delays.
// The fixture gives a Sim with an arena, a fixed random seed so that wander points repeat, and an
// emptied asset cache. Tests with a NavAgent call arena.bake() after placing walls and before
// spawning agents, since routes depend on the baked mesh. Time counts in frames of 1/60 s, while
// physics runs 50 steps a second, so some checks allow a frame either way.
struct Chasers : ::testing::Test {
    Sim sim;
    Arena arena{sim};
    Chasers() {
        Random::seed(20);
        Assets::clear();
    }
};

// Height is dropped because some monsters are placed at chest height and others at the floor. The
// vectors are passed by value, so clearing y does not touch the caller's.
float flatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Vector3::distance(a, b);
}

float flatDistance(const SceneObject& a, const Transform& b) {
    return flatDistance(a.transform().position(), b.position());
}

/// A monster of some kind placed at `at`, hunting `player`.
using MakeMonster = std::function<SceneObject&(Sim&, Vector3 at, Transform& player)>;

// The agent is attached here, before the caller adds its script, so the script already finds it on
// its object.
SceneObject& onAgent(Sim& sim, Vector3 at, const char* name = "Monster") {
    SceneObject& o = sim.spawn(name, at);
    o.attach<NavAgent>();
    return o;
}

/// The ragdoll rig: a root on an agent with the bools' animator, and two limbs with bodies.
struct Ragdoll {
    // The pointers lead into the Sim's world, which owns the objects, so a Ragdoll must not be
    // used after that world is gone or its root destroyed.
    SceneObject* root = nullptr;
    Enemy* enemy = nullptr;
    NavAgent* agent = nullptr;
    AnimationController* animator = nullptr;
    std::vector<RigidBody*> limbs;
};

// Builds the whole rig between beginLoad and endLoad, so that the graph, the limbs with their
// bodies, the type and the target are all in place when the load ends. Enemy is attached last,
// after the limbs it will tag and hold kinematic.
Ragdoll spawnRagdoll(Sim& sim, Vector3 at, Transform* target, EnemyType type = EnemyType::walking) {
    Ragdoll r;
    sim.world.beginLoad();
    r.root = &spawnRig(sim, "Ragdoll", at);
    r.agent = r.root->attach<NavAgent>();
    r.animator = r.root->attach<AnimationController>();
    r.animator->graph = Assets::load<StateGraph>("graphs/ragdoll_enemy.graph.json");
    // The upper body (head and arms ride on it) and the two legs.
    for (const char* path : {"Hips/Torso", "Hips/LegL", "Hips/LegR"}) {
        // The order of the paths fixes the order of `limbs`: the tests use limbs[0] as the upper
        // body whose height drops in a fall, and limbs[1] as the leg that is shot.
        SceneObject& limb = r.root->transform().find(path)->sceneObject();
        // With its centre 0.3 above the pivot and a height of 0.6, the box reaches from the pivot
        // up to 0.6.
        limb.attach<BoxCollider>()->center = {0, 0.3f, 0};
        limb.component<BoxCollider>()->size = {0.3f, 0.6f, 0.3f};
        r.limbs.push_back(limb.attach<RigidBody>());
    }
    r.enemy = r.root->attach<Enemy>();
    r.enemy->enemyType = type;
    r.enemy->target = target;
    sim.world.endLoad();
    return r;
}

// Direct movers start at the height of the player's middle, so their 3D moves close the
// ground distance by their whole speed.
constexpr Vector3 kChest{0, 1.08f, 0};

struct MotionCase {
    // The first two names serve only the failure message.
    const char* means;
    const char* monster;
    // Must return the object whose transform moves, since the distance is measured from it.
    MakeMonster make;
    float expected;  // flat distance to the player after one second, from 7.5
    float tolerance;
};

}  // namespace

// Every chaser starts 7.5 units from the player (within the ragdoll's walking reach of 8) and
// moves for one second. The direct movers' figures follow from their speeds exactly; agents
// and bodies accelerate first.
TEST_F(Chasers, EachMeansOfMotionClosesInOnThePlayer) {
    // With the player at z = 4 this gives the 7.5 units that the expected figures start from.
    const Vector3 start{0, 0, -3.5f};
    const MotionCase cases[] = {
        {"position", "flobble",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             // 3 units a second for one second leave 4.5. The tolerance of 0.02 is less than one
             // frame's move of 0.05, so a single frame too many or too few fails.
             SceneObject& o = s.spawn("flobble", at + kChest);
             o.attach<AudioSource>();
             o.attach<flobble>()->player = p;
             return o;
         },
         7.5f - 3, 0.02f},
        {"position", "FLOBBLE",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = s.spawn("FLOBBLE", at + kChest);
             auto* f = o.attach<FLOBBLE>();
             f->target = p;
             // The range is set to 10 so that the start at 7.5 lies inside it.
             f->detectionRange = 10;
             return o;
         },
         7.5f - 3, 0.02f},
        // Notices in the first frame, moves from the second.
        {"position", "EN",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = s.spawn("EN", at + kChest);
             // 59 moves of 3/60 make 2.95 and leave 4.55. A move in the first frame would leave
             // 4.5, which is outside the tolerance.
             o.attach<EN>()->player = p;
             return o;
         },
         7.5f - 3 * 59.0f / 60, 0.02f},
        {"position", "SpindlemawAI",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = s.spawn("Spindlemaw", at + kChest);
             o.attach<SpindlemawAI>()->player = p;
             return o;
         },
         7.5f - 3, 0.02f},
        {"position", "EnemyAI (global)",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = s.spawn("Walker", at + kChest);
             // The leading :: asks for the class in the global namespace, whatever the using
             // directives above bring in under the same name.
             o.attach<::EnemyAI>()->target = p;
             return o;
         },
         7.5f - 3, 0.02f},
        // Covers 2/60 of the rest of the way each frame: 7.5 * (1 - 1/30)^60.
        {"position", "Patrullador",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = s.spawn("Patrullador", at + kChest);
             // The step shrinks with the distance, so this one slows down as it nears its goal:
             // (29/30)^60 is about 0.13, which leaves about 0.98 of the 7.5.
             o.attach<Patrullador>()->puntoDePatrulla = p;
             return o;
         },
         7.5f * std::pow(1 - 1 / 30.0f, 60.0f), 0.02f},
        {"agent", "EnemyMovement",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = onAgent(s, at);
             o.attach<EnemyMovement>()->target = p;
             return o;
         },
         4.75f, 0.3f},
        {"agent", "Playerfollow",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = onAgent(s, at);
             o.attach<Playerfollow>()->Playerpos = p;
             return o;
         },
         4.75f, 0.3f},
        {"agent", "IAenemy",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = onAgent(s, at);
             auto* ia = o.attach<IAenemy>();
             ia->objetivo = p;
             // At 2 units a second from the start 5.5 would be left; the expected 5.75 grants a
             // quarter unit for getting up to speed.
             ia->Velocidad = 2;
             // This script is handed its agent by the test, unlike the other followers in the
             // table.
             ia->IA = o.component<NavAgent>();
             return o;
         },
         5.75f, 0.3f},
        {"agent", "floobble (in plain sight)",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             SceneObject& o = onAgent(s, at);
             // Nothing stands between the two here, so it goes straight for the target; its
             // wandering when the view is blocked has a test of its own.
             o.attach<floobble>()->target = p;
             return o;
         },
         4.75f, 0.3f},
        {"agent", "Enemy (runner)",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             // The type matters: a walker at 0.4 units a second would still be more than 7 away
             // after one second.
             return *spawnRagdoll(s, at, &p, EnemyType::runner).root;
         },
         4.75f, 0.3f},
        // Pushed by 5 N on 1 kg without friction (it floats). The force is added in each of 60
        // frames and each lasts a physics step (50 a second): 6 units/s², 3 units in a second.
        {"rigid body", "ChasePlayer",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             RigidBody& rb = spawnBody(s, at + Vector3(0, 1.08f, 0), {0.6f, 0.6f, 0.6f}, "Pusher");
             rb.affectedByGravity = false;
             rb.sceneObject().attach<ChasePlayer>()->target = p;
             return rb.sceneObject();
         },
         7.5f - 3, 0.1f},
        {"rigid body", "SimpleZombieAI",
         [](Sim& s, Vector3 at, Transform& p) -> SceneObject& {
             // Half its height of 1 above the floor, the box starts out standing on it. The
             // rotation lock below keeps it from tipping over as it is driven along.
             RigidBody& rb = spawnBody(s, at + Vector3(0, 0.5f, 0), {0.6f, 1, 0.6f}, "Zombie");
             rb.constraints = BodyLock::Rotation;
             auto* z = rb.sceneObject().attach<SimpleZombieAI>();
             z->player = p;
             // The attractor is the zombie's own body, the one that has to move.
             z->attractor = rb;
             // The mask must contain the player's layer, or the zombie does not see them and
             // patrols instead.
             z->playerLayer = LayerMask::layer(0);
             return rb.sceneObject();
         },
         7.5f - 5, 0.3f},
        {"animation states", "ChaseBehaviour",
         [](Sim& s, Vector3 at, Transform&) -> SceneObject& {
             // The player parameter is unnamed because nothing is handed over: the behaviours in
             // the graph have to find the player by themselves. The wide tolerance leaves room for
             // the change of state before the run begins.
             SceneObject& o = spawnRig(s, "Stalker", at);
             o.attach<NavAgent>();
             auto* a = o.attach<AnimationController>();
             a->graph = Assets::load<StateGraph>("graphs/stalker.graph.json");
             return o;
         },
         4.8f, 0.6f},
    };
    for (const MotionCase& c : cases) {
        // Both names hide the fixture's, so each monster hunts alone on its own mesh. The mesh is
        // baked before the monster is made, because its agent needs it from the start.
        Sim sim;
        Arena arena(sim);
        arena.bake();
        TestPlayer player = spawnTestPlayer(sim, {0, 0, 4}, false);
        SceneObject& monster = c.make(sim, start, player.body->transform());
        sim.run(1);
        EXPECT_NEAR(flatDistance(monster, player.body->transform()), c.expected, c.tolerance)
            << c.monster << " (moved by " << c.means << ")";
        // A script that moved the right distance but logged errors on the way still fails, with
        // the log in the message.
        EXPECT_EQ(sim.errors(), 0) << c.monster << "\n" << sim.logText();
    }
}

// ---- direct movers ------------------------------------------------------------------------------

TEST_F(Chasers, ENStartsTheFrameAfterNoticingAndStopsRightAfterAMoveLeavesItsRange) {
    // 9.9 lies just inside the range of 10, so it is noticed in the first step.
    SceneObject& player = sim.spawn("Player", {0, 0, 9.9f});
    SceneObject& o = sim.spawn("EN", {});
    EN& en = *o.attach<EN>();
    en.player = player.transform();
    sim.step();
    EXPECT_TRUE(en.isChasing());
    EXPECT_FLOAT_EQ(o.transform().position().z, 0) << "no move in the frame it notices";
    sim.step();
    EXPECT_NEAR(o.transform().position().z, 3.0f / 60, 1e-4f);

    // The player darts away: the move that leaves the distance above 10 ends the chase.
    player.transform().setPosition({0, 0, 10.2f});
    // The frame begins with EN at 0.05, 10.15 away. It still moves 0.05, finds 10.1 left, which is
    // more than 10, and ends the chase. The position is therefore read after this last move and
    // must stay the same from then on.
    sim.step();
    EXPECT_FALSE(en.isChasing());
    float at = o.transform().position().z;
    sim.step();
    EXPECT_FLOAT_EQ(o.transform().position().z, at);
}

// Standing exactly 2 away must already count as in reach. The load is timed from the strike: one
// frame plus 1.9 s is about 1.92 s, and another 0.15 s makes about 2.07.
TEST_F(Chasers, SpindlemawStrikesAtExactlyTwoAndLoadsItsLevelOnceTwoSecondsLater) {
    FiveSceneBuild build;
    build.open(sim, 3);
    SceneObject& player = sim.spawn("Player", {0, 0, 2});
    SceneObject& o = sim.spawn("Spindlemaw", {});
    auto& anim = *o.attach<AnimationController>();
    // The smallest graph that can show the strike: the trigger leads from any state to "Strike",
    // so the state's name tells whether the script set it.
    anim.graph = controllerFromJson(R"({"parameters": [{"name": "Attack", "type": "trigger"}],
        "states": [{"name": "Crawl"}, {"name": "Strike"}],
        "fromAnyState": [{"to": "Strike", "conditions": [{"parameter": "Attack", "test": "set"}]}]})");
    SpindlemawAI& s = *o.attach<SpindlemawAI>();
    s.player = player.transform();
    sim.step();
    EXPECT_TRUE(s.isAttacking());
    EXPECT_EQ(anim.currentState(0).name, "Strike");
    EXPECT_FLOAT_EQ(o.transform().position().z, 0);

    player.transform().setPosition({0, 0, 20});  // running off changes nothing now
    sim.run(1.9f);
    EXPECT_EQ(sim.world.sceneName, "Chase");
    EXPECT_FLOAT_EQ(o.transform().position().z, 0);
    sim.run(0.15f);
    EXPECT_EQ(sim.world.sceneName, "Level");
}

TEST_F(Chasers, SpindlemawCrawlsOnlyOverTheGround) {
    SceneObject& player = sim.spawn("Player", {0, 5, 6});
    SceneObject& o = sim.spawn("Spindlemaw", {});
    o.attach<SpindlemawAI>()->player = player.transform();
    sim.run(1);
    EXPECT_FLOAT_EQ(o.transform().position().y, 0);
    EXPECT_NEAR(o.transform().position().z, 3, 0.02f);
}

TEST_F(Chasers, TheGlobalEnemyAIAttacksAtExactlyItsRangeOnceADelayAndAgainRightAfter) {
    SceneObject& target = sim.spawn("Player", {0, 0, 1});
    SceneObject& o = sim.spawn("Walker", {});
    auto& anim = *o.attach<AnimationController>();
    anim.graph = controllerFromJson(R"({"parameters": [{"name": "isMoving", "type": "bool"},
        {"name": "isAttacking", "type": "bool"}], "states": [{"name": "Stand"}]})");
    ::EnemyAI& ai = *o.attach<::EnemyAI>();
    ai.target = target.transform();
    // The class in the global namespace is registered under a name of its own, which must lead to
    // exactly this type.
    EXPECT_EQ(Registry::find("GlobalEnemyAI"), &typeInfo<::EnemyAI>());
    sim.step();
    EXPECT_FALSE(ai.isMoving()) << "exactly at attackRange it attacks";
    EXPECT_TRUE(ai.isAttacking());
    EXPECT_TRUE(anim.boolParameter("isAttacking"));
    EXPECT_FLOAT_EQ(o.transform().position().z, 0);

    // The attack lasts attackDelay (1 s); the next one starts in the frame after it ends, so
    // the animator's "isAttacking" never drops while the target stays in reach.
    int ended = -1, restarted = -1;
    bool boolDropped = false;
    // Counting starts at 2 because the step above was frame 1. The loop stops once a second attack
    // is seen, or at frame 70, in which case restarted stays -1 and the checks below fail.
    for (int frame = 2; frame <= 70 && restarted < 0; ++frame) {
        sim.step();
        // Collected with |= so that a drop in a single frame is remembered even if the flag
        // returns in the next one.
        boolDropped |= !anim.boolParameter("isAttacking");
        // The else branch lets a restart count only after an end has been recorded, and never in
        // the same frame.
        if (ended < 0 && !ai.isAttacking())
            ended = frame;
        else if (ended >= 0 && ai.isAttacking())
            restarted = frame;
    }
    // One second is 60 frames, and the attack began in frame 1, so it ends about frame 61. The
    // margin of one covers the rounding of summed frame times.
    EXPECT_NEAR(ended, 61, 1);
    EXPECT_EQ(restarted, ended + 1);
    EXPECT_FALSE(boolDropped);

    target.transform().setPosition({0, 0, 5});
    sim.step();
    EXPECT_TRUE(ai.isMoving());
    EXPECT_TRUE(anim.boolParameter("isMoving"));
}

// The first half second runs without a target and must give no movement, no cool-down and no
// error. Only then is a target set, close enough to be attacked at once.
TEST_F(Chasers, FLOBBLECoolsDownBetweenAttacksAndIdlesWithoutATarget) {
    SceneObject& o = sim.spawn("FLOBBLE", {});
    FLOBBLE& f = *o.attach<FLOBBLE>();
    sim.run(0.5f);
    EXPECT_FALSE(f.coolingDown());
    EXPECT_FLOAT_EQ(o.transform().position().length(), 0);
    EXPECT_EQ(sim.errors(), 0);

    SceneObject& target = sim.spawn("Player", {0, 0, 1.5f});
    f.target = target.transform();
    sim.step();
    EXPECT_TRUE(f.coolingDown());
    EXPECT_FLOAT_EQ(o.transform().position().z, 0) << "in attack range it stands";
    // First attack in frame 1; "ResetAttack" clears the flag 2 s later, after that frame's
    // step, and the next frame's attack sets it again.
    int clearedAt = -1;
    for (int frame = 2; frame <= 150 && clearedAt < 0; ++frame) {
        sim.step();
        if (!f.coolingDown())
            clearedAt = frame;
    }
    // 2 s are 120 frames after frame 1, hence 121, give or take one for rounding. The step after
    // the clearing has to attack again, since the target has not moved.
    EXPECT_NEAR(clearedAt, 121, 1);
    sim.step();
    EXPECT_TRUE(f.coolingDown());
}

TEST_F(Chasers, PatrulladorFollowsAPointThatMovesOnceItHasReachedIt) {
    SceneObject& point = sim.spawn("Point", {0, 0, 1});
    SceneObject& o = sim.spawn("Patrullador", {});
    o.attach<Patrullador>()->puntoDePatrulla = point.transform();
    sim.step();
    // The point moves after a single step, when the walker has already chosen its goal.
    point.transform().setPosition({4, 0, 0});
    float nearestToFirst = 10;
    // It closes a thirtieth of the remaining way each frame, so one unit falls below 0.1 after
    // about 68 frames. 120 frames are enough to reach the old place.
    for (int i = 0; i < 120; ++i) {
        sim.step();
        nearestToFirst = std::min(nearestToFirst, Vector3::distance(o.transform().position(), {0, 0, 1}));
    }
    EXPECT_LT(nearestToFirst, 0.1f) << "it keeps the place it set out for";
    sim.run(5);
    EXPECT_LT(Vector3::distance(o.transform().position(), {4, 0, 0}), 0.1f) << "then takes the point's new place";
}

// ---- the ragdoll Enemy ------------------------------------------------------------------------

TEST_F(Chasers, EnemyLimbsAreKinematicAndTaggedBeforeTheFirstFrame) {
    arena.bake();
    SceneObject& player = sim.spawn("Player", {0, 0, 30});
    Ragdoll r = spawnRagdoll(sim, {0, 0, 0}, &player.transform());
    sim.step();
    // While it lives its limbs follow the animation, not physics. The tag on each limb is what the
    // catch scripts look for in whatever touches them.
    for (RigidBody* limb : r.limbs) {
        EXPECT_TRUE(limb->kinematic);
        EXPECT_TRUE(limb->sceneObject().hasTag("Enemy"));
    }
}

TEST_F(Chasers, EnemyWalkerAtFiveWalksSlowlyAndAttacksWithItsAgentOffAtOnePointSix) {
    arena.bake();
    // 5 is near enough to walk and too far to strike, so of the four bools only "Walk" may be set.
    SceneObject& player = sim.spawn("Player", {0, 0, 5});
    Ragdoll r = spawnRagdoll(sim, {0, 0, 0}, &player.transform());
    sim.step();
    EXPECT_TRUE(r.animator->boolParameter("Walk"));
    EXPECT_FALSE(r.animator->boolParameter("Run") || r.animator->boolParameter("Attack") || r.animator->boolParameter("Idle"));
    EXPECT_FLOAT_EQ(r.agent->speed, 0.4f);
    EXPECT_TRUE(r.agent->enabled());
    sim.run(1);
    EXPECT_NEAR(r.root->transform().position().z, 0.4f, 0.06f);

    // The player is placed relative to where the monster now stands, since it has walked about 0.4
    // and fixed coordinates would give another distance.
    player.transform().setPosition(r.root->transform().position() + Vector3(0, 0, 1.6f));
    sim.step();
    EXPECT_TRUE(r.animator->boolParameter("Attack"));
    EXPECT_FALSE(r.animator->boolParameter("Walk"));
    // The agent is switched off during the attack, so it does not carry the body along, and has to
    // come back as soon as the player is out of reach.
    EXPECT_FALSE(r.agent->enabled());

    player.transform().setPosition(r.root->transform().position() + Vector3(0, 0, 6));
    sim.step();
    EXPECT_TRUE(r.agent->enabled()) << "out of reach it walks again";
    EXPECT_TRUE(r.animator->boolParameter("Walk"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// Far from its target with nowhere to roam, it stays as it is, until a trigger shows it a place.
TEST_F(Chasers, EnemyFarFromItsTargetWaitsForATargetTriggerAndThenRoamsThere) {
    arena.bake();
    // That is 22 away, far beyond the walking reach of 8, and no place to roam has been given yet.
    SceneObject& player = sim.spawn("Player", {0, 0, 18});
    Ragdoll r = spawnRagdoll(sim, {0, 0, -4}, &player.transform());
    sim.run(1);
    EXPECT_FALSE(r.agent->hasRoute());
    EXPECT_FALSE(r.animator->boolParameter("Walk"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
    EXPECT_FLOAT_EQ(r.root->transform().position().z, -4);

    SceneObject& place = sim.spawn("Place", {6, 0, -4});
    // The zone lies at z = 10, away from the monster, so only the balls can set it off. Its top is
    // at 2 and the balls' undersides start at 3.85, a fall of about 0.6 s, well within the 1.5 s
    // run below.
    BoxCollider& zone = spawnTrigger(sim, {0, 1, 10}, {2, 2, 2}, "Zone");
    TargetTrigger& t = *zone.sceneObject().attach<TargetTrigger>();
    t.enemy = r.enemy;
    t.target = place.transform();
    // Two balls drop into the zone side by side, in the same physics step.
    spawnBody(sim, {0, 4, 10}, {0.3f, 0.3f, 0.3f}, "Ball");
    // Half a unit aside, 0.2 clear of the first ball, and at the same height, so that neither ball
    // disturbs the other and both enter together.
    spawnBody(sim, {0.5f, 4, 10}, {0.3f, 0.3f, 0.3f}, "Ball");
    // Taken before the run, because the zone's object is gone afterwards and the plain references
    // to it must no longer be used.
    Ref<SceneObject> zoneRef = zone.sceneObject();
    sim.run(1.5f);
    EXPECT_FALSE(zoneRef) << "the trigger removes itself";
    ASSERT_EQ(r.enemy->targets.size(), 1u) << "two bodies in one step add the place once";
    // At 0.4 units a second it covers roughly a unit by now, so 0.3 along x is a loose lower bound
    // that only a real walk towards the place meets.
    sim.run(2);
    EXPECT_TRUE(r.animator->boolParameter("Walk"));
    EXPECT_GT(r.root->transform().position().x, 0.3f) << "walking to the place at 0.4";
}

TEST_F(Chasers, EnemyOutOfHealthFallsAsARagdollAndItsAgentStaysOff) {
    arena.bake();
    SceneObject& player = sim.spawn("Player", {0, 0, 5});
    Ragdoll r = spawnRagdoll(sim, {0, 0, 0}, &player.transform());
    sim.run(0.5f);
    // Read while the animation still holds the body up, as the mark that the fall is measured
    // against.
    const float headHeight = r.limbs[0]->transform().position().y;
    // Health is set directly, with no call to the script, so the fall has to come from the check
    // in the enemy's own frame step.
    r.enemy->healthPoints = 0;
    sim.step();
    EXPECT_TRUE(r.enemy->ragdoll());
    EXPECT_FALSE(r.enemy->enabled());
    EXPECT_FALSE(r.agent->enabled()) << "the frame step ends at the fall";
    // The animator has to stop, or it would go on writing the pose of limbs that physics now
    // moves.
    EXPECT_FALSE(r.animator->enabled());
    for (RigidBody* limb : r.limbs)
        EXPECT_FALSE(limb->kinematic);
    sim.run(1.5f);
    EXPECT_LT(r.limbs[0]->transform().position().y, headHeight - 0.5f);
    EXPECT_FALSE(r.agent->enabled());
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST_F(Chasers, EnemyBecomesARagdollWhenShot) {
    arena.bake();
    SceneObject& player = sim.spawn("Player", {0, 0, 5});
    Ragdoll r = spawnRagdoll(sim, {0, 0, 0}, &player.transform());
    sim.step();
    // The gun finds the Enemy above the limb its ray hits.
    r.limbs[1]->sceneObject().componentAbove<Enemy>()->BecomeRagdoll();
    sim.run(1);
    EXPECT_FALSE(r.agent->enabled());
    EXPECT_LT(r.limbs[0]->transform().position().y, 1.2f);
}

// ---- navigation followers ---------------------------------------------------------------------

TEST_F(Chasers, FloobbleWandersWhenItsTargetIsHiddenAndKeepsItsLegWithoutAMeshPoint) {
    // The wall reaches from x = -6 to 6 at z = 0, right across the line between hunter at z = -4
    // and player at z = 6. It has to be placed before the bake so that the mesh has a gap there.
    arena.wall({0, 1, 0}, {12, 2, 1});
    arena.bake();
    TestPlayer player = spawnTestPlayer(sim, {0, 0, 6}, false);
    SceneObject& o = onAgent(sim, {0, 0, -4});
    floobble& f = *o.attach<floobble>();
    f.target = player.body->transform();
    sim.step();
    NavAgent& agent = *o.component<NavAgent>();
    EXPECT_FLOAT_EQ(agent.stoppingDistance, 2);
    // The destination is meaningful only with a route, so the test stops here without one.
    ASSERT_TRUE(agent.hasRoute()) << "a placed hunter sets off at once";
    EXPECT_GT(Vector3::distance(agent.destination(), player.body->transform().position()), 0.5f)
        << "behind the wall the player is not its goal";
    EXPECT_LE(Vector3::distance(agent.destination(), o.transform().position()), 20.0f);

    // It picks again only once the leg is walked out.
    Vector3 leg = agent.destination();
    sim.step();
    if (agent.remainingDistance() > agent.stoppingDistance) {
        EXPECT_NE(agent.destination(), leg) << "still hidden: a new wander point each frame of the leg";
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// Being noticed is a one-way switch: the player has to come near once, and no later distance
// switches the chase off.
TEST_F(Chasers, PluvChasesForGoodOnceAPlayerTaggedColliderCameNear) {
    arena.bake();
    // 15 is outside the distance at which it notices, so the first second shows nothing but
    // wandering.
    TestPlayer player = spawnTestPlayer(sim, {0, 0, 15}, false);
    SceneObject& o = onAgent(sim, {0, 0, 0});
    pluv& p = *o.attach<pluv>();
    p.player = player.body->transform();
    sim.run(1);
    EXPECT_FALSE(p.isChasing());
    NavAgent& agent = *o.component<NavAgent>();
    ASSERT_TRUE(agent.hasRoute());
    // The extra 0.01 over the radius of 10 allows for rounding and for the point being moved onto
    // the mesh.
    EXPECT_LE(flatDistance(agent.destination(), {0, 0, 0}), 10.01f) << "wandering within its radius";

    player.moveTo({0, 0, 8});
    sim.step();
    EXPECT_TRUE(p.isChasing());
    // More than 21 from the origin, much farther than where the chase began. The destination has
    // to follow there.
    player.moveTo({15, 0, 15});
    sim.run(1);
    EXPECT_TRUE(p.isChasing());
    EXPECT_LT(flatDistance(agent.destination(), {15, 0, 15}), 0.5f);
}

TEST_F(Chasers, EnemyAiTutorialPatrolsChasesAndThrowsOnItsCoolDown) {
    arena.bake();
    const int playerLayer = 12;
    TestPlayer player = spawnTestPlayer(sim, {0, 0, 15}, false);
    // No player is handed to EnemyAiTutorial below, so the name and the layer are set before the
    // script is attached.
    player.body->setName("PlayerObj");
    player.body->setLayer(playerLayer);
    Templates templates;
    // The template has a RigidBody so that its copies can be thrown. Being a template, it is not
    // itself one of the rocks counted below.
    SceneObject& rock = templates.make("Rock");
    rock.attach<SphereCollider>()->radius = 0.1f;
    rock.attach<RigidBody>();

    SceneObject& o = onAgent(sim, {0, 1, 0});
    o.component<NavAgent>()->originHeight = 1;  // its middle a unit above its feet
    EnemyAiTutorial& t = *o.attach<EnemyAiTutorial>();
    // Ground and player need separate layers: if the masks overlapped, the floor would count as a
    // player in range.
    t.whatIsGround = LayerMask::layer(0);
    t.whatIsPlayer = LayerMask::layer(playerLayer);
    t.walkPointRange = 5;
    t.sightRange = 10;
    t.attackRange = 4;
    t.timeBetweenAttacks = 1;
    t.projectile = rock;
    t.health = 3;
    sim.step();
    EXPECT_TRUE(t.hasWalkPoint()) << "a point above the floor is found";
    EXPECT_FALSE(t.playerInSightRange);

    // About 8 away, between the attack range of 4 and the sight range of 10, so it chases without
    // throwing.
    player.moveTo({0, 0, 8});
    sim.step();
    EXPECT_TRUE(t.playerInSightRange);
    EXPECT_FALSE(t.playerInAttackRange);
    EXPECT_LT(flatDistance(t.agent->destination(), {0, 0, 8}), 0.1f);

    player.moveTo(o.transform().position() + Vector3(0, 0, 3));
    sim.step();
    EXPECT_TRUE(t.playerInAttackRange);
    EXPECT_TRUE(t.attackedRecently());
    // Copies carry the template's name with " copy" added, so counting that name gives the number
    // of throws so far.
    auto thrown = [&] {
        int n = 0;
        for (SceneObject* s : sim.world.objects())
            n += s->name() == "Rock copy";
        return n;
    };
    EXPECT_EQ(thrown(), 1);
    // The first throw came in the step above. With one second between attacks there is still one
    // rock after 0.9 s and a second one by 1.1 s.
    sim.run(0.9f);
    EXPECT_EQ(thrown(), 1) << "one throw per timeBetweenAttacks";
    sim.run(0.2f);
    EXPECT_EQ(thrown(), 2);

    Ref<SceneObject> self = o;
    // 3 - 2 leaves 1, so it must survive a whole second; the next hit brings it to 0 and starts
    // the half-second delay, checked at 0.4 and 0.6 s.
    t.TakeDamage(2);
    sim.run(1);
    EXPECT_TRUE(self);
    t.TakeDamage(1);
    sim.run(0.4f);
    EXPECT_TRUE(self);
    sim.run(0.2f);
    EXPECT_FALSE(self) << "removed half a second after its health ran out";
}

// ---- physics chasers --------------------------------------------------------------------------

TEST_F(Chasers, SimpleZombieLosingSightPatrolsAroundWhereItStands) {
    // Five units ahead on the default layer, so the chase starts in the first step and there is a
    // chase to lose.
    TestPlayer player = spawnTestPlayer(sim, {0, 0, 5}, false);
    RigidBody& rb = spawnBody(sim, {0, 0.5f, 0}, {0.6f, 1, 0.6f}, "Zombie");
    rb.constraints = BodyLock::Rotation;
    SimpleZombieAI& z = *rb.sceneObject().attach<SimpleZombieAI>();
    z.player = player.body->transform();
    z.attractor = rb;
    z.playerLayer = LayerMask::layer(0);
    // The patrol distance limits x and z separately, so points lie in a square of 6 by 6 around
    // the origin and may be more than 3 away at its corners.
    z.patrolDistance = 3;
    sim.step();
    EXPECT_TRUE(z.isChasing());
    EXPECT_FALSE(z.patrolling()) << "no patrol steers it while it chases";

    sim.run(0.3f);
    // The mask holds layer 0 only, so changing the layer hides the player without moving them or
    // placing a wall.
    player.body->setLayer(12);  // out of its sight layers
    sim.step();
    const Vector3 lostAt = rb.transform().position();
    EXPECT_FALSE(z.isChasing());
    EXPECT_TRUE(z.patrolling());
    // The origin is taken where the sight was lost, not where the zombie was spawned. The 0.2
    // covers its movement within that frame.
    EXPECT_LT(flatDistance(z.patrolOrigin(), lostAt), 0.2f);
    Vector3 p = z.patrolPoint() - z.patrolOrigin();
    EXPECT_LE(std::abs(p.x), 3.0f);
    EXPECT_LE(std::abs(p.z), 3.0f);
    EXPECT_FLOAT_EQ(p.y, 0);
}

TEST_F(Chasers, ChasePlayerIsShovedAwayFromWhatEntersItsTrigger) {
    SceneObject& target = sim.spawn("Target", {0, 1, 50});
    RigidBody& rb = spawnBody(sim, {0, 1, 0}, {0.5f, 0.5f, 0.5f}, "Pusher");
    rb.affectedByGravity = false;
    // The trigger sphere of radius 2 surrounds the solid box of the same body. The intruder, 1.5
    // away, lies inside the sphere without touching the box.
    rb.sceneObject().attach<SphereCollider>()->trigger = true;
    rb.sceneObject().component<SphereCollider>()->radius = 2;
    ChasePlayer& c = *rb.sceneObject().attach<ChasePlayer>();
    c.target = target.transform();
    c.speed = 0;  // only the shove
    sim.step();
    c.speed = 50;
    // Kinematic, so that the intruder stays in place and only the chaser can be moved.
    spawnBox(sim, {-1.5f, 1, 0}, {0.5f, 0.5f, 0.5f}, "Intruder").sceneObject().attach<RigidBody>()->kinematic =
        true;
    // With the target at x = 0 its pull has no part along x, so any speed along x can only come
    // from the shove.
    target.transform().setPosition({0, 1, 0.0f});  // no pull along x
    // Physics runs 50 steps a second against 60 frames, so one frame can pass without a physics
    // step. Two frames always contain one, and with it the chance for the trigger to be reported.
    sim.step();
    sim.step();
    EXPECT_GT(rb.velocity().x, 0.1f) << "pushed away from the intruder on its left";
}

// ---- turning in place -------------------------------------------------------------------------

TEST_F(Chasers, LookedinSeesThePlayerAtExactlyHalfItsFieldOfViewAndTurnsTowardsThem) {
    // The edge itself counts as seen: 45 is half of a 90 degree view. The cases on both sides of
    // it are one degree off, far more than the rounding in sin and cos.
    const struct {
        float degrees;
        bool inView;
    } cases[] = {{44, true}, {45, true}, {46, false}};
    for (auto c : cases) {
        Sim sim;
        float rad = c.degrees * math::kDegToRad;
        // The player stands 6 away at the given angle from +z, the way the watcher faces at the
        // start, so the angle is also the yaw it must end up with.
        TestPlayer player = spawnTestPlayer(sim, {std::sin(rad) * 6, 0, std::cos(rad) * 6}, false);
        SceneObject& o = sim.spawn("Watcher", {0, 1.08f, 0});
        auto& anim = *o.attach<AnimationController>();
        anim.graph = controllerFromJson(
            R"({"parameters": [{"name": "IsLookingAtPlayer", "type": "bool"}], "states": [{"name": "Watch"}]})");
        lookedin& l = *o.attach<lookedin>();
        l.player = player.body->transform();
        sim.step();
        EXPECT_EQ(anim.boolParameter("IsLookingAtPlayer"), c.inView) << c.degrees;
        if (c.inView) {
            // Two seconds give the turn time to finish; it goes on over many frames, while the
            // bool is already right after one step.
            sim.run(2);
            float yaw = o.transform().eulerAngles().y;
            EXPECT_NEAR(yaw, c.degrees, 1) << "it turned to face the player";
            EXPECT_NEAR(o.transform().position().x, 0, 1e-5f) << "in place";
        } else {
            EXPECT_NEAR(o.transform().eulerAngles().y, 0, 1e-4f);
        }
    }
}

TEST_F(Chasers, LookedinDoesNotSeeThroughWallsAndDoesNothingWithoutAPlayer) {
    TestPlayer player = spawnTestPlayer(sim, {0, 0, 6}, false);
    spawnBox(sim, {0, 1, 3}, {2, 3, 0.2f}, "Wall");
    SceneObject& o = sim.spawn("Watcher", {0, 1.08f, 0});
    // Turned by 30 the watcher has the player inside its 45 degrees, so only the wall hides them.
    // Facing them straight on, a wrong turn would not show, because the yaw would already be
    // right.
    o.transform().setEulerAngles({0, 30, 0});
    lookedin& l = *o.attach<lookedin>();
    sim.step();
    EXPECT_EQ(sim.errors(), 0);
    l.player = player.body->transform();
    sim.run(1);
    EXPECT_NEAR(o.transform().eulerAngles().y, 30, 1e-3f);
}

TEST_F(Chasers, PluviaAudioPlaysAfterASecondAndShowsItsSubtitleForThree) {
    SceneObject& o = sim.spawn("Pluvia");
    AudioSource& voice = *o.attach<AudioSource>();
    voice.playOnStart = false;
    // The clip of 5 s outlasts the whole test, so the end of the subtitle cannot be owed to the
    // end of the sound.
    voice.clip = toneClip("pluvia", 5);
    SceneObject& sub = sim.spawn("Sub");
    sub.setActive(false);
    PluviaAudio& p = *o.attach<PluviaAudio>();
    p.Pluvia = voice;
    p.Sub = sub;
    // The four checks fall at 0.95, 1.05, 3.85 and 4.05 s, on both sides of the start at 1 s and
    // of the subtitle's end 3 s later.
    sim.run(0.95f);
    EXPECT_FALSE(voice.isPlaying());
    sim.run(0.1f);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(sub.activeFlag());
    sim.run(2.8f);
    EXPECT_TRUE(sub.activeFlag());
    sim.run(0.2f);
    EXPECT_FALSE(sub.activeFlag());
}

// ---- the animation-state cycle ----------------------------------------------------------------

namespace {
struct Stalker {
    SceneObject* root = nullptr;
    NavAgent* agent = nullptr;
    AnimationController* animator = nullptr;
    // The state on layer 0, read anew at each call, so it is current after every step.
    std::string state() const { return animator->currentState(0).name; }
};
// No chasing script is attached: everything the stalker does comes from the behaviours in the
// states of its graph, driven by the animator's bools.
Stalker spawnStalker(Sim& sim, Vector3 at) {
    Stalker s;
    s.root = &spawnRig(sim, "Stalker", at);
    s.agent = s.root->attach<NavAgent>();
    s.animator = s.root->attach<AnimationController>();
    s.animator->graph = Assets::load<StateGraph>("graphs/stalker.graph.json");
    return s;
}
}  // namespace

TEST_F(Chasers, StalkerIdlesPatrolsChasesAttacksAndGivesUpOnTheBools) {
    arena.bake();
    SceneObject& points = sim.spawn("Points");
    // The tag goes on the parent and the points are its children; patrolling collects them from
    // there.
    points.setTag("Points");
    for (Vector3 p : {Vector3(6, 0, 0), Vector3(6, 0, 6)})
        sim.spawn("Point", p, &points.transform()).transform().setPosition(p);
    // In the far corner, about 21 from the stalker, so that no chase cuts the idle and patrol
    // times short.
    TestPlayer player = spawnTestPlayer(sim, {-15, 0, -15}, false);
    Stalker s = spawnStalker(sim, {0, 0, 0});
    sim.run(1);
    EXPECT_EQ(s.state(), "Idle");
    sim.run(4.5f);  // "isPatroll" after 5 s idle
    EXPECT_TRUE(s.animator->boolParameter("isPatroll"));
    EXPECT_EQ(s.state(), "Patrol");
    EXPECT_LT(flatDistance(s.agent->destination(), {6, 0, 0}), 0.1f) << "the first point first";
    // That makes 16 s in all: 5 idle, then 10 of patrol, and about one second of idling again, too
    // short for the next patrol to begin.
    sim.run(10.5f);  // "isPatroll" off after 10 s of patrol
    EXPECT_FALSE(s.animator->boolParameter("isPatroll"));
    EXPECT_EQ(s.state(), "Idle");

    // 8 away is near enough to start a chase and still within the 10 at which one is given up.
    player.moveTo(s.root->transform().position() + Vector3(0, 0, 8));
    sim.run(0.5f);
    EXPECT_TRUE(s.animator->boolParameter("Chase"));
    EXPECT_EQ(s.state(), "Chase");
    EXPECT_FLOAT_EQ(s.agent->speed, 4);

    // The designers' wiring asks for the strike; AttackBehaviour then faces the player.
    s.animator->setBoolParameter("isAttacking", true);
    // 2 to the side along x, within the strike's reach of 3. The check on the facing's x then
    // shows a real turn towards the player.
    player.moveTo(s.root->transform().position() + Vector3(2, 0, 0));
    sim.run(0.5f);
    EXPECT_EQ(s.state(), "Attack");
    Vector3 facing = s.root->transform().forward();
    facing.y = 0;
    EXPECT_GT(facing.normalized().x, 0.8f) << "facing the player (the agent still turns it a little to its run)";
    player.moveTo(s.root->transform().position() + Vector3(0, 0, 4));  // beyond 3: strike over
    sim.run(0.3f);
    EXPECT_FALSE(s.animator->boolParameter("isAttacking"));
    EXPECT_EQ(s.state(), "Chase");

    player.moveTo(s.root->transform().position() + Vector3(0, 0, 12));  // beyond 10: give up
    sim.run(0.5f);
    EXPECT_FALSE(s.animator->boolParameter("Chase"));
    EXPECT_EQ(s.state(), "Idle");
    // The chase's speed of 4 must not outlive the chase.
    EXPECT_FLOAT_EQ(s.agent->speed, 2);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST_F(Chasers, PatrolWithoutPointsStandsStillAndPatrolPointsPileUpOnEachEntry) {
    arena.bake();
    SceneObject& points = sim.spawn("Points");
    points.setTag("Points");
    spawnTestPlayer(sim, {-15, 0, -15}, false);
    Stalker s = spawnStalker(sim, {0, 0, 0});
    // The bool is set before the jump, because with it off the graph would lead from "Patrol" back
    // to "Idle".
    s.animator->setBoolParameter("isPatroll", true);
    s.animator->play("Patrol");
    sim.run(2);
    EXPECT_EQ(s.state(), "Patrol");
    EXPECT_FALSE(s.agent->hasRoute()) << "no points: it stands";
    EXPECT_LT(flatDistance(s.root->transform().position(), {0, 0, 0}), 0.01f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();

    // Entered three times with two points: six entries, and still only those two places.
    for (Vector3 p : {Vector3(5, 0, 0), Vector3(-5, 0, 0)})
        sim.spawn("Point", p, &points.transform()).transform().setPosition(p);
    // A behaviour apart from the one in the graph, entered by hand, so the entries are counted
    // exactly and the running animator adds none.
    PatrolBehaviour probe;
    for (int i = 0; i < 3; ++i)
        probe.stateEntered(*s.animator, StateInfo{}, 0);
    // Entering adds the children to the list without emptying it: 2, then 4, then 6 entries.
    ASSERT_EQ(probe.points.size(), 6u);
    // Counted by address, so two entries are the same only if they mean the same point object,
    // wherever it stands.
    std::map<const Transform*, int> copies;
    for (const Ref<Transform>& t : probe.points)
        ++copies[t.get()];
    EXPECT_EQ(copies.size(), 2u);
    for (auto& [t, n] : copies)
        EXPECT_EQ(n, 3);
}
