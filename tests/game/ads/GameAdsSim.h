#pragma once
// A world with house ads on and the game's AdController in it.
#include "engine/ui/Graphics.h"
#include "game/ads/AdController.h"
#include "game/ads/AdManager.h"
#include "tests/engine/ads/AdsSim.h"

namespace tx::test {

struct ControllerFixture {
    TempContent content;
    Sim sim;
    AdService* ads = nullptr;
    AdEventLog events;
    AdController* controller = nullptr;

    explicit ControllerFixture(AdSettings s = quickSettings()) {
        writeHouseInventory(content);
        uiScreen(sim);
        ads = &adService(sim, s);
        events.attach(*ads);
        SceneObject& o = sim.spawn("Ads");
        controller = o.attach<AdController>();
        sim.run(0.5f);  // initialised, first loads answered
    }
    static AdSettings quickSettings() {
        AdSettings s = testAdSettings();
        s.house.loadDelay = 0;  // answers on the next frame: retry times read straight
        return s;
    }
    HouseAdProvider& house() { return *ads->house(); }
    /// Closes the full-screen ad on screen once its close button shows.
    void closeAd() {
        for (int i = 0; i < 600 && house().fullscreenShowing() && !house().closeFullscreen(); ++i)
            sim.step();
        sim.step();
    }
    size_t logCount(std::string_view text) const {
        size_t n = 0;
        for (const LogLine& l : Log::lines())
            n += l.text == text;
        return n;
    }
};

}  // namespace tx::test
