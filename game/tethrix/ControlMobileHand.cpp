/*
 * Copies the held state set by the pointer handlers into the rope hand each frame, where
 * GrabHands::update reads it to fly out or retract.
 */
#include "game/tethrix/ControlMobileHand.h"

#include "game/tethrix/GrabHands.h"

TX_REGISTER(ControlMobileHand);

void ControlMobileHand::describe(Schema<ControlMobileHand>& s) {
    s.field("Hand", &ControlMobileHand::Hand, "the rope hand it drives").required();
    s.help("Hold control of a rope hand, on a UI element that takes touches.");
}

void ControlMobileHand::update() {
    if (Hand)
        Hand->UsingHand = UsingControl;
}
