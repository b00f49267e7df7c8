#include "game/player/FP_Lookpad.h"

TX_REGISTER(FP_Lookpad);

void FP_Lookpad::describe(Schema<FP_Lookpad>& s) {
    s.help("The look area; its object needs a CanvasGroup and an EventTrigger. Drawn invisible, still touched.");
}

void FP_Lookpad::start() {
    eventTrigger = getComponent<EventTrigger>();
    Ref<FP_Lookpad> self = this;
    eventTrigger->addListener(EventTriggerType::PointerDown, [self](PointerEventData& e) {
        if (self)
            self->OnPress(e);
    });
    eventTrigger->addListener(EventTriggerType::Drag, [self](PointerEventData& e) {
        if (self)
            self->OnDragMove(e);
    });
    eventTrigger->addListener(EventTriggerType::EndDrag, [self](PointerEventData& e) {
        if (self)
            self->OnDragEnd(e);
    });
    canvasGroup = getComponent<CanvasGroup>();
    canvasGroup->alpha = 0;
}

void FP_Lookpad::OnPress(PointerEventData& e) {
    e.use();
    pressed = true;
    previousPointer = currentPointer = e.position;
}

void FP_Lookpad::OnDragMove(PointerEventData& e) {
    e.use();
    currentPointer = e.position;
}

void FP_Lookpad::OnDragEnd(PointerEventData&) {
    pressed = false;
    dragVelocity = Vector2::zero;
}

void FP_Lookpad::update() {
    // While paused the frame time is 0: no velocity, rather than 0/0.
    float dt = Time::deltaTime();
    dragVelocity = dt > 0 ? (currentPointer - previousPointer) / dt : Vector2::zero;
    previousPointer = currentPointer;
}
