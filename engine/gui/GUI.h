#pragma once
// The immediate-mode GUI that `drawGui` code calls: controls are drawn and polled in the same call,
// every pass. Coordinates are screen pixels, origin top-left, y down; inside a window or a
// scroll view they are relative to its top-left corner.
//
// Index: Rect - windows - controls - scroll views - text and focus - look (skin, colour)
//        - stacked labels.
// Rules for every call: outside a GUI pass (drawGui) a call does nothing and returns its input
// (one log line per kind of call). Controls are told apart by the order they are drawn in, as
// each pass draws the same controls in the same order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiTexture.h"
#include "engine/math/Vector.h"

#include "engine/math/Rect.h"

namespace tx {


enum class ImageFit { Stretch, Crop, Fit };

namespace GUI {

// ---- windows
/// A window with identifier `id` at `rect`, titled `title`; `content(id)` draws its controls.
/// Returns the rectangle for the next pass: moved when the player dragged a drag area.
Rect window(int id, Rect rect, const std::function<void(int)>& content, std::string_view title);
/// Inside a window's content: the whole window (call it last, so other controls come first)
/// or `area` of it can be dragged to move the window.
void dragWindow();
void dragWindow(Rect area);

// ---- controls
void label(Rect r, std::string_view text, const GuiTexture* icon = nullptr);
/// A framed panel with its text at the top.
void box(Rect r, std::string_view text);
/// True in the pass in which a click on it is released.
bool button(Rect r, std::string_view text, const GuiTexture* icon = nullptr);
/// True in every pass while it is held down.
bool holdButton(Rect r, std::string_view text, const GuiTexture* icon = nullptr);
/// Returns the value after this pass: flipped by a click.
bool toggle(Rect r, bool value, std::string_view text, const GuiTexture* icon = nullptr);
/// A slider from `left` to `right` (either order); returns the value after this pass.
float slider(Rect r, float value, float left, float right);
void drawTexture(Rect r, const GuiTexture* texture, ImageFit mode = ImageFit::Stretch);

// ---- scroll views
/// Opens a view at `position` onto content `view` (its size sets the scroll range), scrolled
/// by `scroll`. Controls until `endScroll` are placed in the content's coordinates.
/// Returns the scroll position after this pass's wheel and scroll-bar input.
Vector2 beginScroll(Rect position, Vector2 scroll, Rect view);
void endScroll();

// ---- text and keyboard focus
/// A multi-line editable text; returns the text after this pass's typing.
std::string textArea(Rect r, std::string_view text);
/// The same control editing `text` in place (no copy each pass); true when this pass changed it.
bool editText(Rect r, std::string& text);
/// Names the next control drawn, for `focusOn`.
void nameNextControl(std::string_view name);
/// Gives keyboard focus to the control of that name; a name that is not a text field, or no
/// control at all, takes focus away from every control.
void focusOn(std::string_view name);
/// Name of the control with keyboard focus; empty when none has it.
std::string focusedControl();

// ---- look
/// The skin in force; `setSkin` keeps it for the rest of the pass (nullptr: the default skin).
const std::shared_ptr<GuiSkin>& skin();
void setSkin(std::shared_ptr<GuiSkin> skin);
/// Tint multiplied into everything drawn after it (alpha too), for the rest of the pass.
Color color();
void setColor(Color c);

/// A label placed below the previous automatic-layout control of the window (or the screen).
void stackedLabel(std::string_view text);
}  // namespace GUI

}  // namespace tx
