// Daycare, campaign level 3, played from its recording: past the crowd of figures and the
// scare, the nap-room door opened with the code chalked in the playroom, out through the exit,
// whose countdown loads SampleScene and opens level 4.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

namespace {

const char* kScene = "Daycare";
const char* kRecording = "content/recordings/campaign_Daycare.input";

/// The level watched while it is shown: whether the nap-room door was opened, how many of the
/// crowd walked a few units from where they were spawned, and whether the playroom's lamps
/// were out when the player got to the keypad.
struct Walk {
    CampaignRun run;
    bool napDoorOpened = false;
    int crowd = 0;
    int wandered = 0;
    bool lampsOutAtTheDoor = false;
};

Walk walkLevel() {
    Walk walk;
    std::vector<Vector3> spawned;
    std::vector<bool> moved;
    bool pastTheDoor = false;
    walk.run = playCampaignLevel(kScene, kRecording, [&](World& world) {
        if (SceneObject* player = world.find("Player"); player && !pastTheDoor &&
                                                        player->transform().position().z > 6.5f) {
            pastTheDoor = walk.lampsOutAtTheDoor = true;
            for (const char* lamp : {"Lamp0", "Lamp1", "Lamp2"})
                walk.lampsOutAtTheDoor &= !world.find(lamp)->component<Light>()->enabled();
        }
        if (SceneObject* crowd = world.find("Crowd")) {
            Transform& t = crowd->transform();
            for (int i = 0; i < t.childCount(); ++i) {
                Vector3 p = t.child(i).position();
                if (i >= static_cast<int>(spawned.size())) {
                    spawned.push_back(p);
                    moved.push_back(false);
                }
                moved[i] = moved[i] || (p - spawned[i]).length() > 2;
            }
        }
        if (SceneObject* hinge = world.find("Hinge"))
            walk.napDoorOpened |= hinge->transform().localEulerAngles().y > 45;
    });
    walk.crowd = static_cast<int>(spawned.size());
    for (bool m : moved)
        walk.wandered += m;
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

TEST(DaycareCampaign, TheCrowdWandersTheLightsDieAndTheWayOutLiesBehindTheKeypadDoorEveryRunAlike) {
    Preferences::openInMemory();
    Walk first = walkLevel();
    Preferences::openInMemory();
    Walk second = walkLevel();
    EXPECT_TRUE(first.napDoorOpened) << "the keypad never opened the nap-room door";
    EXPECT_EQ(first.crowd, 12);
    EXPECT_GE(first.wandered, 9) << "the crowd stood still";
    EXPECT_TRUE(first.lampsOutAtTheDoor) << "the playroom's lamps stayed on";
    const Vector3 a = first.run.lastInLevel, b = second.run.lastInLevel;
    EXPECT_GT(a.z, 15.0f) << "the player left from the exit corridor";
    EXPECT_TRUE(sameBits(a, b)) << a.x << " " << a.y << " " << a.z << " vs " << b.x << " " << b.y << " " << b.z;
}
