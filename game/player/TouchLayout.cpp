/*
 * Places the touch controls of a canvas as rectangles in canvas units, with the origin at the
 * bottom left, and keeps a player's own placement in the preferences for each screen shape. Stored
 * text is decoded, merged over the made placement, clamped and checked; a layout that fails falls
 * back to the made one as a whole. Saved layouts are right-handed, and mirroring happens only on
 * the way to the screen. The listener at the end applies this on scene load, ahead of the
 * controls' start.
 */
#include "game/player/TouchLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "game/player/InputModeSwitch.h"

namespace touchlayout {
namespace {

constexpr float kEps = 0.5f;  // canvas units: rounding in a stored file is no misfit

// Rectangles that touch, or intrude by no more than kEps, do not count: one ending at 100 and
// another starting at 99.6 are apart.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xEnd() - kEps && b.x < a.xEnd() - kEps && a.y < b.yEnd() - kEps && b.y < a.yEnd() - kEps;
}

Vector2 center(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

Rect around(Vector2 c, float w, float h) { return {c.x - w / 2, c.y - h / 2, w, h}; }

// The twin of a control whose name says which side it belongs to.
std::string twinOf(const std::string& name) {
    // Swaps the first side word found, so LeftStick gives RightStick. A name with neither word
    // gives an empty string, which mirrored reads as no twin.
    size_t at = name.find("Left");
    if (at != std::string::npos)
        return name.substr(0, at) + "Right" + name.substr(at + 4);
    at = name.find("Right");
    if (at != std::string::npos)
        return name.substr(0, at) + "Left" + name.substr(at + 5);
    return {};
}

// Height over width of the made picture; a control with no width counts as square instead of
// dividing by zero.
float shapeOf(const TouchControl& c) { return c.extraSize.x > 0 ? c.extraSize.y / c.extraSize.x : 1; }

}  // namespace

// Screens of the same shape share one entry: 1920 x 1080 and 1280 x 720 both give
// TouchLayout.1.78. A height of 0 is treated as aspect 1.
std::string aspectKey(int w, int h) {
    double aspect = h > 0 ? static_cast<double>(w) / h : 1.0;
    char text[32];
    std::snprintf(text, sizeof text, "TouchLayout.%.2f", aspect);
    return text;
}

// Records the direct children that take pointers, with the placement they have at the moment of
// the call. Call it before apply, since defaults and apply treat these values as the made ones.
std::vector<TouchControl> controlsOf(SceneObject& canvas) {
    std::vector<TouchControl> out;
    std::set<std::string> seen;
    for (Transform* t : canvas.transform().children()) {
        auto* r = dynamic_cast<RectTransform*>(t);
        Graphic* g = t->sceneObject().component<Graphic>();
        // Layouts are keyed by name, so a second control with the same name is left out. The
        // insert comes last in the test so that a child rejected for another reason does not use
        // up its name.
        if (!r || !g || !g->takesPointers || !seen.insert(t->sceneObject().name()).second)
            continue;
        TouchControl c;
        c.name = t->sceneObject().name();
        c.rect = r;
        // Differing anchors mean the control stretches with the canvas. Such areas follow other
        // rules than buttons in misfit, apply and stored.
        c.area = r->lowerAnchor != r->upperAnchor;
        c.lowerAnchor = r->lowerAnchor;
        c.upperAnchor = r->upperAnchor;
        c.pivot = r->pivot;
        c.anchoredPosition = r->anchoredPosition;
        c.extraSize = r->extraSize;
        out.push_back(std::move(c));
    }
    return out;
}

Vector2 canvasSize(SceneObject& canvas) {
    // The canvas is laid out first so that the rectangle read below is current for this screen.
    if (Canvas* c = canvas.component<Canvas>())
        c->layout();
    auto* r = dynamic_cast<RectTransform*>(&canvas.transform());
    if (!r)
        return {};
    Rect rc = r->rect();
    return {rc.width, rc.height};
}

TouchLayout defaults(const std::vector<TouchControl>& controls, Vector2 C) {
    TouchLayout out;
    for (const TouchControl& c : controls) {
        // The made placement, whatever the control was moved to since.
        Vector2 anchored = c.anchoredPosition;
        // The part of the size that comes from stretched anchors; it is zero for a button. For
        // example, on a canvas 1920 wide, a button anchored at x = 1 with pivot 1, offset -100 and
        // width 200 has its pivot at 1820 and its left edge at 1620.
        Vector2 span{(c.upperAnchor.x - c.lowerAnchor.x) * C.x, (c.upperAnchor.y - c.lowerAnchor.y) * C.y};
        Vector2 size{span.x + c.extraSize.x, span.y + c.extraSize.y};
        Vector2 pivotAt{c.lowerAnchor.x * C.x + span.x * c.pivot.x + anchored.x,
                        c.lowerAnchor.y * C.y + span.y * c.pivot.y + anchored.y};
        out[c.name] = {pivotAt.x - c.pivot.x * size.x, pivotAt.y - c.pivot.y * size.y, size.x, size.y};
    }
    return out;
}

// Flips every rectangle across the width, then trades places between Left and Right twins so that
// each keeps the side its name gives. On a width of 1920, twins centred at 200 and 1700 flip to
// 1720 and 220; after the trade the left one sits at 220 and the right one at 1720. The result is
// the plain flip if the trade makes two controls overlap that did not before.
TouchLayout mirrored(const TouchLayout& layout, float width) {
    TouchLayout out;
    for (const auto& [name, r] : layout)
        out[name] = {width - r.xEnd(), r.y, r.width, r.height};
    TouchLayout swapped = out;
    // Reads from out and writes to swapped, as trading within one map would hand the second twin a
    // centre that had already moved.
    for (const auto& [name, r] : out) {
        std::string twin = twinOf(name);
        auto it = out.find(twin);
        if (twin.empty() || it == out.end())
            continue;
        // Only the centres are traded; each control keeps its own size.
        swapped[name] = around(center(it->second), r.width, r.height);
    }
    // Twins of different sizes might collide where the other one was: then plain mirroring.
    for (const auto& [a, ra] : swapped)
        for (const auto& [b, rb] : swapped)
            if (a < b && overlaps(ra, rb) && !overlaps(out.at(a), out.at(b)))
                return out;
    return swapped;
}

// Returns the first problem found as text for the log, or an empty string when the layout fits.
std::string misfit(const TouchLayout& layout, const std::vector<TouchControl>& controls, Vector2 C) {
    for (const TouchControl& c : controls) {
        auto it = layout.find(c.name);
        if (it == layout.end())
            return c.name + " has no place";
        const Rect& r = it->second;
        // Written as a negated test so that a NaN coordinate, for which every comparison is false,
        // is reported as well.
        if (!(r.x >= -kEps && r.y >= -kEps && r.xEnd() <= C.x + kEps && r.yEnd() <= C.y + kEps))
            return c.name + " leaves the screen";
        // y grows upwards, so the band reserved at the top starts at C.y - kTopBand. Areas may
        // reach into it.
        if (!c.area && r.yEnd() > C.y - kTopBand + kEps)
            return c.name + " reaches the level's buttons at the top";
        if (c.area) {
            if (r.width < kMinAreaSide - kEps || r.height < kMinAreaSide - kEps)
                return c.name + " is too small";
        } else if (r.width < c.extraSize.x * kMinScale - kEps || r.width > c.extraSize.x * kMaxScale + kEps) {
            return c.name + " is too small or too large";
        }
    }
    // Runs after the loop above has found a place for every control; otherwise at() would throw.
    // Areas are left out, so buttons may lie on top of them.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (!controls[i].area && !controls[j].area &&
                overlaps(layout.at(controls[i].name), layout.at(controls[j].name)))
                return controls[i].name + " overlaps " + controls[j].name;
    return {};
}

void clampInto(TouchLayout& layout, Vector2 C) {
    for (auto& [name, r] : layout) {
        // The size is cut before the position, because clamp needs an upper bound that is not
        // below 0. A control 300 wide at x = 1700 on a canvas of 1920 moves to 1620.
        r.width = std::min(r.width, C.x);
        r.height = std::min(r.height, C.y);
        r.x = std::clamp(r.x, 0.0f, C.x - r.width);
        r.y = std::clamp(r.y, 0.0f, C.y - r.height);
    }
}

// Works back from a rectangle to anchors, pivot and offset, the reverse of defaults. It starts
// from the recorded values and not from the live transform, so applying twice gives the same
// result as applying once.
void apply(const std::vector<TouchControl>& controls, const TouchLayout& layout, Vector2 C, bool mirrorAnchors) {
    for (const TouchControl& c : controls) {
        RectTransform* r = c.rect.get();
        auto it = layout.find(c.name);
        if (!r || it == layout.end())
            continue;
        const Rect& p = it->second;
        Vector2 aMin = c.lowerAnchor, aMax = c.upperAnchor, pivot = c.pivot, extraSize = c.extraSize;
        float scale = 1;
        if (c.area) {
            // A fixed rectangle hung from the nearer bottom corner.
            aMin = aMax = {0, 0};
            pivot = {0, 0};
            extraSize = {p.width, p.height};
        } else {
            // A button is resized through its scale while extraSize stays as made: a picture 200
            // wide placed at 300 gets scale 1.5.
            scale = c.extraSize.x > 0 ? p.width / c.extraSize.x : 1;
        }
        // The rectangles are already mirrored by now; this flips the anchors and pivot to match.
        // The new minimum comes from the old maximum, which keeps them in order: 0.1 to 0.4
        // becomes 0.6 to 0.9.
        if (mirrorAnchors) {
            float lo = 1 - aMax.x, hi = 1 - aMin.x;
            aMin.x = lo;
            aMax.x = hi;
            pivot.x = 1 - pivot.x;
        }
        Vector2 span{(aMax.x - aMin.x) * C.x, (aMax.y - aMin.y) * C.y};
        Vector2 size{span.x + extraSize.x, span.y + extraSize.y};
        Vector2 pivotAt{p.x + pivot.x * size.x * scale, p.y + pivot.y * size.y * scale};
        r->lowerAnchor = aMin;
        r->upperAnchor = aMax;
        r->pivot = pivot;
        r->extraSize = extraSize;
        r->setLocalScale({scale, scale, 1});
        // The offset is measured from the anchor to the pivot. With C.x 1920, anchor 1, pivot 0.5
        // and size 200 at scale 1.5, a left edge at 1500 puts the pivot at 1650 and the offset at
        // -270.
        r->setAnchoredPosition(
            {pivotAt.x - aMin.x * C.x - span.x * pivot.x, pivotAt.y - aMin.y * C.y - span.y * pivot.y});
    }
}

std::string encode(const TouchLayout& layout) {
    Json j = Json::object();
    for (const auto& [name, r] : layout) {
        // One decimal keeps the text short, and the rounding error stays well below the kEps that
        // misfit allows.
        auto round1 = [](float v) { return std::round(v * 10) / 10; };
        j[name] = {round1(r.x), round1(r.y), round1(r.width), round1(r.height)};
    }
    return j.dump();
}

// Checks everything into a local layout and assigns it at the very end, so on failure the caller's
// layout is untouched and why names the reason. An empty object is valid and gives an empty
// layout.
bool decode(std::string_view text, TouchLayout& layout, std::string& why) {
    // With exceptions turned off, malformed text comes back as a discarded value, tested below.
    Json j = Json::parse(std::string(text), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a layout";
        return false;
    }
    TouchLayout out;
    for (const auto& [name, v] : j.items()) {
        if (!v.is_array() || v.size() != 4) {
            why = name + " is not [x, y, width, height]";
            return false;
        }
        float f[4];
        for (int i = 0; i < 4; ++i) {
            // Tested as double before the conversion to float, so a huge number is refused here
            // instead of turning into an infinite coordinate.
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) || std::fabs(v[i].get<double>()) > 1e6) {
                why = name + " has a value that is no size";
                return false;
            }
            f[i] = v[i].get<float>();
        }
        if (f[2] <= 0 || f[3] <= 0) {
            why = name + " has no size";
            return false;
        }
        out[name] = {f[0], f[1], f[2], f[3]};
    }
    layout = std::move(out);
    return true;
}

bool leftHanded() { return Preferences::readInt(kLeftHandedKey, 0) != 0; }
void setLeftHanded(bool on) { Preferences::writeInt(kLeftHandedKey, on ? 1 : 0); }

// Returns the made layout when nothing is stored or the stored one is unusable. The result is
// right-handed; the caller mirrors it if needed.
TouchLayout stored(const std::vector<TouchControl>& controls, Vector2 C, int w, int h) {
    TouchLayout made = defaults(controls, C);
    std::string key = aspectKey(w, h);
    if (!Preferences::has(key))
        return made;
    TouchLayout read;
    std::string why;
    if (!decode(Preferences::readString(key), read, why)) {
        Log::warning("the stored touch layout " + key + " cannot be read (" + why + "); using the default layout");
        return made;
    }
    // Starting from the made layout means a control absent from the stored text still gets a
    // place, while stored names that match no control are ignored.
    TouchLayout out = made;
    for (const TouchControl& c : controls) {
        auto it = read.find(c.name);
        if (it == read.end())
            continue;
        Rect r = it->second;
        // The width decides: a picture made 200 x 100 and stored as 300 x 90 becomes 300 x 150
        // around the same centre.
        if (!c.area)  // a button keeps its picture's shape
            r = around(center(r), r.width, r.width * shapeOf(c));
        out[c.name] = r;
    }
    // Clamping before the check lets a control that sticks out a little be moved in, rather than
    // costing the player the whole layout.
    clampInto(out, C);
    std::string bad = misfit(out, controls, C);
    if (!bad.empty()) {
        Log::warning("the stored touch layout " + key + " no longer fits (" + bad + "); using the default layout");
        return made;
    }
    return out;
}

// Expects the unmirrored layout; one already mirrored would be flipped a second time by
// applyStored.
void store(const TouchLayout& rightHanded, int w, int h) { Preferences::writeString(aspectKey(w, h), encode(rightHanded)); }

void forget(int w, int h) { Preferences::erase(aspectKey(w, h)); }

void applyStored(SceneObject& canvas) {
    int w = Screen::width(), h = Screen::height();
    bool left = leftHanded();
    // Nothing chosen: the rig stays exactly as its file made it.
    if (!left && !Preferences::has(aspectKey(w, h)))
        return;
    // The size comes back as zero when the canvas has no RectTransform, and the test below then
    // leaves the rig alone.
    Vector2 C = canvasSize(canvas);
    std::vector<TouchControl> controls = controlsOf(canvas);
    if (controls.empty() || C.x <= 0 || C.y <= 0)
        return;
    TouchLayout layout = stored(controls, C, w, h);
    // The left hand needs both steps: mirrored moves the rectangles, and the flag passed to apply
    // flips the anchors under them.
    if (left)
        layout = mirrored(layout, C.x);
    apply(controls, layout, C, left);
}

}  // namespace touchlayout

namespace {
// Every level's rig lays out its touch canvas before its controls start (they remember where
// they rest at start).
const bool g_appliesTouchLayout [[maybe_unused]] = SceneManager::addLoadedListener([](World& world, const Json&) {
    // A switch with no touch canvas assigned is passed over.
    for (InputModeSwitch* s : world.findAll<InputModeSwitch>(true))
        if (SceneObject* canvas = s->touchControls.get())
            touchlayout::applyStored(*canvas);
});
}  // namespace
