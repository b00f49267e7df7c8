/*
 * Stands between game code and whichever ad provider is installed. Requests are checked here
 * first; those that pass go to the provider, and refused load, show and view creation requests are
 * answered with a failure event. Both the provider's answers and these refusals land in one locked
 * queue, and beginFrame raises them as events, so game code is never called back from inside its
 * own request or on a provider's thread. Requests are refused until the provider's initialisation
 * answer has been delivered, not merely asked for.
 */
#include "engine/ads/AdService.h"

#include "engine/ads/HouseAds.h"
#include "engine/core/Log.h"

namespace tx {

namespace {
enum class Kind { Initialized, Loaded, LoadFailed, Displayed, CannotDisplay, Clicked, Hidden, Reward, Revenue };
// The queue fills this partly by position, as in {kind, format, unit, info, error}, and partly by
// designated names, which must follow declaration order. Moving a field therefore affects the push
// calls below.
struct Pending {
    Kind kind;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdInfo info;
    AdError error;
    AdReward reward;
    AdConfiguration config;
};
}  // namespace

/// Answers from the provider, kept until the main thread delivers them.
class AdService::Queue final : public AdSink {
public:
    void initialized(const AdConfiguration& c) override { push({.kind = Kind::Initialized, .config = c}); }
    void loaded(AdFormat f, const std::string& u, const AdInfo& i) override { push({Kind::Loaded, f, u, i}); }
    void loadFailed(AdFormat f, const std::string& u, const AdError& e) override {
        push({.kind = Kind::LoadFailed, .format = f, .unit = u, .error = e});
    }
    void displayed(AdFormat f, const std::string& u, const AdInfo& i) override { push({Kind::Displayed, f, u, i}); }
    void displayFailed(AdFormat f, const std::string& u, const AdError& e, const AdInfo& i) override {
        push({Kind::CannotDisplay, f, u, i, e});
    }
    void clicked(AdFormat f, const std::string& u, const AdInfo& i) override { push({Kind::Clicked, f, u, i}); }
    void hidden(AdFormat f, const std::string& u, const AdInfo& i) override { push({Kind::Hidden, f, u, i}); }
    void rewardReceived(const std::string& u, const AdReward& r, const AdInfo& i) override {
        // The sink call carries no format, so Rewarded is filled in here; that is what sends the
        // answer down the full-screen branch of deliver.
        push({.kind = Kind::Reward, .format = AdFormat::Rewarded, .unit = u, .info = i, .reward = r});
    }
    void revenuePaid(AdFormat f, const std::string& u, const AdInfo& i) override { push({Kind::Revenue, f, u, i}); }

    // Empties the queue under the lock and hands the entries out, so handlers run with the lock
    // free. A handler that calls load and is refused pushes again; that would deadlock if the lock
    // were still held, and instead the answer waits for the next frame.
    std::vector<Pending> take() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_pending, {});
    }

private:
    // Taken by value, so the strings are copied before the lock is held and only a move happens
    // under it.
    void push(Pending p) {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(p));
    }
    std::mutex m_mutex;
    std::vector<Pending> m_pending;
};

AdService::AdService(World& world)
    : m_world(world), m_queue(std::make_unique<Queue>()), m_provider(std::make_unique<HouseAdProvider>()) {}
// Defined here because Queue is a complete type only in this file, and destroying the pointer to
// it needs that.
AdService::~AdService() = default;

// Reads the file on first use and keeps the result even if there were faults, so they are logged
// once and the file is not read again.
const AdSettings& AdService::settings() {
    if (!m_haveSettings) {
        std::vector<std::string> faults;
        m_settings = AdSettings::load("ads/settings.json", faults);
        for (const std::string& f : faults)
            Log::error(f);
        m_haveSettings = true;
        if (auto* h = house())
            h->configure(m_settings.house);
    }
    return m_settings;
}

// Marks the settings as present, so a later settings() call does not replace them with the file's.
void AdService::useSettings(AdSettings s) {
    m_settings = std::move(s);
    m_haveSettings = true;
    if (auto* h = house())
        h->configure(m_settings.house);
}

// Only stores the key; it is checked in initialize, and a change after a successful request has no
// effect.
void AdService::setSdkKey(const std::string& key) {
    m_key = key;
}

void AdService::initialize() {
    if (m_initRequested)
        return;
    if (!isWellFormedSdkKey(m_key)) {
        // Not remembered as requested: a well-formed key set later may still start it.
        Log::error("ads: cannot initialise with the SDK key " + maskedKey(m_key) +
                   "; it takes 86 letters, digits, '-' or '_'");
        return;
    }
    // Called for its side effect: refusal() is const and reads m_settings directly, so the
    // settings must be loaded before any request can pass.
    settings();
    m_initRequested = true;
    m_provider->initialize(m_key, *m_queue);
}

void AdService::setProvider(std::unique_ptr<AdProvider> p) {
    // Once initialised, a provider has been given the queue to answer into and may have work under
    // way, so it is not swapped after that. A null pointer is refused too, as the rest of the
    // class uses m_provider unchecked.
    if (m_initRequested || !p) {
        Log::error("ads: the provider can only be replaced before initialisation");
        return;
    }
    m_provider = std::move(p);
    // Settings that were already loaded went to the previous provider, so a new house provider
    // gets them now. If none are loaded yet, settings() will pass them on later.
    if (auto* h = house(); h && m_haveSettings)
        h->configure(m_settings.house);
}
AdProvider& AdService::provider() {
    return *m_provider;
}
HouseAdProvider* AdService::house() {
    // Null when another provider is installed, so callers test the result before configuring it.
    return dynamic_cast<HouseAdProvider*>(m_provider.get());
}

// Returns the first reason to turn a request down, or nullopt if it may go ahead. A format counts
// as switched off when the settings hold no unit for it.
std::optional<AdErrorCode> AdService::refusal(AdFormat f, const std::string& unit) const {
    if (!m_config.initialized)
        return AdErrorCode::NotInitialised;
    if (!isWellFormedAdUnitId(unit))
        return AdErrorCode::MalformedAdUnitId;
    if (m_settings.unitOf(f).empty())
        return AdErrorCode::FormatDisabled;
    return std::nullopt;
}

namespace {
std::string refusalText(AdErrorCode c, AdFormat f, const std::string& unit) {
    switch (c) {
        case AdErrorCode::NotInitialised:
            return "the SDK is not initialised yet";
        case AdErrorCode::MalformedAdUnitId:
            return maskedKey(unit) + " is not an ad-unit identifier";
        // Covers FormatDisabled, the only other code refusal() returns.
        default:
            return std::string(formatName(f)) + " ads are switched off in the ads settings";
    }
}
}  // namespace

void AdService::load(AdFormat f, const std::string& unit) {
    if (auto c = refusal(f, unit)) {
        // Queued rather than raised at once, so the caller hears of it in a later delivery, the
        // same way as a failure from the provider.
        m_queue->loadFailed(f, unit, {*c, refusalText(*c, f, unit)});
        return;
    }
    m_provider->load(f, unit);
}

bool AdService::isReady(AdFormat f, const std::string& unit) const {
    // A refused unit is simply not ready; asking raises no event, so this can be polled.
    return !refusal(f, unit) && m_provider->isReady(f, unit);
}

void AdService::show(AdFormat f, const std::string& unit, const std::string& placement, const std::string& customData) {
    if (auto c = refusal(f, unit)) {
        // The info is filled in by hand, since no ad was involved: it names the unit, format,
        // provider and placement so a handler can tell which show failed.
        m_queue->displayFailed(f, unit, {*c, refusalText(*c, f, unit)}, {unit, f, m_provider->name(), {}, placement});
        return;
    }
    m_provider->show(f, unit, placement, customData);
}

void AdService::createView(AdFormat f, const std::string& unit, ViewPlace position) {
    if (auto c = refusal(f, unit)) {
        // Reported as a failed load, because deliver raises no display failures for views.
        m_queue->loadFailed(f, unit, {*c, refusalText(*c, f, unit)});
        return;
    }
    // Remembers which views were accepted; the three calls below pass nothing to the provider for
    // a view that is not in this set.
    m_views.insert({f, unit});
    m_provider->createView(f, unit, position);
}

void AdService::setViewBackground(AdFormat f, const std::string& unit, Color c) {
    if (m_views.count({f, unit}))
        m_provider->setViewBackground(f, unit, c);
}
void AdService::setViewVisible(AdFormat f, const std::string& unit, bool visible) {
    if (m_views.count({f, unit}))
        m_provider->setViewVisible(f, unit, visible);
}
void AdService::destroyView(AdFormat f, const std::string& unit) {
    // erase returns 0 for an unknown view, so destroying one twice reaches the provider once.
    if (m_views.erase({f, unit}))
        m_provider->destroyView(f, unit);
}

void AdService::beginFrame() {
    // Ticks before delivering, so answers the provider gives during its tick reach game code in
    // the same frame.
    m_provider->tick(m_world, m_world.time().unscaledDelta);
    deliver();
}

void AdService::deliver() {
    for (Pending& p : m_queue->take()) {
        if (p.kind == Kind::Initialized) {
            if (m_config.initialized)
                continue;  // once a run, whatever a provider sends
            m_config = p.config;
            // Set before the event is raised, so a handler may start loading ads straight away. It
            // is forced to true whatever the provider's configuration says.
            m_config.initialized = true;
            initializedEvent.raise(m_config);
            continue;
        }
        if (isFullscreen(p.format)) {
            // The cast gives both sides of the choice the shared base type, so `e` refers to the
            // real member and not to a copy.
            FullscreenAdEvents& e =
                p.format == AdFormat::Rewarded ? static_cast<FullscreenAdEvents&>(rewarded) : interstitial;
            switch (p.kind) {
                case Kind::Loaded:
                    e.loaded.raise(p.unit, p.info);
                    break;
                case Kind::LoadFailed:
                    e.loadFailed.raise(p.unit, p.error);
                    break;
                case Kind::Displayed:
                    e.displayed.raise(p.unit, p.info);
                    break;
                case Kind::CannotDisplay:
                    e.displayFailed.raise(p.unit, p.error, p.info);
                    break;
                case Kind::Clicked:
                    e.clicked.raise(p.unit, p.info);
                    break;
                case Kind::Hidden:
                    e.hidden.raise(p.unit, p.info);
                    break;
                case Kind::Reward:
                    // Raised on `rewarded` itself rather than through `e`, as the reward event is
                    // not part of the shared full-screen events.
                    rewarded.rewardReceived.raise(p.unit, p.reward, p.info);
                    break;
                case Kind::Revenue:
                    e.revenuePaid.raise(p.unit, p.info);
                    break;
                case Kind::Initialized:
                    // Handled before the switch; listed so that every kind has a case.
                    break;
            }
        } else {
            ViewAdEvents& e = p.format == AdFormat::Banner ? banner : mediumRectangle;
            switch (p.kind) {
                case Kind::Loaded:
                    e.loaded.raise(p.unit, p.info);
                    break;
                case Kind::LoadFailed:
                    e.loadFailed.raise(p.unit, p.error);
                    break;
                case Kind::Clicked:
                    e.clicked.raise(p.unit, p.info);
                    break;
                case Kind::Revenue:
                    e.revenuePaid.raise(p.unit, p.info);
                    break;
                default:
                    break;  // views are neither displayed nor hidden as events
            }
        }
    }
}

}  // namespace tx
