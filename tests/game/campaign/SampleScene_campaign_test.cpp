// SampleScene, campaign level 4 and the finale, played from its recording: past the two skulks
// of the stacks unseen (waiting in a locker while one walks by the gap), across the pit on the
// platform, the timed ad before the last door, the way out: the end card, then the main menu,
// with level 5's key stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/enemies/skulk/EnemyAI.h"
#include "game/enemies/skulk/HealthManagers.h"
#include "tests/support/Campaign.h"

using namespace tx;
using namespace tx::test;
using Brackwater::Skulk::Enemy::EnemyAI;
using Brackwater::Skulk::HealthAndDamage::PlayerHealthManager;

namespace {

const char* kScene = "SampleScene";
const char* kRecording = "content/recordings/campaign_SampleScene.input";

void freshPlayer() {
    Preferences::openInMemory();
    // The player's health is shared by every health manager, from run to run.
    PlayerHealthManager::startingH = PlayerHealthManager::currentPlayerHealth = 100;
}

/// The level watched while it is shown: the lowest health, how close a skulk came, whether
/// any chased, whether the end card came up.
struct Walk {
    CampaignRun run;
    float lowestHealth = 100;
    float closestSkulk = 1e9f;
    bool chased = false;
    bool endCard = false;
};

Walk walkLevel() {
    Walk walk;
    walk.run = playCampaignLevel(kScene, kRecording, [&](World& world) {
        SceneObject* player = world.find("Player");
        for (const char* name : {"SkulkWest", "SkulkEast"})
            if (SceneObject* skulk = world.find(name)) {
                auto* brain = skulk->componentBelow<EnemyAI>();
                std::string state = brain->stateName();
                walk.chased |= state == "chasing" || state == "attacking";
                if (player)
                    walk.closestSkulk = std::min(
                        walk.closestSkulk, (brain->transform().position() - player->transform().position()).length());
            }
        walk.endCard |= world.find("EndCard") != nullptr;
        walk.lowestHealth = std::min(walk.lowestHealth, PlayerHealthManager::currentPlayerHealth);
    });
    return walk;
}

}  // namespace

TEST(SampleSceneCampaign, TheRecordingPlaysTheFinaleToTheMainMenuAndOpensEntry5) {
    freshPlayer();
    ASSERT_FALSE(levelOpen(5));
    CampaignRun run = playCampaignLevel(kScene, kRecording);
    ASSERT_FALSE(run.scenes.empty()) << run.log;
    EXPECT_EQ(run.scenes, (std::vector<std::string>{"SampleScene", "MainMenu"})) << run.log;
    EXPECT_TRUE(levelOpen(5));
    EXPECT_EQ(run.errors, 0) << run.log;
    // The timed ad before the last door was shown and closed with a tap.
    EXPECT_NE(run.log.find("Interstitial dismissed"), std::string::npos) << run.log;

    freshPlayer();
    CampaignRun again = playCampaignLevel(kScene, kRecording);
    EXPECT_EQ(again.frames, run.frames);
    EXPECT_EQ(again.scenes, run.scenes);
    EXPECT_EQ(again.log, run.log);
    EXPECT_TRUE(levelOpen(5));
}

TEST(SampleSceneCampaign, TheSkulksPassCloseButNeverSeeThePlayerAndEveryRunEndsAlike) {
    freshPlayer();
    Walk first = walkLevel();
    freshPlayer();
    Walk second = walkLevel();
    EXPECT_FALSE(first.chased) << "a skulk saw the player";
    EXPECT_EQ(first.lowestHealth, 100);
    EXPECT_LT(first.closestSkulk, 5.0f) << "the recording never came near a skulk";
    EXPECT_TRUE(first.endCard);
    const Vector3 a = first.run.lastInLevel, b = second.run.lastInLevel;
    EXPECT_GT(a.z, 45.0f) << "the player left from the chapel";
    EXPECT_TRUE(sameBits(a, b)) << a.x << " " << a.y << " " << a.z << " vs " << b.x << " " << b.y << " " << b.z;
    EXPECT_EQ(first.closestSkulk, second.closestSkulk);
}
