// The ads demo as a player meets it: a countdown during play, the interstitial after it, closed
// with a tap on its close button.
#include <gtest/gtest.h>

#include "engine/core/Project.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/ads/GameAdsSim.h"

using namespace tx;
using namespace tx::test;

TEST(AdsDemo, ATimedInterstitialFollowsItsCountdownAndClosesWithATap) {
    Sim sim;
    // Assets are shared by the whole process, so whatever earlier tests loaded is dropped first.
    Assets::clear();
    uiScreen(sim);
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    applyProjectSettings(sim.world);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("AdsDemo")));
    AdManager* manager = sim.world.findFirst<AdManager>();
    ASSERT_NE(manager, nullptr);
    Text* label = manager->adCountdownText.get();
    ASSERT_NE(label, nullptr);
    HouseAdProvider& house = *sim.world.service<AdService>().house();

    bool counted = false;
    // At 60 steps a second this allows 130 s of play, so the loop ends even if no ad comes.
    for (int i = 0; i < 130 * 60 && !house.fullscreenShowing(); ++i) {
        sim.step();
        // The label is hidden again by the time the ad is up, so the last number has to be caught
        // while stepping and remembered.
        counted = counted || (label->sceneObject().activeWithParents() && label->text == "Ad in 1...");
    }
    ASSERT_TRUE(house.fullscreenShowing()) << "no timed ad within the longest interval";
    EXPECT_TRUE(counted);
    EXPECT_FALSE(label->sceneObject().activeWithParents());
    EXPECT_EQ(sim.world.time().scale, 0);

    // The world's time scale is 0 here, so the close button's delay has to run on unscaled time to
    // finish.
    sim.run(5.5f);
    SceneObject* close = house.overlay()->transform().find("Close")
                             ? &house.overlay()->transform().find("Close")->sceneObject()
                             : nullptr;
    ASSERT_TRUE(close && close->activeWithParents());
    Vector3 c[4];
    dynamic_cast<RectTransform&>(close->transform()).worldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the button's centre. The tap
    // goes through input, as a player's would, instead of calling closeFullscreen().
    tap(sim, 5, {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    sim.steps(2);
    EXPECT_FALSE(house.fullscreenShowing());
    EXPECT_EQ(sim.world.time().scale, 1);
    EXPECT_TRUE(sim.logged("Interstitial dismissed"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
