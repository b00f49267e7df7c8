// The hands lab played through by its shipped recording, headless, as `tethrix run HandsLab
// --input` would: over the gap on the rope, a hand held on the receiver until its door opens, the
// blue hand on the scanning door, the pillar tapped and the scare walked into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "game/tethrix/Agarrable.h"
#include "game/tethrix/DoorPP3Demo.h"
#include "game/tethrix/HandReceivers.h"
#include "game/tethrix/HandsManager.h"
#include "game/tethrix/PillarSwitch.h"
#include "tests/support/GameStart.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// The Sim ends with playLab(), so whatever the tests need is copied in here by value, including
// the receiver's own MaxProgress, to which highestProgress is compared.
struct LabRun {
    std::vector<Vector3> positions;  // the player, every frame
    float lowestOverGap = 100;       // the player's lowest height while over the gap
    bool pulled = false;
    float highestProgress = 0, maxProgress = 0;
    bool sideDoorOpen = false;
    bool scanning = false;
    float hingeYaw = 0;
    bool pillarOn = false, scared = false, monsterShown = false;
    int errors = 0;
};

// Replays the recording and samples after every frame. A scene that fails to load, or lacks a
// required object, returns with positions empty, which stops the first test at its ASSERT.
LabRun playLab() {
    LabRun run;
    Sim sim;
    Recording recording;
    std::vector<std::string> faults;
    EXPECT_TRUE(loadRecording("content/recordings/hands_lab.input", recording, faults))
        << (faults.empty() ? "" : faults[0]);
    // Read from the recording while it is still whole: it is moved into the Replay further down.
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    if (!startBuildListScene(sim.world, "HandsLab")) {
        ADD_FAILURE() << sim.logText();
        return run;
    }
    SceneObject* player = objectNamed(sim, "Player");
    auto* receiver = sim.world.findFirst<ActionerHand>();
    SceneObject* sideDoor = objectNamed(sim, "SideDoor");
    if (!player || !receiver || !sideDoor) {
        ADD_FAILURE() << "the lab lacks its player, receiver or side door";
        return run;
    }
    // The loop condition tests this reference before each frame. The plain pointer next to it
    // could not tell whether the player still exists.
    Ref<SceneObject> playerRef = player;
    bool trace = std::getenv("TX_TRACE_LAB") != nullptr;
    Replay replay(std::move(recording));
    while (!replay.finished() && playerRef) {
        double dt = replay.nextFrameTime(1.0 / 60);
        // The recorded input is pushed before the frame that has to react to it, and everything
        // below samples the state after that frame.
        replay.feed(sim.world);
        sim.world.frame(dt);
        Vector3 p = player->transform().position();
        run.positions.push_back(p);
        // Only frames strictly inside the gap count. A height of 0.9 at z 4.8 is ignored, while
        // 1.1 at z 5.3 lowers the minimum to 1.1.
        if (p.z > 5 && p.z < 6.5)
            run.lowestOverGap = std::min(run.lowestOverGap, p.y);
        // Latched, since the pull is over long before the replay is. The manager is tested for
        // null each time before it is asked.
        run.pulled = run.pulled || (HandsManager::instance && HandsManager::instance->Pulling());
        // The highest value is kept because a receiver drops back to 0 when its hand leaves, so
        // the value after the last frame could miss a completed fill.
        run.highestProgress = std::max(run.highestProgress, receiver->CurrentMount);
        if (trace && Time::frameCount() % 10 == 0) {
            Transform& head = objectNamed(sim, "Head")->transform();
            std::cout << Time::frameCount() << " pos " << cat(p) << " fwd " << cat(head.forward()) << " progress "
                      << receiver->CurrentMount << " pillar " << sim.world.findFirst<Pillar>()->isActivated
                      << " scan " << sim.world.findFirst<DoorPP3Demo>()->handPresent << "\n";
        }
    }
    run.maxProgress = receiver->MaxProgress;
    // The side door opens by its object being switched off, hence the negation.
    run.sideDoorOpen = !sideDoor->activeFlag();
    run.scanning = sim.world.findFirst<DoorPP3Demo>()->handPresent;
    // Measured as a difference from 0, so a hinge at 350 degrees counts as 10 degrees from closed
    // and not as wide open.
    run.hingeYaw = math::angleDifference(0, objectNamed(sim, "Hinge")->transform().localEulerAngles().y);
    run.pillarOn = sim.world.findFirst<Pillar>()->isActivated;
    run.scared = sim.world.findFirst<Agarrable>()->triggered;
    SceneObject* monster = sim.world.find("Monster");
    // A monster that cannot be found counts as not shown, which fails the test without a null
    // access.
    run.monsterShown = monster && monster->activeFlag();
    run.errors = sim.errors();
    if (run.errors)
        ADD_FAILURE() << sim.logText();
    return run;
}
}  // namespace

TEST(HandsLabReplay, TheRecordedRunCrossesTheGapOpensBothDoorsSwitchesThePillarAndFiresTheScare) {
    LabRun run = playLab();
    ASSERT_FALSE(run.positions.empty());
    EXPECT_TRUE(run.pulled) << "the rope was used up and pulled";
    EXPECT_LT(run.positions.front().z, 5) << "starts before the gap (z 5 to 6.5)";
    EXPECT_GT(run.lowestOverGap, 0.5f) << "carried over the gap, not dropped into the pit";
    EXPECT_GT(run.positions.back().z, 6.5f) << "ends on the far floor";
    EXPECT_GT(run.positions.back().y, 0.8f) << "standing on it, not sunk into it";
    // At least, not equal: the receiver can stand one frame's gain above its maximum between
    // physics steps.
    EXPECT_GE(run.highestProgress, run.maxProgress) << "the receiver filled up";
    EXPECT_TRUE(run.sideDoorOpen) << "the receiver's completion opened its door";
    EXPECT_TRUE(run.scanning) << "the blue hand is on the scanning door at the end";
    // The absolute value accepts a door that swings either way.
    EXPECT_GT(std::abs(run.hingeYaw), 45) << "and the door stands open";
    EXPECT_TRUE(run.pillarOn);
    EXPECT_TRUE(run.scared);
    EXPECT_TRUE(run.monsterShown);
}

TEST(HandsLabReplay, ASecondReplayMatchesBitForBit) {
    LabRun a = playLab();
    LabRun b = playLab();
    // Checked before the loop, which reads both lists at the same index. Different lengths would
    // mean that one run ended earlier.
    ASSERT_EQ(a.positions.size(), b.positions.size()) << "the same frames";
    for (size_t i = 0; i < a.positions.size(); ++i)
        ASSERT_TRUE(a.positions[i].x == b.positions[i].x && a.positions[i].y == b.positions[i].y &&
                    a.positions[i].z == b.positions[i].z)
            << "frame " << i << ": " << cat(a.positions[i]) << " vs " << cat(b.positions[i]);
}
