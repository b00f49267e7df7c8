// The duct and chassis levels of the campaign played from their recordings, as a new player:
// each ends in the next level, the level list opens the next entry, and a second run is the
// same bit for bit.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

TEST(DuctAndChasisCampaign, EachRecordingPlaysItsLevelToTheNextOneTheSameEveryTime) {
    struct Case {
        const char* scene;
        const char* recording;
        int entry;
        const char* next;
    };
    const Case cases[] = {
        {"duct", "content/recordings/campaign_duct.input", 1, "chasis"},
        {"chasis", "content/recordings/campaign_chasis.input", 2, "Daycare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Preferences::openInMemory();
        const CampaignRun first = playCampaignLevel(c.scene, c.recording);
        ASSERT_GE(first.scenes.size(), 2u) << "never left " << c.scene << "\n" << first.log;
        EXPECT_EQ(first.scenes.front(), c.scene);
        EXPECT_EQ(first.scenes.back(), c.next) << "the next level is shown";
        EXPECT_TRUE(levelOpen(c.entry + 1)) << "the level list opens the next entry";
        EXPECT_EQ(first.errors, 0) << first.log;

        Preferences::openInMemory();
        const CampaignRun second = playCampaignLevel(c.scene, c.recording);
        EXPECT_EQ(second.scenes, first.scenes);
        EXPECT_EQ(second.frames, first.frames);
        EXPECT_EQ(second.log, first.log);
        EXPECT_TRUE(sameBits(second.lastInLevel, first.lastInLevel)) << "the player ends elsewhere on a second run";
    }
}
