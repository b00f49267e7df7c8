// Agents on baked meshes, stepped by the crowd frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Random.h"
#include "tests/support/NavigationSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Height is dropped because the baked surface and an agent's origin height both shift y without
// the agent being off its route. For example (0, 0.5, 0) to (3, 0, 4) measures 5.
float flatDistance(Vector3 a, Vector3 b) {
    return Vector3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

}  // namespace

// One walk is run for each braking and stopping setup. The loop watches the whole trip for wall
// crossings and a growing remaining distance, and the checks after it look at the state the agent
// settles in.
TEST(NavAgent, WalksRoundTheWallAndStopsAtTheStoppingDistance) {
    struct Case {
        bool autoBraking;
        float stoppingDistance;
    };
    // The final gap must lie between the stopping distance less 0.5 and the same plus 0.1. For 1.5
    // that is 1.0 to 1.6. For 0 the lower bound is negative, so only the 0.1 upper bound has any
    // effect.
    const Case cases[] = {{true, 1.5f}, {false, 1.5f}, {true, 0}};
    for (const Case& c : cases) {
        Sim sim;
        bakeLevel(sim, floorWithWall());
        NavAgent& agent = spawnAgent(sim, {-4, 0, 0});
        agent.autoBraking = c.autoBraking;
        agent.stoppingDistance = c.stoppingDistance;
        const Vector3 goal{4, 0, 0};
        ASSERT_TRUE(agent.setDestination(goal));
        // Read with no step in between, so the route must already be planned when setDestination
        // returns. The way round the wall is about 16.3 long.
        const float start = agent.remainingDistance();
        EXPECT_GT(start, 15) << "along the path round the wall, not the straight 8";

        float last = start;
        bool crossed = false;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            sim.step();
            Vector3 p = agent.transform().position();
            // Positions are sampled once a step and the flag stays set once raised. The wall is 1
            // thick, so a walker would have to cover more than that in one step to slip past
            // unseen.
            crossed |= std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6;
            float now = agent.remainingDistance();
            // The comparison is with the previous frame, and the 0.05 absorbs small corrections
            // when the agent is pushed slightly off its line.
            EXPECT_LE(now, last + 0.05f) << "remaining distance only shrinks, frame " << frame;
            last = now;
        }
        EXPECT_FALSE(crossed) << "never walks through the wall";
        const float gap = flatDistance(agent.transform().position(), goal);
        EXPECT_LE(gap, c.stoppingDistance + 0.1f) << "autoBraking " << c.autoBraking;
        EXPECT_GE(gap, c.stoppingDistance - 0.5f) << "no long overshoot, autoBraking " << c.autoBraking;
        EXPECT_LE(agent.remainingDistance(), c.stoppingDistance + 0.1f);
        EXPECT_LT(agent.velocity().length(), 0.01f) << "stands still once arrived";
        // Arriving does not clear the route. Code that waits for arrival has to look at the
        // remaining distance and the velocity, because hasRoute() stays true.
        EXPECT_TRUE(agent.hasRoute());
        EXPECT_EQ(agent.pathState(), PathState::Reaches);
        // The path still ends at the goal itself. The stopping distance shortens the walk and
        // leaves the planned path alone.
        EXPECT_NEAR(flatDistance(agent.pathEnd(), goal), 0, 0.1f);
    }
}

TEST(NavAgent, ReachesTopSpeedAndFacesWhereItGoes) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& agent = spawnAgent(sim, {-8, 0, 0});
    agent.speed = 3;
    agent.acceleration = 6;
    agent.angularSpeed = 720;
    // The agent starts a quarter turn away from +x. At 720 degrees a second that takes about 0.125
    // s, so the turn is over long before the 1.5 s run ends.
    agent.transform().setEulerAngles({0, 180, 0});  // facing back
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    // The trip is 16 long and only about 3.75 of it is covered here, so the speed is measured
    // while cruising, well before braking for the goal.
    sim.run(1.5f);
    EXPECT_NEAR(agent.velocity().length(), 3, 0.05f);
    EXPECT_NEAR(agent.velocity().x, 3, 0.1f);
    EXPECT_NEAR(agent.desiredVelocity().x, 3, 0.1f);
    EXPECT_GT(Vector3::dot(agent.transform().forward(), Vector3::right), 0.99f) << "turned to face +x";
    // Half a second to reach top speed, then a second at it: about 0.75 + 3 units.
    EXPECT_NEAR(agent.transform().position().x, -8 + 3.75f, 0.3f);
}

TEST(NavAgent, NewDestinationIsPlannedInTheSameFrame) {
    Sim sim;
    bakeLevel(sim, floorWithWall());
    NavAgent& agent = spawnAgent(sim, {-4, 0, -8});
    ASSERT_TRUE(agent.setDestination({-4, 0, 8}));
    // A few steps towards the first goal leave the agent moving with a live route, so the second
    // call has to replace a plan in use and not just fill an empty one.
    sim.steps(10);
    // Taken before the new destination is set, and no step follows, so the agent's plan and the
    // separate planPath call below start from the same point and their lengths can be compared.
    const Vector3 at = agent.simulatedPosition();
    // Behind the wall: about 12 along the path, 11 in a straight line, and the stale value
    // from the old destination would be over 15.
    const Vector3 goal{4, 0, 0};
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_FALSE(agent.planning());
    EXPECT_TRUE(agent.hasRoute());
    EXPECT_EQ(agent.pathState(), PathState::Reaches);
    EXPECT_NEAR(flatDistance(agent.pathEnd(), goal), 0, 0.1f);
    NavPath path;
    ASSERT_TRUE(NavMesh::planPath(at, goal, path));
    EXPECT_NEAR(agent.remainingDistance(), path.length(), 0.2f);
    EXPECT_GT(agent.remainingDistance(), flatDistance(at, goal) + 0.5f) << "goes round the wall's end";
}

TEST(NavAgent, RemainingDistanceIsZeroWithoutADestination) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& agent = spawnAgent(sim, {0, 0, 0});
    sim.step();
    EXPECT_TRUE(agent.onMesh());
    EXPECT_FALSE(agent.hasRoute());
    EXPECT_EQ(agent.remainingDistance(), 0);
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    // The distance is right straight after the call, before the crowd has stepped.
    EXPECT_NEAR(agent.remainingDistance(), 5, 0.1f);
    sim.steps(5);
    agent.clearPath();
    EXPECT_FALSE(agent.hasRoute());
    EXPECT_EQ(agent.remainingDistance(), 0);
    // Clearing the path leaves the agent some speed to lose, so the test allows up to 0.5 of drift
    // from this point and does not ask for an instant stop.
    const Vector3 stopped = agent.simulatedPosition();
    sim.run(1);
    EXPECT_LT(flatDistance(agent.simulatedPosition(), stopped), 0.5f) << "brakes after the reset";
}

TEST(NavAgent, NonFiniteDestinationIsRefusedWithOneLogLine) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& agent = spawnAgent(sim, {0, 0, 0});
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    // The bad component sits on a different axis from point to point. NaN needs its own entries
    // because every ordered comparison with it is false, so a plain range check can let it
    // through.
    const Vector3 bad[] = {{INFINITY, INFINITY, INFINITY}, {NAN, 0, 0}, {0, -INFINITY, 0}, {1, 0, NAN}};
    for (Vector3 p : bad)
        EXPECT_FALSE(agent.setDestination(p)) << p;
    // Four refused calls share one warning, so a script that repeats the mistake every frame does
    // not flood the log.
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("not a finite point"));
    // A refusal of this kind leaves the running route untouched. A finite destination with no mesh
    // near it behaves differently and drops the route, as the unreachable destination test shows.
    EXPECT_NEAR(agent.destination().x, 5, 1e-4f) << "the old destination stands";
    EXPECT_NEAR(agent.remainingDistance(), 5, 0.1f);
    sim.run(4);
    EXPECT_NEAR(agent.transform().position().x, 5, 0.1f) << "and is walked to";
}

TEST(NavAgent, UpdatePositionOffLeavesTheTransformWhileTheAgentWalks) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& agent = spawnAgent(sim, {0, 0.5f, 0});
    // The object's origin sits 0.5 above the floor. The simulated position includes this offset,
    // so it can be compared with the transform directly.
    agent.originHeight = 0.5f;
    agent.movesTransform = false;
    agent.turnsTransform = false;
    ASSERT_TRUE(agent.setDestination({6, 0, 0}));
    float lastX = agent.simulatedPosition().x;
    for (int i = 0; i < 60; ++i) {
        sim.step();
        EXPECT_GE(agent.simulatedPosition().x, lastX);
        lastX = agent.simulatedPosition().x;
    }
    EXPECT_GT(lastX, 1.5f);
    EXPECT_NEAR(agent.simulatedPosition().y, 0.5f, 0.15f) << "with the origin height";
    // Exact equality is meant here: with both flags off the transform is not written at all, so
    // even a rounding difference would show a stray write.
    EXPECT_EQ(agent.transform().position(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(agent.transform().rotation(), Quaternion::identity);
    // A root-motion character moving itself does not drag the agent back.
    agent.transform().setPosition({0.5f, 0.5f, 0});
    sim.step();
    // lastX is already past 1.5 while the transform was just put at x = 0.5. Had the agent
    // followed the transform, x would have fallen back instead of growing.
    EXPECT_GT(agent.simulatedPosition().x, lastX);
}

TEST(NavAgent, TransformMovedByCodeTakesTheAgentAlong) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& agent = spawnAgent(sim, {-5, 0, 0});
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    sim.steps(5);
    // With the default flags a position written from outside wins over the simulated one. The next
    // step picks it up, and the walk to the old goal goes on from there, about 11.7 units away.
    agent.transform().setPosition({-5, 0, 6});
    sim.step();
    EXPECT_NEAR(agent.simulatedPosition().z, 6, 0.2f);
    EXPECT_TRUE(agent.hasRoute()) << "keeps its destination";
    sim.run(6);
    EXPECT_NEAR(flatDistance(agent.transform().position(), {5, 0, 0}), 0, 0.15f);
}

TEST(NavAgent, WarpMovesAtOnceAndDropsThePath) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& agent = spawnAgent(sim, {0, 0, 0});
    ASSERT_TRUE(agent.setDestination({5, 0, 0}));
    sim.steps(3);
    ASSERT_TRUE(agent.placeAt({-6, 0, 6}));
    // Checked before any step: placeAt writes the transform itself and does not wait for the
    // crowd.
    EXPECT_NEAR(flatDistance(agent.transform().position(), {-6, 0, 6}), 0, 0.05f);
    EXPECT_FALSE(agent.hasRoute());
    EXPECT_EQ(agent.remainingDistance(), 0);
    // A second of stepping would show any speed or route left over from before the move, since
    // either would carry the agent off the spot.
    sim.run(1);
    EXPECT_NEAR(flatDistance(agent.transform().position(), {-6, 0, 6}), 0, 0.05f);
    EXPECT_FALSE(agent.placeAt({40, 0, 0})) << "no mesh there";
}

TEST(NavAgent, UnreachableDestinationWalksToThePartialEnd) {
    Sim sim;
    NavGeometry g = flatFloor();
    // The sizes are half extents, so the island covers x from 27 to 33 with its top at y = 0,
    // level with the floor but 17 away from its edge.
    g.addBox({30, -0.5f, 0}, Quaternion::identity, {3, 0.5f, 3});  // an island
    bakeLevel(sim, g);
    NavAgent& agent = spawnAgent(sim, {0, 0, 0});
    // True means that a route was made, not that the goal can be reached. Callers tell the two
    // apart through pathState().
    EXPECT_TRUE(agent.setDestination({30, 0, 0}));
    EXPECT_EQ(agent.pathState(), PathState::Partial);
    // The floor ends at x = 10 and the mesh stops an agent radius of 0.5 short of that, which
    // gives 9.5.
    EXPECT_NEAR(agent.pathEnd().x, 9.5f, 0.3f) << "at the floor's edge nearest the island";
    EXPECT_NEAR(agent.remainingDistance(), flatDistance(agent.simulatedPosition(), agent.pathEnd()), 0.15f);
    sim.run(10);
    EXPECT_NEAR(agent.transform().position().x, 9.5f, 0.3f);
    EXPECT_LT(agent.velocity().length(), 0.05f);

    // The partial route from before is still set at this point, so the checks below also prove
    // that a failed call drops it.
    EXPECT_FALSE(agent.setDestination({0, 40, 0})) << "nothing near the destination";
    EXPECT_EQ(agent.pathState(), PathState::None);
    EXPECT_FALSE(agent.hasRoute());
    EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST(NavAgent, ADestinationWithinTheStoppingDistanceLeavesTheAgentStanding) {
    // A chaser sets its destination every frame; each plan must not restart the walk.
    struct Case {
        float stoppingDistance;
        Vector3 target;
        bool everyFrame;
    };
    // The targets are 3 away with a stopping distance of 6, and 1.9 away with 2, which is only
    // just inside. The case that sets the destination once separates a fault in planning from one
    // in repeated planning.
    const Case cases[] = {
        {6, {3, 0, 0}, true},
        {6, {3, 0, 0}, false},
        {2, {0, 0, 1.9f}, true},
    };
    for (const Case& c : cases) {
        Sim sim;
        bakeLevel(sim, flatFloor());
        NavAgent& agent = spawnAgent(sim, {0, 0, 0});
        agent.stoppingDistance = c.stoppingDistance;
        sim.step();
        // Taken after one step, so whatever the first step does to the position is not counted as
        // walking.
        const Vector3 start = agent.transform().position();
        ASSERT_TRUE(agent.setDestination(c.target));
        for (int frame = 0; frame < 60 * 10; ++frame) {
            if (c.everyFrame)
                agent.setDestination(c.target);
            sim.step();
        }
        EXPECT_LT(flatDistance(agent.transform().position(), start), 0.01f)
            << "stopping distance " << c.stoppingDistance << ", every frame " << c.everyFrame;
        EXPECT_LT(agent.velocity().length(), 0.01f);
    }
}

TEST(NavAgent, StoppedAgentBrakesAndResumes) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& agent = spawnAgent(sim, {-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    sim.run(1);
    // Halting keeps the route and only brakes the agent, so clearing the flag later resumes the
    // walk without a new setDestination call.
    agent.halted = true;
    sim.run(1.5f);
    EXPECT_LT(agent.velocity().length(), 0.01f);
    EXPECT_TRUE(agent.hasRoute());
    const float held = agent.transform().position().x;
    sim.run(1);
    // Compared almost bit for bit: a halted agent must not creep, however slowly.
    EXPECT_FLOAT_EQ(agent.transform().position().x, held);
    agent.halted = false;
    sim.run(8);
    EXPECT_NEAR(agent.transform().position().x, 8, 0.1f);
}

TEST(NavAgent, HeadOnAgentsPassEachOther) {
    Sim sim;
    bakeLevel(sim, flatFloor());
    NavAgent& a = spawnAgent(sim, {-6, 0, 0}, "A");
    // The 0.05 offset in z keeps the two from being exact mirror images, so there is a side to
    // prefer when they meet. They swap places along the same line.
    NavAgent& b = spawnAgent(sim, {6, 0, 0.05f}, "B");
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    ASSERT_TRUE(b.setDestination({-6, 0, 0}));
    float closest = INFINITY;
    for (int i = 0; i < 60 * 10; ++i) {
        sim.step();
        closest = std::min(closest, flatDistance(a.transform().position(), b.transform().position()));
    }
    // Bodies that just touch are 1.0 apart. The bound of 0.7 allows some overlap while they
    // squeeze past, but a walk straight through would bring the distance close to 0.
    EXPECT_GT(closest, 0.7f) << "radii 0.5 each: they step aside instead of walking through";
    EXPECT_LT(flatDistance(a.transform().position(), {6, 0, 0}), 0.3f);
    EXPECT_LT(flatDistance(b.transform().position(), {-6, 0, 0}), 0.3f);
}

TEST(NavAgent, DestroyedOrDisabledMidPathLeavesTheOthersWalking) {
    Sim sim;
    NavigationSystem& nav = bakeLevel(sim, flatFloor());
    NavAgent& gone = spawnAgent(sim, {-6, 0, -2}, "Gone");
    NavAgent& paused = spawnAgent(sim, {-6, 0, 0}, "Paused");
    NavAgent& walker = spawnAgent(sim, {-6, 0, 2}, "Walker");
    // The three walk side by side from x = -6 to 6 in lanes 2 apart. With radii of 0.5 they have
    // no need to avoid each other, so the losses below are the only disturbance.
    for (NavAgent* a : {&gone, &paused, &walker})
        ASSERT_TRUE(a->setDestination(a->transform().position() + Vector3(12, 0, 0)));
    sim.steps(30);
    // The reference gone must not be used after this call.
    remove(gone.sceneObject());
    paused.setEnabled(false);
    sim.step();
    // Removed and disabled agents both leave the crowd, so only the walker is counted.
    EXPECT_EQ(nav.agentCount(), 1);
    const float pausedAt = paused.transform().position().x;
    sim.run(6);
    EXPECT_NEAR(walker.transform().position().x, 6, 0.1f);
    EXPECT_FLOAT_EQ(paused.transform().position().x, pausedAt);
    // Switching on puts the agent back on the mesh within the call, without a step. Its route is
    // not restored, so a caller has to set the destination again.
    paused.setEnabled(true);
    EXPECT_TRUE(paused.onMesh()) << "placed again where it stood";
    EXPECT_FALSE(paused.hasRoute()) << "switching off dropped the path";
    sim.run(1);
    EXPECT_FLOAT_EQ(paused.transform().position().x, pausedAt);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(NavAgent, ManyAgentsGrowTheCrowdAndKeepTheirPaths) {
    Sim sim;
    bakeLevel(sim, flatFloor(40));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // 15 columns 2 apart and 10 rows 1.5 apart: the last agent, i = 149, stands at (13, 0,
        // -1.5). Goals 12 further along z reach 10.5 at most, inside the floor's edge at 20.
        NavAgent& a = spawnAgent(sim, {-15.0f + (i % 15) * 2.0f, 0, -15.0f + (i / 15) * 1.5f});
        ASSERT_TRUE(a.onMesh()) << i;
        ASSERT_TRUE(a.setDestination(a.transform().position() + Vector3(0, 0, 12))) << i;
        agents.push_back(&a);
    }
    // One step covers only a little of the 12 units, so an agent that kept its path still has more
    // than 10 to go.
    sim.step();
    int moving = 0;
    for (NavAgent* a : agents)
        moving += a->hasRoute() && a->remainingDistance() > 10;
    EXPECT_EQ(moving, 150) << "the crowd grew past its first size without dropping a path";
}

TEST(NavAgent, DebugLinesShowTheMeshAndEachPath) {
    Sim sim;
    EXPECT_TRUE(NavMesh::debugSegments(sim.world).empty()) << "drawing does not bake";
    bakeLevel(sim, floorWithWall());
    NavAgent& agent = spawnAgent(sim, {-4, 0, 0});
    ASSERT_TRUE(agent.setDestination({4, 0, 0}));
    std::vector<Segment> lines = NavMesh::debugSegments(sim.world);
    std::vector<Segment> path;
    for (const Segment& s : lines) {
        EXPECT_LE(std::fabs(s.a.x), 10.01f);
        EXPECT_LE(std::fabs(s.a.z), 10.01f);
        // Segments carry no label, so colour tells them apart. This relies on the mesh's edges
        // coming first in the list, with the agent's path in another colour.
        if (!(s.color == lines.front().color))
            path.push_back(s);
    }
    EXPECT_GT(lines.size() - path.size(), 8u) << "the mesh's edges round the wall";
    ASSERT_GE(path.size(), 2u) << "the agent's path, round one end of the wall";
    EXPECT_LT(flatDistance(path.front().a, {-4, 0, 0}), 0.1f);
    EXPECT_LT(flatDistance(path.back().b, {4, 0, 0}), 0.1f);
    for (size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_EQ(path[i].b, path[i + 1].a) << "one joined line";
}
