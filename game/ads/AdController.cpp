/*
 * Turns advertising SDK events into log lines and further requests. Creation copies the settings
 * and claims the shared instance, start subscribes to the SDK's initialised report, and that
 * report sets up the four formats in turn. Each set-up subscribes its handlers through `on`, then
 * requests an ad or creates a view. From there the fullscreen formats run themselves: a dismissed
 * or undisplayable ad leads straight to a new load, and a failed load to a delayed one. Unit
 * identifiers have to be in place before set-up, since an empty one turns its format's calls into
 * no-ops.
 */
#include "game/ads/AdController.h"

#include <algorithm>
#include <cmath>

TX_REGISTER(AdController);

void AdController::describe(Schema<AdController>& s) {
    s.field("_adUnitId", &AdController::_adUnitId, "interstitial unit; empty: the ads settings' one");
    s.op("SetAdUnitId", &AdController::SetAdUnitId)
        .op("LoadInterstitial", &AdController::LoadInterstitial)
        .op("ShowInterstitialIfReady", &AdController::ShowInterstitialIfReady)
        .op("LoadRewardedAd", &AdController::LoadRewardedAd)
        .op("ShowRewardedIfReady", &AdController::ShowRewardedIfReady)
        .op("ShowInterstitialNow", &AdController::ShowInterstitialNow)
        .op("ShowRewardedNow", &AdController::ShowRewardedNow)
        .op("ShowBannerAd", &AdController::ShowBannerAd)
        .op("HideBannerAd", &AdController::HideBannerAd)
        .op("ShowMRecAd", &AdController::ShowMRecAd)
        .op("HideMRecAd", &AdController::HideMRecAd)
        .op("InitializeInterstitialAds", &AdController::InitializeInterstitialAds)
        .op("InitializeRewardedAds", &AdController::InitializeRewardedAds)
        .op("InitializeBannerAds", &AdController::InitializeBannerAds)
        .op("InitializeMRecAds", &AdController::InitializeMRecAds);
    s.help(
        "The bridge to the advertising SDK; one per run, kept across scene loads. Key and units come "
        "from content/ads/settings.json.");
}

// Searches the current world only while nothing is remembered, and remembers what it finds. With
// no current world the result is an empty reference, so callers have to test it.
Ref<AdController> AdController::Instance() {
    if (!s_instance)
        if (World* w = World::current())
            s_instance = w->findFirst<AdController>();
    return s_instance;
}

// Keeps one bit per format in `m_setUpFormats`: a format whose enumerator is 2 would own bit 4.
// The bit is set before the handlers are subscribed, so a repeated call gets false.
bool AdController::setUpOnce(AdFormat f) {
    // Its handlers subscribed twice would answer every event twice.
    unsigned bit = 1u << static_cast<unsigned>(f);
    if (m_setUpFormats & bit)
        return false;
    m_setUpFormats |= bit;
    return true;
}

// Capping the exponent stops the growth: attempt 1 gives 2 seconds, attempt 3 gives 8, and
// attempts 6 and 7 both give 64.
float AdController::retryDelay(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

template <class... A, class F>
void AdController::on(AdEvent<A...>& event, F body) {
    // The closure holds a reference rather than `this`, so an event that arrives after the
    // controller is destroyed finds null and does nothing.
    Ref<AdController> self = this;
    AdSubscription id = event.subscribe([self, body](const A&... args) {
        if (AdController* c = self.get())
            body(*c, args...);
    });
    // The event is captured by reference and has to outlive this entry; `removed` runs the entry
    // to end the subscription.
    m_unsubscribe.push_back([&event, id] { event.unsubscribe(id); });
}

// The handlers go on once; the load (or the view's creation) runs on every call, so a scene
// asking again gets a fresh ad.
bool AdController::beginSetUp(const std::string& unitId, AdFormat f) {
    // The order of the two tests matters: an empty unit stops before `setUpOnce`, so the format
    // isn't marked and can still subscribe later once it has a unit. False therefore means either
    // no unit or handlers already in place.
    return !unitId.empty() && setUpOnce(f);
}

void AdController::onRevenuePaid(AdEvent<std::string, AdInfo>& event, std::string line) {
    on(event, [line = std::move(line)](AdController& c, const std::string&, const AdInfo&) {
        c.logInfo(line);
        (void)c.sdk().configuration();
    });
}

void AdController::created() {
    // `Instance` may find this very controller by its search, hence the comparison with `this`
    // before calling it a duplicate.
    Ref<AdController> first = Instance();
    if (first && first.get() != this) {
        // Only one controller may drive the SDK, or every handler would run twice.
        m_duplicate = true;
        logWarning("another AdController is already running; this one removes its object");
        world().remove(sceneObject());
        // Leaving here keeps a duplicate's key and units empty and the shared instance untouched;
        // `start` also checks the flag.
        return;
    }
    s_instance = this;
    AdService& ads = sdk();
    const AdSettings& s = ads.settings();
    sdkKey = s.sdkKey;
    interstitialAdUnitId = s.interstitialAdUnitId;
    rewardedAdUnitId = s.rewardedAdUnitId;
    bannerAdUnitId = s.bannerAdUnitId;
    mrecAdUnitId = s.mrecAdUnitId;
    // A unit given in the scene wins; the settings' unit is only the fallback, so it has to be
    // copied first.
    if (_adUnitId.empty())
        _adUnitId = interstitialAdUnitId;
    if (s.enabled()) {
        ads.setSdkKey(sdkKey);
        ads.initialize();
    }
    sceneObject().setName("AdController");
    world().keepAcrossLoads(sceneObject());
}

void AdController::start() {
    if (m_duplicate || sdkKey.empty())
        return;
    AdService& ads = sdk();
    // Subscribing comes before `initialize`, so a report sent during that call is not missed. If
    // the check below then sees the SDK initialised as well, `m_formatsSetUp` makes the second
    // call return at once.
    on(ads.initializedEvent, [](AdController& c, const AdConfiguration& config) { c.OnSdkInitialized(config); });
    ads.setSdkKey(sdkKey);
    ads.initialize();
    // The SDK reports once a run: a controller that comes after that report sets up at once.
    if (ads.isInitialized())
        OnSdkInitialized(ads.configuration());
}

void AdController::removed() {
    for (auto& u : m_unsubscribe)
        u();
    // Emptied so that a second call cannot unsubscribe the same identifiers again.
    m_unsubscribe.clear();
}

void AdController::OnSdkInitialized(const AdConfiguration&) {
    if (m_formatsSetUp)
        return;
    m_formatsSetUp = true;
    logInfo("SDK initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// ---- interstitial ------------------------------------------------------------------------------
void AdController::InitializeInterstitialAds() {
    // Both false cases go to the load, which itself ignores an empty unit.
    if (!beginSetUp(interstitialAdUnitId, AdFormat::Interstitial))
        return LoadInterstitial();
    FullscreenAdEvents& e = sdk().interstitial;
    on(e.loaded, [](AdController& c, const std::string&, const AdInfo&) {
        c.logInfo("Interstitial loaded");
        c.interstitialRetryAttempt = 0;
    });
    on(e.loadFailed, [](AdController& c, const std::string&, const AdError& error) {
        // Counted before the delay is worked out, so the first failure waits 2 seconds and the
        // second 4. A successful load sets the count back to zero.
        c.interstitialRetryAttempt++;
        float delay = retryDelay(c.interstitialRetryAttempt);
        c.logInfo(std::string("Interstitial failed to load with error code: ") + errorCodeName(error.code));
        c.callLater("LoadInterstitial", delay);
    });
    on(e.displayFailed, [](AdController& c, const std::string&, const AdError& error, const AdInfo&) {
        c.logInfo(std::string("Interstitial failed to display with error code: ") + errorCodeName(error.code));
        // A display failure reloads at once and leaves the retry count alone; only failed loads
        // are spaced out.
        c.LoadInterstitial();
    });
    on(e.hidden, [](AdController& c, const std::string&, const AdInfo&) {
        c.logInfo("Interstitial dismissed");
        c.LoadInterstitial();
    });
    onRevenuePaid(e.revenuePaid, "Interstitial revenue paid");
    LoadInterstitial();
}

void AdController::LoadInterstitial() {
    // The settings' unit decides whether the format is on, while `_adUnitId` is what gets
    // requested. A placement written there has no effect when the settings have no interstitial
    // unit.
    if (!interstitialAdUnitId.empty())
        sdk().loadInterstitial(_adUnitId);
}

void AdController::ShowInterstitialIfReady() {
    if (!interstitialAdUnitId.empty() && sdk().isInterstitialReady(_adUnitId))
        sdk().showInterstitial(_adUnitId);
}

void AdController::ShowInterstitialNow() {
    // Skips the readiness check and shows the settings' unit, whatever `_adUnitId` holds.
    if (!interstitialAdUnitId.empty())
        sdk().showInterstitial(interstitialAdUnitId);
}

// ---- rewarded ----------------------------------------------------------------------------------
void AdController::InitializeRewardedAds() {
    if (!beginSetUp(rewardedAdUnitId, AdFormat::Rewarded))
        return LoadRewardedAd();
    RewardedAdEvents& e = sdk().rewarded;
    on(e.loaded, [](AdController& c, const std::string&, const AdInfo&) {
        c.logInfo("Rewarded ad loaded");
        c.rewardedRetryAttempt = 0;
    });
    on(e.loadFailed, [](AdController& c, const std::string&, const AdError& error) {
        c.rewardedRetryAttempt++;
        float delay = retryDelay(c.rewardedRetryAttempt);
        c.logInfo(std::string("Rewarded ad failed to load with error code: ") + errorCodeName(error.code));
        c.callLater("LoadRewardedAd", delay);
    });
    on(e.displayFailed, [](AdController& c, const std::string&, const AdError& error, const AdInfo&) {
        c.logInfo(std::string("Rewarded ad failed to display with error code: ") + errorCodeName(error.code));
        c.LoadRewardedAd();
    });
    on(e.displayed, [](AdController& c, const std::string&, const AdInfo&) { c.logInfo("Rewarded ad displayed"); });
    on(e.clicked, [](AdController& c, const std::string&, const AdInfo&) { c.logInfo("Rewarded ad clicked"); });
    on(e.hidden, [](AdController& c, const std::string&, const AdInfo&) {
        c.logInfo("Rewarded ad dismissed");
        c.LoadRewardedAd();
    });
    // The reward is only logged; its contents are not used here.
    on(e.rewardReceived, [](AdController& c, const std::string&, const AdReward&, const AdInfo&) {
        c.logInfo("Rewarded ad received reward");
    });
    onRevenuePaid(e.revenuePaid, "Rewarded ad revenue paid");
    LoadRewardedAd();
}

void AdController::LoadRewardedAd() {
    if (!rewardedAdUnitId.empty())
        sdk().loadRewarded(rewardedAdUnitId);
}

void AdController::ShowRewardedIfReady() {
    if (!rewardedAdUnitId.empty() && sdk().isRewardedReady(rewardedAdUnitId))
        sdk().showRewarded(rewardedAdUnitId);
}

void AdController::ShowRewardedNow() {
    if (!rewardedAdUnitId.empty())
        sdk().showRewarded(rewardedAdUnitId);
}

// ---- views -------------------------------------------------------------------------------------
void AdController::InitializeBannerAds() {
    if (!beginSetUp(bannerAdUnitId, AdFormat::Banner))
        return createBanner();
    ViewAdEvents& e = sdk().banner;
    on(e.loaded, [](AdController& c, const std::string&, const AdInfo&) { c.logInfo("Banner ad loaded"); });
    // Unlike the fullscreen formats, a failed view load is only logged: no count is kept and no
    // retry is scheduled here.
    on(e.loadFailed, [](AdController& c, const std::string&, const AdError& error) {
        c.logInfo(std::string("Banner ad failed to load with error code: ") + errorCodeName(error.code));
    });
    on(e.clicked, [](AdController& c, const std::string&, const AdInfo&) { c.logInfo("Banner ad clicked"); });
    onRevenuePaid(e.revenuePaid, "Banner ad revenue paid");
    createBanner();
}

void AdController::createBanner() {
    // Needed because `InitializeBannerAds` comes here even when there is no unit.
    if (bannerAdUnitId.empty())
        return;
    sdk().createBanner(bannerAdUnitId, ViewPlace::Top);
    // Follows the creation because it applies to that unit's banner; the last component, 1, makes
    // the black opaque.
    sdk().setBannerBackground(bannerAdUnitId, {0, 0, 0, 1});
}

void AdController::InitializeMRecAds() {
    if (!beginSetUp(mrecAdUnitId, AdFormat::MediumRectangle))
        return createMRec();
    ViewAdEvents& e = sdk().mediumRectangle;
    on(e.loaded, [](AdController& c, const std::string&, const AdInfo&) { c.logInfo("MRec ad loaded"); });
    on(e.loadFailed, [](AdController& c, const std::string&, const AdError& error) {
        c.logInfo(std::string("MRec ad failed to load with error code: ") + errorCodeName(error.code));
    });
    on(e.clicked, [](AdController& c, const std::string&, const AdInfo&) { c.logInfo("MRec ad clicked"); });
    onRevenuePaid(e.revenuePaid, "MRec ad revenue paid");
    createMRec();
}

void AdController::createMRec() {
    if (!mrecAdUnitId.empty())
        sdk().createMediumRectangle(mrecAdUnitId, ViewPlace::Bottom);
}

void AdController::ShowBannerAd() {
    if (!bannerAdUnitId.empty())
        sdk().showBanner(bannerAdUnitId);
}
void AdController::HideBannerAd() {
    if (!bannerAdUnitId.empty())
        sdk().hideBanner(bannerAdUnitId);
}
void AdController::ShowMRecAd() {
    if (!mrecAdUnitId.empty())
        sdk().showMediumRectangle(mrecAdUnitId);
}
void AdController::HideMRecAd() {
    if (!mrecAdUnitId.empty())
        sdk().hideMediumRectangle(mrecAdUnitId);
}
