// The first level of the campaign played by its recording as a new player: walked from the
// start room to the exit room, left by the exit door, which opens the ducts and shows them.
#include <gtest/gtest.h>

#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

const char* const kRecording = "content/recordings/campaign_Level.input";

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
    const Vector3 stand = first.lastInLevel;
    EXPECT_GT(stand.z, 31.0f);
    EXPECT_GT(stand.x, 0.0f);
    EXPECT_LT(stand.x, 7.0f);
    EXPECT_GT(stand.y, 1.0f);

    // A second new player gets the same run, bit for bit.
    Preferences::openInMemory();
    CampaignRun second = playCampaignLevel("Level", kRecording);
    EXPECT_EQ(second.scenes, first.scenes);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.errors, 0) << second.log;
    EXPECT_TRUE(levelOpen(1));
    EXPECT_EQ(second.levelFrames, first.levelFrames);
    EXPECT_TRUE(sameBits(second.lastInLevel, stand));
    Preferences::openInMemory();
}
