#pragma once
// The player's own arrangement of the rig's touch controls: where each control sits and how
// big it is, kept in the stored preferences for each screen aspect, mirrored for left-handed
// players, and laid onto a touch canvas when a level starts.
//
// Places are rectangles in canvas units measured from the canvas's lower-left corner. The
// touch canvas spans the safe area, so a layout inside the canvas is inside the safe area.
// The stored layout is always the right-handed one; the left-handed toggle mirrors it when
// it is applied, so switching hands twice gives back exactly what was stored.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"

/// A control of a touch canvas as its file made it (the defaults the layout starts from).
struct TouchControl {
    std::string name;
    Ref<RectTransform> rect;
    bool area = false;  // the look area: lies under the buttons and may take any shape
    Vector2 lowerAnchor, upperAnchor, pivot, anchoredPosition, extraSize;
};

/// Control name -> place.
using TouchLayout = std::map<std::string, Rect>;

namespace touchlayout {

/// The stored preference keys: the layout for a screen of this size ("TouchLayout.1.78", the
/// aspect rounded to two decimals) and the handedness (one for all screens).
std::string aspectKey(int screenWidth, int screenHeight);
inline constexpr std::string_view kLeftHandedKey = "TouchLayoutLeftHanded";

/// The controls of a touch canvas: its direct children that take touches (a crosshair does
/// not), with the placement they have now, which is taken as their default.
std::vector<TouchControl> controlsOf(SceneObject& canvas);
/// The canvas's size in canvas units after laying it out for the current screen.
Vector2 canvasSize(SceneObject& canvas);

/// Where the controls sit with their default placement on a canvas of `size`.
TouchLayout defaults(const std::vector<TouchControl>& controls, Vector2 size);
/// Left to right on a canvas `width` wide. Twin controls (a name with "Left" and one with
/// "Right") trade places afterwards, so the left-turn arrow stays the left one.
TouchLayout mirrored(const TouchLayout& layout, float width);

/// Size limits of a control in canvas units: buttons keep their shape between half and twice
/// their made width; the look area needs room for a thumb.
inline constexpr float kMinScale = 0.5f, kMaxScale = 2.0f, kMinAreaSide = 200;
/// The strip along the canvas's top kept free for the level's own buttons (pause, lamp, exit)
/// and the editor's toolbar; only the look area, which lies under everything, reaches into it.
inline constexpr float kTopBand = 200;

/// Empty when every control lies inside the canvas (below the top band), within its size
/// limits, and no two controls other than the look area overlap; otherwise why not.
std::string misfit(const TouchLayout& layout, const std::vector<TouchControl>& controls, Vector2 size);
/// Moves each place into the canvas (a canvas a little smaller than when it was stored).
void clampInto(TouchLayout& layout, Vector2 size);
/// Lays `layout` onto the controls; with `mirrorAnchors` each control hangs from the mirrored
/// side of the canvas, as a left-handed layout should on a wider screen.
void apply(const std::vector<TouchControl>& controls, const TouchLayout& layout, Vector2 size, bool mirrorAnchors);

std::string encode(const TouchLayout& layout);
/// False, with the reason, for anything but an object of name -> [x, y, width, height].
bool decode(std::string_view text, TouchLayout& layout, std::string& why);

bool leftHanded();
void setLeftHanded(bool on);
/// The right-handed layout stored for this screen, completed with defaults for controls it
/// does not name; the defaults, after one log line, when what is stored cannot be read or no
/// longer fits.
TouchLayout stored(const std::vector<TouchControl>& controls, Vector2 size, int screenWidth, int screenHeight);
void store(const TouchLayout& rightHanded, int screenWidth, int screenHeight);
void forget(int screenWidth, int screenHeight);

/// What the rig does at its start: the stored layout for the current screen, mirrored for a
/// left-handed player, laid onto `canvas`'s controls.
void applyStored(SceneObject& canvas);

}  // namespace touchlayout
