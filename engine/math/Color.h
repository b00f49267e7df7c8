/*
 * A small value type for colours with componentwise arithmetic, in which alpha takes part like the
 * other three components.
 */
#pragma once
// Linear RGBA colours with components in [0, 1] (not clamped: lights may go above 1).
#include <iosfwd>

namespace tx {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, transparent;

    // Alpha is scaled as well: opaque white times 0.5 is half as bright and half as opaque.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static Color lerp(Color a, Color b, float t);
};

std::ostream& operator<<(std::ostream& os, Color c);

}  // namespace tx
