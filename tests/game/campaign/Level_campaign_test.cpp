// The first level of the campaign played by its recording as a new player: walked from the
// start room to the exit room, left by the exit door, which opens the ducts and shows them.
#include <gtest/gtest.h>

#include "engine/input/Recording.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

namespace {

const char* const kRecording = "content/recordings/campaign_Level.input";

// Where the player of the first level stood on its last frame, and how many frames that took.
// The harness does not keep the world, so this plays the recording once more on its own.
struct LastStand {
    Vector3 position;
    int frames = 0;
};

LastStand lastStandInLevel() {
    LastStand stand;
    Sim sim;
    Random::initState(5);
    Recording recording;
    std::vector<std::string> faults;
    EXPECT_TRUE(loadRecording(kRecording, recording, faults));
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    EXPECT_TRUE(startBuildListScene(sim.world, "Level"));
    Replay replay(std::move(recording));
    while (!replay.finished() && SceneManager::activeSceneName() == "Level") {
        if (SceneObject* player = sim.world.find("Player"))
            stand.position = player->transform().position();
        double dt = replay.nextFrameTime(1.0 / 60);
        replay.feed(sim.world);
        sim.world.frame(dt);
        ++stand.frames;
    }
    return stand;
}

}  // namespace

TEST(Campaign, TheFirstLevelIsWalkedToItsExitWhichOpensTheDuctsAndShowsThem) {
    Preferences::openInMemory();
    ASSERT_FALSE(levelOpen(1));
    CampaignRun first = playCampaignLevel("Level", kRecording);
    EXPECT_EQ(first.errors, 0) << first.log;
    EXPECT_EQ(first.scenes, (std::vector<std::string>{"Level", "duct"}));
    EXPECT_TRUE(levelOpen(1)) << "the exit stores UnlockLevel1";
    EXPECT_FALSE(levelOpen(2));

    // The exit room spans x 0..7, z 31..37 on a floor at 1: the door was used from there, not
    // from the start room.
    const LastStand stand = lastStandInLevel();
    EXPECT_GT(stand.position.z, 31.0f);
    EXPECT_GT(stand.position.x, 0.0f);
    EXPECT_LT(stand.position.x, 7.0f);
    EXPECT_GT(stand.position.y, 1.0f);

    // A second new player gets the same run, bit for bit.
    Preferences::openInMemory();
    CampaignRun second = playCampaignLevel("Level", kRecording);
    EXPECT_EQ(second.scenes, first.scenes);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.errors, 0) << second.log;
    EXPECT_TRUE(levelOpen(1));
    const LastStand again = lastStandInLevel();
    EXPECT_EQ(again.frames, stand.frames);
    EXPECT_EQ(again.position.x, stand.position.x);
    EXPECT_EQ(again.position.y, stand.position.y);
    EXPECT_EQ(again.position.z, stand.position.z);
    Preferences::openInMemory();
}
