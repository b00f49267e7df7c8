/*
 * Checks timed and requested interstitials: AdDataRotator picks a placement, AdManager counts down
 * on a label, and AdController loads and shows the ad. ManagerFixture adds a canvas, a label, a
 * manager and a rotator to the controller's fixture, with the fields filled in before the manager
 * wakes. Tests then advance time and read the label, the controller's current unit and the
 * recorded events. Equal clamp bounds make the interval exact, so the moment a countdown starts
 * can be worked out.
 */
#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "tests/game/ads/GameAdsSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// With exactly two placements and no repeats the order is fixed whatever the random seed, so tests
// can name the unit expected at each moment.
const std::vector<std::string> kPlacements = {"1111111111111111", "2222222222222222"};

/// A controller and a timed-ads manager with a countdown label, as a gameplay level has them.
struct ManagerFixture : ControllerFixture {
    AdManager* manager = nullptr;
    AdDataRotator* rotator = nullptr;
    Text* label = nullptr;

    explicit ManagerFixture(Vector2 clamp = {3, 3}, bool timed = true, bool withLabel = true) {
        SceneObject& canvas = sim.spawn("Canvas");
        canvas.attach<RectTransform>();
        canvas.attach<Canvas>();
        if (withLabel) {
            SceneObject& l = sim.spawn("Countdown", {}, &canvas.transform());
            l.attach<RectTransform>();
            label = l.attach<Text>();
            // The label starts hidden and appears only for a countdown; shown() relies on this to
            // tell whether one is running.
            l.setActive(false);
        }
        world().beginLoad();  // fields set before the manager wakes, as a scene file does
        SceneObject& m = sim.spawn("Timed ads");
        manager = m.attach<AdManager>();
        rotator = m.attach<AdDataRotator>();
        rotator->interRotatedData = kPlacements;
        manager->useTimedAds = timed;
        manager->adsClamp = clamp;
        manager->adCountdownText = label;
        world().endLoad();
        // After this step the manager has started and the controller already holds the first pick,
        // kPlacements[1].
        sim.step();
    }
    World& world() { return sim.world; }
    // A fixture without a label also reads as "(hidden)", so callers need no null check.
    std::string shown() const { return label && label->sceneObject().activeFlag() ? label->text : "(hidden)"; }
};

}  // namespace

TEST(AdDataRotator, PicksNeverRepeatAndTwoPlacementsAlternateStartingWithTheSecond) {
    for (int n : {2, 3, 5}) {
        Sim sim;
        Random::seed(7);
        auto& r = sim.add<AdDataRotator>(sim.spawn());
        for (int i = 0; i < n; ++i)
            r.interRotatedData.push_back(std::string(16, static_cast<char>('a' + i)));
        std::string last = r.interRotatedData[0];  // index 0 counts as the last pick at start
        for (int k = 0; k < 200; ++k) {
            std::string next = r.NextPlacement();
            ASSERT_NE(next, last) << n << " placements, pick " << k;
            if (n == 2) {
                // Pick 0 gives index 1, pick 1 gives index 0, and so on.
                ASSERT_EQ(next, r.interRotatedData[(k + 1) % 2]);
            }
            last = next;
        }
        EXPECT_TRUE(sim.logged("current Ad Placement Index1"));
    }
}

TEST(AdDataRotator, OneOrNoPlacementAnswersAtOnce) {
    Sim sim;
    auto& r = sim.add<AdDataRotator>(sim.spawn());
    EXPECT_EQ(r.NextPlacement(), "");
    // Asked twice on purpose: the empty list is reported once, not at each call.
    EXPECT_EQ(r.NextPlacement(), "");
    size_t warnings = 0;
    for (const LogLine& l : Log::lines())
        warnings += l.text.find("interRotatedData is empty") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
    r.interRotatedData = {"1111111111111111"};
    // With a single placement the no-repeat rule has to give way; a pick that insisted on a
    // different index would never finish.
    EXPECT_EQ(r.NextPlacement(), "1111111111111111");
    EXPECT_EQ(r.NextPlacement(), "1111111111111111");
}

TEST(AdManager, ACountdownFromFiveEndsInTheInterstitialOfTheCurrentPlacement) {
    ManagerFixture f({6, 6});  // longer than the countdown: no second one overlaps it
    EXPECT_EQ(f.manager->currentGameState, GameState::Playing);
    EXPECT_EQ(f.controller->_adUnitId, kPlacements[1]);
    // The placements need ads of their own: load the first one's now.
    f.sim.run(0.5f);
    f.controller->LoadInterstitial();
    f.sim.run(5.6f);  // just past 6 s: the countdown has started
    EXPECT_EQ(f.shown(), "Ad in 5...");
    std::vector<std::string> seen;
    for (int i = 0; i < 5 * 60 + 2; ++i) {
        // Keeps only changes of the label, so how long a number stays does not matter, but a
        // skipped, repeated or misplaced one does.
        if (seen.empty() || seen.back() != f.shown())
            seen.push_back(f.shown());
        f.sim.step();
    }
    const std::vector<std::string> expected = {"Ad in 5...", "Ad in 4...", "Ad in 3...",
                                               "Ad in 2...", "Ad in 1...", "(hidden)"};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(f.house().fullscreenShowing());
    EXPECT_TRUE(f.events.has("interstitial displayed " + kPlacements[1]));
    // The ad on screen used kPlacements[1]; the controller has since moved on to the other
    // placement.
    EXPECT_EQ(f.controller->_adUnitId, kPlacements[0]) << "the next countdown uses the next placement";
    EXPECT_EQ(f.label->text, "");
}

// A rotated or level ad names a placement nobody loaded yet: its countdown loads it, so the
// ad is there when the countdown ends.
TEST(AdManager, AnAdAskedForByPlacementLoadsItDuringItsCountdown) {
    ManagerFixture f({100, 100}, false);
    f.manager->ShowRotatedAd();
    // Read after the request, because ShowRotatedAd may change the controller's unit.
    const std::string placement = f.controller->_adUnitId;
    f.sim.run(5.2f);
    EXPECT_EQ(f.shown(), "(hidden)");
    EXPECT_TRUE(f.house().fullscreenShowing());
    EXPECT_TRUE(f.events.has("interstitial displayed " + placement));
}

TEST(AdManager, APausedCountdownHoldsItsNumberAndEndStopsOnlyNewOnes) {
    ManagerFixture f({3, 3});
    // The countdown starts at 3 s, so at 4.3 s it is 1.3 s old and shows its second number.
    f.sim.run(4.3f);  // a little over a second into the countdown
    EXPECT_EQ(f.shown(), "Ad in 4...");
    f.sim.world.setTimeScale(0);
    f.sim.run(10);
    EXPECT_EQ(f.shown(), "Ad in 4...");
    f.sim.world.setTimeScale(1);
    f.manager->SetEnd();
    EXPECT_FALSE(f.manager->IsPlaying());
    // About 3.7 s of the five are left, so this run sees the countdown out.
    f.sim.run(4.2f);
    EXPECT_EQ(f.shown(), "(hidden)") << "the running countdown finished";
    // A countdown loads its placement, so a load count that stays the same shows that none ran
    // unseen.
    size_t loads = f.events.count("interstitial loaded");
    f.sim.run(10);  // past several intervals: no new countdown while the level has ended
    EXPECT_EQ(f.shown(), "(hidden)");
    EXPECT_EQ(f.events.count("interstitial loaded"), loads);
    f.manager->SetPlaying();
    f.sim.run(3.5f);
    EXPECT_NE(f.shown(), "(hidden)");
}

TEST(AdManager, NoPositiveIntervalMeansNoTimedAdsAndOneLine) {
    // One clamp is zero at both ends and the other reaches no higher than zero, so neither can
    // give a positive wait.
    for (Vector2 clamp : {Vector2{0, 0}, Vector2{-3, 0}}) {
        ManagerFixture f(clamp);
        // Taken once the manager has started: an equal number after 3 s shows that no timer was
        // started later.
        size_t routines = f.sim.world.runningSequences();
        f.sim.run(3);
        EXPECT_EQ(f.sim.world.runningSequences(), routines);
        EXPECT_EQ(f.logCount("adsClamp gives no positive interval; no timed ads in this scene"), 1u);
        EXPECT_EQ(f.shown(), "(hidden)");
    }
}

TEST(AdManager, WithoutALabelTheAdIsAskedForAtOnceAndLevelPlacementsAreUsed) {
    ManagerFixture f({100, 100}, false, false);
    f.rotator->levelWinInter = kInterUnit;  // the unit the fixture loaded at launch
    f.sim.run(0.5f);
    ASSERT_TRUE(f.ads->isInterstitialReady(kInterUnit));
    f.manager->ShowLevelWinAd();
    // One step is enough: without a label there is no countdown to wait for, and the unit is
    // already loaded.
    f.sim.step();
    EXPECT_TRUE(f.house().fullscreenShowing());
    EXPECT_TRUE(f.events.has("interstitial displayed " + kInterUnit));
}

TEST(AdManager, TheFirstManagerWinsUntilItsSceneIsGone) {
    ManagerFixture f({100, 100}, false);
    // A Ref reads empty once its object is removed, so it can still be tested after the second
    // manager has deleted itself.
    Ref<SceneObject> second = f.sim.spawn("Second");
    second->attach<AdManager>();
    f.sim.step();
    EXPECT_FALSE(second) << "a second manager removes its own object";
    EXPECT_EQ(AdManager::_Instance.get(), f.manager);
    f.sim.world.remove(f.manager->sceneObject());
    f.sim.step();
    EXPECT_FALSE(AdManager::_Instance);
    SceneObject& third = f.sim.spawn("Third");
    AdManager* m3 = third.attach<AdManager>();
    // The third manager takes the free slot as soon as it is attached, with no step in between.
    EXPECT_EQ(AdManager::_Instance.get(), m3);
}
