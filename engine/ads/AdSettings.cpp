/*
 * Turns the ads settings JSON into an AdSettings value and supplies the names and format checks
 * used for log lines and refusals. Loading resolves a path under content/, parses the text without
 * exceptions and hands the document to the field-by-field parser. The parser starts from the
 * defaults and takes over a value only once it passes its check, so a refused key or identifier
 * stays empty, which means switched off. Problems are appended as lines to a list the caller owns.
 * The content check registered here runs the same parser, so it judges a file as the game does.
 */
#include "engine/ads/AdSettings.h"

#include <filesystem>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Validate.h"

namespace tx {

const char* formatName(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MediumRectangle:
            return "MediumRectangle";
    }
    // Reached only by a value outside the enumerators, such as a bad cast. The switch has no
    // default, so a compiler can warn when a new format lacks its case.
    return "?";
}

const char* errorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unknown:
            return "Unknown";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::Timeout:
            return "Timeout";
        case AdErrorCode::MalformedAdUnitId:
            return "MalformedAdUnitId";
        case AdErrorCode::NotInitialised:
            return "NotInitialised";
        case AdErrorCode::FormatDisabled:
            return "FormatDisabled";
        case AdErrorCode::NotLoaded:
            return "NotLoaded";
        case AdErrorCode::AnotherAdShowing:
            return "AnotherAdShowing";
        case AdErrorCode::CannotDisplay:
            return "CannotDisplay";
    }
    // A value outside the enumerators reads the same as the real code Unknown.
    return "Unknown";
}

// Nothing is trimmed, so a key pasted with a trailing space or newline has 87 characters and fails
// on its length.
bool isWellFormedSdkKey(std::string_view key) {
    if (key.size() != 86)
        return false;
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

// The ranges are spelt out because isxdigit would also accept A to F, and uppercase identifiers
// are refused here.
bool isWellFormedAdUnitId(std::string_view id) {
    if (id.size() != 16)
        return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The limit of 16 is also the length of an ad-unit identifier, so a whole identifier shows its
// last four characters, while one cut to 15 shows as "(15 characters)". An empty text gives "(0
// characters)".
std::string maskedKey(std::string_view key) {
    // A short text's last four characters would be most of it: show only its length then.
    if (key.size() < 16)
        return "(" + std::to_string(key.size()) + " characters)";
    return "..." + std::string(key.substr(key.size() - 4));
}

// Returns a reference into this object, so it must not outlive the settings it came from.
const std::string& AdSettings::unitOf(AdFormat f) const {
    switch (f) {
        case AdFormat::Interstitial:
            return interstitialAdUnitId;
        case AdFormat::Rewarded:
            return rewardedAdUnitId;
        case AdFormat::Banner:
            return bannerAdUnitId;
        case AdFormat::MediumRectangle:
            return mrecAdUnitId;
    }
    return interstitialAdUnitId;
}

namespace {

// Returns an empty string both for an absent key and for a value of another type, but only the
// second adds a fault. The caller reports absence, since it knows whether a misspelt key already
// explains the gap.
std::string text(const Json& j, const char* key, const std::string& file, std::vector<std::string>& faults) {
    auto it = j.find(key);
    if (it == j.end())
        return {};
    if (!it->is_string()) {
        faults.push_back(file + ": /" + key + ": expected a string");
        return {};
    }
    return it->get<std::string>();
}

// `out` holds the default on entry and keeps it when the key is absent or refused. Both bounds are
// allowed values, and they are compared as double, before the value narrows to float. For example,
// a fillRate of 1.5 is refused with "keeps 1.000000" and the field stays 1.
void number(const Json& j, const char* key, float& out, float lo, float hi, const std::string& file,
            std::vector<std::string>& faults) {
    auto it = j.find(key);
    if (it == j.end())
        return;
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        faults.push_back(file + ": /house/" + key + ": expected a number from " + std::to_string(lo) + " to " +
                         std::to_string(hi) + "; keeps " + std::to_string(out));
        return;
    }
    out = it->get<float>();
}

// Keys the file may hold; any other is a slip (a typo keeps its value from being read).
constexpr std::string_view kTopKeys[] = {"sdkKey",         "interstitialAdUnitId", "rewardedAdUnitId",
                                         "bannerAdUnitId", "mrecAdUnitId",         "house"};
// Keep this in step with the keys `parse` reads from the house object: one that is read but not
// listed would take effect and still be reported as unknown.
constexpr std::string_view kHouseKeys[] = {"catalogue",   "fillRate",    "initDelay",    "loadDelay", "closeAfter",
                                           "rewardAfter", "rewardLabel", "rewardAmount", "pauseGame", "seed"};

/// One line per unknown key of `j`, with the known key it is closest to; the known keys so
/// named are added to `meant`, so their "not set" line does not repeat the slip.
template <size_t N>
void unknownKeys(const Json& j, const std::string_view (&known)[N], const std::string& at, const std::string& file,
                 std::vector<std::string>& faults, std::vector<std::string>& meant) {
    std::vector<std::string> names(std::begin(known), std::end(known));
    for (auto& [key, value] : j.items()) {
        if (std::find(names.begin(), names.end(), key) != names.end())
            continue;
        std::string hint = didYouMean(key, names);
        faults.push_back(file + ": " + at + "/" + clipped(key) + ": unknown key" + hint);
        // Cuts the suggested key out of the hint, relying on it standing between the first and
        // last single quote. With quotes at positions 15 and 22 the call is substr(16, 6), which
        // yields the six letters of sdkKey.
        if (!hint.empty())
            meant.push_back(hint.substr(hint.find('\'') + 1, hint.rfind('\'') - hint.find('\'') - 1));
    }
}

}  // namespace

AdSettings AdSettings::parse(const Json& j, const std::string& file, std::vector<std::string>& faults) {
    AdSettings s;
    // The defaults returned here have an empty sdkKey, so `enabled` is false.
    if (!j.is_object()) {
        faults.push_back(file + ": expected an object; ads are off");
        return s;
    }
    std::vector<std::string> meant;
    unknownKeys(j, kTopKeys, "", file, faults, meant);
    // Tells whether an unknown key was already reported as a likely slip for this one. It silences
    // only the "not set" line: a value that is present but malformed is still reported.
    auto misspelt = [&](const char* key) { return std::find(meant.begin(), meant.end(), key) != meant.end(); };
    std::string key = text(j, "sdkKey", file, faults);
    if (isWellFormedSdkKey(key))
        s.sdkKey = key;
    else if (!(key.empty() && misspelt("sdkKey")))
        faults.push_back(file + ": /sdkKey: " + (key.empty() ? std::string("not set") : "malformed " + maskedKey(key)) +
                         "; it takes 86 letters, digits, '-' or '_'; ads are off");
    // Pairs each JSON key with the member it fills, so one loop handles the four identifiers.
    // `format` is only wording for the fault line.
    struct Unit {
        const char* key;
        std::string AdSettings::*field;
        const char* format;
    };
    const Unit units[] = {{"interstitialAdUnitId", &AdSettings::interstitialAdUnitId, "interstitial"},
                          {"rewardedAdUnitId", &AdSettings::rewardedAdUnitId, "rewarded"},
                          {"bannerAdUnitId", &AdSettings::bannerAdUnitId, "banner"},
                          {"mrecAdUnitId", &AdSettings::mrecAdUnitId, "medium rectangle"}};
    for (const Unit& u : units) {
        std::string id = text(j, u.key, file, faults);
        // `s.*u.field` means s.*(u.field), the member that this row names. A malformed identifier
        // is never stored, so `unitOf` gives an empty string for that format while the others keep
        // working.
        if (isWellFormedAdUnitId(id))
            s.*u.field = id;
        else if (!(id.empty() && misspelt(u.key)))
            faults.push_back(file + ": /" + u.key + ": " +
                             (id.empty() ? std::string("not set") : "malformed " + maskedKey(id)) +
                             "; it takes 16 lowercase hexadecimal digits; " + u.format + " ads are off");
    }
    // The house object is optional: when it is absent the defaults stand without a fault.
    if (auto h = j.find("house"); h != j.end() && !h->is_object())
        faults.push_back(file + ": /house: expected an object of house-ads settings; keeps the defaults");
    if (auto h = j.find("house"); h != j.end() && h->is_object()) {
        HouseAdSettings& o = s.house;
        unknownKeys(*h, kHouseKeys, "/house", file, faults, meant);
        if (auto it = h->find("catalogue"); it != h->end() && it->is_string())
            o.catalogue = it->get<std::string>();
        // The upper bounds are enforced only here: 60 seconds for the delays and the closing time,
        // 600 for the reward countdown.
        number(*h, "fillRate", o.fillRate, 0, 1, file, faults);
        number(*h, "initDelay", o.initDelay, 0, 60, file, faults);
        number(*h, "loadDelay", o.loadDelay, 0, 60, file, faults);
        number(*h, "closeAfter", o.closeAfter, 0, 60, file, faults);
        number(*h, "rewardAfter", o.rewardAfter, 0, 600, file, faults);
        if (auto it = h->find("rewardLabel"); it != h->end() && it->is_string())
            o.rewardLabel = it->get<std::string>();
        if (auto it = h->find("rewardAmount"); it != h->end()) {
            // The range is checked as a 64-bit value before the narrowing to int. An unsigned
            // number too large for int64_t turns negative and fails the first bound:
            // 18446744073709551615 reads as -1. A number written 3.0 is a float to the JSON
            // library and is refused.
            if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 1'000'000)
                o.rewardAmount = it->get<int>();
            else
                faults.push_back(file + ": /house/rewardAmount: expected a whole number from 0 to 1000000; keeps " +
                                 std::to_string(o.rewardAmount));
        }
        if (auto it = h->find("pauseGame"); it != h->end() && it->is_boolean())
            o.pauseGame = it->get<bool>();
        if (auto it = h->find("seed"); it != h->end()) {
            // The parser stores a non-negative whole number as unsigned, so -1 and 1.0 both fail
            // this test before the range is looked at.
            if (it->is_number_unsigned() && it->get<uint64_t>() <= UINT32_MAX)
                o.seed = it->get<uint32_t>();
            else
                faults.push_back(file + ": /house/seed: expected a whole number from 0 to 4294967295; keeps " +
                                 std::to_string(o.seed));
        }
    }
    return s;
}

namespace {
// `validate` reads the file as the game will, and names every slip in it.
const bool kChecked [[maybe_unused]] =
    registerContentCheck("ads/settings.json", [](const std::string& file, std::vector<std::string>& faults) {
        std::string text, why;
        if (!readWholeFile(file, 1 << 20, text, why)) {
            faults.push_back(file + ": cannot be read: " + why);
            return;
        }
        // With exceptions off, broken JSON comes back as a discarded value instead of throwing.
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded())
            faults.push_back(file + ": not valid JSON; ads are off");
        else
            AdSettings::parse(j, file, faults);
    });
}  // namespace

// Each early return gives default settings, whose empty key keeps ads off, so a caller needs no
// separate failure result.
AdSettings AdSettings::load(const std::string& path, std::vector<std::string>& faults) {
    std::string full;
    if (!Assets::resolvePath(path, full)) {
        faults.push_back(path + ": not a path under content/; ads are off");
        return {};
    }
    // With an error_code, is_regular_file answers false for a missing or unreachable path instead
    // of throwing.
    std::error_code ec;
    std::ifstream in;
    // A folder (or a pipe) opens as a stream and then throws on the first read.
    if (std::filesystem::is_regular_file(full, ec))
        in.open(full, std::ios::binary);
    if (!in.is_open()) {
        faults.push_back(path + ": no ads settings file; ads are off");
        return {};
    }
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        faults.push_back(path + ": not valid JSON; ads are off");
        return {};
    }
    // Passes the path as it was given, not the resolved one, so fault lines name the file under
    // content/.
    return parse(j, path, faults);
}

}  // namespace tx
