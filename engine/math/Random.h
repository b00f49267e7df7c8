#pragma once
// Seeded random numbers. One engine-wide source, so a seeded run repeats exactly.
#include <cstdint>

#include "engine/math/Vector.h"

namespace tx::Random {

void seed(uint32_t n);
/// A float in [min, max], both ends included.
float between(float min, float max);
/// An int in [min, max): `max` itself is never returned; min when max <= min.
int between(int min, int max);
/// A float in [0, 1].
float unit();
Vector3 inBall();
Vector2 inDisc();
Vector3 onSphere();

}  // namespace tx::Random
