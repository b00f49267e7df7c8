#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace tx {
namespace {
struct AppState {
    int targetFrameRate = -1;
    bool quit = false;
    bool headless = true;
    std::string contentPath = "content";
    bool (*urlOpener)(const std::string&) = nullptr;
};
AppState& app() {
    static AppState s;
    return s;
}
}  // namespace

int Application::targetFrameRate() { return app().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { app().targetFrameRate = fps; }
void Application::Quit() {
    if (app().headless)
        Log::info("Application.Quit called; ignored in a headless run");
    app().quit = true;
}
bool Application::quitRequested() { return app().quit && !app().headless; }
void Application::clearQuitRequest() { app().quit = false; }
bool Application::isMobilePlatform() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}
bool Application::isHeadless() { return app().headless; }
void Application::setHeadless(bool h) { app().headless = h; }

std::string Application::storedDataPath() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return (base / "tethrix").string();
}
std::string Application::contentPath() { return app().contentPath; }
void Application::setContentPath(std::string p) { app().contentPath = std::move(p); }
std::string Application::readOnlyDataPath() { return app().contentPath + "/streaming"; }

bool Application::openURL(const std::string& url) {
    // Only web addresses: a configured text must never become a command or a local file.
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.find_first_of(" \t\r\n\"'`$;|&<>\\") != std::string::npos) {
        Log::error("refused to open '" + url + "': only plain http(s) addresses are opened");
        return false;
    }
    if (app().urlOpener)
        return app().urlOpener(url);
    Log::info("would open " + url + " (no system browser in this run)");
    return true;
}
void Application::setURLOpener(bool (*opener)(const std::string&)) { app().urlOpener = opener; }

}  // namespace tx
