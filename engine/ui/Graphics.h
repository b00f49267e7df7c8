#pragma once
// What a canvas shows: coloured and textured rectangles and text. Each graphic draws its own
// RectTransform's rectangle; a canvas draws them in hierarchy order (later on top).
#include <memory>
#include <string>

#include "engine/gui/GuiTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

struct ImDrawList;
struct ImFont;

#include "engine/core/TextAlign.h"

namespace tx {

/// Base of everything drawn on a canvas; `takesPointers` makes it take touches.
class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool takesPointers = true;

    static void describe(Schema<Graphic>& s);

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
    Canvas* canvas() const { return sceneObject().componentAbove<Canvas>(); }
    /// Multiplied into `color` by controls showing their state (pressed, disabled ...).
    void setStateTint(Color c) { m_stateTint = c; }
    Color stateTint() const { return m_stateTint; }
    /// Draws into `dl`; `screenHeight` turns our y-up pixels into ImGui's y-down ones.
    virtual void draw(ImDrawList& dl, float screenHeight) const = 0;

protected:
    /// Colour with the state tint and the canvas groups' alpha.
    Color finalColor() const;
    /// World corners turned into ImGui screen points (y down).
    void screenCorners(float screenHeight, float out[8]) const;

private:
    Color m_stateTint = Color::white;
};

enum class ImageDraw { Simple, Filled };
enum class FillShape { Horizontal, Vertical };

/// A coloured rectangle or picture; a filled image shows a part (health bars).
class Image : public Graphic {
public:
    std::shared_ptr<GuiTexture> sprite;
    ImageDraw type = ImageDraw::Simple;
    FillShape fillShape = FillShape::Horizontal;
    /// 0: fills from the left (or bottom); 1: from the right (or top).
    int fillFrom = 0;
    float fillAmount = 1;  // [Limit: 0..1]

    static void describe(Schema<Image>& s);
    void draw(ImDrawList& dl, float screenHeight) const override;
};

/// A texture drawn with a chosen part of it.
class TextureImage : public Graphic {
public:
    std::shared_ptr<GuiTexture> texture;
    Vector4 textureArea{0, 0, 1, 1};  // x, y, width, height in texture space

    static void describe(Schema<TextureImage>& s);
    void draw(ImDrawList& dl, float screenHeight) const override;
};

/// A line or paragraph of text, rasterised by FreeType from DejaVu Sans unless `font` names another.
class Text : public Graphic {
public:
    std::string text;
    std::string font;     // a font file; empty: DejaVu Sans
    float fontSize = 28;  // canvas units
    TextAlign alignment = TextAlign::TopLeft;
    /// Wraps lines at the rectangle's width; off lets them run past it.
    bool wrap = true;

    static void describe(Schema<Text>& s);
    void setText(std::string t) { text = std::move(t); }
    void draw(ImDrawList& dl, float screenHeight) const override;

    /// Width and height the text needs, in canvas units, wrapped at `wrapWidth` (0: no wrap).
    Vector2 measure(float wrapWidth = 0) const;
    float preferredWidth() const { return measure().x; }
    /// Height at the current width (wrapped if `wrap`).
    float preferredHeight() const;
};

}  // namespace tx

TX_ENUM_NAMES(tx::ImageDraw, "Simple", "Filled");
TX_ENUM_NAMES(tx::FillShape, "Horizontal", "Vertical");
