#pragma once
// What the advertising layer speaks: ad formats, error codes, the information an event carries,
// and the events themselves (lists of handlers a caller subscribes to and unsubscribes from).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace tx {

enum class AdFormat { Interstitial, Rewarded, Banner, MediumRectangle };
const char* formatName(AdFormat f);
inline bool isFullscreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::Rewarded;
}

/// Why a load or a show failed. `errorCodeName` gives the name logs print.
enum class AdErrorCode {
    Unknown,
    NoFill,             // no ad to serve for this unit right now
    NetworkError,       // the request did not get through
    Timeout,            // it got no answer in time
    MalformedAdUnitId,  // not 16 lowercase hexadecimal digits
    NotInitialised,     // asked before initialisation finished
    FormatDisabled,     // the unit's format is switched off in the ads settings
    NotLoaded,          // show without a loaded ad
    AnotherAdShowing,   // a second full-screen ad while one is on screen
    CannotDisplay,      // the ad could not be put on screen
};
const char* errorCodeName(AdErrorCode code);

/// Where a banner or medium rectangle sits on the screen.
enum class ViewPlace { TopLeft, Top, TopRight, Left, Middle, Right, BottomLeft, Bottom, BottomRight };

struct AdInfo {
    std::string unit;
    AdFormat format = AdFormat::Interstitial;
    std::string providerName;  // the provider that served it ("House")
    std::string adId;   // which ad of the provider's inventory
    std::string placement;    // given to the show call; empty if none
    double revenue = 0;       // of this impression, in US dollars
};

struct AdError {
    AdErrorCode code = AdErrorCode::Unknown;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

/// What initialisation reports.
struct AdConfiguration {
    bool initialized = false;
    std::string providerName;
    std::string countryCode;  // two letters; empty when unknown
    bool testMode = false;
};

/// Identifies a subscription, for `unsubscribe`. Zero is none.
using AdSubscription = uint64_t;

/// Handlers of one SDK event. Raised on the main thread only (AdService delivers), so a
/// handler may subscribe, unsubscribe or destroy things while it runs.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    AdSubscription subscribe(Handler h) {
        m_handlers.push_back({++m_next, std::move(h)});
        return m_next;
    }
    void unsubscribe(AdSubscription id) {
        std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; });
    }
    size_t size() const { return m_handlers.size(); }
    void raise(const Args&... args) const {
        // A copy: handlers may change the list while it is being walked.
        std::vector<Entry> now = m_handlers;
        for (const Entry& e : now)
            if (std::any_of(m_handlers.begin(), m_handlers.end(), [&](const Entry& x) { return x.id == e.id; }))
                // One failing handler must not keep the event from the others.
                try {
                    e.handler(args...);
                } catch (const std::exception& ex) {
                    Log::error(std::string("ads: an event handler failed: ") + ex.what());
                }
    }

private:
    struct Entry {
        AdSubscription id;
        Handler handler;
    };
    std::vector<Entry> m_handlers;
    AdSubscription m_next = 0;
};

/// The events of an interstitial unit; rewarded units add the reward.
struct FullscreenAdEvents {
    AdEvent<std::string, AdInfo> loaded;
    AdEvent<std::string, AdError> loadFailed;
    AdEvent<std::string, AdInfo> displayed;
    AdEvent<std::string, AdError, AdInfo> displayFailed;
    AdEvent<std::string, AdInfo> clicked;
    AdEvent<std::string, AdInfo> hidden;  // the player closed it
    AdEvent<std::string, AdInfo> revenuePaid;
};
struct RewardedAdEvents : FullscreenAdEvents {
    AdEvent<std::string, AdReward, AdInfo> rewardReceived;
};
/// The events of a banner or medium-rectangle view.
struct ViewAdEvents {
    AdEvent<std::string, AdInfo> loaded;
    AdEvent<std::string, AdError> loadFailed;
    AdEvent<std::string, AdInfo> clicked;
    AdEvent<std::string, AdInfo> revenuePaid;
};

}  // namespace tx

TX_ENUM_NAMES(tx::AdFormat, "Interstitial", "Rewarded", "Banner", "MediumRectangle");
TX_ENUM_NAMES(tx::ViewPlace, "TopLeft", "Top", "TopRight", "Left", "Middle", "Right", "BottomLeft", "Bottom",
              "BottomRight");
