#pragma once
// The deployment settings of advertising: the SDK key, the ad-unit identifiers of the four
// formats and how the built-in house-ads provider behaves. They live in a file of their own
// (content/ads/settings.json), never in code, so a release build swaps the file, not the source.
//
//   { "sdkKey": "<86 characters: letters, digits, - and _>",
//     "interstitialAdUnitId": "<16 lowercase hexadecimal digits>", "rewardedAdUnitId": "...",
//     "bannerAdUnitId": "...", "mrecAdUnitId": "...",
//     "house": { "fillRate": 1, "loadDelay": 0.5, ... } }
//
// A malformed key switches advertising off and a malformed identifier switches its format
// off, each with one log line. The key never reaches a log in full: `maskedKey` shows its end.
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"

namespace tx {

/// How the house-ads provider serves. Times are real seconds (ads run while the game is paused).
struct HouseAdSettings {
    std::string catalogue = "ads/house.json";  // the ads it serves, under content/
    float fillRate = 1;                        // [Limit: 0..1] share of loads that get an ad
    float initDelay = 0.25f;                   // [Limit: >= 0] initialisation to its event
    float loadDelay = 0.5f;                    // [Limit: >= 0] a load request to its answer
    float closeAfter = 5;                      // [Limit: >= 0] until a full-screen ad can be closed
    float rewardAfter = 15;                    // [Limit: >= 0] a rewarded ad's countdown to its reward
    std::string rewardLabel = "hint";
    int rewardAmount = 1;
    bool pauseGame = true;  // game time stands still under a full-screen ad, as on a phone
    uint32_t seed = 1;      // of the fill draws, so runs repeat
};

struct AdSettings {
    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string mrecAdUnitId;
    HouseAdSettings house;

    /// False when the key is missing or malformed: nothing is initialised.
    bool enabled() const { return !sdkKey.empty(); }
    /// The unit of a format; empty when that format is switched off.
    const std::string& unitOf(AdFormat f) const;

    /// Reads and checks a settings file (a path under content/). Faults come back as lines;
    /// a malformed value is cleared, which switches its format (or, for the key, ads) off.
    static AdSettings load(const std::string& path, std::vector<std::string>& faults);
    static AdSettings parse(const Json& j, const std::string& file, std::vector<std::string>& faults);
};

/// 86 characters from letters, digits, "-" and "_".
bool isWellFormedSdkKey(std::string_view key);
/// 16 lowercase hexadecimal digits.
bool isWellFormedAdUnitId(std::string_view id);
/// The key as logs may show it: its last four characters at most ("...x9_Q").
std::string maskedKey(std::string_view key);

}  // namespace tx
