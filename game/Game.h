#pragma once
// What every behaviour of the game includes: the engine's types, in scope as game code
// expects them (behaviours live in the global namespace).
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/math/Random.h"

using namespace tx;
