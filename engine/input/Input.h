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
//   key axis    {"name": "Horizontal", "positive": "d", "negative": "a", "altPositive": "right",
//                "altNegative": "left", "gravity": 3, "sensitivity": 3, "snap": true}
//               getAxis moves towards the held direction at `sensitivity` per second and back to
//               0 at `gravity` per second (real time, so menus work while paused); `snap` jumps
//               to 0 first when the opposite direction is pressed; values below `dead` read 0.
//               Opposite keys held together cancel. getAxisRaw is -1, 0 or 1.
//   button      {"name": "Jump", "positive": "space"}: a key axis; getButton* read its keys.
//               Keys may be mouse buttons: "mouse 0" (left), "mouse 1" (right), "mouse 2".
//   mouse axis  {"name": "Mouse X", "type": "mouse", "axis": "x", "sensitivity": 0.1}
//               `axis` is "x", "y" (up is positive) or "wheel"; reads this frame's motion in
//               pixels (wheel: scroll steps) times `sensitivity`, for getAxis and getAxisRaw.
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

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class CursorMode { None, Locked, Confined };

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
    static bool getKey(std::string_view key);
    static bool getKeyDown(std::string_view key);
    static bool getKeyUp(std::string_view key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();

    /// Named axes from project.json. An unknown name logs one line (once) and reads 0.
    static float getAxis(std::string_view axis);
    static float getAxisRaw(std::string_view axis);
    static bool getButton(std::string_view button);
    static bool getButtonDown(std::string_view button);
    static bool getButtonUp(std::string_view button);

    static int touchCount();
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    /// On desktop the left mouse button also acts as finger 0 (and the reverse on phones), so
    /// touch code works with a mouse and mouse code works on a phone. On by default.
    static bool simulateTouchWithMouse();
    static void setSimulateTouchWithMouse(bool on);

    static CursorMode cursorLockState();
    static void setCursorLockState(CursorMode mode);
    static bool cursorVisible();
    static void setCursorVisible(bool visible);

    /// Queues an event for the next input step of the current world.
    static void push(const InputEvent& e);
    /// Characters typed since the last frame (UTF-8), for text fields.
    static const std::string& inputString();
};

}  // namespace tx

// Scene data names the lock modes of behaviours that set the cursor.
TX_ENUM_NAMES(tx::CursorMode, "None", "Locked", "Confined");
