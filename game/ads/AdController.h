#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "game/Game.h"

/// The game's one bridge to the advertising SDK: it initialises the SDK at launch, keeps an
/// interstitial and a rewarded ad loaded (reloading after each show, retrying failed loads after
/// 2, 4 ... 64 seconds), creates the banner (top centre, black) and the medium rectangle
/// (bottom centre), and logs every SDK event. It survives scene loads; its show and hide
/// operations are for buttons and scene events.
///
/// The SDK key and the four unit identifiers are deployment settings, read from
/// content/ads/settings.json at creation; a format whose identifier is malformed stays off.
class AdController : public Behaviour {
public:
    /// The interstitial unit that loads, is checked and is shown; the timed ads write
    /// placements into it. Empty: the settings' interstitial unit.
    std::string _adUnitId;
    // From the ads settings, never from scene data.
    std::string sdkKey;
    std::string interstitialAdUnitId;  // used only by ShowInterstitialNow
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string mrecAdUnitId;

    /// The shared controller: the one remembered, else the first found in the loaded scene.
    /// Empty once its object is destroyed.
    static Ref<AdController> Instance();

    static void describe(Schema<AdController>& s);
    void created() override;
    void start() override;
    void removed() override;

    void SetAdUnitId(std::string id) { _adUnitId = std::move(id); }
    void LoadInterstitial();
    void ShowInterstitialIfReady();
    void LoadRewardedAd();
    void ShowRewardedIfReady();
    void ShowInterstitialNow();
    void ShowRewardedNow();
    void ShowBannerAd();
    void HideBannerAd();
    void ShowMRecAd();
    void HideMRecAd();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void OnSdkInitialized(const AdConfiguration& config);

    /// Consecutive failed loads, for the back-off.
    int interstitialRetries() const { return interstitialRetryAttempt; }
    int rewardedRetries() const { return rewardedRetryAttempt; }

private:
    AdService& sdk() const { return world().service<AdService>(); }
    /// Subscribes `handler` to `event` until this controller goes.
    template <class... A, class F>
    void on(AdEvent<A...>& event, F body);
    /// Seconds before the next attempt after `attempt` failures in a row: 2^min(6, attempt).
    static float retryDelay(int attempt);
    /// True the first time a format is set up.
    bool setUpOnce(AdFormat f);
    /// True when the format has a unit and is set up for the first time now.
    bool beginSetUp(const std::string& unitId, AdFormat f);
    void createBanner();
    void createMRec();
    /// Logs `line` for each paid impression of the format.
    void onRevenuePaid(AdEvent<std::string, AdInfo>& event, std::string line);

    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    static inline Ref<AdController> s_instance;
    bool m_duplicate = false;
    bool m_formatsSetUp = false;  // the SDK's set-up runs once, however often it reports
    unsigned m_setUpFormats = 0;  // formats whose handlers are subscribed
    // The events belong to the world's ads service, which outlives every scene object.
    std::vector<std::function<void()>> m_unsubscribe;
};
