#pragma once
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"

/// The invisible look area: a finger dragged on it turns the view.
class FP_Lookpad : public Behaviour {
public:
    static void describe(Schema<FP_Lookpad>& s);
    void start() override;
    void update() override;

    /// Pixels the finger moved between the last two frames.
    Vector2 GetLookDelta() const { return dragVelocity * Time::delta(); }
    bool IsPressed() const { return pressed; }

    void OnPress(PointerEvent& e);
    void OnDragMove(PointerEvent& e);
    void OnDragEnd(PointerEvent& e);

private:
    Vector2 dragVelocity;
    Vector2 previousPointer;
    Vector2 currentPointer;
    bool pressed = false;
    Ref<EventTrigger> eventTrigger;
    Ref<CanvasGroup> canvasGroup;
};
