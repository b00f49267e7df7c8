/*
 * Stateless one-line helpers for floats and angles, which build on one another. The clamping ones
 * go through saturate, and the angle ones go through wrap and angleDifference so that they take
 * the short way round the circle. Nothing is remembered between calls; the spring functions
 * instead take the velocity by reference, so the caller keeps it from one call to the next.
 */
#pragma once
// Scalar helpers with the meanings game code expects (angles in degrees).
#include <algorithm>
#include <cmath>
#include <limits>

namespace tx::math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float saturate(float v) { return clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * saturate(t); }
inline float lerpExtended(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 rather than a division by zero.
inline float unlerp(float a, float b, float v) { return a != b ? saturate((v - a) / (b - a)) : 0.0f; }
inline float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
/// True when the two values differ by no more than float rounding at their size.
inline bool nearlyEqual(float a, float b) {
    // The second term is the tolerance near zero, where the relative one shrinks to nothing.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}
inline float stepTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + sign(target - current) * maxDelta;
}
/// Wraps `t` into [0, length).
inline float wrap(float t, float length) {
    // Floor makes negatives wrap upwards: -90 with length 360 gives 270. The clamp catches
    // rounding just outside the range.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float bounce(float t, float length) {
    // Rises and falls over twice the length: 7 with length 5 gives 5 - |7 - 5| = 3.
    t = wrap(t, length * 2);
    return length - std::fabs(t - length);
}
/// Shortest signed difference between two angles in degrees, (-180, 180].
inline float angleDifference(float current, float target) {
    float d = wrap(target - current, 360.0f);
    // From 350 to 10 wraps to 20; from 10 to 350 wraps to 340 and becomes -20.
    return d > 180.0f ? d - 360.0f : d;
}
inline float lerpAngle(float a, float b, float t) { return a + angleDifference(a, b) * saturate(t); }
inline float stepTowardsAngle(float current, float target, float maxDelta) {
    float d = angleDifference(current, target);
    if (-maxDelta < d && d < maxDelta)
        return target;
    // Aims at current + d, not target, to cross the seam: 350 towards 10 by 5 heads for 370 and
    // gives 355.
    return stepTowards(current, current + d, maxDelta);
}
inline float smoothLerp(float from, float to, float t) {
    t = saturate(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
float springTowards(float current, float target, float& velocity, float settleTime, float dt,
                 float maxSpeed = kInfinity);
float springTowardsAngle(float current, float target, float& velocity, float settleTime, float dt,
                      float maxSpeed = kInfinity);

}  // namespace tx::math
