/*
 * Picks an interstitial identifier at random for each call, avoiding the one picked just before.
 * NextPlacement draws an index through RandomBetween and stores it in currentPlacementIndex, which
 * the following call must not repeat. The check registered in describe flags a list too short to
 * rotate.
 */
#include "game/ads/AdDataRotator.h"

TX_REGISTER(AdDataRotator);

void AdDataRotator::describe(Schema<AdDataRotator>& s) {
    s.field("interRotatedData", &AdDataRotator::interRotatedData, "interstitial ad-unit identifiers, two or more")
        .field("levelStartInter", &AdDataRotator::levelStartInter)
        .field("levelWinInter", &AdDataRotator::levelWinInter)
        .field("levelLooseInter", &AdDataRotator::levelLooseInter)
        .field("currentPlacementIndex", &AdDataRotator::currentPlacementIndex);
    s.op("NextPlacement", &AdDataRotator::NextPlacement);
    s.check([](const AdDataRotator& r) -> std::string {
        return r.interRotatedData.size() < 2
                   ? "AdDataRotator rotates through interRotatedData, which needs two or more "
                     "identifiers; with fewer every timed ad uses the same one"
                   : "";
    });
    s.help("Interstitial placements that timed ads rotate through, never the same twice in a row.");
}

int AdDataRotator::RandomBetween(int min, int maxExclusive) {
    return Random::between(min, maxExclusive);
}

std::string AdDataRotator::NextPlacement() {
    const int n = static_cast<int>(interRotatedData.size());
    // With fewer than two entries no other index exists: drawing again would never end.
    if (n == 0) {
        if (!m_reportedEmpty)
            logWarning("interRotatedData is empty: no placement for timed ads");
        m_reportedEmpty = true;
        return {};
    }
    int i = 0;
    // With 3 entries and index 1 stored, draws of 1 are thrown away until 0 or 2 comes up. A lone
    // entry skips the loop and keeps i at 0.
    if (n > 1)
        do
            i = RandomBetween(0, n);
        while (i == currentPlacementIndex);
    currentPlacementIndex = i;
    logInfo("current Ad Placement Index" + std::to_string(i));
    return interRotatedData[static_cast<size_t>(i)];
}
