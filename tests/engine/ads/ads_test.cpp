/*
 * Takes the ads service from its settings through loading, showing and closing, and checks the
 * recorded events, the log, the objects on screen and the world's time. Requests are answered on
 * later frames, so a check follows a step or a run of simulated seconds. A full-screen ad goes
 * through load, wait, show, step, wait, close and step, and the views are created first and shown
 * on request. Tests that open links replace the process-wide link opener and headless flag, and
 * set them back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <thread>

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Controls.h"
#include "tests/engine/ads/AdsSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// The link opener is set as a plain function, which cannot carry state, so the addresses land in a
// global. Each test that reads it clears it first.
std::vector<std::string> g_opened;
bool recordOpen(const std::string& url) {
    g_opened.push_back(url);
    return true;
}

/// A world on house ads, initialised, with an event log.
struct AdsFixture {
    // Declared before the world, so the content folder is made first and removed last.
    TempContent content;
    Sim sim;
    AdService* ads = nullptr;
    AdEventLog events;

    // The order matters: the inventory is on disk and the screen exists before the ads start, and
    // the log is attached before initializeAds so that it sees the first event.
    explicit AdsFixture(const AdSettings& s = testAdSettings()) {
        writeHouseInventory(content);
        uiScreen(sim);
        ads = &adService(sim, s);
        events.attach(*ads);
        initializeAds(sim, *ads);
    }
    // Needs a service that runs on house ads, since the pointer is used without a check.
    HouseAdProvider& house() { return *ads->house(); }
    void run(float seconds) { sim.run(seconds); }
    /// Centre of an element on screen, origin bottom-left, as fingers touch it.
    Vector2 centreOf(SceneObject& o) {
        Vector3 c[4];
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre. The cast to a
        // reference throws for an object that is not a UI element.
        dynamic_cast<RectTransform&>(o.transform()).worldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
};

}  // namespace

// ---- settings --------------------------------------------------------------------------------
TEST(AdSettings, MalformedValuesSwitchTheirFormatOffWithOneLineEach) {
    struct Case {
        const char* key;
        std::string value;
        AdFormat format;
    };
    // Each value breaks one rule: the case of the letters, the length, the digits allowed, or
    // being set at all.
    const Case cases[] = {
        {"interstitialAdUnitId", "0123456789ABCDEF", AdFormat::Interstitial},  // upper case
        {"rewardedAdUnitId", "0123456789abcde", AdFormat::Rewarded},           // 15 digits
        {"bannerAdUnitId", "0123456789abcdeg", AdFormat::Banner},              // not hexadecimal
        {"mrecAdUnitId", "", AdFormat::MediumRectangle},                                  // not set
    };
    for (const Case& c : cases) {
        // Starts well-formed each time and has one value spoiled, so the single fault expected
        // below can come from nothing else.
        Json j = {{"sdkKey", kTestKey},
                  {"interstitialAdUnitId", kInterUnit},
                  {"rewardedAdUnitId", kRewardUnit},
                  {"bannerAdUnitId", kBannerUnit},
                  {"mrecAdUnitId", kMRecUnit}};
        j[c.key] = c.value;
        std::vector<std::string> faults;
        AdSettings s = AdSettings::parse(j, "ads/settings.json", faults);
        ASSERT_EQ(faults.size(), 1u) << c.key;
        EXPECT_NE(faults[0].find(c.key), std::string::npos) << faults[0];
        EXPECT_TRUE(s.enabled());
        // Exactly the spoiled format loses its unit; the other three keep theirs, which shows that
        // one bad value does not spread.
        for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MediumRectangle})
            EXPECT_EQ(s.unitOf(f).empty(), f == c.format) << c.key << " " << formatName(f);
    }
}

TEST(AdSettings, AMalformedKeyTurnsAdsOffAndNoLogShowsMoreThanItsLastFourCharacters) {
    // 85 good characters and one bad one: the length is right and just the character is wrong. The
    // short key is the reverse, with allowed characters but only 8 of them.
    const std::string almost = kTestKey.substr(0, 85) + "!";  // one character not allowed
    const std::string shortKey = "abcdefgh";
    for (const std::string& key : {almost, shortKey}) {
        std::vector<std::string> faults;
        AdSettings s = AdSettings::parse({{"sdkKey", key}, {"interstitialAdUnitId", kInterUnit}}, "f", faults);
        EXPECT_FALSE(s.enabled());
        ASSERT_FALSE(faults.empty());
        // The first five characters would give away more than the last four, so finding them in
        // the fault means too much was shown.
        EXPECT_EQ(faults[0].find(key.substr(0, 5)), std::string::npos) << faults[0];
    }
    // Index 82 of 86 leaves the last four characters, so the masked key reads "...9XyZ".
    EXPECT_EQ(maskedKey(kTestKey), "..." + kTestKey.substr(82));
    // For a key of four characters the last four are the whole key, so even those must be held
    // back.
    EXPECT_EQ(maskedKey("abcd").find("abcd"), std::string::npos);

    // The service refuses to initialise with it and says so without the key.
    Sim sim;
    AdService& ads = sim.world.service<AdService>();
    ads.useSettings(testAdSettings());
    // The settings are well-formed here; the bad key comes in through the setter, so this checks
    // the service's own test and not the parser's.
    ads.setSdkKey(almost);
    ads.initialize();
    // Frames go by before the check, because a start that was accepted would also not have
    // reported yet.
    sim.steps(30);
    EXPECT_FALSE(ads.isInitialized());
    EXPECT_FALSE(sim.logged(almost.substr(0, 20)));
    EXPECT_FALSE(sim.logged(kTestKey.substr(0, 20)));
}

TEST(AdSettings, TheFileIsReadOnFirstUseAndItsFaultsLogged) {
    TempContent content;
    content.write("ads/settings.json", R"({ "sdkKey": ")" + kTestKey + R"(", "interstitialAdUnitId": "0123456789abcdef",
        "rewardedAdUnitId": "nope", "house": { "fillRate": 2 } })");
    Sim sim;
    // No settings are installed, so this first call is what reads the file. The content must be
    // written before it.
    const AdSettings& s = sim.world.service<AdService>().settings();
    // The valid unit survives although the file has two other faults.
    EXPECT_EQ(s.interstitialAdUnitId, kInterUnit);
    EXPECT_TRUE(s.rewardedAdUnitId.empty());
    EXPECT_EQ(s.house.fillRate, 1);  // out of range: the default stays
    EXPECT_TRUE(sim.logged("rewarded ads are off"));
    EXPECT_TRUE(sim.logged("/house/fillRate"));
    EXPECT_FALSE(sim.logged(kTestKey.substr(0, 20)));
}

TEST(AdSettings, AFolderWhereAFileBelongsTurnsAdsOffWithOneLineAndTheGameGoesOn) {
    {
        TempContent content;
        // A folder with the name of the settings file: the path exists but cannot be read as a
        // file.
        std::filesystem::create_directories(std::filesystem::path(Application::contentPath()) / "ads/settings.json");
        Sim sim;
        EXPECT_FALSE(sim.world.service<AdService>().settings().enabled());
        // A folder is reported like a missing file, and in that one line only.
        EXPECT_EQ(Log::lines().size(), 1u) << sim.logText();
        EXPECT_TRUE(sim.logged("no ads settings file; ads are off"));
    }
    {
        TempContent content;
        writeHouseInventory(content);
        AdSettings s = testAdSettings();
        // Passes as a path that exists, so the failure comes from reading it and not from finding
        // it.
        s.house.catalogue = "ads";  // the folder the catalogue sits in
        Sim sim;
        uiScreen(sim);
        AdService& ads = adService(sim, s);
        initializeAds(sim, ads);
        EXPECT_TRUE(ads.house()->inventory().empty());
        EXPECT_EQ(Log::count(LogLevel::Error), 1) << sim.logText();
        EXPECT_TRUE(sim.logged("ads: no house ads"));
        // The service has started without any ads, so a load is accepted but never becomes ready.
        ads.loadInterstitial(kInterUnit);
        sim.run(1);
        EXPECT_FALSE(ads.isInterstitialReady(kInterUnit));
    }
}

// ---- initialisation ------------------------------------------------------------------------
TEST(AdService, InitialisationReportsOnceOnALaterFrameHoweverOftenItIsAsked) {
    TempContent content;
    writeHouseInventory(content);
    Sim sim;
    AdService& ads = adService(sim);
    AdEventLog events;
    events.attach(ads);
    ads.loadInterstitial(kInterUnit);  // too early: answered by a failure, not dropped
    ads.setSdkKey(kTestKey);
    ads.initialize();
    // Asked again while the first start is still under way; the call further down asks once more
    // after it has finished. All three must lead to one report.
    ads.initialize();
    EXPECT_TRUE(events.lines.empty()) << "nothing is raised from inside a call";
    sim.run(1);
    ads.initialize();
    sim.run(1);
    EXPECT_EQ(events.count("initialized"), 1u);
    EXPECT_TRUE(events.has("interstitial loadFailed " + kInterUnit + " NotInitialised"));
    EXPECT_TRUE(ads.configuration().initialized);
    EXPECT_EQ(ads.configuration().providerName, "House");
}

// A provider that answers from a thread of its own, as a network bridge on a phone does.
class ThreadedProvider final : public AdProvider {
public:
    std::thread::id answeredOn;
    const char* name() const override { return "Threaded"; }
    void initialize(const std::string&, AdSink& sink) override {
        // Both answers are given on the new thread, one straight after the other, to show that the
        // service accepts calls from a thread that is not its own.
        std::thread t([this, &sink] {
            answeredOn = std::this_thread::get_id();
            sink.initialized({true, "Threaded", "", false});
            sink.loaded(AdFormat::Interstitial, kInterUnit, {});
        });
        // Waiting here means both answers are in before initialize returns. It also orders the
        // write of answeredOn before the test reads it, and keeps the sink reference from
        // outliving the call.
        t.join();
    }
    // From here on the functions only fill out the interface; the test needs no more than the two
    // answers above.
    void load(AdFormat, const std::string&) override {}
    bool isReady(AdFormat, const std::string&) const override { return false; }
    void show(AdFormat, const std::string&, const std::string&, const std::string&) override {}
    void createView(AdFormat, const std::string&, ViewPlace) override {}
    void setViewBackground(AdFormat, const std::string&, Color) override {}
    void setViewVisible(AdFormat, const std::string&, bool) override {}
    void destroyView(AdFormat, const std::string&) override {}
};

TEST(AdService, AnswersFromAnotherThreadReachHandlersOnTheMainThreadAtTheNextFrame) {
    Sim sim;
    AdService& ads = adService(sim);
    auto owned = std::make_unique<ThreadedProvider>();
    // Taken before the pointer is moved away. The service owns the provider afterwards, so this
    // reference holds as long as the service keeps it.
    ThreadedProvider& provider = *owned;
    // Replaces the provider before initialize, which is the call that reaches it.
    ads.setProvider(std::move(owned));
    std::vector<std::thread::id> handledOn;
    ads.initializedEvent.subscribe([&](const AdConfiguration&) { handledOn.push_back(std::this_thread::get_id()); });
    ads.interstitial.loaded.subscribe(
        [&](const std::string&, const AdInfo&) { handledOn.push_back(std::this_thread::get_id()); });
    ads.setSdkKey(kTestKey);
    ads.initialize();
    // The other thread has already answered, so an empty list proves that the answers are held
    // back until the next frame.
    EXPECT_TRUE(handledOn.empty());
    sim.step();
    // One frame delivers both answers, and in the order they were given: the first entry is from
    // initialized, the second from loaded.
    ASSERT_EQ(handledOn.size(), 2u);
    EXPECT_NE(provider.answeredOn, std::this_thread::get_id());
    EXPECT_EQ(handledOn[0], std::this_thread::get_id());
    EXPECT_EQ(handledOn[1], std::this_thread::get_id());
}

// ---- full-screen ads -------------------------------------------------------------------------
TEST(HouseAds, AnInterstitialLoadsAfterItsDelayShowsOnceAndClosesAfterItsCountdown) {
    AdsFixture f;
    AdService& ads = *f.ads;
    ads.loadInterstitial(kInterUnit);
    // The load takes 0.5 s: at 0.4 s the ad is not ready, at 0.6 s it is.
    f.run(0.4f);
    EXPECT_FALSE(ads.isInterstitialReady(kInterUnit));
    f.run(0.2f);
    EXPECT_TRUE(ads.isInterstitialReady(kInterUnit));
    EXPECT_TRUE(f.events.has("interstitial loaded " + kInterUnit + " hall"));

    // Asking for the service makes sure the world has its input system before the static Input
    // calls rely on it.
    f.sim.world.service<InputSystem>();
    Input::setCursorGrab(CursorGrab::Locked);  // playing with keyboard and mouse
    Input::setCursorVisible(false);
    ads.showInterstitial(kInterUnit);
    // The show request takes effect in events on the next frame, so the step has to come before
    // the checks.
    f.sim.step();
    EXPECT_TRUE(f.events.has("interstitial displayed " + kInterUnit));
    EXPECT_EQ(Input::cursorGrab(), CursorGrab::Free) << "the mouse can reach the close button";
    EXPECT_TRUE(Input::cursorVisible());
    EXPECT_EQ(f.events.count("interstitial revenue"), 1u);
    EXPECT_FALSE(ads.isInterstitialReady(kInterUnit)) << "a shown ad is used up";
    ASSERT_NE(f.house().overlay(), nullptr);
    EXPECT_EQ(f.sim.world.time().scale, 0) << "the game stands still under the ad";

    // One frame into a countdown of 2 s the call is turned down and the ad stays up.
    EXPECT_FALSE(f.house().closeFullscreen()) << "no close button yet";
    // The countdown goes on although the world's time scale is 0, so it does not run on the scaled
    // game time. If it did, the ad could never be closed.
    f.run(2.1f);
    EXPECT_TRUE(f.house().closeFullscreen());
    f.sim.step();
    EXPECT_TRUE(f.events.has("interstitial hidden " + kInterUnit));
    EXPECT_EQ(f.house().overlay(), nullptr);
    EXPECT_EQ(f.sim.world.time().scale, 1);
    // The cursor goes back to what it was before the ad, locked and hidden, and not to a fixed
    // default.
    EXPECT_EQ(Input::cursorGrab(), CursorGrab::Locked);
    EXPECT_FALSE(Input::cursorVisible());

    // The next load brings the other ad of the inventory.
    ads.loadInterstitial(kInterUnit);
    f.run(0.6f);
    EXPECT_TRUE(f.events.has("interstitial loaded " + kInterUnit + " duct"));
}

TEST(HouseAds, ScriptedAndRealFailuresComeBackWithTheirErrorCodes) {
    struct Case {
        const char* name;
        std::function<void(AdsFixture&)> act;
        std::string expected;
    };
    // The first three failures are scripted through the house provider, the others come from real
    // misuse. A malformed unit is repeated in the event as it was given, so the caller can tell
    // which request failed.
    const Case cases[] = {
        {"no fill",
         [](AdsFixture& f) {
             f.house().failNextLoads(AdErrorCode::NoFill);
             f.ads->loadInterstitial(kInterUnit);
         },
         "interstitial loadFailed " + kInterUnit + " NoFill"},
        {"network error",
         [](AdsFixture& f) {
             f.house().failNextLoads(AdErrorCode::NetworkError, 1, AdFormat::Rewarded);
             f.ads->loadRewarded(kRewardUnit);
         },
         "rewarded loadFailed " + kRewardUnit + " NetworkError"},
        {"display failure",
         [](AdsFixture& f) {
             f.house().failNextShow();
             f.ads->loadInterstitial(kInterUnit);
             // Lets the load finish first, so the failure reported is that of the show and not
             // NotLoaded.
             f.run(1);
             f.ads->showInterstitial(kInterUnit);
         },
         "interstitial displayFailed " + kInterUnit + " CannotDisplay"},
        {"show without a load", [](AdsFixture& f) { f.ads->showRewarded(kRewardUnit); },
         "rewarded displayFailed " + kRewardUnit + " NotLoaded"},
        {"malformed unit", [](AdsFixture& f) { f.ads->loadInterstitial("../../etc"); },
         "interstitial loadFailed ../../etc MalformedAdUnitId"},
        {"second full-screen ad",
         [](AdsFixture& f) {
             f.ads->loadInterstitial(kInterUnit);
             f.ads->loadRewarded(kRewardUnit);
             // Both ads are ready by now, which leaves the ad already on screen as the one reason
             // to refuse the second.
             f.run(1);
             f.ads->showInterstitial(kInterUnit);
             f.ads->showRewarded(kRewardUnit);
         },
         "rewarded displayFailed " + kRewardUnit + " AnotherAdShowing"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that scripted failures and recorded lines do not carry
        // over into the next.
        AdsFixture f;
        c.act(f);
        f.run(1);
        EXPECT_TRUE(f.events.has(c.expected)) << c.name << "\n" << ::testing::PrintToString(f.events.lines);
    }
    // A load that failed leaves the unit free for the next request, which succeeds.
    AdsFixture f;
    // Scripts a failure for one load; the second request below gets the normal answer.
    f.house().failNextLoads(AdErrorCode::Timeout);
    f.ads->loadInterstitial(kInterUnit);
    f.run(1);
    f.ads->loadInterstitial(kInterUnit);
    f.run(1);
    EXPECT_TRUE(f.ads->isInterstitialReady(kInterUnit));
}

TEST(HouseAds, FillRateZeroNeverFillsAndAFormatSwitchedOffNeverReachesTheProvider) {
    AdSettings s = testAdSettings();
    s.house.fillRate = 0;
    // An empty unit is how a format is switched off, the same state the parser leaves after a
    // malformed id. The load is then answered with FormatDisabled.
    s.rewardedAdUnitId.clear();
    AdsFixture f(s);
    f.ads->loadInterstitial(kInterUnit);
    f.ads->loadRewarded(kRewardUnit);
    f.run(1);
    EXPECT_TRUE(f.events.has("interstitial loadFailed " + kInterUnit + " NoFill"));
    EXPECT_TRUE(f.events.has("rewarded loadFailed " + kRewardUnit + " FormatDisabled"));
}

TEST(HouseAds, ARewardedAdGrantsItsRewardOnlyWhenItsCountdownEnds) {
    // Runs the same ad twice: once closed early, once watched to the end of its countdown.
    for (bool waitForIt : {false, true}) {
        AdsFixture f;
        f.ads->loadRewarded(kRewardUnit);
        f.run(1);
        f.ads->showRewarded(kRewardUnit);
        f.run(2.2f);  // the close button is there, the reward not yet
        EXPECT_GT(f.house().rewardIn(), 0);
        auto rewardText = [&] {
            // Looks up the label by its path of child names. A missing label gives "(none)", so
            // the comparison fails with a readable text instead of a null access.
            Transform* t = f.house().overlay()->transform().find("Reward/Label");
            return t ? t->sceneObject().component<Text>()->text : "(none)";
        };
        // 2.2 of 4 s have gone, so 1.8 s are left and the label shows them as 2.
        EXPECT_EQ(rewardText(), "Reward in 2 s");
        if (waitForIt) {
            // Brings the total to 4.2 s, past the 4 s the reward needs.
            f.run(2);
            EXPECT_EQ(rewardText(), "Reward granted");
        }
        EXPECT_TRUE(f.house().closeFullscreen());
        f.sim.step();
        // Closing early is allowed but forfeits the reward. The hidden event comes in both cases,
        // so a game must grant on the reward event and not on hidden.
        EXPECT_EQ(f.events.count("rewarded reward"), waitForIt ? 1u : 0u) << waitForIt;
        EXPECT_TRUE(f.events.has("rewarded hidden " + kRewardUnit));
        if (waitForIt) {
            EXPECT_TRUE(f.events.has("rewarded reward " + kRewardUnit + " hint 1"));
        }
    }
}

TEST(HouseAds, TheCloseButtonAndTheAdTakeRealTaps) {
    g_opened.clear();
    // The opener and the headless flag belong to the whole process, not to this world, so they are
    // set back at the end for the tests that follow.
    Application::setLinkOpener(&recordOpen);
    Application::setHeadless(false);  // a headless run only logs the address
    AdsFixture f;
    f.ads->loadInterstitial(kInterUnit);
    f.run(1);
    f.ads->showInterstitial(kInterUnit);
    // Past the 2 s countdown, so the close button is active when it is tapped further down.
    f.run(2.2f);
    SceneObject* overlay = f.house().overlay();
    ASSERT_NE(overlay, nullptr);
    SceneObject& picture = overlay->transform().find("Picture")->sceneObject();
    // Tapping the picture counts as a click and leaves the ad open, which is why the close button
    // can still be tapped afterwards.
    tap(f.sim, 1, f.centreOf(picture));
    f.sim.step();
    EXPECT_TRUE(f.events.has("interstitial clicked " + kInterUnit));
    EXPECT_EQ(g_opened, std::vector<std::string>{"https://tethrix.example/hall"});
    SceneObject& close = overlay->transform().find("Close")->sceneObject();
    // A tap on an inactive button would do nothing; checking here tells that failure apart from a
    // tap that missed.
    ASSERT_TRUE(close.activeWithParents());
    tap(f.sim, 1, f.centreOf(close));
    f.sim.step();
    EXPECT_TRUE(f.events.has("interstitial hidden " + kInterUnit));
    Application::setLinkOpener(nullptr);
    Application::setHeadless(true);
}

TEST(HouseAds, TheFullscreenAdOutlivesASceneLoad) {
    AdsFixture f;
    f.ads->loadInterstitial(kInterUnit);
    f.run(1);
    f.ads->showInterstitial(kInterUnit);
    f.sim.step();
    // With true the ad's overlay is spared, as the checks below show; the later call with false
    // clears it too.
    f.sim.world.removeAllObjects(true);
    f.sim.step();
    ASSERT_NE(f.house().overlay(), nullptr);
    // The countdown carries on across the clearing, and the ad can still be closed at its end.
    f.run(2.2f);
    EXPECT_TRUE(f.house().closeFullscreen());
    // Cleared together with everything else, the ad counts as closed and time runs again.
    f.ads->loadInterstitial(kInterUnit);
    f.run(1);
    f.ads->showInterstitial(kInterUnit);
    f.sim.step();
    f.sim.world.removeAllObjects(false);
    // Nobody called closeFullscreen here: the provider has to notice by itself that its overlay is
    // gone. Otherwise the world would stay at time scale 0.
    f.sim.steps(2);
    EXPECT_FALSE(f.house().fullscreenShowing());
    EXPECT_EQ(f.sim.world.time().scale, 1);
}

TEST(HouseAds, ABadInventoryEntryIsLeftOutAndAnAddressOtherThanTheWebOpensNothing) {
    g_opened.clear();
    Application::setLinkOpener(&recordOpen);
    Application::setHeadless(false);  // a headless run only logs the address
    TempContent content;
    content.write("ads/house.json", R"({ "ads": [
        { "id": "evil", "formats": ["Interstitial"], "url": "file:///etc/passwd" },
        { "id": "none", "formats": ["Poster"] } ] })");
    Sim sim;
    uiScreen(sim);
    AdService& ads = adService(sim);
    AdEventLog events;
    events.attach(ads);
    initializeAds(sim, ads);
    // The first entry stays although its address is refused; the second is dropped, because its
    // only format is unknown.
    EXPECT_EQ(ads.house()->inventory().size(), 1u);
    EXPECT_TRUE(sim.logged("/ads/0/url"));
    EXPECT_TRUE(sim.logged("unknown format \"Poster\""));
    ads.loadInterstitial(kInterUnit);
    sim.run(1);
    ads.showInterstitial(kInterUnit);
    sim.step();
    // Clicks through the provider instead of a tap. The click is still reported as an event, while
    // no address reaches the opener.
    ads.house()->clickFullscreen();
    sim.step();
    EXPECT_TRUE(g_opened.empty());
    EXPECT_TRUE(events.has("interstitial clicked " + kInterUnit));
    Application::setLinkOpener(nullptr);
    Application::setHeadless(true);
}

// ---- views ---------------------------------------------------------------------------------------
TEST(HouseAds, ABannerSitsAtTheTopCentreInItsColourAndShowsOnlyWhenAsked) {
    AdsFixture f;
    f.ads->createBanner(kBannerUnit, ViewPlace::Top);
    f.ads->setBannerBackground(kBannerUnit, {0, 0, 0, 1});
    f.ads->createMediumRectangle(kMRecUnit, ViewPlace::Bottom);
    f.run(1);
    EXPECT_TRUE(f.events.has("banner loaded " + kBannerUnit));
    EXPECT_TRUE(f.events.has("mrec loaded " + kMRecUnit));
    SceneObject* banner = f.house().view(AdFormat::Banner, kBannerUnit);
    SceneObject* mediumRectangle = f.house().view(AdFormat::MediumRectangle, kMRecUnit);
    ASSERT_TRUE(banner && mediumRectangle);
    // Loading does not show a view, and so no impression is counted before the first show.
    EXPECT_FALSE(banner->activeWithParents()) << "views are created hidden";
    EXPECT_EQ(f.events.count("banner revenue"), 0u);

    f.ads->showBanner(kBannerUnit);
    f.ads->showMediumRectangle(kMRecUnit);
    f.sim.steps(2);
    ASSERT_TRUE(banner->activeWithParents());
    Vector3 c[4];
    // Corners run from bottom left through top left to top right, with the origin at the bottom
    // left of a 1280 by 720 screen. The banner therefore spans the full width, x 0 to 1280, with
    // its top edge at 720.
    dynamic_cast<RectTransform&>(banner->transform()).worldCorners(c);
    EXPECT_NEAR(c[1].y, 720, 0.5f);  // its top edge on the screen's
    EXPECT_NEAR(c[0].x, 0, 0.5f);
    EXPECT_NEAR(c[2].x, 1280, 0.5f);
    EXPECT_EQ(banner->component<Image>()->color, (Color{0, 0, 0, 1}));
    dynamic_cast<RectTransform&>(mediumRectangle->transform()).worldCorners(c);
    EXPECT_NEAR(c[0].y, 0, 0.5f);
    // The rectangle is narrower than the screen, so its middle is compared with 1280 / 2.
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 640, 0.5f);
    EXPECT_EQ(f.events.count("banner revenue"), 1u);

    // Hides, shows and hides again without a new load, to show that a second showing of the same
    // ad is not paid for again.
    f.ads->hideBanner(kBannerUnit);
    f.ads->showBanner(kBannerUnit);
    f.ads->hideBanner(kBannerUnit);
    f.sim.steps(2);
    EXPECT_FALSE(banner->activeWithParents());
    EXPECT_EQ(f.events.count("banner revenue"), 1u) << "one impression per load";

    // The click goes to the rectangle, which is still showing; the banner was hidden just above.
    f.house().clickView(AdFormat::MediumRectangle, kMRecUnit);
    f.sim.step();
    EXPECT_TRUE(f.events.has("mrec clicked " + kMRecUnit));
}

TEST(HouseAds, AViewWithoutFillReportsItsFailureAndStaysEmpty) {
    AdsFixture f;
    // Limited to one banner load, so the failure is spent on the view created next.
    f.house().failNextLoads(AdErrorCode::NoFill, 1, AdFormat::Banner);
    f.ads->createBanner(kBannerUnit, ViewPlace::Top);
    // Asked for before the load has been answered. When the answer is a failure there is nothing
    // to show, so no impression is counted either.
    f.ads->showBanner(kBannerUnit);
    f.run(1);
    EXPECT_TRUE(f.events.has("banner loadFailed " + kBannerUnit + " NoFill"));
    EXPECT_FALSE(f.house().viewLoaded(AdFormat::Banner, kBannerUnit));
    EXPECT_EQ(f.events.count("banner revenue"), 0u);
}
