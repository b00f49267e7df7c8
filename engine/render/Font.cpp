/*
 * Renders the printable ASCII characters with FreeType into one 512x512 atlas, white with the
 * shape in alpha, and keeps each glyph's texture coordinates and metrics for layout. builtin()
 * loads the shared font once, on first use; glyph() and textWidth() then only read the table
 * load() filled.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace tx {

Font& Font::builtin() {
    static Font* font = [] {
        auto* f = new Font();  // lives for the program, like the GPU copy of its atlas
        // The content folder's own font only if it really lies there and is a file.
        std::string shipped, why;
        if (!Assets::locateFile("fonts/DejaVuSans.ttf", shipped, why))
            shipped.clear();
        const std::string candidates[] = {shipped, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        bool ok = false;
        // The shipped font comes first; a candidate that exists but fails to load lets the next
        // one have its turn.
        for (const std::string& p : candidates)
            if (!p.empty() && std::filesystem::exists(p) && (ok = f->load(p, 32)))
                break;
        if (!ok) {
            Log::error("no font found (DejaVuSans.ttf in content/fonts/ or the system): text is invisible");
            // A failed load leaves no atlas behind, so this small one keeps the pointer non-null.
            f->m_atlas = std::make_shared<Texture>(4, 4, false);
        }
        return f;
    }();
    return *font;
}

bool Font::load(const std::string& path, int pixelSize) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib))
        return false;
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    const int size = 512;
    m_atlas = std::make_shared<Texture>(size, size, false);
    m_atlas->filtering = TextureFilter::Bilinear;
    m_atlas->edgeMode = TextureWrap::Clamp;
    // White everywhere, even where transparent, so bilinear filtering blends only alpha and glyph
    // edges do not darken.
    std::vector<Rgba8> px(size * size, Rgba8{255, 255, 255, 0});
    // A solid 2x2 block in the corner serves the overlay's panels.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            px[(size - 1 - y) * size + x].a = 255;
    // This is the point where the block's four texels meet, so a filtered sample reads full alpha.
    m_solid = {1.0f / size, 1 - 1.0f / size};
    int penX = 4, penY = 4, rowHeight = 0;
    for (int c = 32; c < 127; ++c) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER))
            continue;
        FT_GlyphSlot g = face->glyph;
        int w = g->bitmap.width, h = g->bitmap.rows;
        // The two-texel gap keeps filtering from picking up a neighbouring glyph.
        if (penX + w + 2 > size) {
            penX = 4;
            penY += rowHeight + 2;
            rowHeight = 0;
        }
        // Once the atlas is full, the remaining characters keep their untouched entries and load
        // still succeeds.
        if (penY + h + 2 > size)
            break;
        // Atlas rows run bottom to top; the bitmap's run top to bottom.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[(size - 1 - (penY + y)) * size + penX + x].a = g->bitmap.buffer[y * g->bitmap.pitch + x];
        Glyph& gl = m_glyphs[c];
        gl.u0 = float(penX) / size;
        gl.u1 = float(penX + w) / size;
        // v runs upwards, so the glyph's top is v1: penY 4 and h 20 give v1 = 508/512 and v0 =
        // 488/512.
        gl.v1 = 1 - float(penY) / size;
        gl.v0 = 1 - float(penY + h) / size;
        gl.width = float(w);
        gl.height = float(h);
        gl.left = float(g->bitmap_left);
        gl.top = float(g->bitmap_top);
        // FreeType gives 26.6 fixed point, so 1216 means 19 pixels.
        gl.advance = g->advance.x / 64.0f;
        penX += w + 2;
        rowHeight = std::max(rowHeight, h);
    }
    m_lineHeight = face->size->metrics.height / 64.0f;
    m_ascent = face->size->metrics.ascender / 64.0f;
    m_pixelSize = float(pixelSize);
    m_atlas->setPixels(px);
    m_atlas->apply(false);
    // The face goes before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

const Font::Glyph& Font::glyph(unsigned char c) const {
    // Bytes from 128 up show as '?', so a two-byte UTF-8 character gives two of them.
    return m_glyphs[c < 128 ? c : '?'];
}

float Font::textWidth(const std::string& line) const {
    float w = 0;
    for (unsigned char c : line)
        w += glyph(c).advance;
    return w;
}

}  // namespace tx
