// The first level of the campaign played by its recording as a new player: walked from the
// start room to the exit room, left through the green door, which opens the ducts and shows
// them; the line of what to do follows the player on.
#include <gtest/gtest.h>

#include "engine/core/Project.h"
#include "game/world/Checkpoints.h"
#include "game/world/ObjectiveLine.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

const char* const kRecording = "content/recordings/campaign_Level.input";

TEST(Campaign, TheFirstLevelIsWalkedToItsExitWhichOpensTheDuctsAndShowsThem) {
    Preferences::openInMemory();
    ASSERT_FALSE(levelOpen(1));
    std::vector<std::string> lines;  // each new objective line, in order
    CampaignRun first = playCampaignLevel("Level", kRecording, [&](World& world) {
        if (SceneObject* o = world.find("ObjectiveLine"))
            if (auto* line = o->component<ObjectiveLine>(); line && (lines.empty() || lines.back() != line->Current()))
                lines.push_back(line->Current());
    });
    EXPECT_EQ(first.errors, 0) << first.log;
    EXPECT_EQ(first.scenes, (std::vector<std::string>{"Level", "duct"}));
    EXPECT_TRUE(levelOpen(1)) << "the exit stores UnlockLevel1";
    EXPECT_FALSE(levelOpen(2));

    EXPECT_EQ(lines.size(), 3u) << "the start, the water hall and the exit room each have their line";
    EXPECT_FALSE(Preferences::has(Checkpoint::keyFor(Project::buildIndexOf("Level"))))
        << "a finished level starts from its beginning next time";

    // The exit room spans x 0..7, z 31..37 on a floor at 1; the door's frame is its last 1.6 units.
    const Vector3 stand = first.lastInLevel;
    EXPECT_GT(stand.z, 34.5f);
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
