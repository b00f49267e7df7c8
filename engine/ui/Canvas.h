#pragma once
// Canvases: the screen-space surfaces the retained UI lies on, their scaling to the screen,
// groups that fade and block whole subtrees, and the screen-to-canvas conversion.
//
// A canvas's own RectTransform spans the screen: its size is the screen size divided by the
// scale factor and its scale is the factor, so children are laid out in canvas units that keep
// one size on a phone and a desktop. World space of a canvas is screen pixels, origin bottom-left.
#include <vector>

#include "engine/math/Scalar.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace tx {

/// What a camera-space canvas needs of its camera: the ray through a screen point. The
/// renderer's Camera provides it.
class CanvasCamera {
public:
    virtual ~CanvasCamera() = default;
    /// Ray through `screen` (pixels, origin bottom-left) in world space.
    virtual void screenRay(Vector2 screen, Vector3& origin, Vector3& direction) const = 0;
};

/// Overlay: pointer positions are screen pixels. Camera: they go through `camera`'s rays.
enum class CanvasMode { Overlay, Camera };

/// A surface of UI elements drawn over the game view, in hierarchy order. With a reference
/// size, controls keep one size relative to the screen on every device; without one they keep
/// `pixelScale` screen pixels per canvas unit.
class Canvas : public Behaviour {
public:
    CanvasMode mode = CanvasMode::Overlay;
    /// Higher draws later, on top, and is hit first.
    int drawOrder = 0;
    /// Camera mode: the camera pointer positions are converted through (a component that is a
    /// CanvasCamera).
    Ref<Component> camera;
    /// The screen size the layout was made for [canvas units]; 0 x 0 for a fixed pixel scale.
    Vector2 referenceSize{0, 0};
    /// How much the height, rather than the width, decides the scale [Limit: 0..1].
    float matchHeight = 0;
    /// Screen pixels per canvas unit without a reference size [Limit: > 0].
    float pixelScale = 1;
    /// Whether the canvas's graphics take touches and clicks.
    bool takesPointers = true;
    /// Keeps the whole reference layout on screen whatever its shape: scales by the tighter
    /// side (so a portrait phone or a wide tablet never squeezes controls together) and lays
    /// it out inside the safe area (notches, rounded corners). With a reference size only.
    bool fitSafeArea = false;

    static void describe(Schema<Canvas>& s);
    void created() override;
    void turnedOn() override;
    void turnedOff() override;

    /// Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    /// The same for a screen of this size.
    float scaleFor(int screenWidth, int screenHeight) const;
    /// The camera conversions go through; nullptr for an overlay canvas.
    const CanvasCamera* pointerCamera() const;
    /// Sizes the canvas to the screen and lays its elements out again.
    void layout();
};

/// Fades a subtree and controls whether it takes touches and reacts to them.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreOuterGroups = false;

    static void describe(Schema<CanvasGroup>& s);
};

/// Product of the alphas of the enabled groups from `t` up to its canvas.
float groupAlpha(const Transform& t);
/// False when an enabled group from `t` up says the subtree takes no touches (or no input).
bool groupAllows(const Transform& t, bool CanvasGroup::*flag);

/// Converts a screen point (pixels, origin bottom-left) into `rect`'s local space, on its plane.
/// `camera` is the canvas's event camera (nullptr for an overlay canvas). False when the
/// camera's ray runs parallel to the plane.
bool screenToRectPoint(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera,
                                        Vector2& local);
/// The same, giving the world point on the rectangle's plane.
bool screenToRectPlane(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera,
                                        Vector3& world);
/// True when the screen point lies inside the rectangle.
bool rectHasScreenPoint(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera);

}  // namespace tx

TX_ENUM_NAMES(tx::CanvasMode, "Overlay", "Camera");
