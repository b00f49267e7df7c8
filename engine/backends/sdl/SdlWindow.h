#pragma once
// The game's window and GL context on SDL2 (desktop GL 3.3 core, or GLES 3.0 where that is
// all there is), the display's modes, and the event pump that feeds input.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"

namespace tx {

class GlDevice;
class World;

struct WindowOptions {
    std::string title = "Tethrix";
    int width = 1280, height = 720;
    bool fullScreen = false;
    bool hidden = false;  // offscreen work (screenshots): no window shown
    bool vsync = true;
    /// Refuse SDL's offscreen and dummy video drivers: a window nobody can see or close.
    /// Offscreen work (screenshots, tests) accepts them, which needs no X server at all.
    bool requireDisplay = true;
    /// Ask for a GLES 3.0 context only (what phones have), not desktop GL 3.3 core first.
    /// Android always does.
    bool gles = false;
};

class SdlWindow {
public:
    /// Opens a window with a context and a GlDevice made current. nullptr, with the reason in
    /// `error`, when there is no display or no usable GL.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();

    GlDevice& device() { return *m_device; }
    /// Handles every waiting event: quit, resize, F3 / three-finger tap (overlay), F4
    /// (gizmos); the rest goes to input (Escape and the back button pause a level).
    /// False once the player asked to quit.
    /// The app's life cycle arrives here too: going to the background tells every behaviour
    /// (the pause window opens), holds the sound and writes the stored preferences; coming back
    /// tells them again and lets the sound go on (the pause window stays up). A lost GL context
    /// (SDL makes a new one) has every GPU resource made again before the next frame draws.
    bool pumpEvents(World& world);
    /// What the life-cycle events do; `paused` true for the background. Twice in a row is once.
    void appPaused(World& world, bool paused);
    /// A new context is current in place of a lost one.
    void contextReplaced();
    void swap();

    /// The display's modes, largest first, without duplicates.
    std::vector<DisplayMode> resolutions() const;
    DisplayMode currentResolution() const;
    /// Resizes the window (or switches the display mode in full screen).
    void setResolution(int width, int height, bool fullScreen);
    void setVsync(bool on);
    void drawableSize(int& w, int& h) const;

private:
    SdlWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> m;
    std::unique_ptr<GlDevice> m_device;
};

}  // namespace tx
