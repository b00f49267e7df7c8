#include "game/tethrix/GrabHands.h"

TX_REGISTER(GrabHands);

void GrabHands::describe(Schema<GrabHands>& s) {
    s.field("Cam", &GrabHands::Cam, "origin and direction of the aim ray")
        .field("hand", &GrabHands::hand)
        .field("MaxHandsDistanceShot", &GrabHands::MaxHandsDistanceShot, "length of the aim ray")
        .field("HandCollisionMask", &GrabHands::HandCollisionMask, "what the aim ray can hit")
        .field("ShootSpeed", &GrabHands::ShootSpeed, "fraction of the remaining way per second")
        .field("RetractSpeed", &GrabHands::RetractSpeed, "x 2 pi: fraction of the way back per frame")
        .field("NotAction", &GrabHands::NotAction, "the hand starts by retracting")
        .field("enterPoint", &GrabHands::enterPoint)
        .field("exitPoint", &GrabHands::exitPoint)
        .field("lineRender", &GrabHands::lineRender, "the rope");
    s.help("A rope hand; hand receivers and sticky items look for it on what enters them.");
}
