#pragma once
// The on-screen push buttons: run, jump, crouch, shoot and reload (FP_Button), the button that
// switches a scene object on at its first press (FP_AND), and the scene-change button
// (FP_Button2).
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"

/// A touch button: held state, a toggle that flips at every press, one-frame click and release
/// pulses, the finger's drag (the shoot button also aims), and optionally following the finger.
class FP_Button : public Behaviour {
public:
    Ref<Canvas> myCanvas;
    float defaultAlpha = 0.5f;
    float activeAlpha = 1.0f;
    bool Interactable = true;
    bool Dynamic = false;

    static void describe(Schema<FP_Button>& s);
    void start() override;
    void update() override;

    Vector2 GetDragDelta() const { return dragVelocity * Time::delta(); }
    bool IsPressed() const { return pressed; }
    bool ClickedThisFrame() const { return clickedThisFrame; }
    bool ReleasedThisFrame() const { return releasedThisFrame; }
    bool IsToggled() const { return toggled; }

    void OnPress(PointerEvent& e);
    void OnDragMove(PointerEvent& e);
    void OnRelease(PointerEvent& e);

protected:
    /// Called each frame while held with Interactable on.
    virtual void whileHeld() {}
    /// The alpha while not pressed.
    virtual float restAlpha() const { return defaultAlpha; }

private:
    Routine WasClicked();
    Routine WasReleased();

    bool pressed = false;
    bool toggled = false;
    bool clickedThisFrame = false;
    bool releasedThisFrame = false;
    Ref<CanvasGroup> canvasGroup;
    Ref<EventTrigger> eventTrigger;
    Vector2 dragVelocity;
    Vector2 previousPointer;
    Vector2 currentPointer;
    Vector2 restPosition;
    Vector2 localPointer;
    Ref<RectTransform> rectTransform;
};

/// A touch button that switches `activeObject` on the first time it is pressed (a lamp, a
/// machine); it never switches it off, and does nothing while not Interactable.
class FP_AND : public FP_Button {
public:
    Ref<SceneObject> activeObject;

    static void describe(Schema<FP_AND>& s);

    bool ObjectActivated() const { return objectActivated; }

protected:
    void whileHeld() override;
    /// Once its object is on, the switch stays lit: the player sees it has been used.
    float restAlpha() const override { return objectActivated ? activeAlpha : defaultAlpha; }

private:
    bool objectActivated = false;
};

/// A button whose click (bound in the scene) loads the scene named `sceneName`.
class FP_Button2 : public Behaviour {
public:
    std::string sceneName;

    static void describe(Schema<FP_Button2>& s);
    void ChangeScene();
};
