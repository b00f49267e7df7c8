/*
 * Serves the game's own ads from a JSON catalogue and plays the part of an ad network, with
 * delays, missing fills and scripted failures. Load and view requests only note a due time; the
 * tick, counting real seconds, settles them, reports to the sink, builds the views and runs the
 * countdowns of the single full-screen ad. Showing turns a ready slot into an overlay, and ending
 * the show undoes its changes to time and cursor. Slots, views and the show refer to an ad by its
 * index in the inventory. Initialisation must come first, since the sink it stores is used without
 * a check.
 */
#include "engine/ads/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphics.h"

namespace tx {

namespace {

constexpr int kFullscreenOrder = 32000;  // above every canvas a scene may have
// Lower than the full-screen order, so an interstitial covers the banners.
constexpr int kViewsOrder = 31000;
constexpr float kCanvasHeight = 720;  // canvas units: the layout keeps its share of the screen
constexpr float kDp = 1.25f;          // canvas units per density-independent pixel of the ad sizes
// 320 by 50 at 1.25 units each makes a banner of 400 by 62.5 canvas units; the medium rectangle
// comes to 375 by 312.5.
const Vector2 kBannerSize{320 * kDp, 50 * kDp};
const Vector2 kMediumRectangleSize{300 * kDp, 250 * kDp};
const Color kAccent{0.86f, 0.46f, 0.18f, 1};
const Color kInk{0.93f, 0.91f, 0.88f, 1};

bool webAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

/// A UI element under `parent`, placed by anchors, pivot, offset and size.
SceneObject& element(World& w, const std::string& name, Transform& parent, Vector2 lowerAnchor, Vector2 upperAnchor,
                     Vector2 pivot, Vector2 position, Vector2 size) {
    SceneObject& o = w.createObject(name, &parent);
    auto* r = o.attach<RectTransform>();
    r->lowerAnchor = lowerAnchor;
    r->upperAnchor = upperAnchor;
    r->pivot = pivot;
    r->anchoredPosition = position;
    r->extraSize = size;
    r->apply();
    return o;
}
Image& image(SceneObject& o, Color c, std::shared_ptr<GuiTexture> sprite = nullptr) {
    Image& i = *o.attach<Image>();
    i.color = c;
    i.sprite = std::move(sprite);
    return i;
}
// Labels lie on top of buttons, so they let pointers through; otherwise a tap on the words of a
// button would stop at its label.
Text& text(SceneObject& o, std::string s, float size, TextAlign align, Color c = kInk) {
    Text& t = *o.attach<Text>();
    t.text = std::move(s);
    t.fontSize = size;
    t.alignment = align;
    t.color = c;
    t.takesPointers = false;
    return t;
}
// The reference size works out at 1280 by 720. The root is kept across scene loads, so an ad on
// screen survives a change of scene.
SceneObject& canvasRoot(World& w, const std::string& name, int order) {
    SceneObject& o = w.createObject(name);
    o.attach<RectTransform>();
    Canvas& c = *o.attach<Canvas>();
    c.drawOrder = order;
    c.referenceSize = {kCanvasHeight * 16 / 9, kCanvasHeight};
    c.matchHeight = 1;
    c.layout();
    w.keepAcrossLoads(o);
    return o;
}
// Relies on ViewPlace listing its places row by row from the top, three to a row. Top is 1 and
// gives {0.5, 1}; BottomRight is 8, so column 2 and row 2 give {1, 0}. Reordering the enumerators
// would move the views.
Vector2 anchorOf(ViewPlace p) {
    int i = static_cast<int>(p);
    return {(i % 3) * 0.5f, 1 - (i / 3) * 0.5f};
}

}  // namespace

// Reads m_settings while initialising m_rng, so m_settings must stay declared before m_rng in the
// class.
HouseAdProvider::HouseAdProvider() : m_rng(m_settings.seed) {}
// Button listeners hold a weak reference to this flag and test it before they touch the provider,
// so a button that outlives the provider does nothing when pressed.
HouseAdProvider::~HouseAdProvider() {
    *m_alive = false;
}

// Reseeding restarts the fill draws, so a run repeats. Clearing m_haveInventory makes the next
// `inventory` call read the catalogue again, while the position in the round of each format is
// kept.
void HouseAdProvider::configure(const HouseAdSettings& s) {
    m_settings = s;
    m_rng.seed(s.seed);
    m_haveInventory = false;
}

const std::vector<HouseCreative>& HouseAdProvider::inventory() {
    if (m_haveInventory)
        return m_inventory;
    // Set before reading, so a missing or broken catalogue is logged once and not again on each
    // load.
    m_haveInventory = true;
    m_inventory.clear();
    const std::string& path = m_settings.catalogue;
    std::string full;
    std::ifstream in;
    std::error_code ec;
    // A folder (or a pipe) opens as a stream and then throws on the first read.
    if (Assets::resolvePath(path, full) && std::filesystem::is_regular_file(full, ec))
        in.open(full, std::ios::binary);
    // A stream that was never opened still tests true. Parsing it finds no text and gives a
    // discarded value, which the check below turns away just like broken JSON or a file of another
    // shape.
    Json j = in ? Json::parse(in, nullptr, false) : Json();
    if (!j.is_object() || !j.contains("ads") || !j["ads"].is_array()) {
        Log::error(path + ": no house ads (expected an object with an \"ads\" list); every load finds no fill");
        return m_inventory;
    }
    const Json& ads = j["ads"];
    for (size_t i = 0; i < ads.size(); ++i) {
        const Json& a = ads[i];
        std::string where = path + ": /ads/" + std::to_string(i);
        if (!a.is_object()) {
            Log::error(where + ": expected an object; left out");
            continue;
        }
        HouseCreative c;
        // The fallback id counts positions in the file, including entries that are left out: the
        // third entry is "ad2" even if the second was skipped.
        c.id = a.value("id", "ad" + std::to_string(i));
        c.image = a.value("image", "");
        c.title = a.value("title", "");
        c.text = a.value("text", "");
        c.url = a.value("url", "");
        // A refused address costs the ad only its link: it is still served, and its clicks are
        // still reported.
        if (!c.url.empty() && !webAddress(c.url)) {
            Log::error(where + "/url: only http(s) addresses are opened; this ad opens nothing");
            c.url.clear();
        }
        if (auto f = a.find("formats"); f != a.end() && f->is_array())
            for (const Json& n : *f) {
                bool known = false;
                for (size_t k = 0; k < std::size(EnumNames<AdFormat>::names); ++k)
                    if (n.is_string() && n.get<std::string>() == EnumNames<AdFormat>::names[k]) {
                        // The position in the name table is the enumerator's value, so "Banner" at
                        // index 2 becomes AdFormat::Banner. The table and the enum must keep the
                        // same order.
                        c.formats.push_back(static_cast<AdFormat>(k));
                        known = true;
                    }
                if (!known)
                    Log::error(where + "/formats: unknown format " + n.dump() +
                               "; formats are Interstitial, Rewarded, Banner, MediumRectangle");
            }
        // An ad without a format could never be picked by `decide`, so it does not enter the
        // inventory.
        if (c.formats.empty()) {
            Log::error(where + ": no formats; left out");
            continue;
        }
        m_inventory.push_back(std::move(c));
    }
    return m_inventory;
}

// Queues one entry per failure, each used up by one load. Without `only` an entry fits whichever
// format asks next; a count of zero or less queues nothing.
void HouseAdProvider::failNextLoads(AdErrorCode code, int count, std::optional<AdFormat> only) {
    for (int i = 0; i < count; ++i)
        m_loadScript.push_back({code, only});
}
void HouseAdProvider::failNextShow(AdErrorCode code) {
    m_showScript.push_back(code);
}

// Picks the ad that answers a load: an index into the inventory, or -1 with `error` filled in.
// Scripted failures go first and take no random draw. The earliest entry that fits the format is
// used, so with one for Rewarded followed by one for any format, a banner load takes the second
// and the first stays queued.
int HouseAdProvider::decide(AdFormat f, AdError& error) {
    auto scripted = std::find_if(m_loadScript.begin(), m_loadScript.end(),
                                 [f](const Script& s) { return !s.only || *s.only == f; });
    if (scripted != m_loadScript.end()) {
        error = {scripted->code, std::string("scripted ") + errorCodeName(scripted->code)};
        m_loadScript.erase(scripted);
        return -1;
    }
    std::vector<int> fits;
    const auto& inv = inventory();
    for (size_t i = 0; i < inv.size(); ++i)
        if (std::find(inv[i].formats.begin(), inv[i].formats.end(), f) != inv[i].formats.end())
            fits.push_back(static_cast<int>(i));
    // Draws lie in [0, 1), so a fillRate of 1 fills each load that has a fitting ad and 0 fills
    // none. When no ad fits, the test stops before drawing and the random sequence does not
    // advance.
    std::uniform_real_distribution<float> draw(0, 1);
    if (fits.empty() || draw(m_rng) >= m_settings.fillRate) {
        error = {AdErrorCode::NoFill, fits.empty() ? "no house ad of this format" : "no fill"};
        return -1;
    }
    // Round the inventory, so successive ads of a format differ.
    int& next = m_nextCreative[f];
    // With fits {0, 2, 5} the picks run 0, 2, 5, 0. The remainder is taken on reading too, because
    // a new catalogue may offer fewer ads than the stored position: position 2 with one ad left
    // gives 0.
    int pick = fits[static_cast<size_t>(next) % fits.size()];
    next = (next + 1) % static_cast<int>(fits.size());
    return pick;
}

// A creative of -1 stands for no ad and leaves adId empty, as when a show fails because nothing
// was loaded.
AdInfo HouseAdProvider::infoFor(AdFormat f, const std::string& unit, int creative, const std::string& placement) const {
    AdInfo i;
    i.unit = unit;
    i.format = f;
    i.providerName = name();
    if (creative >= 0 && creative < static_cast<int>(m_inventory.size()))
        i.adId = m_inventory[static_cast<size_t>(creative)].id;
    i.placement = placement;
    i.revenue = 0;  // house ads earn nothing
    return i;
}

// ---- initialisation and loading ---------------------------------------------------------------
void HouseAdProvider::initialize(const std::string&, AdSink& sink) {
    // Keeps only the address of the sink, so the sink must outlive its use here. The clock starts
    // again at zero, which is why the due time is just the delay.
    m_sink = &sink;
    m_initializing = true;
    m_initDue = m_settings.initDelay;
    m_clock = 0;
}

// A slot that is loading or already holds an ad ignores the request and raises no second event.
// Otherwise the answer falls due on the provider's clock: asked at 10 s with a delay of 0.5, it
// comes on the first tick at or after 10.5 s.
void HouseAdProvider::load(AdFormat f, const std::string& unit) {
    Slot& s = m_slots[{f, unit}];
    if (s.state != SlotState::Idle)
        return;
    s.state = SlotState::Loading;
    s.due = static_cast<float>(m_clock) + m_settings.loadDelay;
}

// Looks the slot up with find, so that asking about an unknown unit does not create one.
bool HouseAdProvider::isReady(AdFormat f, const std::string& unit) const {
    auto it = m_slots.find({f, unit});
    return it != m_slots.end() && it->second.state == SlotState::Ready;
}

void HouseAdProvider::tick(World& world, float realDelta) {
    // Remembered for the calls that get no world of their own, such as `show` and `destroyView`.
    // Until the first tick, `show` can only fail.
    m_world = &world;
    m_clock += realDelta;
    if (m_initializing && m_clock >= m_initDue) {
        m_initializing = false;
        // Read here, so that faults in the catalogue are logged at initialisation and not at the
        // first load.
        inventory();
        m_sink->initialized({true, name(), "", false});
    }
    for (auto& [key, s] : m_slots) {
        if (s.state != SlotState::Loading || m_clock < s.due)
            continue;
        AdError error;
        int c = decide(key.first, error);
        if (c < 0) {
            // Back to Idle, so the caller can load the unit again; a slot left in Loading would
            // ignore the retry.
            s.state = SlotState::Idle;
            m_sink->loadFailed(key.first, key.second, error);
        } else {
            s.state = SlotState::Ready;
            s.creative = c;
            m_sink->loaded(key.first, key.second, infoFor(key.first, key.second, c));
        }
    }
    for (auto& [key, v] : m_views) {
        // A view asks for an ad once. If that fails, it stays without a creative, showing only its
        // background, until it is created anew.
        if (v.loading && m_clock >= v.due) {
            v.loading = false;
            AdError error;
            int c = decide(key.first, error);
            if (c < 0) {
                m_sink->loadFailed(key.first, key.second, error);
            } else {
                v.creative = c;
                m_sink->loaded(key.first, key.second, infoFor(key.first, key.second, c));
            }
        }
        // Builds the view when it has no object, either because it is new or because the object
        // was destroyed from outside. It also rebuilds when an ad has arrived since: the object
        // then still lacks its "Creative" child. A view whose load takes time is therefore built
        // twice, first as a bare background.
        if (!v.root || (v.creative >= 0 && !v.root->transform().find("Creative")))
            buildView(world, key, v);
        if (v.root && v.root->activeFlag() != v.visible)
            v.root->setActive(v.visible);
        // Paid on the first tick on which the view is both visible and filled, and once per
        // created view. An ad that loads while hidden is paid only after it is shown.
        if (v.visible && v.creative >= 0 && !v.impressionPaid) {
            v.impressionPaid = true;
            m_sink->revenuePaid(key.first, key.second, infoFor(key.first, key.second, v.creative));
        }
    }
    if (m_show) {
        Showing& s = *m_show;
        if (!s.root) {  // destroyed under us (every object cleared): the ad ends as if closed
            endShow();
        } else {
            // Clamped at exactly zero, which the equality tests below rely on.
            s.closeIn = std::max(0.0f, s.closeIn - realDelta);
            // Once rewardIn reaches zero this block is not entered again, so a show grants its
            // reward no more than once. The two countdowns are independent: with the defaults of 5
            // and 15 seconds the player may close from 5 s on, but doing so before 15 s forfeits
            // the reward.
            if (s.rewarded && s.rewardIn > 0) {
                s.rewardIn = std::max(0.0f, s.rewardIn - realDelta);
                if (s.rewardIn == 0)
                    m_sink->rewardReceived(s.unit, {m_settings.rewardLabel, m_settings.rewardAmount}, s.info);
            }
            // The active flag makes this swap happen once and not on each later frame.
            if (s.closeButton && s.closeIn == 0 && !s.closeButton->activeFlag()) {
                s.closeButton->setActive(true);
                if (s.timer)  // the close button takes the count's place
                    if (Transform* box = s.timer->transform().parent())
                        box->sceneObject().setActive(false);
            }
            // Texts change once a second: made only then, not every frame.
            int closeCount = static_cast<int>(std::ceil(s.closeIn));
            // Counts are rounded up: 4.2 s left shows 5, and 0 is reached only when the time is
            // really over. An ad without a reward uses -1.
            int rewardCount = s.rewarded ? static_cast<int>(std::ceil(s.rewardIn)) : -1;
            if (closeCount != s.shownClose || rewardCount != s.shownReward) {
                s.shownClose = closeCount;
                s.shownReward = rewardCount;
                if (s.timer)
                    s.timer->text = closeCount > 0 ? std::to_string(closeCount) : "";
                if (s.reward)
                    s.reward->text =
                        rewardCount > 0 ? "Reward in " + std::to_string(rewardCount) + " s" : "Reward granted";
            }
            // The picture is fitted to the screen size last recorded by `layoutOverlay`, so it is
            // laid out again after a resize or rotation.
            if (Screen::width() != m_screenW || Screen::height() != m_screenH)
                layoutOverlay();
        }
    }
}

// ---- full-screen ads ----------------------------------------------------------------------------
void HouseAdProvider::show(AdFormat f, const std::string& unit, const std::string& placement, const std::string&) {
    Slot& s = m_slots[{f, unit}];
    AdInfo info = infoFor(f, unit, s.state == SlotState::Ready ? s.creative : -1, placement);
    // Tested before the slot is touched, so an ad refused because another is on screen stays ready
    // and can be shown later.
    if (m_show) {
        m_sink->displayFailed(f, unit, {AdErrorCode::AnotherAdShowing, "another ad is on screen"}, info);
        return;
    }
    if (s.state != SlotState::Ready) {
        m_sink->displayFailed(f, unit, {AdErrorCode::NotLoaded, "no ad is loaded for this unit"}, info);
        return;
    }
    s.state = SlotState::Idle;  // an ad is shown once; the next needs its own load
    // From here on the slot is already spent, so a scripted failure uses up the loaded ad and the
    // unit needs a new load.
    if (!m_showScript.empty()) {
        AdErrorCode code = m_showScript.front();
        m_showScript.pop_front();
        m_sink->displayFailed(f, unit, {code, std::string("scripted ") + errorCodeName(code)}, info);
        return;
    }
    if (!m_world) {
        m_sink->displayFailed(f, unit, {AdErrorCode::CannotDisplay, "nothing to draw on yet"}, info);
        return;
    }
    // Member by member: assigning a braced temporary to the optional left it empty in the
    // sanitizer build (GCC 12).
    Showing& n = m_show.emplace();
    n.format = f;
    n.unit = unit;
    n.info = info;
    n.creative = s.creative;
    n.closeIn = m_settings.closeAfter;
    n.rewardIn = m_settings.rewardAfter;
    n.rewarded = f == AdFormat::Rewarded;
    // Reads the countdowns, the creative and the reward flag from m_show, so those must be filled
    // in before this call.
    buildOverlay(*m_world);
    if (m_settings.pauseGame) {
        m_show->paused = true;
        m_show->scaleBefore = m_world->time().scale;
        m_world->setTimeScale(0);
    }
    // A captured mouse could not reach the close button.
    if (Input::cursorGrab() != CursorGrab::Free || !Input::cursorVisible()) {
        m_show->cursorFreed = true;
        m_show->lockBefore = Input::cursorGrab();
        m_show->cursorVisibleBefore = Input::cursorVisible();
        Input::setCursorGrab(CursorGrab::Free);
        Input::setCursorVisible(true);
    }
    // Reported only once the overlay stands. The revenue event follows although house ads earn 0,
    // so its handlers are exercised as well.
    m_sink->displayed(f, unit, info);
    m_sink->revenuePaid(f, unit, info);
}

// Seconds until the ad may be closed: 0 means it can be closed now, -1 that no ad is showing.
float HouseAdProvider::closeAvailableIn() const {
    return m_show ? m_show->closeIn : -1;
}
// Gives -1 when nothing is showing and also when the ad on screen carries no reward.
float HouseAdProvider::rewardIn() const {
    return m_show && m_show->rewarded ? m_show->rewardIn : -1;
}
SceneObject* HouseAdProvider::overlay() const {
    return m_show ? m_show->root.get() : nullptr;
}

// Refuses while the countdown runs, and so does the close button, which goes through here. True
// means that the ad was on screen and has ended.
bool HouseAdProvider::closeFullscreen() {
    if (!m_show || m_show->closeIn > 0)
        return false;
    endShow();
    return true;
}

// Needs a running show. Its state is moved out and m_show emptied first, so by the time the sink
// hears that the ad is hidden, the provider is free for the next one.
void HouseAdProvider::endShow() {
    Showing s = std::move(*m_show);
    m_show.reset();
    // The root may already be gone when the tick ends a show whose objects were destroyed.
    if (s.root && m_world)
        m_world->remove(*s.root);
    // Give time back only if nothing else (a pause menu) changed it meanwhile.
    if (s.paused && m_world && m_world->time().scale == 0)
        m_world->setTimeScale(s.scaleBefore);
    // As with time, the cursor is put back only if it is still free, so a grab that the game set
    // meanwhile is left alone.
    if (s.cursorFreed && Input::cursorGrab() == CursorGrab::Free) {
        Input::setCursorGrab(s.lockBefore);
        Input::setCursorVisible(s.cursorVisibleBefore);
    }
    m_sink->hidden(s.format, s.unit, s.info);
}

// The index is valid because a show starts only from a ready slot, which holds a picked creative.
// The ad stays open after a click, and the click is reported even when there is no address to
// open.
void HouseAdProvider::clickFullscreen() {
    if (!m_show)
        return;
    const std::string& url = m_inventory[static_cast<size_t>(m_show->creative)].url;
    if (!url.empty())
        Application::openLink(url);
    m_sink->clicked(m_show->format, m_show->unit, m_show->info);
}

void HouseAdProvider::buildOverlay(World& w) {
    Showing& s = *m_show;
    const HouseCreative& c = m_inventory[static_cast<size_t>(s.creative)];
    SceneObject& root = canvasRoot(w, s.rewarded ? "House ad (rewarded)" : "House ad", kFullscreenOrder);
    s.root = root;
    Transform& t = root.transform();
    std::weak_ptr<bool> alive = m_alive;
    // Makes a button listener out of a member function. The flag is tested before `this` is used,
    // because the buttons belong to the world and may outlive the provider.
    auto onClick = [this, alive](void (HouseAdProvider::*fn)()) {
        return [this, alive, fn](const Value&) {
            if (auto a = alive.lock(); a && *a)
                (this->*fn)();
        };
    };
    // The backdrop takes every touch, so nothing under the ad reacts to one.
    image(element(w, "Backdrop", t, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), {0.02f, 0.02f, 0.03f, 1});
    // The size given here is provisional; `layoutOverlay` replaces it with one that fits the
    // screen.
    SceneObject& picture = element(w, "Picture", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1280, 720});
    std::shared_ptr<GuiTexture> sprite = c.image.empty() ? nullptr : Assets::load<GuiTexture>(c.image);
    // Without a picture the same element becomes a dark plate, so it can still be clicked.
    image(picture, sprite ? Color::white : Color{0.1f, 0.1f, 0.12f, 1}, sprite);
    picture.attach<Button>()->onClick.addListener(onClick(&HouseAdProvider::clickFullscreen));

    SceneObject& caption = element(w, "Caption", t, {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 150});
    // The caption lies over the picture but ignores pointers, so a tap beside the play button
    // still counts as a click on the picture.
    image(caption, {0, 0, 0, 0.72f}).takesPointers = false;
    // The text starts 40 units from the left and is 400 narrower than the bar, so it ends 360 from
    // the right edge. The play button takes up the last 320, which leaves a gap of 40.
    text(element(w, "Title", caption.transform(), {0, 0}, {1, 1}, {0, 1}, {40, -18}, {-400, -36}), c.title, 44,
         TextAlign::TopLeft);
    text(element(w, "Body", caption.transform(), {0, 0}, {1, 1}, {0, 0}, {40, 18}, {-400, -90}), c.text, 28,
         TextAlign::BottomLeft, {0.75f, 0.74f, 0.72f, 1});
    SceneObject& cta = element(w, "Play", caption.transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {280, 84});
    image(cta, kAccent);
    cta.attach<Button>()->onClick.addListener(onClick(&HouseAdProvider::clickFullscreen));
    text(element(w, "Label", cta.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "PLAY NOW", 34,
         TextAlign::Center, {0.05f, 0.04f, 0.03f, 1});

    SceneObject& badge = element(w, "Badge", t, {0, 1}, {0, 1}, {0, 1}, {24, -24}, {64, 36});
    image(badge, {0.95f, 0.8f, 0.2f, 1}).takesPointers = false;
    text(element(w, "Label", badge.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "Ad", 24,
         TextAlign::Center, {0.05f, 0.04f, 0.03f, 1});

    SceneObject& timer = element(w, "Timer", t, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72});
    image(timer, {0, 0, 0, 0.6f}).takesPointers = false;
    s.timer = text(element(w, "Label", timer.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "", 34,
                   TextAlign::Center);
    // Shares its corner and size with the timer, so only one of the two may be active at a time.
    SceneObject& close = element(w, "Close", t, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72});
    image(close, {0, 0, 0, 0.75f});
    close.attach<Button>()->onClick.addListener([this, alive](const Value&) {
        if (auto a = alive.lock(); a && *a)
            closeFullscreen();
    });
    text(element(w, "Label", close.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "X", 40,
         TextAlign::Center);
    // With a closing time of zero the button is there from the start and the timer never appears.
    close.setActive(s.closeIn <= 0);
    timer.setActive(s.closeIn > 0);
    s.closeButton = close;
    if (s.rewarded) {
        SceneObject& r = element(w, "Reward", t, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -24}, {420, 60});
        image(r, {0, 0, 0, 0.6f}).takesPointers = false;
        s.reward = text(element(w, "Label", r.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), "", 32,
                        TextAlign::Center);
    }
    // Written here so the count is already on screen before the next tick.
    s.timer->text = s.closeIn > 0 ? std::to_string(static_cast<int>(std::ceil(s.closeIn))) : "";
    layoutOverlay();
}

void HouseAdProvider::layoutOverlay() {
    // Recorded before the early return, so the comparison in the tick is made against the size
    // last handled.
    m_screenW = Screen::width();
    m_screenH = Screen::height();
    if (!m_show || !m_show->root)
        return;
    auto* canvas = m_show->root->component<Canvas>();
    // The canvas is laid out before its size is read, since the picture is fitted to the root's
    // current size.
    canvas->layout();
    // The picture fits the screen whole, letterboxed, at its own proportions.
    Vector2 area = dynamic_cast<RectTransform&>(m_show->root->transform()).extraSize;
    Transform* p = m_show->root->transform().find("Picture");
    auto* img = p ? p->sceneObject().component<Image>() : nullptr;
    if (!img)
        return;
    // Without a sprite, or with one of zero height, the picture counts as 16:9, which also avoids
    // a division by zero.
    float aspect = img->sprite && img->sprite->height() > 0
                       ? static_cast<float>(img->sprite->width()) / static_cast<float>(img->sprite->height())
                       : 16.0f / 9.0f;
    // The tighter side decides. In an area of 1280 by 720 a 4:3 picture is bound by height and
    // becomes 960 by 720; in one of 960 by 720 a 16:9 picture is bound by width and becomes 960 by
    // 540.
    Vector2 size = area.x / area.y > aspect ? Vector2{area.y * aspect, area.y} : Vector2{area.x, area.x / aspect};
    dynamic_cast<RectTransform&>(*p).setExtraSize(size);
}

// ---- views --------------------------------------------------------------------------------------
SceneObject& HouseAdProvider::viewsCanvas(World& w) {
    // The views share one canvas, made when first needed and made again if it was destroyed.
    if (!m_viewsCanvas)
        m_viewsCanvas = canvasRoot(w, "House ad views", kViewsOrder);
    return *m_viewsCanvas;
}

void HouseAdProvider::createView(AdFormat f, const std::string& unit, ViewPlace position) {
    // A second call for the same unit replaces the view, so it starts over with a new load and a
    // new impression. No object is made here; the next tick builds it, since that needs a world.
    destroyView(f, unit);
    View& v = m_views[{f, unit}];
    v.position = position;
    v.due = static_cast<float>(m_clock) + m_settings.loadDelay;
}

void HouseAdProvider::buildView(World& w, const Key& key, View& v) {
    // A rebuild starts from nothing: the bare background goes before the version with the ad is
    // made.
    if (v.root)
        w.removeNow(*v.root);
    Transform& parent = viewsCanvas(w).transform();
    // Serves as both anchor and pivot, so the view sits flush with its edge: BottomRight gives {1,
    // 0}, its own lower right corner on that of the screen. For a banner the bar uses only the
    // height, and the horizontal part places the ad inside it.
    Vector2 a = anchorOf(v.position);
    bool banner = key.first == AdFormat::Banner;
    Vector2 size = banner ? kBannerSize : kMediumRectangleSize;
    // A banner's background spans the screen's width along its row; the ad sits in it.
    SceneObject& root =
        banner ? element(w, "Banner " + maskedKey(key.second), parent, {0, a.y}, {1, a.y}, {0.5f, a.y}, {}, {0, size.y})
               : element(w, "MediumRectangle " + maskedKey(key.second), parent, a, a, a, {}, size);
    v.root = root;
    image(root, v.background).takesPointers = false;
    if (v.creative >= 0) {
        const HouseCreative& c = m_inventory[static_cast<size_t>(v.creative)];
        SceneObject& ad = element(w, "Creative", root.transform(), {a.x, 0.5f}, {a.x, 0.5f}, {a.x, 0.5f}, {}, size);
        std::shared_ptr<GuiTexture> sprite = c.image.empty() ? nullptr : Assets::load<GuiTexture>(c.image);
        image(ad, sprite ? Color::white : Color{0.1f, 0.1f, 0.12f, 1}, sprite);
        std::weak_ptr<bool> alive = m_alive;
        // The key is captured by value and the view is looked up again on each click, so a press
        // that arrives after the view was destroyed finds nothing and is ignored.
        ad.attach<Button>()->onClick.addListener([this, alive, key](const Value&) {
            if (auto l = alive.lock(); l && *l)
                clickView(key.first, key.second);
        });
        if (banner) {
            // A shade under the title keeps it readable on any picture.
            SceneObject& shade = element(w, "Shade", ad.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
            image(shade, {0, 0, 0, 0.45f}).takesPointers = false;
            // Wrapping is off because the bar is only 62.5 units high, with no room for a second
            // line at this size.
            text(element(w, "Title", shade.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-16, 0}), c.title, 26,
                 TextAlign::Center)
                .wrap = false;
        } else {
            // Measured from the lower edge, the body covers 16 to 82 units and the title 86 to
            // 126, so the two do not overlap.
            text(element(w, "Title", ad.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 86}, {-32, 40}), c.title, 28,
                 TextAlign::BottomLeft);
            text(element(w, "Body", ad.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {-32, 66}), c.text, 20,
                 TextAlign::TopLeft, {0.75f, 0.74f, 0.72f, 1});
        }
    }
    // The view may have been hidden before it had an object, so the stored state is applied to
    // each new build.
    root.setActive(v.visible);
}

void HouseAdProvider::setViewBackground(AdFormat f, const std::string& unit, Color colour) {
    auto it = m_views.find({f, unit});
    if (it == m_views.end())
        return;
    // Stored as well as applied, so the colour survives the rebuild that follows when the ad
    // arrives. A view that was never created ignores the call.
    it->second.background = colour;
    if (it->second.root)
        if (auto* i = it->second.root->component<Image>())
            i->color = colour;
}

void HouseAdProvider::setViewVisible(AdFormat f, const std::string& unit, bool visible) {
    auto it = m_views.find({f, unit});
    if (it == m_views.end())
        return;
    // The stored flag is what counts: the tick and `buildView` bring the object in line with it,
    // so the call also works before the object exists.
    it->second.visible = visible;
    if (it->second.root)
        it->second.root->setActive(visible);
}

void HouseAdProvider::destroyView(AdFormat f, const std::string& unit) {
    auto it = m_views.find({f, unit});
    if (it == m_views.end())
        return;
    // Without a world no tick has run, so there is no object to remove.
    if (it->second.root && m_world)
        m_world->remove(*it->second.root);
    // Dropping the entry also drops a load still pending, so no event for it follows.
    m_views.erase(it);
}

// Gives nullptr for an unknown view and also for one that no tick has built yet.
SceneObject* HouseAdProvider::view(AdFormat f, const std::string& unit) const {
    auto it = m_views.find({f, unit});
    return it == m_views.end() ? nullptr : it->second.root.get();
}
bool HouseAdProvider::viewLoaded(AdFormat f, const std::string& unit) const {
    auto it = m_views.find({f, unit});
    return it != m_views.end() && it->second.creative >= 0;
}
void HouseAdProvider::clickView(AdFormat f, const std::string& unit) {
    auto it = m_views.find({f, unit});
    // A view without an ad has no creative to index, so a click on it is ignored and not reported.
    if (it == m_views.end() || it->second.creative < 0)
        return;
    const HouseCreative& c = m_inventory[static_cast<size_t>(it->second.creative)];
    if (!c.url.empty())
        Application::openLink(c.url);
    m_sink->clicked(f, unit, infoFor(f, unit, it->second.creative));
}

}  // namespace tx
