#pragma once
// Input for headless tests: each helper queues events that the next step applies, as a real
// device would between two frames. Positions are screen pixels, origin bottom-left.
//
//   keyDown(sim, "w"); sim.steps(10); keyUp(sim, "w"); sim.step();   // w held for 10 frames
//   holdKey(sim, "space", 3);                                       // the same in one call
//   fingerDown(sim, 0, {100, 100}); drag(sim, 0, {200, 100}, 5); lift(sim, 0); sim.step();
#include <string>

#include "engine/input/InputSystem.h"
#include "tests/support/Sim.h"

namespace tx::test {

inline InputSystem& input(Sim& sim) {
    return sim.world.service<InputSystem>();
}

inline void push(Sim& sim, InputEvent e) {
    input(sim).push(e);
}

inline void keyDown(Sim& sim, const std::string& key) {
    push(sim, {InputEvent::Type::KeyDown, key});
}
inline void keyUp(Sim& sim, const std::string& key) {
    push(sim, {InputEvent::Type::KeyUp, key});
}
/// Holds `key` for `frames` frames: down, `frames` steps, then the release is queued (it
/// takes effect at the next step).
inline void holdKey(Sim& sim, const std::string& key, int frames) {
    keyDown(sim, key);
    sim.steps(frames);
    keyUp(sim, key);
}
/// Presses and releases `key` in one step; the release lands on the following step.
inline void tapKey(Sim& sim, const std::string& key) {
    keyDown(sim, key);
    keyUp(sim, key);
    sim.step();
}

/// Where the mouse will be once the queued events are applied.
inline Vector2 pendingMousePosition(Sim& sim) {
    const auto& q = input(sim).queuedEvents();
    for (auto it = q.rbegin(); it != q.rend(); ++it)
        if (it->type == InputEvent::Type::MouseMove || it->type == InputEvent::Type::MouseDown ||
            it->type == InputEvent::Type::MouseUp)
            return it->position;
    return input(sim).mousePosition();
}

/// Moves the mouse to `to`; the motion is the difference from where it was.
inline void moveMouse(Sim& sim, Vector2 to) {
    InputEvent e{InputEvent::Type::MouseMove};
    e.position = to;
    e.delta = to - pendingMousePosition(sim);
    push(sim, e);
}
/// Relative motion only (a locked cursor).
inline void moveMouseBy(Sim& sim, Vector2 delta) {
    InputEvent e{InputEvent::Type::MouseMove};
    e.position = pendingMousePosition(sim);
    e.delta = delta;
    push(sim, e);
}
inline void mouseDown(Sim& sim, int button = 0) {
    InputEvent e{InputEvent::Type::MouseDown};
    e.button = button;
    e.position = pendingMousePosition(sim);
    push(sim, e);
}
inline void mouseUp(Sim& sim, int button = 0) {
    InputEvent e{InputEvent::Type::MouseUp};
    e.button = button;
    e.position = pendingMousePosition(sim);
    push(sim, e);
}
inline void scroll(Sim& sim, Vector2 delta) {
    InputEvent e{InputEvent::Type::Wheel};
    e.delta = delta;
    push(sim, e);
}

inline void fingerDown(Sim& sim, int finger, Vector2 at) {
    InputEvent e{InputEvent::Type::FingerDown};
    e.finger = finger;
    e.position = at;
    push(sim, e);
}
inline void fingerMove(Sim& sim, int finger, Vector2 to) {
    InputEvent e{InputEvent::Type::FingerMove};
    e.finger = finger;
    e.position = to;
    push(sim, e);
}
/// Where `finger` will be once the queued events are applied (zero if it is not down).
inline Vector2 pendingFingerPosition(Sim& sim, int finger) {
    const auto& q = input(sim).queuedEvents();
    for (auto it = q.rbegin(); it != q.rend(); ++it)
        if (it->finger == finger &&
            (it->type == InputEvent::Type::FingerDown || it->type == InputEvent::Type::FingerMove ||
             it->type == InputEvent::Type::FingerUp))
            return it->position;
    for (const Touch& t : input(sim).touches())
        if (t.finger == finger)
            return t.position;
    return {};
}
/// Lifts `finger` where it is.
inline void lift(Sim& sim, int finger) {
    InputEvent e{InputEvent::Type::FingerUp};
    e.finger = finger;
    e.position = pendingFingerPosition(sim, finger);
    push(sim, e);
}
/// Moves a finger that is down from where it is to `to` in `frames` equal steps, stepping the
/// world once per step.
inline void drag(Sim& sim, int finger, Vector2 to, int frames = 1) {
    Vector2 from = pendingFingerPosition(sim, finger);
    for (int i = 1; i <= frames; ++i) {
        fingerMove(sim, finger, Vector2::lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        sim.step();
    }
}

}  // namespace tx::test
