#pragma once
#include "engine/ui/EventSystem.h"
#include "game/Game.h"

class GrabHands;

/// An on-screen hold control: a rope hand flies out while it is held and comes back on release.
class ControlMobileHand : public Behaviour, public PointerListener {
public:
    bool UsingControl = false;
    Ref<GrabHands> Hand;

    static void describe(Schema<ControlMobileHand>& s);
    void update() override;

    unsigned pointerEvents() const override {
        return pointerBit(PointerEventKind::Press) | pointerBit(PointerEventKind::Release);
    }
    void pointerPressed(PointerEvent&) override { UsingControl = true; }
    void pointerReleased(PointerEvent&) override { UsingControl = false; }
};
