#include "engine/core/Screen.h"

namespace tx {
namespace {
struct ScreenState {
    int width = 1280, height = 720;
    float dpi = 0;
    bool fullScreen = false;
    ScreenBackend backend;
};
ScreenState& screen() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
float Screen::dpi() { return screen().dpi; }
void Screen::setSize(int w, int h) {
    screen().width = w > 0 ? w : 1;
    screen().height = h > 0 ? h : 1;
}
void Screen::setDpi(float d) { screen().dpi = d; }
bool Screen::fullScreen() { return screen().fullScreen; }
void Screen::setFullScreenFlag(bool on) { screen().fullScreen = on; }
void Screen::setFullScreen(bool on) { setResolution(width(), height(), on); }

std::vector<Resolution> Screen::resolutions() {
    if (screen().backend.resolutions)
        return screen().backend.resolutions();
    return {currentResolution()};
}
Resolution Screen::currentResolution() {
    if (screen().backend.currentResolution)
        return screen().backend.currentResolution();
    return {screen().width, screen().height, 60};
}
void Screen::setResolution(int w, int h, bool fullScreen) {
    if (w < 1 || h < 1)
        return;
    if (screen().backend.setResolution) {
        screen().backend.setResolution(w, h, fullScreen);
    } else {
        setSize(w, h);
    }
    screen().fullScreen = fullScreen;
}
void Screen::setBackend(ScreenBackend backend) { screen().backend = std::move(backend); }

}  // namespace tx
