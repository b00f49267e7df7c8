#pragma once
// The touch set: an image stick, the body it walks, and a touch area that turns the view. The
// stick and the area know each other through their class-wide instances.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

class MyRotationTouchpad;

/// The image stick of the touch set; reads the keyboard axes while nobody touches it.
class MyJoystick : public Behaviour, public PointerListener {
public:
    Ref<Image> background;
    Ref<Image> knob;
    Vector3 inputVector;
    bool started = false;
    /// The stick of the scene; reads empty once that stick is destroyed.
    static Ref<MyJoystick> js;

    static void describe(Schema<MyJoystick>& s);
    void start() override;

    unsigned pointerEvents() const override {
        return pointerBit(PointerEventKind::Press) | pointerBit(PointerEventKind::Drag) |
               pointerBit(PointerEventKind::Release);
    }
    void pointerPressed(PointerEvent& e) override;
    void dragged(PointerEvent& e) override;
    void pointerReleased(PointerEvent& e) override;

    float Horizontal() const;
    float Vertical() const;
};

/// Walks its body along its own axes with the touch set's stick, in physics steps.
class MyPlayer : public Behaviour {
public:
    float speed = 0;
    Ref<MyJoystick> joystick;

    static void describe(Schema<MyPlayer>& s);
    void physicsUpdate() override;
};

/// A touch area that turns a body left and right and a head up and down while a finger drags on
/// it, leaving the stick's finger alone.
class MyRotationTouchpad : public Behaviour {
public:
    Ref<Transform> RotatableH;
    Ref<Transform> RotatableV;
    float RotationSpeed = 0.1f;
    bool InvertedV = true;
    bool ClampedV = true;
    Vector2 pointerPosition;
    Vector2 pointerDelta;
    Vector2 previousPointerPosition;
    bool istouchpadactive = false;
    /// The touch area of the scene; reads empty once it is destroyed.
    static Ref<MyRotationTouchpad> mrt;

    static void describe(Schema<MyRotationTouchpad>& s);
    void start() override;
    void afterUpdate() override;

    void ActivateTouchpad();
    void DeactivateTouchpad();
    void SyncPointer();

private:
    Vector2 ChoosePointer() const;
};
