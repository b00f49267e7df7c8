#pragma once
// The size of the screen (or window) the game draws to, in pixels. Set by the window backend;
// headless runs use a fixed size so layout-dependent tests repeat exactly.
namespace tx {

class Screen {
public:
    static int width();
    static int height();
    /// Dots per inch; 0 when the platform does not say.
    static float dpi();
    static void setSize(int width, int height);
    static void setDpi(float dpi);
    static bool fullScreen();
    static void setFullScreenFlag(bool on);  // the backend applies it; this records it
};

}  // namespace tx
