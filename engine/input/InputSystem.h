#pragma once
// The input service: applies the queued events at the frame's input step and keeps what
// `Input` reports until the next one.
//
// Rules, applied at each input step:
//  - Down and up of a key or mouse button are one-frame pulses; the held state lasts between.
//  - A key, button or finger changes state at most once a frame. A release that arrives in
//    the same frame as its press (a quick tap between two frames) waits for the next frame, so
//    every press is seen held for at least one frame and nothing is lost.
//  - A touch goes down (Down), then each frame is Moved or Still, comes up (Up) and is
//    gone the frame after. A finger reported down again without being lifted cancels its old
//    touch (Cancelled).
//  - Desktop: while `mouseActsAsTouch` is on, the left mouse button is finger 0.
//    Mobile: finger 0 is also the left mouse button, the mouse position and the mouse motion.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace tx {

/// True for a key name `Input::held` knows ("space", "left shift", "e", "mouse 0" ...).
bool isKnownKeyName(std::string_view key);
/// Every known key name, lower case.
const std::vector<std::string>& knownKeyNames();

/// The axes used when project.json names none.
Json defaultInputAxes();

/// Fingers down at once; a finger past these is ignored (after one log line).
inline constexpr int kMaxFingers = 10;

class InputSystem : public Service {
public:
    explicit InputSystem(World& world);

    void beginFrame() override;
    int order() const override { return -100; }  // before the UI event system

    /// Queues an event for the next input step.
    void push(const InputEvent& e);
    /// Events waiting for the next input step.
    const std::vector<InputEvent>& queuedEvents() const { return m_queue; }
    /// Events that arrived for this frame's input step, in order (what a recording keeps).
    const std::vector<InputEvent>& frameEvents() const { return m_arrived; }

    /// Replaces the axis table (the project.json "inputAxes" shape; see Input.h). A faulty
    /// entry is logged in one line and left out; an empty array gives the built-in defaults.
    void setAxes(const Json& axes);

    /// Phone behaviour (finger 0 acts as the mouse) instead of desktop behaviour (the mouse
    /// acts as finger 0). Follows the platform by default.
    void setMobileMode(bool mobile) { m_mobile = mobile; }
    bool mobileMode() const { return m_mobile; }

    // ---- what Input reports
    bool held(std::string_view key) const;
    bool pressed(std::string_view key) const;
    bool released(std::string_view key) const;
    bool anyHeld() const;
    bool anyPressed() const;
    bool mouseHeld(int button) const;
    bool mousePressed(int button) const;
    bool mouseReleased(int button) const;
    Vector2 mousePosition() const { return m_mousePosition; }
    Vector2 mouseDelta() const { return m_mouseDelta; }
    Vector2 wheel() const { return m_wheel; }
    float axis(std::string_view axis) const;
    float axisUnsmoothed(std::string_view axis) const;
    bool buttonHeld(std::string_view button) const;
    bool buttonPressed(std::string_view button) const;
    bool buttonReleased(std::string_view button) const;
    const std::vector<Touch>& touches() const { return m_touches; }
    const std::string& typedText() const { return m_text; }

    bool mouseActsAsTouch = true;
    CursorGrab cursorGrab = CursorGrab::Free;
    bool cursorVisible = true;

private:
    // Key names compare without regard to ASCII case: "Space" and "space" are one key.
    struct FoldHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct FoldEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct KeyState {
        bool held = false;
        bool down = false;  // this frame
        bool up = false;    // this frame
        bool changed = false;
    };
    struct Axis {
        std::string name;
        bool mouse = false;
        int mouseAxis = 0;                // 0 x, 1 y, 2 wheel
        std::array<std::string, 4> keys;  // positive, negative, secondPositive, secondNegative
        std::array<KeyState*, 4> state{};  // of those keys; null where none
        float returnSpeed = 1000, sensitivity = 1000, deadZone = 0.001f;
        bool snap = false, invert = false;
        float value = 0;  // smoothed
        float raw = 0;
    };
    struct TouchSlot {
        Touch touch;
        Vector2 startOfFrame;
        bool changed = false;  // went down, up or was cancelled this frame
        bool fromMouse = false;
    };

    void startFrame();
    bool blocked(const InputEvent& e) const;
    /// Applies `e`; false if it has to wait for the next frame.
    bool apply(const InputEvent& e);
    bool applyKey(const std::string& key, bool down);
    bool applyFinger(const InputEvent& e);
    void followMouseWithTouch();
    void followTouchWithMouse();
    void stepAxes(float dt);
    const KeyState* findKey(std::string_view name) const;
    bool isHeld(const KeyState* k) const;
    const Axis* findAxis(std::string_view name) const;
    void warnOnce(std::string_view what, std::string_view name) const;
    TouchSlot* slot(int finger, bool fromMouse);
    static std::string mouseKey(int button);

    World& m_world;
    std::vector<InputEvent> m_queue;
    std::vector<InputEvent> m_arrived;
    std::vector<InputEvent> m_carried;  // waiting for the next frame, in arrival order
    std::vector<InputEvent> m_working;
    std::unordered_map<std::string, KeyState, FoldHash, FoldEqual> m_keys;  // nodes never move
    std::vector<KeyState*> m_pulsed;  // changed this frame
    KeyState* m_mouse0 = nullptr;
    int m_heldCount = 0;
    bool m_anyDown = false;
    Vector2 m_mousePosition;
    Vector2 m_mouseDelta;
    Vector2 m_wheel;
    std::string m_text;
    std::vector<TouchSlot> m_slots;
    bool m_tooManyFingers = false;  // reported once
    std::vector<Touch> m_touches;
    KeyState m_touchMouse;  // mobile: finger 0 as the left button
    std::vector<Axis> m_axes;
    std::unordered_map<std::string, size_t, FoldHash, FoldEqual> m_axisIndex;
    mutable std::unordered_set<std::string> m_warned;
    bool m_mobile;
};

}  // namespace tx
