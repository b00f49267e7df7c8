// Daycare, campaign level 3, played from its recording: past the crowd of figures and the
// scare, the nap-room door opened with the code chalked in the playroom, out through the exit,
// whose countdown loads SampleScene and opens level 4.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

namespace {

const char* kScene = "Daycare";
const char* kRecording = "content/recordings/campaign_Daycare.input";

/// The same replay as playCampaignLevel, noting where the player stood on the last frame of
/// the level (before the next scene replaced it) and whether the nap-room door was opened.
struct Walk {
    Vector3 last;
    bool napDoorOpened = false;
};

Walk walkLevel() {
    Walk walk;
    Sim sim;
    Random::initState(5);
    Recording recording;
    std::vector<std::string> faults;
    if (!loadRecording(kRecording, recording, faults))
        return walk;
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    if (!startBuildListScene(sim.world, kScene))
        return walk;
    Replay replay(std::move(recording));
    while (!replay.finished() && SceneManager::activeSceneName() == kScene) {
        if (SceneObject* player = sim.world.find("Player"))
            walk.last = player->transform().position();
        if (SceneObject* hinge = sim.world.find("Hinge"))
            walk.napDoorOpened |= hinge->transform().localEulerAngles().y > 45;
        double dt = replay.nextFrameTime(1.0 / 60);
        replay.feed(sim.world);
        sim.world.frame(dt);
    }
    return walk;
}

}  // namespace

TEST(DaycareCampaign, TheRecordingPlaysTheLevelToSampleSceneAndOpensLevel4) {
    Preferences::openInMemory();
    ASSERT_FALSE(levelOpen(4));
    CampaignRun run = playCampaignLevel(kScene, kRecording);
    ASSERT_FALSE(run.scenes.empty()) << run.log;
    EXPECT_EQ(run.scenes, (std::vector<std::string>{"Daycare", "SampleScene"})) << run.log;
    EXPECT_TRUE(levelOpen(4));
    EXPECT_EQ(run.errors, 0) << run.log;

    // Again from an empty store: the same frames, the same scenes, the same log.
    Preferences::openInMemory();
    CampaignRun again = playCampaignLevel(kScene, kRecording);
    EXPECT_EQ(again.frames, run.frames);
    EXPECT_EQ(again.scenes, run.scenes);
    EXPECT_EQ(again.log, run.log);
    EXPECT_TRUE(levelOpen(4));
}

TEST(DaycareCampaign, TheWayOutLiesBehindTheKeypadDoorAndIsReachedTheSameWayEveryRun) {
    Preferences::openInMemory();
    Walk first = walkLevel();
    Preferences::openInMemory();
    Walk second = walkLevel();
    EXPECT_TRUE(first.napDoorOpened) << "the keypad never opened the nap-room door";
    EXPECT_GT(first.last.z, 15.0f) << "the player left from the exit corridor";
    EXPECT_EQ(std::memcmp(&first.last, &second.last, sizeof(Vector3)), 0)
        << first.last.x << " " << first.last.y << " " << first.last.z << " vs " << second.last.x << " "
        << second.last.y << " " << second.last.z;
}
