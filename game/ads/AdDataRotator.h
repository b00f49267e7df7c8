#pragma once
#include <string>
#include <vector>

#include "game/Game.h"

/// The interstitial placements of a scene: a different one, at random, for every timed ad,
/// and one each for the level's start, win and loss.
class AdDataRotator : public Behaviour {
public:
    std::vector<std::string> interRotatedData;
    std::string levelStartInter;
    std::string levelWinInter;
    std::string levelLooseInter;
    int currentPlacementIndex = 0;

    static void describe(Schema<AdDataRotator>& s);
    /// A placement other than the last one picked; the only one if there is one; empty (logged
    /// once) if there is none.
    std::string NextPlacement();
    std::string GetLevelStartInter() const { return levelStartInter; }
    std::string GetLevelWinInter() const { return levelWinInter; }
    std::string GetLevelLooseInter() const { return levelLooseInter; }
    /// A uniform random integer in [min, maxExclusive).
    static int RandomBetween(int min, int maxExclusive);

private:
    bool m_reportedEmpty = false;
};
