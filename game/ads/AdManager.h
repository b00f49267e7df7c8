#pragma once
#include "engine/ui/Graphics.h"
#include "game/ads/AdController.h"
#include "game/ads/AdDataRotator.h"

enum class GameState { Wait = 0, Playing = 1, End = 2 };
TX_ENUM_NAMES(GameState, "Wait", "Playing", "End");

/// Timed interstitials during play: at random intervals within `adsClamp` an on-screen
/// countdown ("Ad in 5...") runs and the ad follows, each from a different placement. Also
/// shows an interstitial at the level's start, win or loss when a scene event asks. One per
/// scene; the first one created wins.
class AdManager : public Behaviour {
public:
    static inline Ref<AdManager> _Instance;
    Ref<AdDataRotator> adRotator;
    Ref<AdController> adController;
    bool useTimedAds = false;
    Vector2 adsClamp;  // seconds: the shortest and longest interval between timed ads
    float offset = 0;
    float nextAdTime = 0;
    Ref<Text> adCountdownText;
    GameState currentGameState = GameState::Wait;

    static void describe(Schema<AdManager>& s);
    void created() override;
    void start() override;
    void update() override;

    std::string NextPlacement();
    std::string GetLevelStartPlacement();
    std::string GetLevelWinPlacement();
    std::string GetLevelLosePlacement();
    void ShowRotatedAd();
    void ShowLevelStartAd();
    void ShowLevelWinAd();
    void ShowLevelLoseAd();
    void SetPlaying() { currentGameState = GameState::Playing; }
    void SetEnd() { currentGameState = GameState::End; }
    bool IsPlaying() const { return currentGameState == GameState::Playing; }

private:
    Routine Countdown();
    void showAfterCountdown(const std::string& placement);
    bool m_reportedNoInterval = false;
    bool m_duplicate = false;  // removed at the end of the frame; does nothing meanwhile
};
