/*
 * Draws immediate-mode controls through ImGui for code that runs during a GUI pass. Calls first
 * ask passOf for the active GuiSystem; outside a pass they get null and return a neutral result,
 * such as the value they were given. Colours, font and padding come from a Look built from the
 * pass's current skin and colour. Windows and scroll views push a WindowFrame on a stack in the
 * pass and pop it on closing, so they must nest. Control ids come from a counter in the pass, so a
 * control keeps its ImGui state only while the same number of controls comes before it.
 */
#include "engine/gui/GUI.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/gui/Fonts.h"
#include "engine/gui/GuiSystem.h"
#include "engine/math/Scalar.h"

namespace tx {
namespace {

// A multi-line edit of a std::string that grows as the player types. Written here rather than
// taken from the GUI library's std::string helpers, whose compiled copy holds one C++ library's
// string type and would not link against another.
// True when this pass changed the text.
bool editText(std::string& text, ImVec2 size) {
    // ImGui calls this when the text's length changes. The resize may move the string's storage,
    // so Buf must be pointed at the new place or ImGui would go on writing to the old one.
    auto grow = [](ImGuiInputTextCallbackData* data) {
        if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
            auto* str = static_cast<std::string*>(data->UserData);
            str->resize(static_cast<size_t>(data->BufTextLen));
            data->Buf = str->data();
        }
        return 0;
    };
    // The buffer size counts the terminating zero, which std::string keeps room for beyond its
    // capacity; hence the + 1. The label is the same for all fields, so the caller must push an id
    // that tells them apart.
    return ImGui::InputTextMultiline("##text", text.data(), text.capacity() + 1, size,
                                     ImGuiInputTextFlags_CallbackResize, grow, &text);
}


// Returns the GUI system if a pass is running, else null. It also makes that system's ImGui
// context current, because the ImGui calls that follow act on whichever context is set.
GuiSystem* passOf(const char* call) {
    World* w = World::current();
    GuiSystem* g = w ? w->findService<GuiSystem>() : nullptr;
    if (g && g->inPass()) {
        ImGui::SetCurrentContext(g->context());
        return g;
    }
    // Keyed by the call's name, so a mistake repeated on every frame logs one line for each kind
    // of call.
    static std::set<std::string> reported;
    if (reported.insert(call).second)
        Log::error(std::string("GUI.") + call + " was called outside drawGui; it only works during a GUI pass");
    return nullptr;
}

/// What one control is drawn with: the pass's skin at this screen size, tinted by the colour.
struct Look {
    // Declared first because members are initialised in declaration order, and size and pad are
    // computed from it. It refers to the skin the pass holds, so a Look must not be used after
    // setSkin has replaced that skin; window reads its Look only before it runs the content.
    const GuiSkin& skin;
    Color tint;
    ImFont* font;
    float size;
    float pad;

    explicit Look(GuiSystem& g)
        : skin(*g.pass().skin),
          tint(g.pass().color),
          // The short side: an upright phone gets the type of the same phone held sideways,
          // not type sized for a screen 2400 pixels tall.
          size(skin.scaledFontSize(std::min(Screen::width(), Screen::height()))),
          pad(skin.scaledPadding(std::min(Screen::width(), Screen::height()))) {
        // Set in the body because font is declared before size and an initialiser would read size
        // too early.
        font = Fonts::get(skin.font, size);
    }
    // The tint multiplies alpha too: a colour with alpha 0.5 under a tint with alpha 0.5 is drawn
    // at 0.25.
    ImU32 col(Color c) const {
        return ImGui::ColorConvertFloat4ToU32({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    ImVec4 vec(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }
};

WindowFrame& frame(GuiSystem& g) {
    // The innermost open window or scroll view. The stack must not be empty here, since back() on
    // an empty vector is undefined.
    return g.pass().frames.back();
}

/// Moves the cursor to `r` in the current window's coordinates; returns its screen corners.
ImRect place(Rect r) {
    // The cursor position is relative to the window and moves with its scroll, so the returned
    // corners are where the rectangle really appears. The next ImGui item is laid at this cursor,
    // which is why controls call place before item.
    ImGui::SetCursorPos({r.x, r.y});
    ImVec2 p = ImGui::GetCursorScreenPos();
    return {p, {p.x + r.width, p.y + r.height}};
}

/// The clickable item of a control; false (nothing to click) for an empty rectangle.
bool item(GuiSystem& g, Rect r, bool& hovered, bool& held, bool textField = false) {
    hovered = held = false;
    // The counter advances even for an empty rectangle, so a control that shrinks to nothing does
    // not shift the ids of those after it.
    ImGui::PushID(++g.pass().controlCounter);
    bool pressed = false;
    // ImGui asserts that an invisible button has a size, so empty rectangles must not reach it.
    if (r.width > 0 && r.height > 0) {
        pressed = ImGui::InvisibleButton("##c", {r.width, r.height});
        hovered = ImGui::IsItemHovered();
        held = ImGui::IsItemActive();
    }
    ImGui::PopID();
    auto& pass = g.pass();
    // A pending name belongs to one control and is cleared once used, or the next control would
    // take it as well. GetItemID reads the last item submitted, so it still works after PopID.
    if (!pass.nextControlName.empty()) {
        pass.names.put(pass.nextControlName) = {ImGui::GetItemID(), textField};
        pass.nextControlName.clear();
    }
    return pressed;
}

void text(const Look& look, ImRect r, std::string_view s, Color c, float alignX, float alignY, bool wrap) {
    if (s.empty())
        return;
    // At least 1, because a wrap width of 0 means no wrapping.
    float wrapWidth = wrap ? std::max(1.0f, r.GetWidth()) : 0;
    ImVec2 size = Fonts::measure(look.font, look.size, s, wrapWidth);
    // Alignment is the share of the free space put before the text: 40 pixels of text in a 100
    // pixel box at 0.5 starts 30 pixels in.
    ImVec2 at{r.Min.x + (r.GetWidth() - size.x) * alignX, r.Min.y + (r.GetHeight() - size.y) * alignY};
    // Text wider than its box would start left of it when centred. Starting at the left edge
    // instead keeps the beginning readable, and the clip rectangle cuts the end.
    at.x = std::max(at.x, r.Min.x);
    ImVec4 clip{r.Min.x, r.Min.y, r.Max.x, r.Max.y};
    ImGui::GetWindowDrawList()->AddText(look.font, look.size, at, look.col(c), s.data(), s.data() + s.size(), wrapWidth,
                                        &clip);
}

void frameRect(const Look& look, ImRect r, Color fill, Color border) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Alpha is tested before the tint is applied, so a style with a transparent fill or border
    // adds no shape to the draw list.
    if (fill.a > 0)
        dl->AddRectFilled(r.Min, r.Max, look.col(fill), look.skin.rounding);
    if (border.a > 0 && look.skin.borderSize > 0)
        dl->AddRect(r.Min, r.Max, look.col(border), look.skin.rounding, 0, look.skin.borderSize);
}

/// Icon at the left of `r` (square, the height of r) and the text after it.
void content(const Look& look, ImRect r, std::string_view s, const GuiTexture* icon, Color c, float alignX) {
    // The rectangle is a copy, so moving its left edge past the icon does not affect the caller.
    // White leaves the icon's own colours alone except for the pass's tint.
    if (icon) {
        float side = r.GetHeight();
        ImGui::GetWindowDrawList()->AddImage(icon->imTextureId(), r.Min, {r.Min.x + side, r.Max.y}, {0, 0}, {1, 1},
                                             look.col(Color::white));
        r.Min.x += side + look.pad * 0.5f;
    }
    text(look, r, s, c, alignX, 0.5f, false);
}

bool anyButton(Rect r, std::string_view s, const GuiTexture* icon, bool repeat, const char* call) {
    GuiSystem* g = passOf(call);
    if (!g)
        return false;
    Look look(*g);
    ImRect box = place(r);
    bool hovered, held;
    // The item is handled before anything is drawn, so the button's colour shows this pass's hover
    // and press state. The invisible button draws nothing itself.
    bool clicked = item(*g, r, hovered, held);
    const ControlStyle& st = look.skin.button;
    frameRect(look, box, held ? st.active : hovered ? st.hover : st.background, st.border);
    ImRect inner{{box.Min.x + look.pad * 0.5f, box.Min.y}, {box.Max.x - look.pad * 0.5f, box.Max.y}};
    content(look, inner, s, icon, st.text, icon && s.empty() ? 0.0f : 0.5f);
    // A click is reported in one pass, when the mouse is released over the button; held stays true
    // in each pass while it is down.
    return repeat ? held : clicked;
}

}  // namespace

// ---- windows ------------------------------------------------------------------------------
Rect GUI::window(int id, Rect rect, const std::function<void(int)>& contentFn, std::string_view title) {
    GuiSystem* g = passOf("window");
    if (!g)
        return rect;
    Look look(*g);
    const GuiSkin& skin = look.skin;
    // One buffer for every window's name, reused: drawing a window allocates nothing.
    static std::string name;
    // ImGui takes a window's identity from the part starting at "###", so the title may change
    // without making a new window. Title "Bag" with id 3 gives "Bag###tx_window_3". The shared
    // buffer is needed only until Begin returns, so a window opened by the content may overwrite
    // it.
    name.assign(title);
    name += "###tx_window_";
    char digits[16];
    name.append(digits, static_cast<size_t>(std::snprintf(digits, sizeof digits, "%d", id)));
    // Position and size are imposed on every pass, so the caller's rectangle decides where the
    // window is. Dragging works through the returned rectangle, not through ImGui's own window
    // moving.
    ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_Always);
    // A size of 0 would ask ImGui to fit that axis to the content, so the least is 1.
    ImGui::SetNextWindowSize({std::max(rect.width, 1.0f), std::max(rect.height, 1.0f)}, ImGuiCond_Always);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, look.vec(skin.window.background));
    ImGui::PushStyleColor(ImGuiCol_Border, look.vec(skin.window.border));
    ImGui::PushStyleColor(ImGuiCol_TitleBg, look.vec(skin.title.background));
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, look.vec(skin.title.background));
    ImGui::PushStyleColor(ImGuiCol_Text, look.vec(skin.title.text));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, skin.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {look.pad, look.pad * 0.4f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushFont(look.font);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                             ImGuiWindowFlags_NoScrollWithMouse;
    if (title.empty())
        flags |= ImGuiWindowFlags_NoTitleBar;
    ImGui::Begin(name.c_str(), nullptr, flags);
    // The font stays pushed until the window ends: PopFont pops the texture of the current
    // window's list, and popping it here would leave this window's text on no texture.
    ImGui::PopStyleVar(3);
    // Restored before the content runs, so its controls do not inherit the window's styling. The
    // counts must match the pushes above: five colours and three variables.
    ImGui::PopStyleColor(5);

    WindowFrame f;
    f.x = rect.x;
    f.y = rect.y;
    f.width = rect.width;
    f.height = rect.height;
    // Control coordinates start at the window's top edge, title bar included, so stacked content
    // begins below the bar. Without a title the bar's height is 0.
    f.layoutY = ImGui::GetCurrentWindow()->TitleBarHeight() + look.pad;
    auto& frames = g->pass().frames;
    frames.push_back(f);
    // The stack height with this window's own frame on it. Frames above it after the content has
    // run are scroll views left open, because a nested window removes its own frame even when its
    // content throws.
    size_t depth = frames.size();
    ImGui::PushID(id);
    try {
        if (contentFn)
            contentFn(id);
    } catch (...) {
        // Close what this window opened, so the pass stays well formed, then let the
        // behaviour's guard report the fault.
        while (frames.size() > depth) {
            // Undoes beginScroll in reverse. EndChild must come before PopID, because ImGui keeps
            // an id stack per window and beginScroll pushed its id on the parent's.
            frames.pop_back();
            ImGui::EndChild();
            ImGui::PopID();
            --g->pass().openScrollViews;
        }
        ImGui::PopID();
        frames.pop_back();
        ImGui::End();
        ImGui::PopFont();
        throw;
    }
    while (frames.size() > depth) {  // a scroll view left open by the content
        frames.pop_back();
        ImGui::EndChild();
        ImGui::PopID();
        --g->pass().openScrollViews;
    }
    // Popped before End, since this id was pushed on this window's own id stack.
    ImGui::PopID();
    // Read from the stack again rather than from f, because dragWindow adds its movement to the
    // frame on the stack.
    WindowFrame done = frames.back();
    frames.pop_back();
    ImGui::End();
    ImGui::PopFont();
    // The caller must keep this rectangle and pass it in next time, or the window springs back. A
    // window at (100, 50) dragged by (5, -3) comes back at (105, 47).
    return {rect.x + done.dragX, rect.y + done.dragY, rect.width, rect.height};
}

void GUI::dragWindow() {
    GuiSystem* g = passOf("dragWindow");
    if (!g)
        return;
    // Takes the whole innermost frame as the handle. Where items overlap, ImGui favours the one
    // submitted first, so content should draw its controls before calling this.
    const WindowFrame& f = frame(*g);
    dragWindow({0, 0, f.width, f.height});
}

void GUI::dragWindow(Rect area) {
    GuiSystem* g = passOf("dragWindow");
    if (!g)
        return;
    // A single frame on the stack counts as being outside any window.
    if (g->pass().frames.size() < 2) {
        static bool reported = false;
        if (!reported)
            Log::error("GUI.dragWindow was called outside a window's content; nothing to drag");
        reported = true;
        return;
    }
    place(area);
    bool hovered, held;
    item(*g, area, hovered, held);
    // Movement is added for as long as the handle is held, even if the pointer has left the area.
    if (held) {
        ImVec2 d = ImGui::GetIO().MouseDelta;
        frame(*g).dragX += d.x;
        frame(*g).dragY += d.y;
    }
}

// ---- controls -----------------------------------------------------------------------------
void GUI::label(Rect r, std::string_view s, const GuiTexture* icon) {
    GuiSystem* g = passOf("label");
    if (!g)
        return;
    Look look(*g);
    ImRect box = place(r);
    // A label submits no ImGui item, yet it counts as a control and uses up a pending name, which
    // would otherwise go to the next control.
    ++g->pass().controlCounter;
    g->pass().nextControlName.clear();
    if (icon) {
        // Limited to 1.4 times the type size, so in a tall label the icon stays by the first line:
        // at size 20 it is at most 28 pixels.
        float side = std::min(box.GetHeight(), look.size * 1.4f);
        ImGui::GetWindowDrawList()->AddImage(icon->imTextureId(), box.Min, {box.Min.x + side, box.Min.y + side}, {0, 0},
                                             {1, 1}, look.col(Color::white));
        box.Min.x += side + look.pad * 0.5f;
    }
    text(look, box, s, look.skin.label.text, 0, 0, true);
}

void GUI::box(Rect r, std::string_view s) {
    GuiSystem* g = passOf("box");
    if (!g)
        return;
    Look look(*g);
    ImRect b = place(r);
    ++g->pass().controlCounter;
    g->pass().nextControlName.clear();
    frameRect(look, b, look.skin.box.background, look.skin.box.border);
    // A one-line strip for the caption at the top of the box. With padding 10 and type size 20 it
    // runs from 5 to 29 pixels below the edge.
    ImRect top{{b.Min.x, b.Min.y + look.pad * 0.5f}, {b.Max.x, b.Min.y + look.pad * 0.5f + look.size * 1.2f}};
    text(look, top, s, look.skin.box.text, 0.5f, 0, false);
}

bool GUI::button(Rect r, std::string_view s, const GuiTexture* icon) {
    return anyButton(r, s, icon, false, "button");
}
bool GUI::holdButton(Rect r, std::string_view s, const GuiTexture* icon) {
    return anyButton(r, s, icon, true, "holdButton");
}

bool GUI::toggle(Rect r, bool value, std::string_view s, const GuiTexture* icon) {
    GuiSystem* g = passOf("toggle");
    if (!g)
        return value;
    Look look(*g);
    ImRect b = place(r);
    bool hovered, held;
    // Flipped before drawing, so the mark shows the new state in the same pass. The whole
    // rectangle is clickable, text included, and the caller must store the returned value.
    if (item(*g, r, hovered, held))
        value = !value;
    const ControlStyle& st = look.skin.toggle;
    float side = std::min(b.GetHeight(), look.size * 1.25f);
    ImRect check{{b.Min.x, b.Min.y + (b.GetHeight() - side) / 2},
                 {b.Min.x + side, b.Min.y + (b.GetHeight() + side) / 2}};
    frameRect(look, check, hovered ? st.hover : st.background, st.border);
    if (value) {
        // The mark leaves 22% free on each side: a 50 pixel square has an inset of 11 and a mark
        // 28 pixels wide.
        float inset = side * 0.22f;
        ImGui::GetWindowDrawList()->AddRectFilled({check.Min.x + inset, check.Min.y + inset},
                                                  {check.Max.x - inset, check.Max.y - inset}, look.col(st.active),
                                                  look.skin.rounding * 0.5f);
    }
    ImRect rest{{check.Max.x + look.pad * 0.75f, b.Min.y}, b.Max};
    content(look, rest, s, icon, st.text, 0);
    return value;
}

float GUI::slider(Rect r, float value, float left, float right) {
    GuiSystem* g = passOf("slider");
    if (!g)
        return value;
    Look look(*g);
    ImRect b = place(r);
    bool hovered, held;
    item(*g, r, hovered, held);
    const ControlStyle& st = look.skin.slider;
    float thumb = std::min(b.GetHeight(), look.size);
    // The thumb's centre moves over the width less one thumb, so the thumb stays inside the
    // rectangle. The minimum of 1 prevents a division by zero when the two are equal.
    float travel = std::max(b.GetWidth() - thumb, 1.0f);
    if (held) {
        // Half a thumb is taken off so that its centre follows the pointer. With width 120 and
        // thumb 20, a pointer 60 pixels in gives (60 - 10) / 100 = 0.5, which is 5 on a range from
        // 0 to 10.
        float t = math::saturate((ImGui::GetIO().MousePos.x - b.Min.x - thumb / 2) / travel);
        value = left + (right - left) * t;
    }
    // Works for a reversed range too: 7 between left 10 and right 0 gives 0.3. Equal ends would
    // divide by zero, so they use 0. Only the thumb's place is clamped; a value outside the range
    // is returned as it came unless the slider is held.
    float t = right != left ? math::saturate((value - left) / (right - left)) : 0;
    float cy = (b.Min.y + b.Max.y) / 2, track = std::max(thumb * 0.25f, 3.0f);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled({b.Min.x, cy - track / 2}, {b.Max.x, cy + track / 2}, look.col(st.background), track / 2);
    float tx = b.Min.x + t * travel;
    dl->AddRectFilled({b.Min.x, cy - track / 2}, {tx + thumb / 2, cy + track / 2}, look.col(st.active), track / 2);
    dl->AddCircleFilled({tx + thumb / 2, cy}, thumb / 2, look.col(held || hovered ? st.active : st.hover));
    dl->AddCircle({tx + thumb / 2, cy}, thumb / 2, look.col(st.border));
    return value;
}

void GUI::drawTexture(Rect r, const GuiTexture* texture, ImageFit mode) {
    // An image neither advances the control counter nor uses up a pending name, so adding one
    // leaves the ids of other controls unchanged.
    GuiSystem* g = passOf("drawTexture");
    if (!g || !texture)
        return;
    Look look(*g);
    ImRect b = place(r);
    ImVec2 uv0{0, 0}, uv1{1, 1};
    float texAspect = texture->height() > 0 ? float(texture->width()) / texture->height() : 1;
    float rectAspect = b.GetHeight() > 0 ? b.GetWidth() / b.GetHeight() : 1;
    // Shrinks the rectangle around its centre until the whole image fits. A 200 x 100 texture in a
    // 100 x 100 rectangle gets height 100 / 2 = 50.
    if (mode == ImageFit::Fit) {
        ImVec2 c = b.GetCenter();
        float w = b.GetWidth(), h = b.GetHeight();
        if (texAspect > rectAspect)
            h = w / texAspect;
        else
            w = h * texAspect;
        b = {{c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2}};
    } else if (mode == ImageFit::Crop) {
        // Keeps the rectangle and trims the texture coordinates equally on both sides. The same
        // 200 x 100 texture keeps half its width, from 0.25 to 0.75.
        if (texAspect > rectAspect) {
            float keep = rectAspect / texAspect;
            uv0.x = (1 - keep) / 2;
            uv1.x = 1 - uv0.x;
        } else {
            float keep = texAspect / rectAspect;
            uv0.y = (1 - keep) / 2;
            uv1.y = 1 - uv0.y;
        }
    }
    ImGui::GetWindowDrawList()->AddImage(texture->imTextureId(), b.Min, b.Max, uv0, uv1, look.col(Color::white));
}

// ---- scroll views -------------------------------------------------------------------------
Vector2 GUI::beginScroll(Rect position, Vector2 scroll, Rect view) {
    GuiSystem* g = passOf("beginScroll");
    if (!g)
        return scroll;
    Look look(*g);
    place(position);
    // Stays pushed until the scroll view is closed, by endScroll or by the enclosing window.
    ImGui::PushID(++g->pass().controlCounter);
    unsigned id = ImGui::GetID("##scroll");
    auto remembered = g->scrollMemory.find(id);
    // Only an offset changed by the caller is pushed in; otherwise ImGui keeps its own, which
    // already holds this frame's wheel turn.
    if (remembered == g->scrollMemory.end() || remembered->second.x != scroll.x || remembered->second.y != scroll.y)
        ImGui::SetNextWindowScroll({std::max(scroll.x, 0.0f), std::max(scroll.y, 0.0f)});
    // Controls are placed at explicit positions, so the scrollable extent is stated from the
    // view's far edges.
    ImGui::SetNextWindowContentSize({std::max(view.xEnd(), 0.0f), std::max(view.yEnd(), 0.0f)});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarRounding, look.skin.rounding);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, look.vec(look.skin.scrollbar.background));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, look.vec(look.skin.scrollbar.hover));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, look.vec(look.skin.scrollbar.active));
    ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive, look.vec(look.skin.scrollbar.active));
    ImGuiWindowFlags flags = view.xEnd() > position.width ? ImGuiWindowFlags_HorizontalScrollbar : 0;
    // ImGui reads a child size of 0 or less as relative to the space left in the parent, hence the
    // minimum of 1.
    ImGui::BeginChild("##scroll", {std::max(position.width, 1.0f), std::max(position.height, 1.0f)}, false, flags);
    // BeginChild has already drawn the scrollbars, so the styling can be dropped before the
    // content's own controls run.
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(2);
    Vector2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
    // Remembered to tell a caller's change from ImGui's own. If 40 is stored and 40 comes in, a
    // wheel turn to 60 is kept and returned. A caller that ignores the result passes 40 again,
    // which now differs from 60 and pulls the view back.
    g->scrollMemory[id] = now;
    WindowFrame f;
    f.width = position.width;
    f.height = position.height;
    f.layoutY = look.pad;
    g->pass().frames.push_back(f);
    ++g->pass().openScrollViews;
    return now;
}

void GUI::endScroll() {
    GuiSystem* g = passOf("endScroll");
    if (!g)
        return;
    // The count guards the stack: popping without an open scroll view would remove the frame of
    // the window or of the pass.
    if (g->pass().openScrollViews <= 0) {
        Log::error("GUI.endScroll without a matching beginScroll");
        return;
    }
    --g->pass().openScrollViews;
    g->pass().frames.pop_back();
    ImGui::EndChild();
    ImGui::PopID();
}

// ---- text and focus -----------------------------------------------------------------------
namespace {
// Shared by textArea and editText; `call` is the name used in the log. Returns true if the text
// changed in this pass, and edits the string in place.
bool editTextAs(const char* call, Rect r, std::string& text) {
    GuiSystem* g = passOf(call);
    if (!g)
        return false;
    Look look(*g);
    place(r);
    auto& pass = g->pass();
    // The name is read in place and cleared after: its room is kept for the next pass.
    const std::string& name = pass.nextControlName;
    // SetKeyboardFocusHere acts on the next item, so it must come before the field. The request is
    // cleared so that focus is taken once and not on every pass.
    if (!name.empty() && g->focusRequest() == name) {
        ImGui::SetKeyboardFocusHere();
        g->focusRequest().clear();
    }
    const ControlStyle& st = look.skin.textArea;
    ImGui::PushStyleColor(ImGuiCol_FrameBg, look.vec(st.background));
    ImGui::PushStyleColor(ImGuiCol_Text, look.vec(st.text));
    ImGui::PushStyleColor(ImGuiCol_Border, look.vec(st.border));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look.skin.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, look.skin.borderSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {look.pad * 0.5f, look.pad * 0.5f});
    ImGui::PushFont(look.font);
    ImGui::PushID(++pass.controlCounter);
    bool changed = false;
    if (r.width > 0 && r.height > 0)
        changed = editText(text, {r.width, r.height});
    // Recorded as a text field, which is what focusOn requires before it activates a control.
    if (!name.empty())
        pass.names.put(name) = {ImGui::GetItemID(), true};
    pass.nextControlName.clear();
    ImGui::PopID();
    ImGui::PopFont();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(3);
    return changed;
}
}  // namespace

std::string GUI::textArea(Rect r, std::string_view s) {
    // Edits a copy and returns it, so the caller must store the result; outside a pass the text
    // comes back unchanged.
    std::string buffer(s);
    editTextAs("textArea", r, buffer);
    return buffer;
}

bool GUI::editText(Rect r, std::string& text) {
    return editTextAs("editText", r, text);
}

void GUI::nameNextControl(std::string_view name) {
    if (GuiSystem* g = passOf("nameNextControl"))
        g->pass().nextControlName.assign(name);
}

void GUI::focusOn(std::string_view name) {
    GuiSystem* g = passOf("focusOn");
    if (!g)
        return;
    // This pass's names come first, then those of the previous pass, so a field drawn later in
    // this pass can still be found.
    const NamedControl* c = g->pass().names.find(name);
    // A zero id: kept from an earlier pass, not named in that one.
    if (!c || c->id == 0)
        c = g->previousNames().find(name);
    if (c && c->id == 0)
        c = nullptr;
    if (c && c->textField) {
        ImGui::ActivateItem(c->id);  // takes effect when the field is drawn next
        return;
    }
    // A name that is unknown or belongs to something other than a text field takes the focus away
    // from whatever has it.
    g->focusRequest().clear();
    ImGui::ClearActiveID();
}

std::string GUI::focusedControl() {
    GuiSystem* g = passOf("focusedControl");
    if (!g)
        return {};
    unsigned active = ImGui::GetActiveID();
    if (active == 0)
        return {};
    // The active control may not have been drawn yet in this pass, so the previous names are
    // searched too. An active control without a name gives an empty string. The cast gives both
    // list entries one pointer type.
    for (const ControlNames* names : {static_cast<const ControlNames*>(&g->pass().names), &g->previousNames()})
        if (std::string_view n = names->nameOf(active); !n.empty())
            return std::string(n);
    return {};
}

// ---- look ---------------------------------------------------------------------------------
const std::shared_ptr<GuiSkin>& GUI::skin() {
    GuiSystem* g = passOf("skin");
    return g ? g->pass().skin : GuiSkin::defaults();
}
void GUI::setSkin(std::shared_ptr<GuiSkin> s) {
    // Applies to controls drawn after this call, since each builds its own Look. Null restores the
    // default skin.
    if (GuiSystem* g = passOf("setSkin"))
        g->pass().skin = s ? std::move(s) : GuiSkin::defaults();
}
Color GUI::color() {
    GuiSystem* g = passOf("color");
    return g ? g->pass().color : Color::white;
}
void GUI::setColor(Color c) {
    if (GuiSystem* g = passOf("setColor"))
        g->pass().color = c;
}

void GUI::stackedLabel(std::string_view s) {
    GuiSystem* g = passOf("GUI.stackedLabel");
    if (!g)
        return;
    Look look(*g);
    WindowFrame& f = frame(*g);
    // At least 1, because measure treats a width of 0 or less as no wrapping.
    float width = std::max(f.width - 2 * look.pad, 1.0f);
    ImVec2 size = Fonts::measure(look.font, look.size, s, width);
    // Empty text measures 0 high, so the type size is the least height and a blank label still
    // takes up a line.
    Rect r{look.pad, f.layoutY, width, std::max(size.y, look.size)};
    // Moves the frame's layout position for the next stacked label. With padding 10, a 20 pixel
    // line at y 10 puts the next one at 10 + 20 + 5 = 35.
    f.layoutY += r.height + look.pad * 0.5f;
    GUI::label(r, s);
}

}  // namespace tx
