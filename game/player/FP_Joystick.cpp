/*
 * Moves a knob under the pointer, keeps it within a radius and reports its offset as a vector. The
 * knob's anchored position is the real state: press and drag write it through PlaceKnob,
 * Coordinates reads it back, and listeners receive that value. Release only starts the return,
 * which physicsUpdate carries out, so the reading fades over several steps instead of dropping to
 * zero at once. Pointer events have no effect unless start has found a Canvas.
 */
#include "game/player/FP_Joystick.h"

#include <limits>

TX_REGISTER(FP_Joystick);

void AlphaControll::describe(Schema<AlphaControll>& s) {
    s.field("idleAlpha", &AlphaControll::idleAlpha).field("pressedAlpha", &AlphaControll::pressedAlpha);
}

void FP_Joystick::describe(Schema<FP_Joystick>& s) {
    s.field("stick", &FP_Joystick::stick, "the knob")
        .required()
        .field("returnRate", &FP_Joystick::returnRate, "the knob's return to the centre, per second")
        .field("dragRadius", &FP_Joystick::dragRadius, "largest knob offset, in canvas units")
        .field("colorAlpha", &FP_Joystick::colorAlpha);
    s.needs("CanvasGroup");
    s.help("The movement stick, on the stick's background; needs a CanvasGroup and a Canvas above it.");
}

void FP_Joystick::start() {
    canvasGroup = component<CanvasGroup>();
    returning = true;
    if (auto* own = dynamic_cast<RectTransform*>(&transform()))
        own->setPivot({0.5f, 0.5f});
    stick->setParent(&transform(), true);
    // The search begins at the stick's own object and stops at the nearest Canvas, whose rectangle
    // PlaceKnob projects the pointer onto.
    for (Transform* t = &transform(); t; t = t->parent())
        if (t->sceneObject().component<Canvas>()) {
            canvasRect = dynamic_cast<RectTransform*>(t);
            break;
        }
    if (!canvasRect)
        logError("FP_Joystick: no Canvas above the stick; it stays centred and reads zero");
}

Vector2 FP_Joystick::PlaceKnob(const PointerEvent& e) {
    if (screenToRectPlane(*canvasRect, e.position, e.pressCamera, worldPoint))
        stick->setPosition(worldPoint);
    // The knob was placed in world space but the limit is in canvas units, so the offset is read
    // back before clamping. With dragRadius 65, (78, 104) has length 130 and becomes (39, 52),
    // which Coordinates reports as (0.6, 0.8).
    Vector2 p = stick->anchoredPosition;
    if (p.length() > dragRadius) {
        p = p.normalized() * dragRadius;
        stick->setAnchoredPosition(p);
    }
    return p;
}

void FP_Joystick::pointerPressed(PointerEvent& e) {
    if (!canvasRect)
        return;  // nothing to convert through: presses are ignored
    returning = false;
    pressed = true;
    lastValue = PlaceKnob(e);
    stick->setAnchoredPosition(lastValue);
    Vector2 c = Coordinates();
    for (auto [id, fn] : m_pressed)
        fn(*this, c);
}

void FP_Joystick::dragged(PointerEvent& e) {
    if (!canvasRect)
        return;
    lastValue = PlaceKnob(e);
    stick->setAnchoredPosition(lastValue);
    Vector2 c = Coordinates();
    for (auto [id, fn] : m_dragged)
        fn(*this, c);
}

void FP_Joystick::pointerReleased(PointerEvent&) {
    if (!canvasRect)
        return;
    returning = true;
    pressed = false;
    for (auto [id, fn] : m_released)
        fn(*this);
}

Vector2 FP_Joystick::Coordinates() const {
    if (!stick)
        return Vector2::zero;
    Vector2 p = stick->anchoredPosition;
    if (p.length() < dragRadius)
        return p / dragRadius;
    return p.normalized();
}

void FP_Joystick::physicsUpdate() {
    if (returning) {
        Vector2 p = stick->anchoredPosition;
        // Each step removes returnRate * delta of what is left: at 15 and 0.02 s that is 0.3, so
        // 65 goes to 45.5, then 31.85. A product above 1 would carry the knob past the centre.
        if (p.length() > std::numeric_limits<float>::denorm_min())
            stick->setAnchoredPosition(p - p * returnRate * Time::delta());
        else
            returning = false;
    }
    if (visible) {
        canvasGroup->alpha = pressed ? colorAlpha.pressedAlpha : colorAlpha.idleAlpha;
        canvasGroup->blocksRaycasts = true;
        canvasGroup->interactable = true;
    } else {
        canvasGroup->alpha = 0;
        // Alpha 0 alone would hide the stick but still let it take touches.
        canvasGroup->blocksRaycasts = false;
        canvasGroup->interactable = false;
    }
}

void FP_Joystick::RotateTowardsStick(float speed, Transform& t) const {
    Vector2 c = Coordinates();
    // A centred stick gives no direction to look along, so the rotation is left as it is.
    if (c.lengthSquared() < 1e-10f)
        return;
    Quaternion towards = Quaternion::rotationLookingAt({c.x, 0, c.y});
    t.setRotation(Quaternion::slerp(t.rotation(), towards, Time::delta() * speed));
}
