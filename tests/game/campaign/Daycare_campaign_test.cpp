// Daycare, campaign level 3, played from its recording: past the crowd of figures and the
// scare, the nap-room door opened with the code chalked in the playroom, out through the exit,
// whose countdown loads SampleScene and opens level 4.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/Camera.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;

namespace {

const char* kScene = "Daycare";
const char* kRecording = "content/recordings/campaign_Daycare.input";

/// The same replay as playCampaignLevel, noting where the player stood on the last frame of
/// the level (before the next scene replaced it), whether the nap-room door was opened, how
/// many of the crowd walked a few units from where they were spawned, and whether the
/// playroom's lamps were out when the player got to the keypad.
struct Walk {
    Vector3 last;
    bool napDoorOpened = false;
    int crowd = 0;
    int wandered = 0;
    bool lampsOutAtTheDoor = false;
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
    std::vector<Vector3> spawned;
    std::vector<bool> moved;
    while (!replay.finished() && SceneManager::activeSceneName() == kScene) {
        if (SceneObject* player = sim.world.find("Player")) {
            walk.last = player->transform().position();
            if (walk.last.z > 6.5f && !walk.lampsOutAtTheDoor) {
                walk.lampsOutAtTheDoor = true;
                for (const char* lamp : {"Lamp0", "Lamp1", "Lamp2"})
                    walk.lampsOutAtTheDoor &= !sim.world.find(lamp)->getComponent<Light>()->enabled();
            }
        }
        if (SceneObject* crowd = sim.world.find("Crowd")) {
            Transform& t = crowd->transform();
            for (int i = 0; i < t.childCount(); ++i) {
                Vector3 p = t.child(i).position();
                if (i >= static_cast<int>(spawned.size())) {
                    spawned.push_back(p);
                    moved.push_back(false);
                }
                moved[i] = moved[i] || (p - spawned[i]).magnitude() > 2;
            }
        }
        if (SceneObject* hinge = sim.world.find("Hinge"))
            walk.napDoorOpened |= hinge->transform().localEulerAngles().y > 45;
        double dt = replay.nextFrameTime(1.0 / 60);
        replay.feed(sim.world);
        sim.world.frame(dt);
    }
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
    EXPECT_GT(first.last.z, 15.0f) << "the player left from the exit corridor";
    EXPECT_EQ(std::memcmp(&first.last, &second.last, sizeof(Vector3)), 0)
        << first.last.x << " " << first.last.y << " " << first.last.z << " vs " << second.last.x << " "
        << second.last.y << " " << second.last.z;
}
