// Levels started as `tethrix run SCENE` starts them (GameStart.h): once settled, a frame
// allocates nothing on the heap: standing still, looking around with a finger held, walking.
#include <gtest/gtest.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "tests/support/GameStart.h"
#include "tests/support/InputSim.h"
#include "tests/support/Sim.h"

using namespace tx;
using namespace tx::test;

namespace {
uint64_t allocationsOver(Sim& sim, int frames) {
    uint64_t before = bench::allocationCount();
    sim.steps(frames);
    return bench::allocationCount() - before;
}
}  // namespace

TEST(LevelFrame, ASettledFrameOfTheFirstLevelAllocatesNothing) {
    Sim sim;
    Screen::setSize(1280, 720);
    ASSERT_TRUE(startBuildListScene(sim.world, "Level")) << sim.logText();
    ASSERT_EQ(sim.world.sceneName, "Level");
    sim.run(2);
    EXPECT_EQ(allocationsOver(sim, 60), 0u) << "standing still";

    // A finger held on the look area, dragged a little every frame (the first few frames of
    // the drag let the input queues reach their size).
    fingerDown(sim, 0, {1000, 360});
    sim.steps(30);
    auto look = [&](int frames) {
        uint64_t before = bench::allocationCount();
        for (int i = 0; i < frames; ++i) {
            fingerMove(sim, 0, {1000.0f + static_cast<float>(i % 20), 360});
            sim.step();
        }
        return bench::allocationCount() - before;
    };
    look(10);
    EXPECT_EQ(look(60), 0u) << "looking around with a finger held";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// The daycare's crowd keeps planning paths between waypoints; a path longer than any before
// must not grow the planner's scratch in the middle of play. Walking in also sets off the
// level's first trigger events (a sound, the lamps), which must find room made up front.
TEST(LevelFrame, TheDaycareCrowdWalksWithoutAllocating) {
    Sim sim;
    Screen::setSize(1280, 720);
    ASSERT_TRUE(startBuildListScene(sim.world, "Daycare")) << sim.logText();
    sim.run(2);
    EXPECT_EQ(allocationsOver(sim, 600), 0u) << "watching the crowd wander";
    keyDown(sim, "w");
    sim.run(1);
    EXPECT_EQ(allocationsOver(sim, 300), 0u) << "walking forward among the crowd";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
