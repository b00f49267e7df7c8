#pragma once
// Keyboard, mouse, touch and named axes, as game code reads them each frame.
//
// Input arrives as `InputEvent`s from a source (SDL in a real run, a script or a recording in
// tests and replays), queued and applied at the start of the frame's input step (frame step 2),
// so a key pressed during a frame reads as "down" for exactly the next frame.
// Positions are in screen pixels with the origin at the bottom left (as UI code expects).
//
// Named axes come from the "inputAxes" array of content/project.json; without one the
// defaults below are built in. One entry per axis:
//   key axis    {"name": "Horizontal", "positive": "d", "negative": "a", "secondPositive": "right",
//                "secondNegative": "left", "returnSpeed": 3, "sensitivity": 3, "snap": true}
//               `Input::axis` moves towards the held direction at `sensitivity` per second and back to
//               0 at `returnSpeed` per second (real time, so menus work while paused); `snap` jumps
//               to 0 first when the opposite direction is pressed; values below `deadZone` read 0.
//               Opposite keys held together cancel. `axisUnsmoothed` is -1, 0 or 1.
//   button      {"name": "Jump", "positive": "space"}: a key axis; the button calls read its keys.
//               Keys may be mouse buttons: "mouse 0" (left), "mouse 1" (right), "mouse 2".
//   mouse axis  {"name": "Mouse X", "type": "mouse", "axis": "x", "sensitivity": 0.1}
//               `axis` is "x", "y" (up is positive) or "wheel"; reads this frame's motion in
//               pixels (wheel: scroll steps) times `sensitivity`, for `Input::axis` and `axisUnsmoothed`.
// Optional in every entry: "invert": true negates the value. Built-in defaults: Horizontal
// (a/d, left/right), Vertical (s/w, down/up), Mouse X, Mouse Y, Mouse ScrollWheel, Jump
// (space), Fire1 (left ctrl, mouse 0), Fire2 (left alt, mouse 1), Fire3 (left shift, mouse 2).
//
// Engine services that read input in their own `beginFrame` (the UI event system) must
// create the input service first (`world.service<InputSystem>()` in their constructor): the
// world runs services' phase hooks in creation order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/World.h"

namespace tx {

enum class FingerState { Down, Still, Moved, Up, Cancelled };

struct Touch {
    int finger = 0;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 delta;          // since the last frame
    FingerState phase = FingerState::Down;
    int taps = 1;
};

enum class CursorGrab { Free, InWindow, Locked };

/// One raw input event. `key` uses the designer's key names: "space", "e", "left shift",
/// "tab", "escape", "0".."9", "up", "down", "left", "right", "return", ...
struct InputEvent {
    enum class Type { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel, FingerDown, FingerMove, FingerUp, Text };
    Type type = Type::KeyDown;
    std::string key;   // KeyDown / KeyUp; Text: the typed characters (UTF-8)
    int button = 0;    // MouseDown / MouseUp: 0 left, 1 right, 2 middle
    int finger = 0;    // Finger*: the finger's id
    Vector2 position;  // MouseMove, Mouse*, Finger*: pixels, origin bottom-left
    Vector2 delta;     // MouseMove: relative motion in pixels (also while the cursor is locked); Wheel: scroll
};

/// The static face game code uses; it reads the current world's input service.
class Input {
public:
    static bool held(std::string_view key);
    static bool pressed(std::string_view key);
    static bool released(std::string_view key);
    static bool anyHeld();
    static bool anyPressed();

    static bool mouseHeld(int button);
    static bool mousePressed(int button);
    static bool mouseReleased(int button);
    static Vector2 mousePosition();
    static Vector2 wheel();

    /// Named axes from project.json. An unknown name logs one line (once) and reads 0.
    static float axis(std::string_view axis);
    static float axisUnsmoothed(std::string_view axis);
    static bool buttonHeld(std::string_view button);
    static bool buttonPressed(std::string_view button);
    static bool buttonReleased(std::string_view button);

    static int fingersDown();
    static Touch touch(int index);
    static const std::vector<Touch>& touches();
    /// On desktop the left mouse button also acts as finger 0 (and the reverse on phones), so
    /// touch code works with a mouse and mouse code works on a phone. On by default.
    static bool mouseActsAsTouch();
    static void setMouseActsAsTouch(bool on);

    static CursorGrab cursorGrab();
    static void setCursorGrab(CursorGrab mode);
    static bool cursorVisible();
    static void setCursorVisible(bool visible);

    /// Queues an event for the next input step of the current world.
    static void push(const InputEvent& e);
    /// Characters typed since the last frame (UTF-8), for text fields.
    static const std::string& typedText();
};

}  // namespace tx

// Scene data names the lock modes of behaviours that set the cursor.
TX_ENUM_NAMES(tx::CursorGrab, "Free", "InWindow", "Locked");
