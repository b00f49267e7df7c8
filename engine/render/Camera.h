#pragma once
// Cameras: what the player sees, drawn in depth order; the main camera is the enabled one
// tagged "MainCamera".
#include <memory>

#include "engine/core/Project.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

namespace tx {

enum class ClearWith { Background, Sky, DepthOnly, Keep };

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical [degrees] [Limit: (0, 180)]
    /// The narrowest the view may be across [degrees]; 0 keeps `fieldOfView` at every shape. A
    /// tall screen widens the vertical angle until the view is this wide, so what is in front of
    /// the player (the device's hands) stays in view on an upright phone.
    float minHorizontalFieldOfView = 0;
    bool orthographic = false;
    float viewHalfHeight = 5;  // half the view's height [units]
    float nearPlane = 0.3f;
    float farPlane = 1000;
    ClearWith clearWith = ClearWith::Sky;  // Sky clears to the scene's sky colour
    Color backgroundColor{0.02f, 0.02f, 0.03f, 1};
    float depth = 0;        // lower draws first
    Rect rect{0, 0, 1, 1};  // viewport, fractions of the target
    LayerMask cullingMask = LayerMask::all();
    /// Draw into this instead of the screen.
    std::shared_ptr<RenderTexture> outputTexture;

    static void describe(Schema<Camera>& s);

    /// The enabled camera tagged "MainCamera" (the first one), or nullptr.
    static Camera* main();

    /// Pixel rectangle in the target (the screen or `outputTexture`).
    Rect pixelRect() const;
    float aspect() const;
    /// The vertical angle drawn at this width-to-height ratio [degrees].
    float verticalFieldOfView(float aspect) const;
    Matrix4 projectionMatrix() const;
    /// World to view space (+Z forward), ignoring the object's scale.
    Matrix4 viewMatrix() const;
    /// Screen pixels (x, y) and the distance in front of the camera (z).
    Vector3 worldToScreen(Vector3 world) const;
    Vector3 screenToWorld(Vector3 screen) const;
    /// Viewport fractions (0..1) and the distance in front of the camera.
    Vector3 worldToViewport(Vector3 world) const;
    Vector3 viewportToWorld(Vector3 viewport) const;

    void turnedOn() override;
    void turnedOff() override;
    void removed() override { turnedOff(); }
    void drawGizmos(DebugDraw& d) override;
};

enum class LightType { Directional, Point, Spot };
enum class ShadowType { None, Sharp, Smooth };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1;
    float range = 10;      // point and spot reach [units]
    float spotAngle = 30;  // full cone angle [degrees]
    ShadowType shadows = ShadowType::None;
    float shadowStrength = 0.85f;

    static void describe(Schema<Light>& s);
    void turnedOn() override;
    void turnedOff() override;
    void removed() override { turnedOff(); }
    void drawGizmos(DebugDraw& d) override;
};

}  // namespace tx

TX_ENUM_NAMES(tx::ClearWith, "Background", "Sky", "DepthOnly", "Keep");
TX_ENUM_NAMES(tx::LightType, "Directional", "Point", "Spot");
TX_ENUM_NAMES(tx::ShadowType, "None", "Sharp", "Smooth");
