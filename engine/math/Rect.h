#pragma once
// An axis-aligned rectangle: a corner (x, y) and a size. Which corner depends on its user:
// screen and camera rects count from the bottom left, the immediate-mode GUI from the top left.
#include "engine/math/Vector.h"

namespace tx {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xEnd() const { return x + width; }
    float yEnd() const { return y + height; }
    bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace tx
