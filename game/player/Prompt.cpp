#include "game/player/Prompt.h"

#include <algorithm>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/gui/Fonts.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiTexture.h"
#include "game/player/FP_Input.h"

namespace prompt {
namespace {
// At a 1080-pixel short side; the short side, so an upright phone reads the same as a wide one.
constexpr float kFontSize = 36;
constexpr float kMinFontSize = 18;
constexpr float kMarginShare = 0.04f;  // of the short side, kept free at each edge
constexpr float kCentreBelow = 0.14f;  // of the height, below the crosshair

float measureWidth(std::string_view text, float px) {
    ImFont* font = Fonts::get(px);
    ImVec2 size = Fonts::measure(font, px, text);
    // Without a baked font (a headless run) DejaVu Sans averages a little over half an em.
    return font ? size.x : 0.58f * px * static_cast<float>(text.size());
}

}  // namespace

const std::shared_ptr<GuiSkin>& skinAt(float px) {
    // A few sizes are in use at once (a card's caption and its line); each is made once, so a
    // steady frame allocates nothing.
    static std::shared_ptr<GuiSkin> skins[4];
    static int next = 0;
    for (const auto& skin : skins)
        if (skin && skin->fontSize == px)
            return skin;
    std::shared_ptr<GuiSkin>& skin = skins[next];
    next = (next + 1) % 4;
    skin = std::make_shared<GuiSkin>(*GuiSkin::defaults());
    skin->fontSize = px;
    skin->referenceHeight = 0;
    skin->minFontSize = kMinFontSize;
    skin->padding = px * 0.4f;
    return skin;
}

float fontSize(int width, int height) {
    return std::max(kMinFontSize, kFontSize * static_cast<float>(std::min(width, height)) / 1080);
}

bool onTouch(World& world) {
    if (FP_Input* input = world.findFirst<FP_Input>())
        return input->UseMobileInput;
    return Application::isMobile();
}

Placement place(std::string_view label, bool withIcon, int width, int height) {
    float shortSide = static_cast<float>(std::min(width, height));
    float margin = shortSide * kMarginShare;
    float px = fontSize(width, height);
    float widthFor = 0;
    for (;;) {
        float pad = px * 0.8f;
        widthFor = measureWidth(label, px) + 2 * pad + (withIcon ? px * 1.4f + px * 0.4f : 0);
        if (widthFor <= width - 2 * margin || px <= kMinFontSize)
            break;
        px = std::max(kMinFontSize, px * 0.9f);
    }
    float w = std::min(widthFor, width - 2 * margin);
    float h = px * 2.2f;
    float x = (width - w) / 2;
    float y = std::clamp(height * (0.5f + kCentreBelow) - h / 2, margin, height - margin - h);
    return {{x, y, w, h}, px};
}

bool draw(World& world, std::string_view key, std::string_view action) {
    bool touch = onTouch(world);
    std::string label = touch ? std::string(action) : std::string(key) + "   " + std::string(action);
    Placement p = place(label, touch, Screen::width(), Screen::height());
    std::shared_ptr<GuiSkin> previous = GUI::skin();
    GUI::setSkin(skinAt(p.fontSize));
    bool tapped = false;
    if (touch) {
        std::shared_ptr<GuiTexture> hand = Assets::load<GuiTexture>("textures/ui/hand_right.png");
        tapped = GUI::button(p.rect, label, hand.get());
    } else {
        GUI::box(p.rect, "");
        GUI::label({p.rect.x + p.fontSize * 0.8f, p.rect.y, p.rect.width, p.rect.height}, label);
    }
    GUI::setSkin(previous);
    return tapped;
}

}  // namespace prompt
