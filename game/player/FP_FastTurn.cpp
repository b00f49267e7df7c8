/*
 * Swings the player body about its own up axis by a fixed angle, at a constant angular speed over
 * several frames. A key or button click fixes a target rotation and raises the shared turn flag;
 * update then steps the body towards the target and lowers the flag on arrival. start has to run
 * first, since it supplies the body.
 */
#include "game/player/FP_FastTurn.h"

#include "engine/input/Input.h"

TX_REGISTER(FP_FastTurn);

void FP_FastTurn::describe(Schema<FP_FastTurn>& s) {
    s.field("turnSpeed", &FP_FastTurn::turnSpeed, "x 100 degrees per second")
        .field("turnAngle", &FP_FastTurn::turnAngle, "degrees")
        .field("leftTurn", &FP_FastTurn::leftTurn)
        .field("rightTurn", &FP_FastTurn::rightTurn);
    s.op("TurnLeft", &FP_FastTurn::TurnLeft).op("TurnRight", &FP_FastTurn::TurnRight);
    s.help("Quick turn on the player body: keys Z and C, or the leftTurn and rightTurn buttons.");
}

void FP_FastTurn::start() {
    body = &transform();
    // A turn left running by another instance or scene must not swing towards nothing.
    targetRotation = body->rotation();
    Ref<FP_FastTurn> self = this;
    if (leftTurn)
        leftTurn->onClick.addListener([self](const Value&) {
            if (self)
                self->TurnLeft();
        });
    if (rightTurn)
        rightTurn->onClick.addListener([self](const Value&) {
            if (self)
                self->TurnRight();
        });
}

void FP_FastTurn::TurnLeft() {
    // Measured from the rotation the body has now, so a second press in mid-turn starts a new full
    // angle from there.
    targetRotation = Quaternion::aroundAxis(turnAngle, body->up()) * body->rotation();
    turn = true;
}

void FP_FastTurn::TurnRight() {
    targetRotation = Quaternion::aroundAxis(-turnAngle, body->up()) * body->rotation();
    turn = true;
}

void FP_FastTurn::update() {
    // E is the use key (doors, items): the turn keeps off it, or opening a door would swing the
    // player away from it.
    if (Input::pressed("z"))
        TurnLeft();
    else if (Input::pressed("c"))
        TurnRight();

    Quaternion current = body->rotation();
    if (Quaternion::dot(current, targetRotation) > 0.999999f) {
        turn = false;
    } else if (turn) {
        // Degrees allowed this frame: 5.5 * 100 * 0.02 s is 11, so a turn of 180 starts with a
        // slerp fraction of about 0.06.
        float allowed = turnSpeed * 100 * Time::delta();
        float angle = 2 * std::acos(std::min(std::fabs(Quaternion::dot(current, targetRotation)), 1.0f)) *
                      math::kRadToDeg;
        // A zero angle here means a dot of about -1: the same orientation with the opposite sign.
        // Writing the target avoids a division by zero and lets the next frame end the turn.
        if (angle == 0)
            body->setRotation(targetRotation);
        else
            body->setRotation(Quaternion::slerp(current, targetRotation, std::min(1.0f, allowed / angle)));
    }
}
