/*
 * Gives tests an ads service they can drive in short simulated times and a recorder that turns its
 * events into lines of text. A test writes the inventory, installs the settings, attaches the
 * recorder and then initialises; in that order the recorder also catches the initialised event.
 * Handlers append as events are raised, so the order of the lines is the order of the events. The
 * unit ids are shared by the settings and the expected lines, which lets a test compare whole
 * strings.
 */
#pragma once
// A world with the ads service on house ads, configured from code: a small inventory in a
// content folder of the test's own, well-formed settings, and an event recorder.
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/HouseAds.h"
#include "tests/support/SceneSim.h"
#include "tests/support/UiSim.h"

namespace tx::test {

// 80 letters and 6 more characters that include a dash and an underscore. Tests spoil it by
// cutting or replacing characters, so its length matters to them.
inline const std::string kTestKey = std::string(80, 'k') + "-_9XyZ";  // 86 characters
// Unit ids are 16 lower-case hexadecimal digits. The four differ, so a line recorded for the wrong
// unit does not match.
inline const std::string kInterUnit = "0123456789abcdef";
inline const std::string kRewardUnit = "00000000000000aa";
inline const std::string kBannerUnit = "00000000000000bb";
inline const std::string kMRecUnit = "00000000000000cc";

inline AdSettings testAdSettings() {
    AdSettings s;
    s.sdkKey = kTestKey;
    s.interstitialAdUnitId = kInterUnit;
    s.rewardedAdUnitId = kRewardUnit;
    s.bannerAdUnitId = kBannerUnit;
    s.mrecAdUnitId = kMRecUnit;
    s.house.initDelay = 0.1f;
    s.house.loadDelay = 0.5f;
    // The close button comes at 2 s and the reward at 4 s. The gap is what lets a test close a
    // rewarded ad before it has paid out.
    s.house.closeAfter = 2;
    s.house.rewardAfter = 4;
    return s;
}

// Must run before the service initialises on house ads. The order of the entries counts: the first
// interstitial load brings "hall" and the next "duct". The single "strip" serves both view
// formats.
inline void writeHouseInventory(TempContent& content) {
    content.write("ads/house.json", R"({ "ads": [
        { "id": "hall", "formats": ["Interstitial", "Rewarded"], "title": "The flooded hall",
          "url": "https://tethrix.example/hall" },
        { "id": "duct", "formats": ["Interstitial", "Rewarded"], "title": "The duct",
          "url": "https://tethrix.example/duct" },
        { "id": "strip", "formats": ["Banner", "MediumRectangle"], "title": "New level", "url": "https://tethrix.example/new" } ] })");
}

/// Every event raised, as "kind unit detail" lines, in order.
struct AdEventLog {
    std::vector<std::string> lines;
    // The handlers capture this log by address, so it must not be moved or copied elsewhere while
    // events can still be raised. Attaching twice would record each event twice.
    void attach(AdService& ads) {
        ads.initializedEvent.subscribe(
            [this](const AdConfiguration& c) { lines.push_back("initialized " + c.providerName); });
        watch("interstitial", ads.interstitial);
        watch("rewarded", ads.rewarded);
        ads.rewarded.rewardReceived.subscribe([this](const std::string& u, const AdReward& r, const AdInfo&) {
            lines.push_back("rewarded reward " + u + " " + r.label + " " + std::to_string(r.amount));
        });
        watchView("banner", ads.banner);
        watchView("mrec", ads.mediumRectangle);
    }
    // Counts lines that start with the prefix: rfind with position 0 can match nowhere but at the
    // start. "banner revenue" thus counts such lines for every banner unit.
    size_t count(std::string_view prefix) const {
        size_t n = 0;
        for (const std::string& l : lines)
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
    // Unlike count(), this needs the whole line to match, unit and detail included.
    bool has(std::string_view line) const {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }

private:
    // The format name is copied into each handler, since the handlers live on after this call
    // returns.
    void watch(std::string f, FullscreenAdEvents& e) {
        e.loaded.subscribe([this, f](const std::string& u, const AdInfo& i) {
            lines.push_back(f + " loaded " + u + " " + i.adId);
        });
        e.loadFailed.subscribe([this, f](const std::string& u, const AdError& x) {
            lines.push_back(f + " loadFailed " + u + " " + errorCodeName(x.code));
        });
        e.displayed.subscribe(
            [this, f](const std::string& u, const AdInfo&) { lines.push_back(f + " displayed " + u); });
        e.displayFailed.subscribe([this, f](const std::string& u, const AdError& x, const AdInfo&) {
            lines.push_back(f + " displayFailed " + u + " " + errorCodeName(x.code));
        });
        e.clicked.subscribe([this, f](const std::string& u, const AdInfo&) { lines.push_back(f + " clicked " + u); });
        e.hidden.subscribe([this, f](const std::string& u, const AdInfo&) { lines.push_back(f + " hidden " + u); });
        e.revenuePaid.subscribe(
            [this, f](const std::string& u, const AdInfo&) { lines.push_back(f + " revenue " + u); });
    }
    // Views record no displayed or hidden lines, and their loaded line ends with the unit, without
    // the ad's id that full-screen ads add.
    void watchView(std::string f, ViewAdEvents& e) {
        e.loaded.subscribe([this, f](const std::string& u, const AdInfo&) { lines.push_back(f + " loaded " + u); });
        e.loadFailed.subscribe([this, f](const std::string& u, const AdError& x) {
            lines.push_back(f + " loadFailed " + u + " " + errorCodeName(x.code));
        });
        e.clicked.subscribe([this, f](const std::string& u, const AdInfo&) { lines.push_back(f + " clicked " + u); });
        e.revenuePaid.subscribe(
            [this, f](const std::string& u, const AdInfo&) { lines.push_back(f + " revenue " + u); });
    }
};

/// Installs the settings and returns the service; `initialize` starts the SDK and steps until
/// it reports.
inline AdService& adService(Sim& sim, const AdSettings& s = testAdSettings()) {
    AdService& ads = sim.world.service<AdService>();
    ads.useSettings(s);
    return ads;
}
inline void initializeAds(Sim& sim, AdService& ads) {
    ads.setSdkKey(ads.settings().sdkKey);
    ads.initialize();
    // Stops at the first frame that finds the service initialised and gives up after 60. It does
    // not fail by itself, so a test that depends on the start sees it in its own checks.
    for (int i = 0; i < 60 && !ads.isInitialized(); ++i)
        sim.step();
}

}  // namespace tx::test
