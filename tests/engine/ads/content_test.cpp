// The shipped ads: settings of the right form and an inventory that serves every format with
// pictures that load.
#include <gtest/gtest.h>

#include "engine/ads/AdService.h"
#include "engine/ads/HouseAds.h"
#include "engine/gui/GuiTexture.h"
#include "tests/support/Sim.h"

using namespace tx;
using namespace tx::test;

TEST(ShippedAds, SettingsAreWellFormedAndEveryFormatHasAnAdWithItsPicture) {
    Sim sim;
    Assets::clear();
    std::vector<std::string> faults;
    AdSettings s = AdSettings::load("ads/settings.json", faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MediumRectangle})
        EXPECT_FALSE(s.unitOf(f).empty()) << formatName(f);

    HouseAdProvider house;
    house.configure(s.house);
    const auto& ads = house.inventory();
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MediumRectangle}) {
        // An ad that lists several formats is counted under each of them, so a single creative can
        // satisfy the check for more than one format.
        size_t n = 0;
        for (const HouseCreative& c : ads)
            n += std::count(c.formats.begin(), c.formats.end(), f);
        EXPECT_GE(n, 1u) << formatName(f);
    }
    for (const HouseCreative& c : ads) {
        // The pictures are loaded through the same typed asset call as a GuiTexture, so a path
        // that names nothing loadable shows up as null together with the id of the ad.
        EXPECT_NE(Assets::load<GuiTexture>(c.image), nullptr) << c.id;
        // Searching backwards from position 0 can match only at index 0, which makes this a prefix
        // test. An empty url gives npos and fails.
        EXPECT_EQ(c.url.rfind("https://", 0), 0u) << c.id;
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
