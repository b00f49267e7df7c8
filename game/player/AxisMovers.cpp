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
    mover = getComponent<CapsuleMover>();
}

void PlayerMotor::update() {
    Vector3 motion{Input::getAxis("Horizontal") * speed, 0, Input::getAxis("Vertical") * speed};
    mover->move(motion * Time::deltaTime());
}

void PlayerControl::describe(Schema<PlayerControl>& s) {
    s.field("speed", &PlayerControl::speed);
    s.needs("RigidBody");
    s.help("Moves its RigidBody along world x with the horizontal axis.");
}

void PlayerControl::start() {
    body = getComponent<RigidBody>();
}

void PlayerControl::fixedUpdate() {
    Vector3 v = body->velocity();
    body->setVelocity({Input::getAxis("Horizontal") * speed, v.y, 0});
}

void PlayerControl::onTriggerEnter(Collider&) {
    Log::info("I'm the Player, I enter to a trigger");
}
