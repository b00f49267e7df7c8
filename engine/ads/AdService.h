#pragma once
// The advertising SDK as game code sees it: a service of the world (it outlives scene loads)
// that takes the SDK key, initialises once, loads, checks and shows interstitial and rewarded
// ads, creates, shows and hides banner and medium-rectangle views, and raises the SDK events.
//
// Every event reaches its handlers on the main thread, at frame step 2 (beginFrame), whatever
// thread the provider answered on; never from inside the call that caused it. A request the
// SDK refuses (before initialisation, a malformed unit id, a format switched off) is answered
// by the failure event of that format, so callers' retry cycles see it like any other failure.
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/ads/AdSettings.h"
#include "engine/scene/World.h"

namespace tx {

class HouseAdProvider;

class AdService : public Service {
public:
    explicit AdService(World& world);
    ~AdService() override;
    const char* name() const override { return "ads"; }

    // ---- events (subscribe on the main thread)
    AdEvent<AdConfiguration> initializedEvent;
    FullscreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    ViewAdEvents banner;
    ViewAdEvents mediumRectangle;

    // ---- settings and initialisation
    /// The deployment settings, read from content/ads/settings.json on first use (faults are
    /// logged, one line each) unless `useSettings` gave them first.
    const AdSettings& settings();
    void useSettings(AdSettings s);
    void setSdkKey(const std::string& key);
    /// Starts initialisation; later calls change nothing, so the event comes once a run.
    void initialize();
    bool isInitialized() const { return m_config.initialized; }
    AdConfiguration configuration() const { return m_config; }

    // ---- full-screen ads
    void loadInterstitial(const std::string& unit) { load(AdFormat::Interstitial, unit); }
    bool isInterstitialReady(const std::string& unit) const { return isReady(AdFormat::Interstitial, unit); }
    void showInterstitial(const std::string& unit, const std::string& placement = {},
                          const std::string& customData = {}) {
        show(AdFormat::Interstitial, unit, placement, customData);
    }
    void loadRewarded(const std::string& unit) { load(AdFormat::Rewarded, unit); }
    bool isRewardedReady(const std::string& unit) const { return isReady(AdFormat::Rewarded, unit); }
    void showRewarded(const std::string& unit, const std::string& placement = {},
                        const std::string& customData = {}) {
        show(AdFormat::Rewarded, unit, placement, customData);
    }

    // ---- views
    void createBanner(const std::string& unit, ViewPlace position) {
        createView(AdFormat::Banner, unit, position);
    }
    void setBannerBackground(const std::string& unit, Color c) { setViewBackground(AdFormat::Banner, unit, c); }
    void showBanner(const std::string& unit) { setViewVisible(AdFormat::Banner, unit, true); }
    void hideBanner(const std::string& unit) { setViewVisible(AdFormat::Banner, unit, false); }
    void destroyBanner(const std::string& unit) { destroyView(AdFormat::Banner, unit); }
    void createMediumRectangle(const std::string& unit, ViewPlace position) { createView(AdFormat::MediumRectangle, unit, position); }
    void showMediumRectangle(const std::string& unit) { setViewVisible(AdFormat::MediumRectangle, unit, true); }
    void hideMediumRectangle(const std::string& unit) { setViewVisible(AdFormat::MediumRectangle, unit, false); }
    void destroyMediumRectangle(const std::string& unit) { destroyView(AdFormat::MediumRectangle, unit); }

    // ---- the provider
    /// Replaces the provider; only before initialisation. The house provider is the default.
    void setProvider(std::unique_ptr<AdProvider> p);
    AdProvider& provider();
    /// The built-in provider when it serves, for its scripted failures; nullptr otherwise.
    HouseAdProvider* house();

    void beginFrame() override;

private:
    class Queue;
    void load(AdFormat f, const std::string& unit);
    bool isReady(AdFormat f, const std::string& unit) const;
    void show(AdFormat f, const std::string& unit, const std::string& placement, const std::string& customData);
    void createView(AdFormat f, const std::string& unit, ViewPlace position);
    void setViewBackground(AdFormat f, const std::string& unit, Color c);
    void setViewVisible(AdFormat f, const std::string& unit, bool visible);
    void destroyView(AdFormat f, const std::string& unit);
    /// Why a request for `unit` of `f` cannot go to the provider; none when it can.
    std::optional<AdErrorCode> refusal(AdFormat f, const std::string& unit) const;
    void deliver();

    World& m_world;
    std::unique_ptr<Queue> m_queue;
    std::unique_ptr<AdProvider> m_provider;
    bool m_haveSettings = false;
    AdSettings m_settings;
    std::string m_key;
    bool m_initRequested = false;
    AdConfiguration m_config;
    std::set<std::pair<AdFormat, std::string>> m_views;
};

}  // namespace tx
