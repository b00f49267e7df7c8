#pragma once
// The application around the game: frame rate, quitting, platform and data folders.
#include <string>

namespace tx {

class Application {
public:
    /// Frames per second the real loop aims for; <= 0 for as fast as the display allows.
    /// The headless runner ignores it.
    static int aimedFrameRate();
    static void setAimedFrameRate(int fps);
    /// Ends the real loop after the current frame. Logged and ignored headless.
    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();
    static bool isMobile();
    /// Headless runs (tests, `tethrix run`) instead of a window.
    static bool isHeadless();
    static void setHeadless(bool headless);
    /// Where stored data lives (preferences): $XDG_DATA_HOME/tethrix, or ~/.local/share/tethrix;
    /// on Android the app's internal data folder.
    static std::string storedDataPath();
    /// Read-only files shipped with the game: content/streaming. On Android content/ is the
    /// copy unpacked from the app's assets into its data folder (engine/backends/sdl/PackedContent.h).
    static std::string readOnlyDataPath();
    /// The content/ folder.
    static std::string contentPath();
    static void setContentPath(std::string path);
    /// Opens a web address with the system's browser. Only plain http and https addresses are
    /// accepted (any case of the scheme; no spaces, controls or characters no address holds);
    /// anything else logs one error and returns false. Headless runs, or runs without an
    /// opener, log the address instead of opening it.
    static bool openLink(const std::string& url);
    /// The window backend's opener: it gets the checked address as one argument, never a
    /// shell command line. nullptr for none.
    static void setLinkOpener(bool (*opener)(const std::string&));
};

}  // namespace tx
