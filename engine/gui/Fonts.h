#pragma once
// Fonts for both toolkits: one atlas shared by every GUI context, rasterised with FreeType.
// A font is asked for by file and pixel size; new ones are baked before the next GUI pass
// (the atlas cannot change while a pass draws), and until then the nearest size stands in.
#include <imgui.h>

#include <string>
#include <string_view>

namespace tx {

class Fonts {
public:
    /// DejaVu Sans from Debian's fonts-dejavu-core.
    static const std::string& defaultFile();
    /// The font of `file` closest to `pixelSize`; bakes it if the atlas is free to change.
    /// Falls back to the default font (one log line per file) when the file cannot be read.
    static ImFont* get(const std::string& file, float pixelSize);
    static ImFont* get(float pixelSize) { return get(defaultFile(), pixelSize); }
    static ImFontAtlas& atlas();
    /// Bakes the fonts asked for while the atlas was locked. Called before each GUI pass.
    static void flush();
    /// Bumped whenever the atlas texture changes; the renderer re-uploads it then.
    static int version();
    /// Width and height in pixels of `text` drawn with `font` at `pixelSize`, wrapped at
    /// `wrapWidth` (0: no wrapping).
    static ImVec2 measure(ImFont* font, float pixelSize, std::string_view text, float wrapWidth = 0);
};

}  // namespace tx
