#pragma once
// A look for the immediate-mode GUI: font, sizes, colours per control kind and padding.
// Skins are assets (content/skins/*.json); `GuiSkin::defaults()` is the dark game-menu look used
// when nothing else is set. A skin made current in a GUI pass stays until the pass ends.
//
//   { "font": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fontSize": 28,
//     "referenceHeight": 1080, "padding": 12, "rounding": 6,
//     "window": { "background": "#14161cE6", "title": "#1e222bff", "text": "#e8e6e0" }, ... }
// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1. Keys left out keep the defaults.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"

namespace tx {

struct ControlStyle {
    Color background;
    Color hover;
    Color active;
    Color text;
    Color border;
};

class GuiSkin : public Asset {
public:
    std::string font;              // empty: DejaVu Sans
    float fontSize = 28;           // pixels at `referenceHeight` on the short side of the screen
    float referenceHeight = 1080;  // 0: sizes are plain screen pixels
    float minFontSize = 14;
    float padding = 12;
    float rounding = 6;
    float borderSize = 1;
    Color accent{0.86f, 0.46f, 0.18f, 1};

    ControlStyle window, title, label, box, button, toggle, slider, textArea, scrollbar;

    /// The dark menu look.
    static const std::shared_ptr<GuiSkin>& defaults();
    /// Reads a skin from JSON text; unknown or malformed keys are reported in `error` and the
    /// rest is kept. Returns nullptr only when the text is not a JSON object.
    static std::shared_ptr<GuiSkin> parse(const std::string& text, std::string& error);

    /// `fontSize` scaled to the screen (pass its short side), in pixels.
    float scaledFontSize(int screenHeight) const;
    float scaledPadding(int screenHeight) const;
};

}  // namespace tx
