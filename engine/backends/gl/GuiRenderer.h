#pragma once
// Draws the immediate-mode GUI's draw data over the screen, when a GUI context exists.
namespace tx {

/// Renders this frame's Dear ImGui draw data (built at frame step 7); nothing without a
/// context or data. Sets the GL renderer up on first use.
void renderGuiDrawData();
/// Frees the GL renderer's objects; call before the context goes.
void shutdownGuiRenderer();

}  // namespace tx
