#pragma once
// Glyphs of one font rasterised once into a texture atlas, for 3D text and the dev overlay.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace tx {

class Font {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas rectangle
        float width = 0, height = 0;           // pixels
        float left = 0, top = 0;               // offset from the pen to the top-left corner
        float advance = 0;
    };

    /// DejaVu Sans from content/fonts/ or the system's font folder; a font of empty glyphs
    /// (after one log line) when neither is there.
    static Font& builtin();

    const Glyph& glyph(unsigned char c) const;
    /// Pixels from one baseline to the next, at `pixelSize()`.
    float lineHeight() const { return m_lineHeight; }
    float ascent() const { return m_ascent; }
    float pixelSize() const { return m_pixelSize; }
    const std::shared_ptr<Texture>& atlas() const { return m_atlas; }
    /// Atlas coordinates of a fully opaque texel, for solid panels.
    Vector2 solidUV() const { return m_solid; }
    float textWidth(const std::string& line) const;

private:
    Font() = default;
    bool load(const std::string& path, int pixelSize);

    Glyph m_glyphs[128];
    std::shared_ptr<Texture> m_atlas;
    float m_lineHeight = 0, m_ascent = 0, m_pixelSize = 0;
    Vector2 m_solid;
};

}  // namespace tx
