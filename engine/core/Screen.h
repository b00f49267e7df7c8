#pragma once
// The size of the screen (or window) the game draws to, in pixels. Set by the window backend;
// headless runs use a fixed size so layout-dependent tests repeat exactly.
#include <functional>
#include <vector>

namespace tx {

struct DisplayMode {
    int width = 0, height = 0, refreshRate = 0;
    constexpr bool operator==(const DisplayMode&) const = default;
};

/// The part of the screen free of notches and rounded corners [pixels, origin bottom-left].
struct SafeArea {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const SafeArea&) const = default;
};

/// What the window backend does for `Screen`; headless runs have none.
struct ScreenBackend {
    std::function<std::vector<DisplayMode>()> displayModes;
    std::function<DisplayMode()> currentDisplayMode;
    std::function<void(int width, int height, bool fullScreen)> setResolution;
};

class Screen {
public:
    static int width();
    static int height();
    /// Dots per inch; 0 when the platform does not say.
    static float dpi();
    static void setSize(int width, int height);
    /// The safe area: the whole screen unless the platform (or a test) set insets.
    static SafeArea safeArea();
    /// Pixels lost at each edge to notches and corners; clamped so some area stays.
    static void setSafeInsets(int left, int right, int bottom, int top);
    static void setDpi(float dpi);
    static bool fullScreen();
    static void setFullScreenFlag(bool on);  // the backend applies it; this records it
    /// Switches full screen on or off, keeping the resolution.
    static void setFullScreen(bool on);

    /// The display's modes; headless, only the current size.
    static std::vector<DisplayMode> displayModes();
    static DisplayMode currentDisplayMode();
    /// Resizes the window (or changes the display mode in full screen); headless it only
    /// records the size. Sizes below 1 x 1 are refused.
    static void setResolution(int width, int height, bool fullScreen);
    static void setBackend(ScreenBackend backend);
};

}  // namespace tx
