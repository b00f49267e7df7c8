/*
 * Turns a camera's settings and its object's transform into viewport rectangles, matrices and
 * point conversions, and draws the gizmos of cameras and lights. Nearly everything rests on
 * pixelRect: aspect is taken from it, projectionMatrix from aspect, and the world, viewport and
 * screen conversions from those. Nothing is cached here, so a changed field or window size shows
 * in the next call. Cameras and lights enter the RenderSystem in turnedOn and leave it in
 * turnedOff, and Camera::main searches the cameras held there.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/Screen.h"
#include "engine/math/Scalar.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Gizmos.h"
#include "engine/scene/SceneObject.h"

namespace tx {

// outputTexture is not among these fields, so it has to be set from code.
void Camera::describe(Schema<Camera>& s) {
    s.field("fieldOfView", &Camera::fieldOfView)
        .field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView,
               "degrees across the view keeps at least on a tall screen (0: none)")
        .field("orthographic", &Camera::orthographic)
        .field("viewHalfHeight", &Camera::viewHalfHeight)
        .field("nearPlane", &Camera::nearPlane)
        .field("farPlane", &Camera::farPlane)
        .field("clearWith", &Camera::clearWith)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("cullingMask", &Camera::cullingMask);
    s.help("Renders the scene from its object: field of view, clip planes, depth order, viewport.");
}

// A short frustum: where the camera looks and how wide, without drawing to the far plane.
void Camera::drawGizmos(DebugDraw& d) {
    const gizmo::Kind& k = gizmo::kCamera;
    d.color = {k.r, k.g, k.b, 1};
    const Transform& t = transform();
    Vector3 eye = t.position(), f = t.forward(), up = t.rotation() * Vector3::up, right = t.rotation() * Vector3::right;
    // A far plane nearer than 1.5 shortens the drawing, so it does not reach past what the camera
    // shows.
    float dist = std::min(1.5f, farPlane);
    // At 60 degrees and distance 1.5, h is 1.5 * tan(30), about 0.87; an orthographic view has the
    // same height at every distance.
    float h = orthographic ? viewHalfHeight : dist * std::tan(verticalFieldOfView(aspect()) * 0.5f * math::kDegToRad);
    float w = h * aspect();
    Vector3 c = eye + f * dist, corners[4] = {c + up * h + right * w, c + up * h - right * w, c - up * h - right * w,
                                              c - up * h + right * w};
    for (int i = 0; i < 4; ++i) {
        // Perspective edges meet at the eye, orthographic ones run parallel from the eye's plane.
        // The corners go round the rectangle in order, so the modulo joins the last to the first.
        d.line(orthographic ? corners[i] - f * dist : eye, corners[i]);
        d.line(corners[i], corners[(i + 1) % 4]);
    }
}

void Light::drawGizmos(DebugDraw& d) {
    const gizmo::Kind& k = gizmo::kLight;
    d.color = {k.r, k.g, k.b, 1};
    const Transform& t = transform();
    switch (type) {
        case LightType::Point:
            d.wireSphere(t.position(), range);
            break;
        case LightType::Spot:
            d.cone(t.position(), t.forward() * range, spotAngle);
            break;
        case LightType::Directional:
            // Range does not apply to this kind of light, so the ray has a fixed length of 2.
            d.ray(t.position(), t.forward() * 2);
            break;
    }
}

Camera* Camera::main() {
    World* w = World::current();
    if (!w)
        return nullptr;
    auto* rs = w->findService<RenderSystem>();
    if (!rs)
        return nullptr;
    // With several tagged cameras the order of cameras() decides. Callers must handle nullptr: no
    // world, no render system or no tagged camera.
    for (Camera* c : rs->cameras())
        if (c->hasTag("MainCamera"))
            return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    float w = outputTexture ? float(outputTexture->width()) : float(Screen::width());
    float h = outputTexture ? float(outputTexture->height()) : float(Screen::height());
    // The edges are clamped, not the size, so a rect hanging over the target loses the part
    // outside: x = -0.25 with width 1 covers 0 to 0.75.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}
float Camera::aspect() const {
    Rect r = pixelRect();
    // A rectangle of no height counts as square, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}
Matrix4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, since equal planes leave no depth range: near 0.3
    // with far 0 gives far 0.301.
    float n = std::max(nearPlane, 1e-4f), f = std::max(farPlane, n + 1e-3f);
    if (orthographic)
        return Matrix4::orthographic(viewHalfHeight, aspect(), n, f);
    return Matrix4::perspective(verticalFieldOfView(aspect()), aspect(), n, f);
}
float Camera::verticalFieldOfView(float aspect) const {
    float v = std::clamp(fieldOfView, 0.01f, 179.0f);
    float across = std::clamp(minHorizontalFieldOfView, 0.0f, 170.0f);
    if (across <= 0 || aspect <= 0)
        return v;
    // The half angles obey tan(vertical) = tan(horizontal) / aspect. With 60 wanted across at
    // aspect 0.5, atan(0.577 / 0.5) is 49.1, doubled 98.2 degrees, which beats a fieldOfView of
    // 60; at aspect 2 only 32.2 is needed and 60 stays.
    float needed = 2 * std::atan(std::tan(across * 0.5f * math::kDegToRad) / aspect) * math::kRadToDeg;
    return std::min(std::max(v, needed), 170.0f);
}
Matrix4 Camera::viewMatrix() const {
    return Matrix4::compose(transform().position(), transform().rotation(), Vector3::one).inverse();
}

Vector3 Camera::worldToViewport(Vector3 p) const {
    Vector3 view = viewMatrix().applyToPointAffine(p);
    Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1};
    float w = clip.w != 0 ? clip.w : 1e-6f;
    // z is the view-space distance, not clip depth, because viewportToWorld expects that back. It
    // is negative behind the camera, so check it before using x and y.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}
Vector3 Camera::viewportToWorld(Vector3 v) const {
    // Un-project a point on the near plane, then walk along the ray to depth v.z.
    Matrix4 inv = projectionMatrix().inverse();
    Vector3 ndc{v.x * 2 - 1, v.y * 2 - 1, -1};
    Vector3 nearView = inv.applyToPoint(ndc);
    Vector3 view;
    if (orthographic) {
        view = {nearView.x, nearView.y, v.z};
    } else {
        // Scaling the near-plane point until its z equals v.z slides it along the ray through the
        // eye; from z 0.3 to 6 the factor is 20.
        float s = nearView.z != 0 ? v.z / nearView.z : 0;
        view = nearView * s;
    }
    return Matrix4::compose(transform().position(), transform().rotation(), Vector3::one).applyToPointAffine(view);
}
Vector3 Camera::worldToScreen(Vector3 p) const {
    Vector3 v = worldToViewport(p);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}
Vector3 Camera::screenToWorld(Vector3 s) const {
    Rect r = pixelRect();
    // An empty rectangle would divide by zero, so 1 replaces the missing size.
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    return viewportToWorld({(s.x - r.x) / w, (s.y - r.y) / h, s.z});
}

void Camera::turnedOn() {
    world().service<RenderSystem>().add(*this);
}
void Camera::turnedOff() {
    // The lookup may find no render system, and then there is no list to leave. removed() comes
    // through here too.
    if (auto* rs = world().findService<RenderSystem>())
        rs->remove(*this);
}

void Light::describe(Schema<Light>& s) {
    // "type" names the component in scene data, so the light's kind is "lightType".
    s.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
    s.help("A point, spot or directional light: colour, intensity, range and spot angle.");
}
void Light::turnedOn() {
    world().service<RenderSystem>().add(*this);
}
void Light::turnedOff() {
    if (auto* rs = world().findService<RenderSystem>())
        rs->remove(*this);
}

TX_REGISTER(Camera);
TX_REGISTER(Light);

}  // namespace tx
