#pragma once
// What every behaviour of the game includes: the engine's types, in scope as game code
// expects them (behaviours live in the global namespace).
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/scene/World.h"

using namespace tx;
