/*
 * Schedules its object's removal once, at start, with the delay the component copied when it was
 * made.
 */
#include "game/enemies/skulk/TimedDestroy.h"

namespace Brackwater::Skulk::Enemy {

TX_REGISTER(TimedDestroy);

void TimedDestroy::describe(Schema<TimedDestroy>& s) {
    s.help("Removes its object after AIData's shared delayB4Destroy, read when the component is made.");
}

void TimedDestroy::start() {
    remove(sceneObject(), lifetime);
}

}  // namespace Brackwater::Skulk::Enemy
