#pragma once
// Scripted pointers and keys for the UI toolkits: fingers, the mouse and typing, fed to the
// GUI service's input seam each frame. Positions are screen pixels; fingers and `mouseAt` use
// the origin at the bottom left (as Input does), the `gui*` helpers top-left (as drawGui does).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/gui/GuiSystem.h"
#include "tests/support/Sim.h"

namespace tx::test {

class ScriptedUiInput : public Service {
public:
    explicit ScriptedUiInput(World& world) {
        world.service<GuiSystem>().setInputFeed([this](GuiInput& in) { feed(in); });
    }

    struct Finger {
        Vector2 position, last;
        bool began = true, ended = false;
    };
    std::map<int, Finger> fingers;
    Vector2 mouse;
    bool buttons[3] = {false, false, false};
    Vector2 scroll;
    std::string text;
    std::vector<std::string> keys;

private:
    void feed(GuiInput& in) {
        for (auto it = fingers.begin(); it != fingers.end();) {
            Finger& f = it->second;
            Touch t;
            t.finger = it->first;
            t.position = f.position;
            t.delta = f.began ? Vector2{} : f.position - f.last;
            t.phase = f.ended                                              ? FingerState::Up
                      : f.began                                            ? FingerState::Down
                      : (t.delta.x != 0 || t.delta.y != 0) ? FingerState::Moved
                                                                           : FingerState::Still;
            in.touches.push_back(t);
            f.began = false;
            f.last = f.position;
            it = f.ended ? fingers.erase(it) : std::next(it);
        }
        in.mousePosition = mouse;
        for (int b = 0; b < 3; ++b)
            in.mouseButtons[b] = buttons[b];
        in.scroll = scroll;
        scroll = {};
        in.text = std::move(text);
        text.clear();
        in.keysHeld = keys;
    }
};

inline ScriptedUiInput& uiInput(Sim& sim) {
    return sim.world.service<ScriptedUiInput>();
}
/// Sets the screen size (shared by every test) and installs the scripted input.
inline ScriptedUiInput& uiScreen(Sim& sim, int width = 1280, int height = 720) {
    Screen::setSize(width, height);
    return uiInput(sim);
}

inline void touchDown(Sim& sim, int finger, Vector2 p) {
    uiInput(sim).fingers[finger] = {p, p};
}
inline void touchMove(Sim& sim, int finger, Vector2 p) {
    uiInput(sim).fingers.at(finger).position = p;
}
inline void touchUp(Sim& sim, int finger) {
    uiInput(sim).fingers.at(finger).ended = true;
}
/// A touch put down, held for a frame and lifted, at `p`: a tap, stepped.
inline void tap(Sim& sim, int finger, Vector2 p) {
    touchDown(sim, finger, p);
    sim.step();
    touchUp(sim, finger);
    sim.step();
}

/// The mouse at a point given top-left, y down, as drawGui code places controls.
inline void guiMouse(Sim& sim, Vector2 topLeft, bool down) {
    auto& in = uiInput(sim);
    in.mouse = {topLeft.x, static_cast<float>(Screen::height()) - topLeft.y};
    in.buttons[0] = down;
}
/// A click at a top-left point: down for one frame, up the next.
inline void guiClick(Sim& sim, Vector2 topLeft) {
    guiMouse(sim, topLeft, false);
    sim.step();
    guiMouse(sim, topLeft, true);
    sim.step();
    guiMouse(sim, topLeft, false);
    sim.step();
}
/// Presses at `from`, moves to `to` in `frames` steps and releases there.
inline void guiDrag(Sim& sim, Vector2 from, Vector2 to, int frames = 4) {
    guiMouse(sim, from, false);
    sim.step();
    guiMouse(sim, from, true);
    sim.step();
    for (int i = 1; i <= frames; ++i) {
        guiMouse(sim, from + (to - from) * (static_cast<float>(i) / frames), true);
        sim.step();
    }
    guiMouse(sim, to, false);
    sim.step();
}

}  // namespace tx::test
