// The wandering crowd on a real navigation mesh with the shipped walk controller.
#include "game/enemies/Crowd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/AnimationSim.h"
#include "tests/support/NavigationSim.h"

using namespace tx;
using namespace tx::test;

namespace {
struct Park {
    Sim sim;
    SceneObject* waypoints = nullptr;
    explicit Park(std::initializer_list<Vector3> points) {
        bakeLevel(sim, flatFloor(30));
        waypoints = &sim.spawn("Waypoints");
        for (Vector3 p : points)
            sim.add<npcWaypointScript>(sim.spawn("Waypoint", p, &waypoints->transform()));
    }
    /// A character facing +z, as the factory's models are built.
    npcIndividual& walker(Vector3 at = {}) {
        SceneObject& o = spawnRig(sim, "Walker", at);
        sim.add<NavAgent>(o);
        sim.add<AnimationController>(o);
        return sim.add<npcIndividual>(o);
    }
};
}  // namespace

TEST(npcIndividual, PicksAWaypointAheadAndNeverTheCurrentDestination) {
    Park park({{3, 0, 5}, {-3, 0, 5}, {0, 0, -6}});  // two ahead, one behind
    npcIndividual& npc = park.walker();
    for (int i = 0; i < 40; ++i) {
        Vector3 w = npc.PickWaypoint({3, 0, 5}, 0, 90);
        EXPECT_EQ(w, Vector3(-3, 0, 5)) << "the other one ahead";
        Vector3 v = npc.PickWaypoint({}, 0, 90);
        EXPECT_GT(v.z, 0) << "never the one behind while one lies ahead";
    }
    Vector3 wide = npc.PickWaypoint({-3, 0, 5}, 0, 10);  // nothing within 10 degrees: from the others
    EXPECT_TRUE(wide == Vector3(3, 0, 5) || wide == Vector3(0, 0, -6));
    npc.limitRange = true;
    npc.range = 5;  // every waypoint farther: one is still chosen
    Vector3 far = npc.PickWaypoint({}, 0, 90);
    EXPECT_TRUE(std::isfinite(far.x));
    EXPECT_EQ(park.sim.errors(), 0) << park.sim.logText();
}

TEST(npcIndividual, ALoneWaypointAtTheDestinationLogsOnceAndNeverReachesTheAgent) {
    Park park({{0, 0, 4}});
    npcIndividual& npc = park.walker();
    park.sim.steps(3);  // goes to the one waypoint
    EXPECT_EQ(npc.CurrentDestination(), Vector3(0, 0, 4));
    Vector3 none = npc.PickWaypoint({0, 0, 4}, 0, 90);
    EXPECT_TRUE(std::isinf(none.x) && std::isinf(none.y) && std::isinf(none.z));
    EXPECT_TRUE(park.sim.logged("Need to have more than one waypoint defined."));
    npc.SetDestination(none);
    EXPECT_EQ(npc.CurrentDestination(), Vector3(0, 0, 4)) << "an infinite point is not sent";
    park.sim.run(10);  // arrives, pauses, finds nothing, keeps cycling
    EXPECT_EQ(Log::count(LogLevel::Error), 1) << park.sim.logText();
    EXPECT_LT(Vector3::distance(npc.transform().position(), {0, 0, 4}), 0.8f);
    const NavAgent& agent = *npc.component<NavAgent>();
    EXPECT_TRUE(std::isfinite(agent.destination().x));
}

TEST(npcIndividual, CyclesItsStatesAndLogsThemWhenAsked) {
    Park park({{0, 0, 6}, {0, 0, -6}});
    npcIndividual& npc = park.walker();
    npc.logStates = true;
    park.sim.step();  // starts in NewDestination, and its first update moves on
    EXPECT_EQ(npc.CurrentState(), "Travel");
    EXPECT_TRUE(park.sim.logged("NewDestination: entering"));
    EXPECT_TRUE(park.sim.logged("NewDestination: Leaving "));
    npc.EnterStart();
    park.sim.step();
    EXPECT_EQ(npc.CurrentState(), "NewDestination") << "Start moves on to a new destination";
    park.sim.step();
    EXPECT_EQ(npc.CurrentState(), "Travel");
    EXPECT_EQ(npc.component<NavAgent>()->stoppingDistance, 0.5f) << "0 becomes 0.5";
}

TEST(npcIndividual, WalksBetweenWaypointsOnRootMotionAndSlowsAtEach) {
    Park park({{0, 0, 6}, {0, 0, -6}});
    npcIndividual& npc = park.walker({0, 0, 0});
    npc.usualSpeed = 1.2f;
    AnimationController& anim = *npc.component<AnimationController>();
    NavAgent& agent = *npc.component<NavAgent>();
    bool reachedNorth = false, reachedSouth = false, moved = false;
    float maxDrift = 0;
    // What the controller is fed each frame is the agent's step of the frame before (the agent
    // moves after the character's update), as forward speed, and the character's own turn of
    // the frame before, in degrees, smoothed.
    Vector3 agentBefore = agent.simulatedPosition();
    Vector3 forwardBefore = npc.transform().forward();
    float lastForwardSpeed = 0, lastTurn = 0, turnBefore = 0, maxTurn = 0;
    int steadyFrames = 0, steadyTurns = 0;
    int arrivals = 0, checkedSpeeds = 0;
    std::string stateBefore = npc.CurrentState();
    std::vector<float> dips;  // the lowest speed after each waypoint
    for (int i = 0; i < 60 * 40; ++i) {
        park.sim.step();
        if (anim.boolParameter("move") && i > 1) {
            EXPECT_NEAR(anim.floatParameter("vely"), lastForwardSpeed, 0.01f) << "frame " << i;
            ++checkedSpeeds;
            // Once the turn has held for a third of a second the smoothing (0.1 s) has caught up.
            if (std::abs(lastTurn) > 0.5f && steadyFrames >= 20) {
                EXPECT_NEAR(anim.floatParameter("velx"), lastTurn, 0.05f) << "frame " << i;
                ++steadyTurns;
            }
        }
        maxTurn = std::max(maxTurn, anim.floatParameter("velx"));
        Vector3 agentNow = agent.simulatedPosition(), forwardNow = npc.transform().forward();
        lastForwardSpeed = Vector3::dot(agentNow - agentBefore, forwardNow) / park.sim.dt;
        float turn = Vector3::angle(forwardNow, forwardBefore);
        if (Vector3::cross(forwardNow, forwardBefore).y > 0)
            turn = -turn;
        turnBefore = lastTurn;
        lastTurn = turn;
        steadyFrames = std::abs(lastTurn - turnBefore) < 0.01f ? steadyFrames + 1 : 0;
        agentBefore = agentNow;
        forwardBefore = forwardNow;
        if (npc.CurrentState() == "Paused" && stateBefore != "Paused") {
            ++arrivals;
            EXPECT_NEAR(npc.CurrentSpeed(), 1.2f, 0.06f) << "arrives at its usual speed";
            dips.push_back(npc.CurrentSpeed());
        } else if (!dips.empty() && arrivals == static_cast<int>(dips.size())) {
            dips.back() = std::min(dips.back(), npc.CurrentSpeed());
        }
        stateBefore = npc.CurrentState();
        Vector3 p = npc.transform().position();
        reachedNorth |= Vector3::distance(p, {0, 0, 6}) < 0.8f;
        reachedSouth |= Vector3::distance(p, {0, 0, -6}) < 0.8f;
        moved |= anim.boolParameter("move");
        Vector3 d = agent.simulatedPosition() - p;
        d.y = 0;
        if (i > 60)
            maxDrift = std::max(maxDrift, d.length());
    }
    EXPECT_TRUE(reachedNorth && reachedSouth);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(agent.movesTransform) << "the clips move the character, not the agent";
    EXPECT_LT(maxDrift, 0.5f) << "root motion keeps up with the agent";
    EXPECT_LE(npc.CurrentSpeed(), 1.2f + 1e-3f);
    EXPECT_GT(checkedSpeeds, 1000);
    EXPECT_GT(steadyTurns, 5) << "the turns at the waypoints were compared";
    EXPECT_GT(maxTurn, 1.5f);
    // Two frames of target 0 at each waypoint, smoothed over 0.1 s: the speed dips to about
    // three quarters and comes back.
    ASSERT_GE(dips.size(), 3u);
    for (float d : dips) {
        EXPECT_GT(d, 0.85f);
        EXPECT_LT(d, 0.97f);
    }
    // Paused game time: no step to divide by, the controller keeps what it was fed.
    const float fed = anim.floatParameter("vely");
    Time::setScale(0);
    park.sim.steps(2);
    EXPECT_FLOAT_EQ(anim.floatParameter("vely"), fed);
    Time::setScale(1);
    EXPECT_EQ(park.sim.errors(), 0) << park.sim.logText();
}

TEST(npcIndividual, DriftBeyondTheToleranceIsPulledByATenth) {
    struct Case {
        float offset, expectedAfter;
    };
    const Case cases[] = {{0.05f, 0.05f}, {0.06f, 0.054f}, {0.3f, 0.27f}};
    for (const Case& c : cases) {
        Park park({});  // no waypoints: the character stands still
        npcIndividual& npc = park.walker({1, 0, 1});
        park.sim.steps(5);
        NavAgent& agent = *npc.component<NavAgent>();
        ASSERT_NEAR(agent.radius, 0.5f, 1e-6f);
        Vector3 at = agent.simulatedPosition();
        npc.transform().setPosition(at + Vector3{c.offset, 0, 0});
        park.sim.step();
        EXPECT_NEAR(npc.transform().position().x - agent.simulatedPosition().x, c.expectedAfter, 1e-4f) << c.offset;
        EXPECT_NEAR(npc.transform().position().y, at.y, 1e-4f);
    }
}

TEST(npcFactory, SpawnsWalkersOnTheMeshWithVariedSpeeds) {
    Park park({{5, 0, 5}, {-5, 0, -5}});
    SceneObject& model = spawnRig(park.sim, "Model", {0, 0, 20});
    park.sim.add<NavAgent>(model);
    park.sim.add<AnimationController>(model);
    model.setActive(false);
    park.sim.world.beginLoad();  // configured before its creation step, as a scene sets it
    SceneObject& f = park.sim.spawn("Factory");
    SceneObject& parent = park.sim.spawn("Crowd");
    npcFactory& factory = park.sim.add<npcFactory>(f);
    factory.center = &f.transform();
    factory.envRange = 10;
    factory.NPCparent = &parent.transform();
    factory.NPCModels.push_back(&model);
    park.sim.world.endLoad();
    EXPECT_EQ(factory.SampleRadius(), 0.5f);
    float lo = 10, hi = -10;
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = factory.SpawnNPC();
        ASSERT_TRUE(o);
        o->setActive(true);
        auto* npc = o->component<npcIndividual>();
        ASSERT_TRUE(npc);
        lo = std::min(lo, npc->usualSpeed);
        hi = std::max(hi, npc->usualSpeed);
        Vector3 p = o->transform().position();
        EXPECT_LE(std::abs(p.x), 15.01f);
        EXPECT_LE(std::abs(p.z), 15.01f);
        EXPECT_EQ(o->transform().parent(), &parent.transform());
        int priority = o->component<NavAgent>()->avoidancePriority;
        EXPECT_TRUE(priority >= 0 && priority <= 98) << priority;
    }
    EXPECT_GE(lo, 0.8f);
    EXPECT_LE(hi, 1.2f);
    EXPECT_LT(lo, 0.95f);
    EXPECT_GT(hi, 1.05f);
    park.sim.run(2);
    EXPECT_EQ(park.sim.errors(), 0) << park.sim.logText();
}

TEST(npcFactory, NothingToSpawnFromOrNowhereToStand) {
    Park park({{5, 0, 5}, {-5, 0, -5}});
    SceneObject& f = park.sim.spawn("Factory", {500, 0, 500});
    npcFactory& factory = park.sim.add<npcFactory>(f);
    factory.center = &f.transform();
    EXPECT_EQ(factory.SpawnNPC(), nullptr) << "an empty list";
    EXPECT_TRUE(park.sim.logged("No NPC models"));
    factory.AddModelSlot();
    EXPECT_EQ(factory.NPCModels.size(), 1u);
    EXPECT_EQ(factory.SpawnNPC(), nullptr) << "an empty slot";
    factory.RemoveModelSlot(5);  // outside the list: ignored
    factory.RemoveModelSlot(-1);
    EXPECT_EQ(factory.NPCModels.size(), 1u);
    factory.RemoveModelSlot(0);
    EXPECT_TRUE(factory.NPCModels.empty());

    // Samples land at most 10 from (500, 0, 500), far off the mesh: the origin.
    factory.envRange = 10;
    factory.created();
    EXPECT_EQ(factory.RandomNavPoint(0), Vector3::zero);

    // A model without an agent: logged, and it still gets its speed.
    SceneObject& bare = park.sim.spawn("Bare", {0, 0, 40});
    factory.NPCModels.push_back(&bare);
    SceneObject* o = factory.SpawnNPC();
    ASSERT_TRUE(o);
    EXPECT_TRUE(park.sim.logged("has no navigation agent"));
    float s = o->component<npcIndividual>()->usualSpeed;
    EXPECT_TRUE(s >= 0.8f && s <= 1.2f);
}
