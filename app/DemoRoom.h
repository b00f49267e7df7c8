#pragma once
// The demo room built in code, the same as content/scenes/room.json, for runs and
// screenshots before scene files load.
#include "engine/core/World.h"

namespace tx::app {

void buildDemoRoom(World& world);

}  // namespace tx::app
