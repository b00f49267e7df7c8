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
    virtual void screenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const = 0;
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

/// A surface of UI elements drawn over the game view, in hierarchy order.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Higher draws later, on top, and is hit first.
    int sortingOrder = 0;
    /// ScreenSpaceCamera: the camera pointer positions are converted through (a component that
    /// is a CanvasCamera).
    Ref<Component> worldCamera;

    static void describe(Schema<Canvas>& s);
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    float scaleFactor() const;
    /// The camera conversions go through; nullptr for an overlay canvas.
    const CanvasCamera* eventCamera() const;
    /// Sizes the canvas to the screen and lays its elements out again.
    void layout();
};

enum class ScaleMode2D { ConstantPixelSize, ScaleWithScreenSize };

/// Keeps controls the same size relative to the screen on every device.
class CanvasScaler : public Behaviour {
public:
    ScaleMode2D uiScaleMode = ScaleMode2D::ConstantPixelSize;
    float scaleFactor = 1;                  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};  // ScaleWithScreenSize
    float matchWidthOrHeight = 0;           // 0 follows the width, 1 the height [Limit: 0..1]

    static void describe(Schema<CanvasScaler>& s);
    /// The factor for a screen of this size.
    float factorFor(int screenWidth, int screenHeight) const;
};

/// Fades a subtree and controls whether it takes touches and reacts to them.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void describe(Schema<CanvasGroup>& s);
};

/// Product of the alphas of the enabled groups from `t` up to its canvas.
float groupAlpha(const Transform& t);
/// False when an enabled group from `t` up says the subtree takes no touches (or no input).
bool groupAllows(const Transform& t, bool CanvasGroup::*flag);

/// Converts a screen point (pixels, origin bottom-left) into `rect`'s local space, on its plane.
/// `camera` is the canvas's event camera (nullptr for an overlay canvas). False when the
/// camera's ray runs parallel to the plane.
bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera,
                                        Vector2& local);
/// The same, giving the world point on the rectangle's plane.
bool screenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera,
                                        Vector3& world);
/// True when the screen point lies inside the rectangle.
bool rectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const CanvasCamera* camera);

}  // namespace tx

TX_ENUM_NAMES(tx::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera");
TX_ENUM_NAMES(tx::ScaleMode2D, "ConstantPixelSize", "ScaleWithScreenSize");
