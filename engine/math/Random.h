#pragma once
// Seeded random numbers. One engine-wide source, so a seeded run repeats exactly.
#include <cstdint>

#include "engine/math/Vector.h"

namespace tx::Random {

void initState(uint32_t seed);
/// A float in [min, max], both ends included.
float range(float min, float max);
/// An int in [min, max): `max` itself is never returned; min when max <= min.
int range(int min, int max);
/// A float in [0, 1].
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
Vector3 onUnitSphere();

}  // namespace tx::Random
