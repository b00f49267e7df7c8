#pragma once
// The built-in provider: house ads that promote the game's own levels. It needs no network:
// its inventory is content/ads/house.json (pictures, titles, a web address each), it draws
// full-screen ads and views on canvases of its own above the game, and it imitates a network's
// latency and fill (HouseAdSettings) and, for tests, scripted failures.
//
// Full-screen ads cover the screen; the close button appears after `closeAfter` seconds.
// A rewarded ad counts `rewardAfter` seconds down and grants its reward when the count ends;
// closed earlier, it grants nothing. Banners span the screen's width at their edge with their
// background colour; medium rectangles sit at their position. Tapping an ad opens its web
// address (http or https only) and raises the clicked event.
//
//   "ads": [{ "id": "level-hall", "formats": ["Interstitial", "Rewarded"],
//             "image": "ads/level_hall.png", "title": "...", "text": "...",
//             "url": "https://..." }]
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/AdProvider.h"
#include "engine/ads/AdSettings.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace tx {

class SceneObject;
class GuiTexture;
class Text;

/// One ad of the house inventory.
struct HouseCreative {
    std::string id;
    std::vector<AdFormat> formats;
    std::string image;  // under content/; a still serves for video ads too
    std::string title;
    std::string text;
    std::string url;  // empty, or an http(s) address
};

class HouseAdProvider final : public AdProvider {
public:
    HouseAdProvider();
    ~HouseAdProvider() override;

    const char* name() const override { return "House"; }
    void configure(const HouseAdSettings& s);
    const HouseAdSettings& settings() const { return m_settings; }
    /// The inventory, read from the catalogue on first use; bad entries are logged and left out.
    const std::vector<HouseCreative>& inventory();

    // ---- scripted outcomes, used by the next requests in order
    /// The next `count` loads (of `only` that format, or of any) fail with `code`.
    void failNextLoads(AdErrorCode code, int count = 1, std::optional<AdFormat> only = {});
    /// The next full-screen show fails with `code` and the ad is discarded.
    void failNextShow(AdErrorCode code = AdErrorCode::CannotDisplay);

    // ---- what is on screen
    bool fullscreenShowing() const { return m_show.has_value(); }
    /// Seconds until the close button appears (0 once it shows); -1 without an ad.
    float closeAvailableIn() const;
    /// Seconds left of a rewarded ad's countdown; -1 without one.
    float rewardIn() const;
    /// What the close button does; false (nothing happens) before it appears.
    bool closeFullscreen();
    /// What tapping the ad does.
    void clickFullscreen();
    /// The overlay of the ad on screen, the view of a unit; nullptr for none.
    SceneObject* overlay() const;
    SceneObject* view(AdFormat f, const std::string& unit) const;
    bool viewLoaded(AdFormat f, const std::string& unit) const;
    void clickView(AdFormat f, const std::string& unit);

    // ---- AdProvider
    void initialize(const std::string& sdkKey, AdSink& sink) override;
    void load(AdFormat f, const std::string& unit) override;
    bool isReady(AdFormat f, const std::string& unit) const override;
    void show(AdFormat f, const std::string& unit, const std::string& placement,
              const std::string& customData) override;
    void createView(AdFormat f, const std::string& unit, ViewPlace position) override;
    void setViewBackground(AdFormat f, const std::string& unit, Color colour) override;
    void setViewVisible(AdFormat f, const std::string& unit, bool visible) override;
    void destroyView(AdFormat f, const std::string& unit) override;
    void tick(World& world, float realDelta) override;

private:
    using Key = std::pair<AdFormat, std::string>;
    enum class SlotState { Idle, Loading, Ready };
    struct Slot {
        SlotState state = SlotState::Idle;
        float due = 0;
        int creative = -1;
    };
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        AdInfo info;
        int creative = 0;
        float closeIn = 0;
        float rewardIn = 0;
        bool rewarded = false;
        int shownClose = -1, shownReward = -1;  // the counts the texts show
        Ref<SceneObject> root;
        Ref<SceneObject> closeButton;
        Ref<Text> timer;
        Ref<Text> reward;
        bool paused = false;
        float scaleBefore = 1;
        bool cursorFreed = false;
        CursorGrab lockBefore = CursorGrab::Free;
        bool cursorVisibleBefore = true;
    };
    struct View {
        ViewPlace position = ViewPlace::Bottom;
        Color background{0, 0, 0, 0};
        bool visible = false;
        bool loading = true;
        float due = 0;
        int creative = -1;
        bool impressionPaid = false;
        Ref<SceneObject> root;
    };
    struct Script {
        AdErrorCode code;
        std::optional<AdFormat> only;
    };

    /// The outcome of a load answered now: a creative index, or the error.
    int decide(AdFormat f, AdError& error);
    AdInfo infoFor(AdFormat f, const std::string& unit, int creative, const std::string& placement = {}) const;
    void buildOverlay(World& world);
    void layoutOverlay();
    void buildView(World& world, const Key& key, View& v);
    SceneObject& viewsCanvas(World& world);
    void endShow();

    HouseAdSettings m_settings;
    bool m_haveInventory = false;
    std::vector<HouseCreative> m_inventory;
    std::map<AdFormat, int> m_nextCreative;
    std::mt19937 m_rng;
    AdSink* m_sink = nullptr;
    bool m_initializing = false;
    float m_initDue = 0;
    double m_clock = 0;  // real seconds since initialisation began
    World* m_world = nullptr;
    std::map<Key, Slot> m_slots;
    std::map<Key, View> m_views;
    std::deque<Script> m_loadScript;
    std::deque<AdErrorCode> m_showScript;
    std::optional<Showing> m_show;
    Ref<SceneObject> m_viewsCanvas;
    int m_screenW = 0, m_screenH = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // for the buttons' listeners
};

}  // namespace tx
