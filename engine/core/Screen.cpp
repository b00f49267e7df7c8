#include "engine/core/Screen.h"

namespace tx {
namespace {
struct ScreenState {
    int width = 1280, height = 720;
    float dpi = 0;
    bool fullScreen = false;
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

}  // namespace tx
