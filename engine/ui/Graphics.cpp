/*
 * Draws the visible canvas elements (plain or filled pictures, textures and text) into an ImGui
 * draw list. Each `draw` takes its tint from `finalColor` and stops when nothing would show, then
 * gets its corners from `screenCorners`, which converts from the canvas's upward y to ImGui's
 * downward y. The corner order set there is shared by the quads, the texture coordinates and the
 * text box, so they must change together.
 */
#include "engine/ui/Graphics.h"

#include <imgui.h>

#include "engine/gui/Fonts.h"
#include "engine/scene/SceneObject.h"

namespace tx {

void Graphic::describe(Schema<Graphic>& s) {
    s.field("color", &Graphic::color).field("takesPointers", &Graphic::takesPointers);
    s.help("What every UI graphic has (color, takesPointers); use Image, Text ... in scenes.");
}

// Combines the graphic's own colour, the tint for its current state and the opacity of the groups
// above it. A combined alpha of 0.5 under a group alpha of 0.5 ends at 0.25.
Color Graphic::finalColor() const {
    Color c = color * m_stateTint;
    c.a *= groupAlpha(transform());
    return c;
}

// Writes x, y pairs, corner `i` at `out[2 * i]`. On a screen 720 high, a corner at y 100 comes out
// at 620.
void Graphic::screenCorners(float screenHeight, float out[8]) const {
    Vector3 c[4];
    if (auto* r = rectTransform())
        r->worldCorners(c);
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = c[i].x;
        out[2 * i + 1] = screenHeight - c[i].y;
    }
}

namespace {
ImU32 packed(Color c) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
}
ImVec2 at(const float* p, int i) {
    return {p[2 * i], p[2 * i + 1]};
}
// `t` is not clamped: 0 gives `a`, 1 gives `b`.
ImVec2 mix(ImVec2 a, ImVec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
}  // namespace

void Image::describe(Schema<Image>& s) {
    s.inherit<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        // Scene data spells it so: "type" there names the component.
        .field("drawAs", &Image::type)
        .field("fillShape", &Image::fillShape)
        .field("fillFrom", &Image::fillFrom)
        .field("fillAmount", &Image::fillAmount)
        .help("A coloured rectangle or picture on a canvas; Filled shows fillAmount of it (bars).");
}
TX_REGISTER(Image);

void Image::draw(ImDrawList& dl, float screenHeight) const {
    Color c = finalColor();
    if (c.a <= 0)
        return;
    float p[8];
    screenCorners(screenHeight, p);
    // Corners: 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
    ImVec2 q[4] = {at(p, 0), at(p, 1), at(p, 2), at(p, 3)};
    // One entry per corner in the same order; v is 0 at the top, so the lower corners have v 1.
    ImVec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    if (type == ImageDraw::Filled) {
        float f = math::saturate(fillAmount);
        if (f <= 0)
            return;
        // The texture coordinates are cut by the same fraction as the edge, so the picture is
        // cropped instead of squeezed.
        auto cut = [&](int a, int b, bool fromB) {  // shortens edge a->b to the filled fraction
            if (fromB) {
                q[a] = mix(q[b], q[a], f);
                uv[a] = mix(uv[b], uv[a], f);
            } else {
                q[b] = mix(q[a], q[b], f);
                uv[b] = mix(uv[a], uv[b], f);
            }
        };
        // Both parallel edges are cut alike to keep the shape. For a bar from x 100 to 300 at
        // 0.25, the right corners move to 150 with u 0.25; with `fillFrom` 1 the left corners move
        // to 250 with u 0.75. Vertical fills grow from the bottom, or from the top with 1.
        if (fillShape == FillShape::Horizontal) {
            cut(0, 3, fillFrom == 1);
            cut(1, 2, fillFrom == 1);
        } else {
            cut(0, 1, fillFrom == 1);
            cut(3, 2, fillFrom == 1);
        }
    }
    if (sprite)
        dl.AddImageQuad(sprite->imTextureId(), q[0], q[1], q[2], q[3], uv[0], uv[1], uv[2], uv[3], packed(c));
    else
        dl.AddQuadFilled(q[0], q[1], q[2], q[3], packed(c));
}

void TextureImage::describe(Schema<TextureImage>& s) {
    s.inherit<Graphic>()
        .field("texture", &TextureImage::texture)
        .field("textureArea", &TextureImage::textureArea)
        .help("A texture on a canvas, showing the part textureArea selects.");
}
TX_REGISTER(TextureImage);

void TextureImage::draw(ImDrawList& dl, float screenHeight) const {
    Color c = finalColor();
    if (c.a <= 0)
        return;
    float p[8];
    screenCorners(screenHeight, p);
    // Without a texture the element still shows, as a plain rectangle in its colour.
    if (!texture) {
        dl.AddQuadFilled(at(p, 0), at(p, 1), at(p, 2), at(p, 3), packed(c));
        return;
    }
    // `textureArea` holds an offset in x, y and a size in z, w. An area of (0.5, 0, 0.5, 1) gives
    // u from 0.5 to 1 over the full height, the right half of the texture.
    float u0 = textureArea.x, v0 = textureArea.y, u1 = textureArea.x + textureArea.z, v1 = textureArea.y + textureArea.w;
    // Texture space has v up like the canvas; ImGui's has it down.
    dl.AddImageQuad(texture->imTextureId(), at(p, 0), at(p, 1), at(p, 2), at(p, 3), {u0, 1 - v0}, {u0, 1 - v1},
                    {u1, 1 - v1}, {u1, 1 - v0}, packed(c));
}

void Text::describe(Schema<Text>& s) {
    s.inherit<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .help("Text on a canvas (DejaVu Sans unless font names a file).");
}
TX_REGISTER(Text);

// Works in unscaled canvas units, unlike `draw`, which measures at the pixel size.
Vector2 Text::measure(float wrapWidth) const {
    ImFont* f = Fonts::get(font, fontSize);
    ImVec2 s = Fonts::measure(f, fontSize, text, wrapWidth);
    return {s.x, s.y};
}

float Text::preferredHeight() const {
    auto* r = rectTransform();
    // A width of 0 means no wrapping, used when wrapping is off or there is no rectangle to wrap
    // in.
    return measure(wrap && r ? r->rect().width : 0).y;
}

void Text::draw(ImDrawList& dl, float screenHeight) const {
    Color c = finalColor();
    auto* r = rectTransform();
    if (c.a <= 0 || text.empty() || !r)
        return;
    // Text is laid out in canvas units and drawn at the canvas scale, so it stays sharp.
    float scale = r->worldScale().x;
    // A font size of 20 at scale 1.5 is fetched as a 30 pixel font; the wrap width must be scaled
    // likewise or lines would break in the wrong places.
    float px = fontSize * scale;
    ImFont* f = Fonts::get(font, px);
    Rect box = r->rect();
    float wrapPx = wrap ? box.width * scale : 0;
    ImVec2 size = Fonts::measure(f, px, text, wrapPx);
    float p[8];
    screenCorners(screenHeight, p);
    ImVec2 topLeft = at(p, 1), bottomRight = at(p, 3);
    int a = static_cast<int>(alignment);
    // The alignment value is read as a cell in a grid three wide: 5 gives column 2 and row 1, so
    // `ax` is 1 (right) and `ay` is 0.5 (middle).
    float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
    // The spare room is shared out by these factors: an 80 pixel text in a 200 pixel box starts 60
    // in when centred. Text larger than the box makes the room negative, so centred text overflows
    // equally on both sides.
    ImVec2 pos{topLeft.x + (bottomRight.x - topLeft.x - size.x) * ax,
               topLeft.y + (bottomRight.y - topLeft.y - size.y) * ay};
    // Wrapped text is clipped to its box; unwrapped text gets open sides and one font height of
    // slack above and below.
    ImVec4 clip{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (!wrap)  // overflowing text is not cut off at the sides
        clip = {-1e6f, topLeft.y - px, 1e6f, bottomRight.y + px};
    dl.AddText(f, px, pos, packed(c), text.data(), text.data() + text.size(), wrapPx, &clip);
}

}  // namespace tx
