// The chasis level of the campaign played from its recording, as a new player: it ends in the
// next level, the level list opens the next entry, and a second run is the same bit for bit.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

namespace {
constexpr const char* kScene = "chasis";
constexpr const char* kRecording = "content/recordings/campaign_chasis.input";
constexpr int kEntry = 2;
}  // namespace

TEST(ChasisCampaign, TheRecordingPlaysTheLevelToTheNextOneTheSameEveryTime) {
    Preferences::openInMemory();
    const CampaignRun first = playCampaignLevel(kScene, kRecording);
    ASSERT_GE(first.scenes.size(), 2u) << "never left " << kScene << "\n" << first.log;
    EXPECT_EQ(first.scenes.front(), kScene);
    EXPECT_EQ(first.scenes.back(), "Daycare") << "the next level is shown";
    EXPECT_TRUE(levelOpen(kEntry + 1)) << "the level list opens the next entry";
    EXPECT_EQ(first.errors, 0) << first.log;

    Preferences::openInMemory();
    const CampaignRun second = playCampaignLevel(kScene, kRecording);
    EXPECT_EQ(second.scenes, first.scenes);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.log, first.log);
    EXPECT_TRUE(sameBits(second.lastInLevel, first.lastInLevel)) << "the player ends elsewhere on a second run";
}
