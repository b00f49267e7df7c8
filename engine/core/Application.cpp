#include "engine/core/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

#if defined(__ANDROID__)
// SDL's own call (the Android build links SDL2), declared here so the headless core needs no
// SDL headers: the app's internal data folder, which only this app can read.
extern "C" const char* SDL_AndroidGetInternalStoragePath(void);
#endif

namespace tx {
namespace {
struct AppState {
    int aimedFrameRate = -1;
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

int Application::aimedFrameRate() {
    return app().aimedFrameRate;
}
void Application::setAimedFrameRate(int fps) {
    app().aimedFrameRate = fps;
}
void Application::quit() {
    if (app().headless)
        Log::info("quit asked for; ignored in a headless run");
    app().quit = true;
}
bool Application::quitRequested() {
    return app().quit && !app().headless;
}
void Application::clearQuitRequest() {
    app().quit = false;
}
bool Application::isMobile() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}
bool Application::isHeadless() {
    return app().headless;
}
void Application::setHeadless(bool h) {
    app().headless = h;
}

std::string Application::storedDataPath() {
    namespace fs = std::filesystem;
#if defined(__ANDROID__)
    if (const char* own = SDL_AndroidGetInternalStoragePath(); own && *own)
        return own;
#endif
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return (base / "tethrix").string();
}
std::string Application::contentPath() {
    return app().contentPath;
}
void Application::setContentPath(std::string p) {
    app().contentPath = std::move(p);
}
std::string Application::readOnlyDataPath() {
    return app().contentPath + "/streaming";
}

bool Application::openLink(const std::string& url) {
    // Only web addresses: a configured text must never start another handler or name a local
    // file. The opener gets the address as one argument (never through a shell), so characters
    // such as '&' in a query are harmless; spaces, controls and what no address may hold are not.
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size())
            return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    bool web = startsWith("https://") || startsWith("http://");
    bool plain = std::all_of(url.begin(), url.end(), [](char ch) {
        unsigned char c = static_cast<unsigned char>(ch);
        return c > 0x20 && c < 0x7f && !std::strchr("\"<>\\^`{|}", c);
    });
    if (!web || !plain || url.size() > 2048) {
        Log::error("refused to open '" + url + "': only plain http(s) web addresses are opened");
        return false;
    }
    if (app().headless || !app().urlOpener) {
        Log::info("would open " + url + " (no system browser in this run)");
        return true;
    }
    if (!app().urlOpener(url)) {
        Log::error("the system could not open " + url);
        return false;
    }
    return true;
}
void Application::setLinkOpener(bool (*opener)(const std::string&)) {
    app().urlOpener = opener;
}

}  // namespace tx
