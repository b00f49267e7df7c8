#pragma once
// What serves the ads behind AdService: the built-in house ads (HouseAds.h), or, on a phone, a
// bridge to an ad network (docs/ads.md). A provider answers every request through its sink,
// from any thread; AdService hands the answers to game code on the main thread.
#include <memory>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/math/Color.h"

namespace tx {

class World;

/// Where a provider reports. Safe to call from any thread.
class AdSink {
public:
    virtual ~AdSink() = default;
    virtual void initialized(const AdConfiguration& config) = 0;
    virtual void loaded(AdFormat f, const std::string& unit, const AdInfo& info) = 0;
    virtual void loadFailed(AdFormat f, const std::string& unit, const AdError& error) = 0;
    virtual void displayed(AdFormat f, const std::string& unit, const AdInfo& info) = 0;
    virtual void displayFailed(AdFormat f, const std::string& unit, const AdError& error, const AdInfo& info) = 0;
    virtual void clicked(AdFormat f, const std::string& unit, const AdInfo& info) = 0;
    virtual void hidden(AdFormat f, const std::string& unit, const AdInfo& info) = 0;
    virtual void rewardReceived(const std::string& unit, const AdReward& reward, const AdInfo& info) = 0;
    virtual void revenuePaid(AdFormat f, const std::string& unit, const AdInfo& info) = 0;
};

/// Requests come from AdService on the main thread, already checked: the SDK is initialised,
/// the unit id is well formed and its format is on.
class AdProvider {
public:
    virtual ~AdProvider() = default;
    virtual const char* name() const = 0;
    /// Called once per run; answers with `sink.initialized`.
    virtual void initialize(const std::string& sdkKey, AdSink& sink) = 0;
    /// Full-screen formats: one ad per unit is loaded at a time; a load while one is loading
    /// or ready changes nothing.
    virtual void load(AdFormat f, const std::string& unit) = 0;
    virtual bool isReady(AdFormat f, const std::string& unit) const = 0;
    virtual void show(AdFormat f, const std::string& unit, const std::string& placement,
                      const std::string& customData) = 0;
    /// Views: created hidden, loading at once.
    virtual void createView(AdFormat f, const std::string& unit, ViewPlace position) = 0;
    virtual void setViewBackground(AdFormat f, const std::string& unit, Color colour) = 0;
    virtual void setViewVisible(AdFormat f, const std::string& unit, bool visible) = 0;
    virtual void destroyView(AdFormat f, const std::string& unit) = 0;
    /// Once a frame on the main thread, before answers are delivered. `realDelta` is unscaled.
    virtual void tick(World&, float /*realDelta*/) {}
};

}  // namespace tx
