/*
 * Starts the sound and the "GreenHand" state on each right mouse press; without an animator
 * neither happens, while a missing audio source only leaves the hand silent.
 */
#include "game/tethrix/HandsGreen.h"

#include "engine/input/Input.h"

TX_REGISTER(HandsGreen);

void HandsGreen::describe(Schema<HandsGreen>& s) {
    s.needs("AnimationController");
    s.help("Plays the state \"GreenHand\" and its own sound on each right click.");
}

void HandsGreen::start() {
    animator = component<AnimationController>();
    audioSource = component<AudioSource>();
}

void HandsGreen::update() {
    if (!Input::mousePressed(1) || !animator)
        return;
    if (audioSource)
        audioSource->play();
    animator->play("GreenHand");
}
