#pragma once
// Fixtures of the alternative controllers: an overlay canvas with the UI stick or the image stick.
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Joystick.h"
#include "game/player/TouchSet.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"

namespace tx::test {

inline RectTransform& canvasRect(Sim& sim) {
    Screen::setSize(1280, 720);
    SceneObject& canvas = sim.spawn("Canvas");
    auto* r = canvas.attach<RectTransform>();
    canvas.attach<Canvas>();
    return *r;
}

inline RectTransform& uiRect(Sim& sim, Transform& parent, const std::string& name, Vector2 position, Vector2 size,
                             Vector2 pivot = {0.5f, 0.5f}) {
    SceneObject& o = sim.world.createObject(name, &parent);
    auto* r = o.attach<RectTransform>();
    r->lowerAnchor = r->upperAnchor = {0, 0};
    r->pivot = pivot;
    r->extraSize = size;
    r->anchoredPosition = position;
    r->apply();
    o.attach<Image>();
    return *r;
}

/// The UI stick, 200 across, centred at (200, 200) on a 1280 x 720 screen.
struct UiStick {
    Joystick* stick = nullptr;
    Vector2 centre{200, 200};
    /// Holds finger 9 on the stick at the reading (x, y).
    void hold(Sim& sim, Vector2 reading) const {
        fingerDown(sim, 9, centre);
        sim.step();
        fingerMove(sim, 9, centre + reading * 100);
        sim.step();
    }
};

inline UiStick spawnUiStick(Sim& sim) {
    RectTransform& canvas = canvasRect(sim);
    UiStick s;
    RectTransform& bg = uiRect(sim, canvas, "Stick", s.centre, {200, 200});
    RectTransform& knob = uiRect(sim, bg, "Handle", {0, 0}, {60, 60});
    knob.sceneObject().component<Image>()->takesPointers = false;
    s.stick = bg.sceneObject().attach<Joystick>();
    s.stick->handle = &knob;
    return s;
}

}  // namespace tx::test
