/*
 * Turns pointer events on an invisible area into a drag velocity, which GetLookDelta multiplies by
 * the frame time to get pixels again. The drag handler only records the position; update takes the
 * difference once per frame, so several drag events in one frame add up to a single movement.
 */
#include "game/player/FP_Lookpad.h"

#include "game/player/TouchEvents.h"

TX_REGISTER(FP_Lookpad);

void FP_Lookpad::describe(Schema<FP_Lookpad>& s) {
    s.needs("CanvasGroup").needs("EventTrigger");
    s.help("The look area; its object needs a CanvasGroup and an EventTrigger. Drawn invisible, still touched.");
}

void FP_Lookpad::start() {
    eventTrigger = component<EventTrigger>();
    listen(*eventTrigger, PointerEventKind::Press, *this, &FP_Lookpad::OnPress);
    listen(*eventTrigger, PointerEventKind::Drag, *this, &FP_Lookpad::OnDragMove);
    listen(*eventTrigger, PointerEventKind::DragEnd, *this, &FP_Lookpad::OnDragEnd);
    canvasGroup = component<CanvasGroup>();
    canvasGroup->alpha = 0;
}

void FP_Lookpad::OnPress(PointerEvent& e) {
    e.use();
    pressed = true;
    // Both points start at the touch, or the first frame would count the jump from where the last
    // drag ended.
    previousPointer = currentPointer = e.position;
}

void FP_Lookpad::OnDragMove(PointerEvent& e) {
    e.use();
    currentPointer = e.position;
}

void FP_Lookpad::OnDragEnd(PointerEvent&) {
    pressed = false;
    dragVelocity = Vector2::zero;
}

void FP_Lookpad::update() {
    // While paused the frame time is 0: no velocity, rather than 0/0.
    float dt = Time::delta();
    dragVelocity = dt > 0 ? (currentPointer - previousPointer) / dt : Vector2::zero;
    previousPointer = currentPointer;
}
