/*
 * Runs a countdown and then shows an interstitial, either on a random timer during play or when
 * one of the Show methods is called. Both ways end in Countdown, and they share the controller's
 * _adUnitId: it is set before the countdown starts, used when it ends, and then replaced by the
 * rotator's next pick. start must have found the rotator and controller before the other methods
 * run. Only the timer depends on useTimedAds and the game state; the Show methods do not test
 * them.
 */
#include "game/ads/AdManager.h"

#include <cmath>

TX_REGISTER(AdManager);

void AdManager::describe(Schema<AdManager>& s) {
    s.field("adRotator", &AdManager::adRotator, "placements; empty: the first on this object or its children")
        .field("adController", &AdManager::adController, "empty: on this object or its children, else the running one")
        .field("useTimedAds", &AdManager::useTimedAds)
        .field("adsClamp", &AdManager::adsClamp, "seconds between timed ads, [shortest, longest]")
        .field("offset", &AdManager::offset)
        .field("nextAdTime", &AdManager::nextAdTime)
        .field("adCountdownText", &AdManager::adCountdownText)
        .field("currentGameState", &AdManager::currentGameState);
    s.op("ShowRotatedAd", &AdManager::ShowRotatedAd)
        .op("ShowLevelStartAd", &AdManager::ShowLevelStartAd)
        .op("ShowLevelWinAd", &AdManager::ShowLevelWinAd)
        .op("ShowLevelLoseAd", &AdManager::ShowLevelLoseAd)
        .op("SetPlaying", &AdManager::SetPlaying)
        .op("SetEnd", &AdManager::SetEnd)
        .op("NextPlacement", &AdManager::NextPlacement);
    // The larger component is tested, so {0, 30} passes and {0, 0} is reported. update applies the
    // same test before it starts a timed ad.
    s.check([](const AdManager& m) -> std::string {
        return m.useTimedAds && std::max(m.adsClamp.x, m.adsClamp.y) <= 0
                   ? "AdManager has useTimedAds on but adsClamp gives no positive interval; timed ads stay off"
                   : "";
    });
    s.help("Timed interstitials with an on-screen countdown, from rotating placements; one per scene.");
}

void AdManager::created() {
    // A weak reference: a manager of an unloaded scene no longer counts.
    if (!_Instance)
        _Instance = this;
    else if (_Instance.get() != this) {
        // The object goes only at the end of the frame, so start and update test this flag to keep
        // the duplicate from drawing placements or starting countdowns meanwhile.
        m_duplicate = true;
        world().remove(sceneObject());
    }
}

void AdManager::start() {
    if (m_duplicate)
        return;
    // References already set are kept; the search only fills empty ones.
    if (!adRotator)
        adRotator = sceneObject().componentBelow<AdDataRotator>();
    if (!adController)
        adController = sceneObject().componentBelow<AdController>();
    // The controller lives on its own object, kept from the first scene.
    if (!adController)
        adController = AdController::Instance();
    offset = Random::between(adsClamp.x, adsClamp.y);
    currentGameState = GameState::Playing;
    nextAdTime = Time::time() + offset;
    // Gives the first timed ad an identifier, since Countdown draws a new one only after its ad.
    adController->_adUnitId = adRotator->NextPlacement();
}

void AdManager::update() {
    if (m_duplicate || !useTimedAds || currentGameState != GameState::Playing)
        return;
    if (std::max(adsClamp.x, adsClamp.y) <= 0) {
        // Each frame would start another countdown, each ending in a show and a load.
        if (!m_reportedNoInterval)
            logWarning("adsClamp gives no positive interval; no timed ads in this scene");
        m_reportedNoInterval = true;
        return;
    }
    // The next interval runs from the start of this countdown, not from the ad. With an offset of
    // 40 drawn at time 100, the countdown starts just after 140, and a new offset of 30 puts the
    // next one just after 170.
    if (Time::time() > nextAdTime) {
        offset = Random::between(adsClamp.x, adsClamp.y);
        nextAdTime = Time::time() + offset;
        startSequence(Countdown());
    }
}

Routine AdManager::Countdown() {
    // Without a text there is no wait: the ad step below runs straight away.
    if (adCountdownText) {
        adCountdownText->sceneObject().setActive(true);
        float remaining = 5;
        int shown = -1;  // the text is made only when its number changes, not every frame
        while (remaining > 0) {
            // Rounding up shows 5 at the start, 4 once remaining is 4.0 or less, and 1 until the
            // time runs out, so 0 never appears.
            int n = static_cast<int>(std::ceil(remaining));
            if (adCountdownText && (n != shown || adCountdownText->text.empty())) {
                adCountdownText->text = "Ad in " + std::to_string(n) + "...";
                shown = n;
            }
            remaining -= Time::delta();
            co_await nextFrame();
        }
        // The text is tested again because it can be gone after the frames spent waiting.
        if (adCountdownText) {
            adCountdownText->text.clear();
            adCountdownText->sceneObject().setActive(false);
        }
    }
    if (adController->_adUnitId.empty()) {
        // No placement (an empty rotator, already reported): nothing to show or load.
    } else {
        adController->ShowInterstitialIfReady();
        adController->LoadInterstitial();
    }
    adController->_adUnitId = adRotator->NextPlacement();
}

std::string AdManager::NextPlacement() {
    return adRotator->NextPlacement();
}
std::string AdManager::GetLevelStartPlacement() {
    return adRotator->GetLevelStartInter();
}
std::string AdManager::GetLevelWinPlacement() {
    return adRotator->GetLevelWinInter();
}
std::string AdManager::GetLevelLosePlacement() {
    return adRotator->GetLevelLooseInter();
}

void AdManager::showAfterCountdown(const std::string& placement) {
    // Set before the countdown starts because Countdown takes no argument and reads the identifier
    // from the controller. It holds for this one ad, then the rotation takes over again.
    adController->_adUnitId = placement;
    // A placement nobody asked for yet would never be ready when the countdown ends: the
    // countdown is its time to load.
    if (!world().service<AdService>().isInterstitialReady(placement))
        adController->LoadInterstitial();
    startSequence(Countdown());
}
void AdManager::ShowRotatedAd() {
    showAfterCountdown(NextPlacement());
}
void AdManager::ShowLevelStartAd() {
    showAfterCountdown(GetLevelStartPlacement());
}
void AdManager::ShowLevelWinAd() {
    showAfterCountdown(GetLevelWinPlacement());
}
void AdManager::ShowLevelLoseAd() {
    showAfterCountdown(GetLevelLosePlacement());
}
