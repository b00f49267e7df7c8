/*
 * Turns the keyboard axes into world-axis motion, through a capsule mover on each frame or a
 * body's velocity on each physics step.
 */
#include "game/player/AxisMovers.h"

#include "engine/input/Input.h"

TX_REGISTER(PlayerMotor);
TX_REGISTER(PlayerControl);

void PlayerMotor::describe(Schema<PlayerMotor>& s) {
    s.field("speed", &PlayerMotor::speed);
    s.needs("CapsuleMover");
    s.help("Moves its CapsuleMover along the world axes with the keyboard axes, without gravity.");
}

void PlayerMotor::start() {
    mover = component<CapsuleMover>();
}

void PlayerMotor::update() {
    Vector3 motion{Input::axis("Horizontal") * speed, 0, Input::axis("Vertical") * speed};
    // Scaling by the frame time makes speed units per second: 4 over 0.02 s moves 0.08.
    mover->move(motion * Time::delta());
}

void PlayerControl::describe(Schema<PlayerControl>& s) {
    s.field("speed", &PlayerControl::speed);
    s.needs("RigidBody");
    s.help("Moves its RigidBody along world x with the horizontal axis.");
}

void PlayerControl::start() {
    body = component<RigidBody>();
}

void PlayerControl::physicsUpdate() {
    Vector3 v = body->velocity();
    // Keeping y preserves falling; z is held at zero.
    body->setVelocity({Input::axis("Horizontal") * speed, v.y, 0});
}

void PlayerControl::triggerEntered(Collider&) {
    Log::info("I'm the Player, I enter to a trigger");
}
