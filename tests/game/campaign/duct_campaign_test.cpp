// The duct level of the campaign played from its recording, as a new player: it ends in the
// next level, the level list opens the next entry, and a second run is the same bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/prefs/Preferences.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

namespace {
constexpr const char* kScene = "duct";
constexpr const char* kRecording = "content/recordings/campaign_duct.input";
constexpr int kEntry = 1;

/// Where the player stands once the recording has played out (the run of playCampaignLevel,
/// with the world kept to read it).
Vector3 finalPlayerPosition() {
    Sim sim;
    Random::initState(5);
    Recording recording;
    std::vector<std::string> faults;
    if (!loadRecording(kRecording, recording, faults))
        return {};
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    if (!startBuildListScene(sim.world, kScene))
        return {};
    Replay replay(std::move(recording));
    while (!replay.finished()) {
        double dt = replay.nextFrameTime(1.0 / 60);
        replay.feed(sim.world);
        sim.world.frame(dt);
    }
    Ref<SceneObject> player = sim.world.find("Player");
    return player ? player->transform().position() : Vector3{};
}

bool sameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

TEST(DuctCampaign, TheRecordingPlaysTheLevelToTheNextOneTheSameEveryTime) {
    Preferences::openInMemory();
    const CampaignRun first = playCampaignLevel(kScene, kRecording);
    ASSERT_GE(first.scenes.size(), 2u) << "never left " << kScene << "\n" << first.log;
    EXPECT_EQ(first.scenes.front(), kScene);
    EXPECT_EQ(first.scenes.back(), "chasis") << "the next level is shown";
    EXPECT_TRUE(levelOpen(kEntry + 1)) << "the level list opens the next entry";
    EXPECT_EQ(first.errors, 0) << first.log;
    const Vector3 firstEnd = finalPlayerPosition();

    Preferences::openInMemory();
    const CampaignRun second = playCampaignLevel(kScene, kRecording);
    EXPECT_EQ(second.scenes, first.scenes);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.log, first.log);
    Preferences::openInMemory();
    EXPECT_TRUE(sameBits(finalPlayerPosition(), firstEnd)) << "the player ends elsewhere on a second run";
}
