/*
 * Runs AdController against the house ad provider in a stepped simulation, covering launch,
 * reloads, retry back-off, refused shows, bad unit ids and scene changes. Most tests build a
 * ControllerFixture, which has already run half a second so that the first loads are answered,
 * then call the controller, advance time and count exact log lines or recorded events. Those
 * counts run from launch, so an expected 2 or 3 includes the load made there. The last two tests
 * write settings and scenes as JSON instead, to go through file loading.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "tests/game/ads/GameAdsSim.h"

using namespace tx;
using namespace tx::test;

TEST(AdController, LaunchInitialisesOnceSetsUpEveryFormatAndSurvivesLoads) {
    ControllerFixture f;
    // The fixture spawned this object as "Ads": the controller renames its own object and marks it
    // to outlive scene loads.
    EXPECT_EQ(f.controller->sceneObject().name(), "AdController");
    EXPECT_TRUE(f.controller->sceneObject().survivesLoad());
    EXPECT_EQ(f.events.count("initialized"), 1u);
    EXPECT_EQ(f.logCount("SDK initialized"), 1u);
    EXPECT_EQ(f.logCount("Interstitial loaded"), 1u);
    EXPECT_EQ(f.logCount("Rewarded ad loaded"), 1u);
    EXPECT_EQ(f.logCount("Banner ad loaded"), 1u);
    EXPECT_EQ(f.logCount("MRec ad loaded"), 1u);
    // Initialisation was asked for twice, and a scene event may ask for a format's set-up
    // again: every handler is there once.
    f.controller->InitializeInterstitialAds();
    f.controller->InitializeRewardedAds();
    EXPECT_EQ(f.ads->interstitial.loaded.size(), 2u);  // the controller's and the test's
    EXPECT_EQ(f.ads->rewarded.rewardReceived.size(), 2u);

    EXPECT_EQ(f.controller->_adUnitId, kInterUnit) << "an empty unit takes the settings' interstitial";
    EXPECT_EQ(AdController::Instance().get(), f.controller);
    // Searches for the key's first 20 characters only, so that even a shortened key in the log
    // fails the check.
    EXPECT_FALSE(f.sim.logged(kTestKey.substr(0, 20)));

    // The banner's view exists from launch but stays inactive. Showing and hiding switch this same
    // object on and off, which is why the pointer stays usable to the end of the test.
    SceneObject* banner = f.house().view(AdFormat::Banner, kBannerUnit);
    ASSERT_NE(banner, nullptr);
    for (SceneObject* o : f.sim.world.objects())
        EXPECT_EQ(o->name().find(kBannerUnit), std::string::npos) << o->name();
    EXPECT_EQ(banner->component<Image>()->color, (Color{0, 0, 0, 1}));
    EXPECT_FALSE(banner->activeWithParents());
    f.controller->ShowBannerAd();
    f.controller->ShowMRecAd();
    f.sim.step();
    EXPECT_TRUE(banner->activeWithParents());
    EXPECT_TRUE(f.house().view(AdFormat::MediumRectangle, kMRecUnit)->activeWithParents());
    f.controller->HideBannerAd();
    f.sim.step();
    EXPECT_FALSE(banner->activeWithParents());
    EXPECT_EQ(f.logCount("Banner ad revenue paid"), 1u);
}

TEST(AdController, ASecondInitialisationLoadsAgainAtOnce) {
    ControllerFixture f;
    // The launch load is already answered, so the scripted failure waits for the next one: the
    // reload that follows closing the ad.
    f.house().failNextLoads(AdErrorCode::NoFill, 1, AdFormat::Interstitial);
    f.controller->ShowInterstitialIfReady();
    f.closeAd();
    // Long enough for the reload to fail, since answers come on the next frame, and well short of
    // the retry at 2 s.
    f.sim.run(0.2f);
    ASSERT_EQ(f.logCount("Interstitial failed to load with error code: NoFill"), 1u);
    // A scene asks for interstitials again well before the two-second retry.
    f.controller->InitializeInterstitialAds();
    // Only about 0.7 s have passed since the failure, so a second "loaded" line can come only from
    // the new initialisation and not from the pending retry.
    f.sim.run(0.5f);
    EXPECT_EQ(f.logCount("Interstitial loaded"), 2u);
    EXPECT_EQ(f.ads->interstitial.loaded.size(), 2u) << "the controller's handler is still there once";
}

TEST(AdController, FailedLoadsRetryAfterTwoFourUpToSixtyFourSecondsAndASuccessStartsOver) {
    struct Case {
        AdFormat format;
        std::string failLine;
    };
    const Case cases[] = {{AdFormat::Interstitial, "Interstitial failed to load with error code: NoFill"},
                          {AdFormat::Rewarded, "Rewarded ad failed to load with error code: NoFill"}};
    // A new fixture for each format starts the retry count at zero and keeps one format's failures
    // out of the other's times.
    for (const Case& c : cases) {
        ControllerFixture f;
        std::vector<double> failedAt;
        // Stores the world time of each failure, so the back-off can be read as the differences
        // between neighbouring entries.
        auto record = [&](const std::string&, const AdError&) { failedAt.push_back(f.sim.world.time().time); };
        (c.format == AdFormat::Interstitial ? f.ads->interstitial : f.ads->rewarded).loadFailed.subscribe(record);
        f.house().failNextLoads(AdErrorCode::NoFill, 8, c.format);
        // Use the loaded ad, so the reload after it meets the scripted failures.
        if (c.format == AdFormat::Interstitial)
            f.controller->ShowInterstitialIfReady();
        else
            f.controller->ShowRewardedIfReady();
        f.closeAd();
        // The seven waits between eight failures add up to 190 s. The extra second lets the eighth
        // failure arrive, while the ninth attempt is still about 63 s away.
        f.sim.run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
        ASSERT_EQ(failedAt.size(), 8u) << formatName(c.format);
        // The wait doubles from 2 s and is capped: the sixth gap reaches 64 by doubling, and the
        // seventh would be 128 but stays at 64.
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (size_t i = 0; i < 7; ++i)
            EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 0.05) << formatName(c.format) << " retry " << i + 1;
        EXPECT_EQ(f.logCount(c.failLine), 8u);
        // The ninth attempt (64 s after the eighth failure) succeeds and resets the count.
        f.sim.run(64.5f);
        EXPECT_EQ(
            c.format == AdFormat::Interstitial ? f.controller->interstitialRetries() : f.controller->rewardedRetries(),
            0);
        // Two failures are needed to measure one gap. They become entries 8 and 9; the 3 s run
        // below covers the immediate reload and the retry 2 s after it.
        f.house().failNextLoads(AdErrorCode::NetworkError, 2, c.format);
        if (c.format == AdFormat::Interstitial)
            f.controller->ShowInterstitialIfReady();
        else
            f.controller->ShowRewardedIfReady();
        f.closeAd();
        f.sim.run(3);
        ASSERT_EQ(failedAt.size(), 10u);
        EXPECT_NEAR(failedAt[9] - failedAt[8], 2, 0.05) << "after a success the back-off starts at 2 s again";
    }
}

TEST(AdController, ClosingOrFailingToDisplayRequestsTheNextAdAtOnce) {
    ControllerFixture f;
    ASSERT_TRUE(f.ads->isInterstitialReady(kInterUnit));
    f.controller->ShowInterstitialIfReady();
    f.sim.step();
    EXPECT_TRUE(f.house().fullscreenShowing());
    EXPECT_EQ(f.logCount("Interstitial revenue paid"), 1u);
    // Steps until the close button accepts, then once more so that the close is handled. The
    // controller answers the close by loading the next ad.
    f.closeAd();
    EXPECT_EQ(f.logCount("Interstitial dismissed"), 1u);
    f.sim.step();
    EXPECT_TRUE(f.ads->isInterstitialReady(kInterUnit)) << "reloaded after the close";

    // Makes the provider refuse a loaded ad, the other way in which an ad is used up. The reload
    // must follow here as well, or the format would stay empty.
    f.house().failNextShow();
    f.controller->ShowInterstitialIfReady();
    f.sim.steps(3);
    EXPECT_EQ(f.logCount("Interstitial failed to display with error code: CannotDisplay"), 1u);
    EXPECT_TRUE(f.ads->isInterstitialReady(kInterUnit)) << "reloaded after the failed display";
    // One load at launch, one after the close and one after the failed display.
    EXPECT_EQ(f.logCount("Interstitial loaded"), 3u);
}

TEST(AdController, ShowIfReadyShowsNothingForAUnitWithNothingLoadedButShowNowAsksAnyway) {
    ControllerFixture f;
    // The controller asks about its current unit, so switching to one that was never loaded makes
    // it not ready, although the launch ad is still there. It then makes no request at all, hence
    // no displayFailed event either.
    f.controller->SetAdUnitId("fedcba9876543210");
    f.controller->ShowInterstitialIfReady();
    f.sim.steps(2);
    EXPECT_FALSE(f.house().fullscreenShowing());
    EXPECT_EQ(f.events.count("interstitial displayFailed"), 0u);

    // The "now" operations skip the readiness check: the SDK's refusal is logged and a load follows.
    f.controller->SetAdUnitId(kInterUnit);
    f.controller->ShowRewardedNow();
    f.sim.step();
    f.controller->ShowRewardedNow();  // the first one is on screen now
    f.sim.steps(2);
    // The refused second call neither replaces the first ad nor counts as a display.
    EXPECT_EQ(f.logCount("Rewarded ad displayed"), 1u);
    EXPECT_EQ(f.logCount("Rewarded ad failed to display with error code: AnotherAdShowing"), 1u);
}

TEST(AdController, ACompletedRewardedAdOnlyLogsItsReward) {
    ControllerFixture f;
    f.controller->ShowRewardedIfReady();
    // Half a second past the countdown, so the reward is earned before the ad is closed.
    f.sim.run(4.5f);  // the reward's countdown is 4 s
    f.closeAd();
    EXPECT_EQ(f.logCount("Rewarded ad displayed"), 1u);
    EXPECT_EQ(f.logCount("Rewarded ad received reward"), 1u);
    EXPECT_EQ(f.logCount("Rewarded ad dismissed"), 1u);
    EXPECT_EQ(f.sim.world.time().scale, 1);
}

TEST(AdController, AMalformedUnitSwitchesOnlyItsFormatOffWithOneLine) {
    TempContent content;
    writeHouseInventory(content);
    // The rewarded id is the only one not made of 16 hexadecimal digits. Its ending is
    // distinctive, so the checks below can tell the permitted last four characters from the rest.
    content.write("ads/settings.json", R"({ "sdkKey": ")" + kTestKey + R"(",
        "interstitialAdUnitId": "0123456789abcdef", "rewardedAdUnitId": "REWARDED-UNIT-SECRET-X9Z1",
        "bannerAdUnitId": "00000000000000bb", "mrecAdUnitId": "00000000000000cc" })");
    Sim sim;
    sim.spawn("Ads").attach<AdController>();
    sim.run(2);
    // logged() only tells whether a text appears, so the lines are counted here to catch a warning
    // that repeats.
    size_t lines = 0;
    for (const LogLine& l : Log::lines())
        lines += l.text.find("rewardedAdUnitId") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(sim.logged("Interstitial loaded"));
    // Neither a "loaded" nor a "failed to load" line may appear: the format is switched off before
    // anything is requested, so there are no retries.
    EXPECT_FALSE(sim.logged("Rewarded ad"));
    EXPECT_FALSE(sim.logged(kTestKey.substr(0, 20)));
    // A unit id never shows beyond its last four characters.
    EXPECT_FALSE(sim.logged("SECRET")) << sim.logText();
    EXPECT_TRUE(sim.logged("...X9Z1")) << sim.logText();
}

TEST(AdController, TheFirstControllerStaysAcrossLoadsAndLaterScenesReachIt) {
    TempContent content;
    writeHouseInventory(content);
    content.write("ads/settings.json", R"({ "sdkKey": ")" + kTestKey + R"(",
        "interstitialAdUnitId": "0123456789abcdef", "rewardedAdUnitId": "00000000000000aa",
        "bannerAdUnitId": "00000000000000bb", "mrecAdUnitId": "00000000000000cc" })");
    content.write("scenes/one.json",
                  R"({ "objects": [ { "name": "Ads", "components": [ { "type": "AdController" } ] } ] })");
    // The second scene brings a rival controller, and a manager that must end up with the first
    // one. Two placements make the rotator's first pick certain.
    content.write("scenes/two.json", R"({ "objects": [
        { "name": "More ads", "components": [ { "type": "AdController" } ] },
        { "name": "Timed ads", "components": [
            { "type": "AdManager" },
            { "type": "AdDataRotator", "interRotatedData": ["1111111111111111", "2222222222222222"] } ] } ] })");
    content.project(
        R"({ "scenes": [ { "name": "One", "path": "scenes/one.json" }, { "name": "Two", "path": "scenes/two.json" } ] })");
    Sim sim;
    ASSERT_TRUE(SceneManager::loadNow(sim.world, 0));
    sim.run(1);
    Ref<AdController> first = AdController::Instance();
    ASSERT_TRUE(first);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, 1));
    sim.steps(3);
    EXPECT_EQ(AdController::Instance(), first);
    EXPECT_EQ(sim.world.findAll<AdController>().size(), 1u) << "the later scene's controller removed itself";
    EXPECT_TRUE(sim.logged("another AdController is already running"));
    AdManager* manager = sim.world.findFirst<AdManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->adController, first) << "the manager found the surviving controller";
    // The rotator treats index 0 as already used, so its first pick is the second placement, and
    // the manager hands it to the controller that survived.
    EXPECT_EQ(first->_adUnitId, "2222222222222222");
    // The single handler belongs to the first controller: the rival removed itself without leaving
    // a subscription on the shared service, where it would have answered each close twice.
    EXPECT_EQ(sim.world.service<AdService>().interstitial.hidden.size(), 1u);

    // Once its object is gone the class-wide instance reads empty instead of dangling.
    sim.world.remove(first->sceneObject());
    sim.step();
    EXPECT_FALSE(AdController::Instance());
}
