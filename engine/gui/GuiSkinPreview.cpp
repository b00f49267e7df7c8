/*
 * Draws a movable sample window with the GUI's controls in it and keeps their values between
 * passes. Each pass sets the skin, places the window, lets the content callback draw and poll the
 * controls, then stores the dragged position for the next pass.
 */
#include "engine/gui/GuiSkinPreview.h"

#include "engine/core/Screen.h"

namespace tx {

TX_REGISTER(GuiSkinPreview);

void GuiSkinPreview::describe(Schema<GuiSkinPreview>& s) {
    s.field("skin", &GuiSkinPreview::skin, "the skin shown; the default one when empty")
        .field("windowRect", &GuiSkinPreview::windowRect)
        .field("title", &GuiSkinPreview::title)
        .field("fromRight", &GuiSkinPreview::fromRight, "windowRect.x is the gap to the screen's right edge");
    s.help("A draggable window with every GUI control, drawn under a skin.");
}

void GuiSkinPreview::drawGui() {
    if (skin)
        GUI::setSkin(skin);
    const float screenW = static_cast<float>(Screen::width());
    Rect placed = windowRect;
    // On a 1920 px wide screen, a gap of 40 and a width of 520 put the left edge at 1920 - 40 -
    // 520 = 1360.
    if (fromRight)
        placed.x = screenW - windowRect.x - windowRect.width;
    Rect moved = GUI::window(
        static_cast<int>(objectId() & 0x7fffffff), placed, [this](int id) { content(id); }, title);
    windowRect = moved;
    // Turns the left edge back into a gap; otherwise the window would jump on the next pass.
    if (fromRight)
        windowRect.x = screenW - moved.x - moved.width;
}

void GuiSkinPreview::content(int) {
    const float w = windowRect.width - 40;
    GUI::label({20, 50, w, 36}, "Volume");
    m_slider = GUI::slider({20, 90, w, 30}, m_slider, 0, 1);
    m_toggle = GUI::toggle({20, 135, w, 40}, m_toggle, "Invert look");
    if (GUI::button({20, 190, w / 2 - 10, 56}, "Apply"))
        ++m_clicks;
    GUI::holdButton({w / 2 + 30, 190, w / 2 - 10, 56}, "Hold");
    GUI::box({20, 260, w, 44}, "Clicks: " + std::to_string(m_clicks));
    m_scroll = GUI::beginScroll({20, 318, w, 110}, m_scroll, {0, 0, w - 24, 240});
    // The fifth row ends at 8 + 4 * 46 + 40 = 232, inside the 240 px content height.
    for (int i = 0; i < 5; ++i)
        GUI::label({8, 8 + i * 46.0f, w - 40, 40}, "Level " + std::to_string(i + 1));
    GUI::endScroll();
    GUI::nameNextControl("notes");
    GUI::editText({20, 442, w, 90}, m_notes);
    GUI::dragWindow({0, 0, windowRect.width, 40});
}

}  // namespace tx
