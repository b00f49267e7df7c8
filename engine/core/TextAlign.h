#pragma once
// Where text sits in its box, for UI text and 3D text alike.
#include "engine/core/Registry.h"

namespace tx {

enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

}  // namespace tx

TX_ENUM_NAMES(tx::TextAlign, "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft",
              "Bottom", "BottomRight");
