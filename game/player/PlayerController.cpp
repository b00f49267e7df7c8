/*
 * Moves the player by adding to its transform each frame, with the rigid body used just for the
 * jump's force. The ground flag is the state shared by the contact callbacks, Jump and the delayed
 * Jumpstop: it must be true for a jump to start.
 */
#include "game/player/PlayerController.h"

#include "engine/input/Input.h"

TX_REGISTER(PlayerController);

void PlayerController::describe(Schema<PlayerController>& s) {
    s.field("joystick", &PlayerController::joystick, "the on-screen stick")
        .required()
        .field("Ruki", &PlayerController::Ruki, "its animation plays while walking")
        .field("speed", &PlayerController::speed)
        .field("runSpeed", &PlayerController::runSpeed, "with left Shift held")
        .field("jumpPower", &PlayerController::jumpPower)
        .field("ground", &PlayerController::ground);
    s.op("Jump", &PlayerController::Jump).op("Jumpstop", &PlayerController::Jumpstop);
    s.help("Stick walker moved through its transform; bind a button to Jump.");
}

void PlayerController::start() {
    // Ruki is optional; without it animation stays null and walking skips the play call.
    if (Ruki)
        animation = Ruki->component<AnimationPlayer>();
    body = component<RigidBody>();
}

void PlayerController::update() {
    MoveByJoystick();
}

void PlayerController::MoveByJoystick() {
    if (!joystick)
        return;
    verticalInput = joystick->vertical();
    horizontalInput = joystick->horizontal();
    Transform& t = transform();
    struct Direction {
        bool passes;
        Vector3 way;
    };
    // Opposite directions exclude each other, so at most two pass. Their steps add up: with both
    // axes at 0.7 and speed 7, the player moves 7 units a second along each, about 9.9 diagonally.
    const Direction directions[] = {
        {verticalInput >= 0.5f, t.forward()},
        {verticalInput <= -0.5f, -t.forward()},
        {horizontalInput <= -0.5f, -t.right()},
        {horizontalInput >= 0.5f, t.right()},
    };
    for (const Direction& d : directions) {
        if (!d.passes)
            continue;
        float chosen = runSpeed;
        // Holding Shift keeps runSpeed and skips the animation call.
        if (!Input::held("left shift")) {
            if (animation)
                animation->play();
            chosen = speed;
        }
        t.setLocalPosition(t.localPosition() + d.way * chosen * Time::delta());
    }
}

void PlayerController::collisionBegan(Collision& c) {
    if (c.sceneObject().hasTag("Ground"))
        ground = true;
}

void PlayerController::collisionEnded(Collision& c) {
    if (c.sceneObject().hasTag("Ground"))
        ground = false;
}

void PlayerController::Jump() {
    if (!ground)
        return;
    // Cleared at once, without waiting for the contact to end, so a second tap right after the
    // first is ignored.
    ground = false;
    if (body)
        body->addForce({0, jumpPower, 0});
    // The string repeats the op name registered in describe; rename both together.
    callLater("Jumpstop", 1);
}
