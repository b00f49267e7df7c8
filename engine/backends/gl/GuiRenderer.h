#pragma once
// Draws the immediate-mode GUI's draw data over the screen, when a GUI context exists.
namespace tx {

/// Renders this frame's Dear ImGui draw data (built at frame step 7); nothing without a
/// context or data. Sets the GL renderer up on first use.
void renderGuiDrawData();
/// Frees the GL renderer's objects; call before the context goes.
void shutdownGuiRenderer();
/// The context was lost and a new one is current: the renderer is set up again on the next
/// draw. Call before anything else is made in the new context.
void guiRendererContextReplaced();

}  // namespace tx
