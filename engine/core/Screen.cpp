/*
 * Holds one process-wide record of the screen's size, density, insets and full-screen flag, and
 * passes display requests on to the installed backend callbacks. Each callback is optional:
 * without it, the answer or the change comes from the record alone. Callers reach the record
 * through static methods, and it has no lock.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace tx {
namespace {
struct ScreenState {
    int width = 1280, height = 720;
    float dpi = 0;
    int insetLeft = 0, insetRight = 0, insetBottom = 0, insetTop = 0;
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
    // Kept at 1 or more so that the upper bounds in safeArea, such as width - 1, cannot go
    // negative.
    screen().width = w > 0 ? w : 1;
    screen().height = h > 0 ? h : 1;
}
void Screen::setDpi(float d) { screen().dpi = d; }
SafeArea Screen::safeArea() {
    // Left and bottom are clamped first and win over right and top. With width 100 and insets 80
    // and 50, l is 80, r is min(50, 19) = 19, and one column remains.
    const ScreenState& s = screen();
    // Insets larger than the screen (a rotation, a resize) leave at least one pixel.
    int l = std::min(std::max(s.insetLeft, 0), s.width - 1), r = std::min(std::max(s.insetRight, 0), s.width - 1 - l);
    int b = std::min(std::max(s.insetBottom, 0), s.height - 1), t = std::min(std::max(s.insetTop, 0), s.height - 1 - b);
    return {l, b, s.width - l - r, s.height - b - t};
}
void Screen::setSafeInsets(int left, int right, int bottom, int top) {
    ScreenState& s = screen();
    s.insetLeft = left;
    s.insetRight = right;
    s.insetBottom = bottom;
    s.insetTop = top;
}
bool Screen::fullScreen() { return screen().fullScreen; }
void Screen::setFullScreenFlag(bool on) { screen().fullScreen = on; }
void Screen::setFullScreen(bool on) { setResolution(width(), height(), on); }

std::vector<DisplayMode> Screen::displayModes() {
    if (screen().backend.displayModes)
        return screen().backend.displayModes();
    return {currentDisplayMode()};
}
DisplayMode Screen::currentDisplayMode() {
    if (screen().backend.currentDisplayMode)
        return screen().backend.currentDisplayMode();
    return {screen().width, screen().height, 60};
}
void Screen::setResolution(int w, int h, bool fullScreen) {
    if (w < 1 || h < 1)
        return;
    // With a callback, this method does not write the recorded size; that takes a call to setSize.
    if (screen().backend.setResolution) {
        screen().backend.setResolution(w, h, fullScreen);
    } else {
        setSize(w, h);
    }
    screen().fullScreen = fullScreen;
}
void Screen::setBackend(ScreenBackend backend) { screen().backend = std::move(backend); }

}  // namespace tx
