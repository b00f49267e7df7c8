#pragma once
// What the player is asked to do on screen ("E  Open the door"): one look for every prompt,
// sized for a phone, always whole on screen, and naming the input the player is using.
#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/GuiSkin.h"
#include "engine/math/Rect.h"
#include "game/Game.h"

namespace prompt {

/// Where a prompt sits and how large its type is, in GUI pixels (origin top left).
struct Placement {
    Rect rect;
    float fontSize = 0;
};

/// The player is on the on-screen controls (no rig in the world: on a phone or tablet only).
bool onTouch(World& world);

/// A prompt of `label` on a `width` x `height` screen: centred a little below the crosshair,
/// clear of the controls along the bottom, its type shrunk until it fits across the screen.
/// `withIcon` leaves room for a button icon at its left.
Placement place(std::string_view label, bool withIcon, int width, int height);

/// Type for the HUD's words at this screen size, in pixels: the same on an upright phone as on
/// a wide one, as it follows the short side.
float fontSize(int width, int height);
/// The game's menu skin at `px` pixels, for HUD text drawn in the GUI pass.
const std::shared_ptr<GuiSkin>& skinAt(float px);

/// Draws the prompt during drawGui. On touch it is a button with the hand icon and returns
/// true in the pass it is tapped; on keyboard it names `key` and returns false (the caller
/// reads the key itself).
bool draw(World& world, std::string_view key, std::string_view action);

}  // namespace prompt
