/*
 * Fits a UI root rectangle to the screen, decides how subtree groups affect what lies below them,
 * and maps screen points onto rectangles. Layout takes one scale factor from the screen or safe
 * area, writes size, position and scale to the root, then applies the rectangles beneath it. A
 * canvas is listed with the event system while it is turned on. Conversions take the result of
 * `pointerCamera`, where nullptr means that world x and y are screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"

namespace tx {

void Canvas::describe(Schema<Canvas>& s) {
    s.field("mode", &Canvas::mode, "Overlay: pointers in screen pixels; Camera: through camera's rays")
        .field("drawOrder", &Canvas::drawOrder, "higher draws on top and is hit first")
        .field("camera", &Canvas::camera, "Camera mode: the camera pointers go through")
        .field("referenceSize", &Canvas::referenceSize, "screen size the layout was made for; 0 x 0 keeps pixelScale")
        .field("matchHeight", &Canvas::matchHeight, "0 scales with the width, 1 with the height")
        .field("pixelScale", &Canvas::pixelScale, "screen pixels per canvas unit without a reference size")
        .field("takesPointers", &Canvas::takesPointers, "whether its graphics take touches and clicks")
        .field("fitSafeArea", &Canvas::fitSafeArea, "the whole layout stays on screen, inside the safe area")
        .help("A screen-space surface for UI elements; needs a RectTransform on its object.");
}
TX_REGISTER(Canvas);

void Canvas::created() {
    // `layout` does nothing without a RectTransform, so one is attached first.
    if (!dynamic_cast<RectTransform*>(&transform()))
        sceneObject().attach<RectTransform>();
    layout();
}
void Canvas::turnedOn() {
    world().service<EventSystem>().addCanvas(*this);
}
void Canvas::turnedOff() {
    // Looks the service up instead of using `service<T>()`, which would create an event system
    // just to remove a canvas from it.
    if (auto* es = world().findService<EventSystem>())
        es->removeCanvas(*this);
}

float Canvas::scaleFactor() const {
    if (fitSafeArea) {
        SafeArea a = Screen::safeArea();
        return scaleFor(a.width, a.height);
    }
    return scaleFor(Screen::width(), Screen::height());
}

float Canvas::scaleFor(int width, int height) const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0)
        return pixelScale > 0 ? pixelScale : 1;
    if (fitSafeArea) {
        // The tighter side wins: a reference of 800 x 600 in an area of 1600 x 900 gives min(2,
        // 1.5) = 1.5.
        float f = std::min(width / referenceSize.x, height / referenceSize.y);
        return f > 0 ? f : 1;
    }
    // Interpolating in log space makes a screen twice as wide and half as tall come out even.
    float lw = std::log2(width / referenceSize.x), lh = std::log2(height / referenceSize.y);
    float f = std::pow(2.0f, lw + (lh - lw) * math::saturate(matchHeight));
    // A zero-sized screen makes the logarithm infinite and f 0 or NaN. The comparison rejects
    // both, and `layout` can divide by the result.
    return f > 0 ? f : 1;
}

const CanvasCamera* Canvas::pointerCamera() const {
    if (mode != CanvasMode::Camera)
        return nullptr;
    // Also nullptr when the reference is empty or names a component that is no CanvasCamera;
    // conversions then take the overlay path.
    return dynamic_cast<const CanvasCamera*>(camera.get());
}

namespace {
void applyTree(Transform& t) {
    if (auto* r = dynamic_cast<RectTransform*>(&t))
        r->apply();
    // Parents go before children, whose anchors are fractions of the parent's rectangle. Plain
    // transforms are passed through to reach rectangles below them.
    for (Transform* c : t.children())
        applyTree(*c);
}
}  // namespace

void Canvas::layout() {
    auto* root = dynamic_cast<RectTransform*>(&transform());
    if (!root)
        return;
    float f = scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Nested canvases keep their own placement in the parent canvas.
    if (!transform().parent() || !transform().parent()->sceneObject().componentAbove<Canvas>()) {
        // With both anchors in the lower-left corner and a central pivot, the position is the
        // canvas centre in pixels, while the size is in canvas units. A 1600 x 900 screen at f = 2
        // gives size 800 x 450 at (800, 450).
        root->lowerAnchor = root->upperAnchor = {0, 0};
        root->pivot = {0.5f, 0.5f};
        if (fitSafeArea) {
            SafeArea a = Screen::safeArea();
            root->extraSize = {static_cast<float>(a.width) / f, static_cast<float>(a.height) / f};
            root->anchoredPosition = {a.x + a.width / 2.0f, a.y + a.height / 2.0f};
        } else {
            root->extraSize = {w / f, h / f};
            root->anchoredPosition = {w / 2, h / 2};
        }
        if (root->localScale() != Vector3{f, f, f})
            root->setLocalScale({f, f, f});
    }
    applyTree(*root);
}

void CanvasGroup::describe(Schema<CanvasGroup>& s) {
    s.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreOuterGroups", &CanvasGroup::ignoreOuterGroups)
        .help("Fades a UI subtree; can stop it taking touches (blocksRaycasts) or reacting (interactable).");
}
TX_REGISTER(CanvasGroup);

float groupAlpha(const Transform& t) {
    float a = 1;
    for (const Transform* p = &t; p; p = p->parent()) {
        bool stop = false;
        p->sceneObject().forEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!stop && g.enabled()) {
                a *= g.alpha;
                // The remaining groups on this object are skipped too, not just those on its
                // ancestors.
                stop = g.ignoreOuterGroups;
            }
        });
        if (stop)
            return a;
        // Tested after the object's groups, so a group on the canvas itself counts but those of an
        // outer canvas do not.
        if (p->sceneObject().component<Canvas>())
            break;
    }
    return a;
}

// The nearest deciding group wins. A cleared flag refuses even if that group ignores outer ones; a
// set flag ends the walk only with `ignoreOuterGroups`. Undecided up to the canvas means allowed.
bool groupAllows(const Transform& t, bool CanvasGroup::*flag) {
    for (const Transform* p = &t; p; p = p->parent()) {
        int verdict = -1;  // -1: undecided; 0 or 1 once a group decides
        p->sceneObject().forEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (verdict < 0 && g.enabled()) {
                if (!(g.*flag))
                    verdict = 0;
                else if (g.ignoreOuterGroups)
                    verdict = 1;
            }
        });
        if (verdict >= 0)
            return verdict == 1;
        if (p->sceneObject().component<Canvas>())
            break;
    }
    return true;
}

bool screenToRectPlane(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera,
                                        Vector3& world) {
    Vector3 planePoint = rect.position(), normal = rect.forward();
    Vector3 origin, dir;
    if (camera) {
        camera->screenRay(screen, origin, dir);
    } else {  // an overlay canvas lies in screen space: look straight along +z
        // Starting one unit before the pivot's depth gives t = 1 for an unrotated rectangle; a
        // tilted one gets its own depth at this pixel.
        origin = {screen.x, screen.y, planePoint.z - 1};
        dir = {0, 0, 1};
    }
    float denom = Vector3::dot(dir, normal);
    // Guards the division below; `world` stays unwritten, so callers must test the result.
    if (std::fabs(denom) < 1e-6f)
        return false;
    float t = Vector3::dot(planePoint - origin, normal) / denom;
    world = origin + dir * t;
    return true;
}

bool screenToRectPoint(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera,
                                        Vector2& local) {
    Vector3 world;
    if (!screenToRectPlane(rect, screen, camera, world))
        return false;
    Vector3 l = rect.toLocal(world);
    local = {l.x, l.y};
    return true;
}

bool rectHasScreenPoint(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera) {
    Vector2 local;
    // The order matters: `local` is set only when the conversion succeeds.
    return screenToRectPoint(rect, screen, camera, local) && rect.rect().contains(local);
}

}  // namespace tx
