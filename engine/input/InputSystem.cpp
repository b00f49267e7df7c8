/*
 * Turns queued input events into per-frame key, mouse, touch and axis state, and answers questions
 * about that state. `push` only queues; `beginFrame` clears last frame's pulses, applies waiting
 * events before new ones, lets mouse and touch stand in for each other, rebuilds the touch list
 * and steps the axes, in that order. A key, button or finger goes down or up at most once a frame,
 * and an event that would do it twice is carried to the next frame. Axes keep pointers into
 * `m_keys`, so its entries must stay in place once `setAxes` has run. The static `Input` functions
 * at the end forward to the current world's service and fall back to neutral values without a
 * world.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace tx {

// ---- key names ------------------------------------------------------------------------------
namespace {

// These names feed both `isKnownKeyName` and the slots of `m_keys`, so a name added here is
// accepted in axis entries and in events alike.
std::vector<std::string> buildKeyNames() {
    std::vector<std::string> k;
    for (char c = 'a'; c <= 'z'; ++c)
        k.emplace_back(1, c);
    // Each digit gives two separate keys: '7' adds "7" for the main row and "[7]" for the keypad.
    for (char c = '0'; c <= '9'; ++c) {
        k.emplace_back(1, c);
        k.push_back(std::string("[") + c + "]");  // keypad
    }
    for (int i = 1; i <= 12; ++i)
        k.push_back("f" + std::to_string(i));
    // The three mouse names must match `kMouseKeys`, whose entries are looked up in `m_keys`
    // without a check for a miss.
    for (const char* n : {"up",        "down",       "left",
                          "right",     "space",      "return",
                          "enter",     "escape",     "tab",
                          "backspace", "delete",     "insert",
                          "home",      "end",        "page up",
                          "page down", "left shift", "right shift",
                          "left ctrl", "right ctrl", "left alt",
                          "right alt", "left cmd",   "right cmd",
                          "caps lock", "pause",      "print screen",
                          "menu",      "-",          "=",
                          "[",         "]",          ";",
                          "'",         ",",          ".",
                          "/",         "\\",         "`",
                          "[+]",       "[-]",        "[*]",
                          "[/]",       "[.]",        "mouse 0",
                          "mouse 1",   "mouse 2"})
        k.emplace_back(n);
    return k;
}

// Folds ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Indexed by button number: 0 left, 1 right, 2 middle.
const std::string kMouseKeys[] = {"mouse 0", "mouse 1", "mouse 2"};

}  // namespace

const std::vector<std::string>& knownKeyNames() {
    static const std::vector<std::string> names = buildKeyNames();
    return names;
}

// The set holds lower-case names, so the key is folded first. `m_keys` also ignores case, so a
// name accepted here is sure to have a slot there.
bool isKnownKeyName(std::string_view key) {
    static const std::unordered_set<std::string> set(knownKeyNames().begin(), knownKeyNames().end());
    std::string lower(key);
    for (char& c : lower)
        c = fold(c);
    return set.count(lower) > 0;
}

// Runs through the same parsing in `setAxes` as a project's own list, so a field left out here
// takes the same default as it would there.
Json defaultInputAxes() {
    return Json::parse(R"([
      {"name": "Horizontal", "positive": "d", "negative": "a", "secondPositive": "right", "secondNegative": "left",
       "returnSpeed": 3, "sensitivity": 3, "snap": true},
      {"name": "Vertical", "positive": "w", "negative": "s", "secondPositive": "up", "secondNegative": "down",
       "returnSpeed": 3, "sensitivity": 3, "snap": true},
      {"name": "Mouse X", "type": "mouse", "axis": "x", "sensitivity": 0.1},
      {"name": "Mouse Y", "type": "mouse", "axis": "y", "sensitivity": 0.1},
      {"name": "Mouse ScrollWheel", "type": "mouse", "axis": "wheel", "sensitivity": 0.1},
      {"name": "Jump", "positive": "space"},
      {"name": "Fire1", "positive": "left ctrl", "secondPositive": "mouse 0"},
      {"name": "Fire2", "positive": "left alt", "secondPositive": "mouse 1"},
      {"name": "Fire3", "positive": "left shift", "secondPositive": "mouse 2"}
    ])");
}

// Hashes the folded characters, so "Space" and "space" land in the same bucket. It must fold
// exactly as `FoldEqual` does, or equal names could miss each other. The unsigned cast keeps bytes
// above 127 from being sign-extended into the hash.
size_t InputSystem::FoldHash::operator()(std::string_view s) const {
    size_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ull;
    return h;
}
// The size test comes first because this form of `std::equal` takes no end for `b` and would read
// past a shorter one.
bool InputSystem::FoldEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

// ---- set-up ---------------------------------------------------------------------------------
InputSystem::InputSystem(World& world) : m_world(world), m_mobile(Application::isMobile()) {
    // Every known key has a slot from the start, so reading keys never allocates.
    for (const std::string& k : knownKeyNames())
        m_keys.emplace(k, KeyState{});
    // Kept so that `isHeld` can recognise the left button by comparing pointers instead of names.
    m_mouse0 = &m_keys.find(kMouseKeys[0])->second;
    // Must follow the filling of `m_keys`: parsing the axes takes pointers to its slots.
    setAxes(Project::settings().inputAxes);
}

// Replaces the whole set of axes. A bad entry is logged and skipped without stopping the others,
// and smoothed values start afresh.
void InputSystem::setAxes(const Json& axes) {
    m_axes.clear();
    m_axisIndex.clear();
    // An empty list counts as no list, so it also gives the built-in axes. One arm of the
    // conditional is a temporary, so the result is a temporary either way, and the reference keeps
    // it alive until the function ends.
    const Json& list = axes.is_array() && !axes.empty() ? axes : defaultInputAxes();
    if (!axes.is_array() && !axes.is_null())
        Log::error("project.json: \"inputAxes\" must be a list of axes; using the built-in axes");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& j = list[i];
        std::string where = cat("project.json: inputAxes[", i, "]");
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            Log::error(where + ": an axis needs a \"name\"; entry ignored");
            continue;
        }
        Axis a;
        a.name = j["name"].get<std::string>();
        where += " (\"" + a.name + "\")";
        // An absent field succeeds and leaves the default in `out`; only a field of the wrong type
        // fails, and that drops the entry.
        auto number = [&](const char* field, float& out) {
            if (!j.contains(field))
                return true;
            if (!j[field].is_number()) {
                Log::error(where + ": \"" + field + "\" must be a number");
                return false;
            }
            out = j[field].get<float>();
            return true;
        };
        auto flag = [&](const char* field, bool& out) {
            if (!j.contains(field))
                return true;
            if (!j[field].is_boolean()) {
                Log::error(where + ": \"" + field + "\" must be true or false");
                return false;
            }
            out = j[field].get<bool>();
            return true;
        };
        std::string type = j.value("type", std::string("key"));
        bool ok = true;
        if (type == "mouse") {
            a.mouse = true;
            // Set before `number("sensitivity", ...)` runs below, so a value in the entry still
            // replaces it.
            a.sensitivity = 0.1f;
            std::string which = j.value("axis", std::string("x"));
            if (which == "x" || which == "y" || which == "wheel") {
                a.mouseAxis = which == "x" ? 0 : which == "y" ? 1 : 2;
            } else {
                Log::error(where + ": \"axis\" must be \"x\", \"y\" or \"wheel\", not \"" + which + "\"");
                ok = false;
            }
        } else if (type == "key") {
            // The order fixes the meaning of the indexes in `keys` and `state`: 0 and 2 push the
            // axis up, 1 and 3 push it down. `stepAxes` relies on this.
            const char* fields[] = {"positive", "negative", "secondPositive", "secondNegative"};
            for (int k = 0; k < 4; ++k) {
                if (!j.contains(fields[k]))
                    continue;
                const Json& v = j[fields[k]];
                if (!v.is_string() || !isKnownKeyName(v.get<std::string>())) {
                    Log::error(where + ": \"" + fields[k] + "\" is not a key name (" + v.dump() +
                               "); use names such as \"space\", \"left shift\", \"e\", \"mouse 0\"");
                    ok = false;
                    // Carries on with the other key fields, so one load reports every bad name in
                    // the entry.
                    continue;
                }
                a.keys[k] = v.get<std::string>();
                // The check above guarantees that the lookup finds a slot. Both forms are kept:
                // held checks use the pointer, while pressed and released checks go by name.
                a.state[k] = &m_keys.find(a.keys[k])->second;
            }
        } else {
            Log::error(where + ": \"type\" must be \"key\" or \"mouse\", not \"" + type + "\"");
            ok = false;
        }
        // The call stands to the left of `&&` so that it runs even when `ok` is already false;
        // swapped round, the first mistake would hide the later ones.
        ok = number("returnSpeed", a.returnSpeed) && ok;
        ok = number("sensitivity", a.sensitivity) && ok;
        ok = number("deadZone", a.deadZone) && ok;
        ok = flag("snap", a.snap) && ok;
        ok = flag("invert", a.invert) && ok;
        // A misspelt or outdated field is said out loud rather than left to read as a default.
        static constexpr std::string_view kFields[] = {"name",           "type",           "axis",
                                                       "positive",       "negative",       "secondPositive",
                                                       "secondNegative", "returnSpeed",    "sensitivity",
                                                       "deadZone",       "snap",           "invert"};
        // An unknown field is only reported; it leaves `ok` alone, so the entry is still used.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(std::begin(kFields), std::end(kFields), it.key()) == std::end(kFields))
                Log::error(where + ": unknown field \"" + it.key() + "\", ignored");
        if (!ok) {
            Log::error(where + ": entry ignored");
            continue;
        }
        if (m_axisIndex.count(a.name)) {
            Log::warning(where + ": a second axis of that name; the first one is used");
            continue;
        }
        // The size before `push_back` is the new axis's position. An index is stored because a
        // pointer could dangle when `m_axes` grows.
        m_axisIndex.emplace(a.name, m_axes.size());
        m_axes.push_back(std::move(a));
    }
}

// ---- the input step -------------------------------------------------------------------------
void InputSystem::push(const InputEvent& e) {
    // No query changes until the next `beginFrame` applies the event.
    m_queue.push_back(e);
}

// Spreads fast input over frames so that no press is lost. If "space" goes down, up and down in
// one batch, the first down applies now, the up is refused because the key has already changed,
// and the second down is blocked behind it. The next frame applies the up and the one after it the
// second down.
void InputSystem::beginFrame() {
    // Has to run before any event: it clears the `changed` flags that would otherwise make waiting
    // events wait again.
    startFrame();
    m_arrived.clear();
    std::swap(m_arrived, m_queue);
    // Events that waited come first: they arrived earlier.
    m_working.clear();
    // Leaves `m_carried` empty, ready to collect the events that must wait again this frame.
    std::swap(m_working, m_carried);
    m_working.insert(m_working.end(), m_arrived.begin(), m_arrived.end());
    // `blocked` is asked first, so an event never overtakes an earlier one for the same key,
    // button or finger that is already waiting.
    for (const InputEvent& e : m_working)
        if (blocked(e) || !apply(e))
            m_carried.push_back(e);
    if (m_mobile)
        followTouchWithMouse();
    else
        followMouseWithTouch();
    m_touches.clear();
    for (const TouchSlot& s : m_slots)
        m_touches.push_back(s.touch);
    stepAxes(m_world.time().unscaledDelta);
}

void InputSystem::startFrame() {
    // Only keys that changed last frame are visited, not the whole table. `held` is left alone,
    // since it lasts until a release.
    for (KeyState* k : m_pulsed)
        k->down = k->up = k->changed = false;
    m_pulsed.clear();
    m_touchMouse.down = m_touchMouse.up = m_touchMouse.changed = false;
    m_anyDown = false;
    m_mouseDelta = {};
    m_wheel = {};
    m_text.clear();
    // An ended touch has now been visible for one frame and can go. This also frees its finger id
    // for a waiting new touch.
    std::erase_if(m_slots, [](const TouchSlot& s) {
        return s.touch.phase == FingerState::Up || s.touch.phase == FingerState::Cancelled;
    });
    for (TouchSlot& s : m_slots) {
        s.touch.phase = FingerState::Still;
        s.touch.delta = {};
        // The baseline for `delta`: a finger that starts the frame at x = 10 and moves to 14 and
        // then 20 reports 10, not the last step of 6.
        s.startOfFrame = s.touch.position;
        s.changed = false;
    }
}

// An event waits when an earlier event for the same key, button or finger is already waiting,
// so each one's events keep their order.
bool InputSystem::blocked(const InputEvent& e) const {
    using T = InputEvent::Type;
    // Mouse moves, wheel steps and text match none of the tests below, so they are never held
    // back.
    for (const InputEvent& c : m_carried) {
        bool sameKey = (e.type == T::KeyDown || e.type == T::KeyUp) && (c.type == T::KeyDown || c.type == T::KeyUp) &&
                       FoldEqual{}(e.key, c.key);
        bool sameButton = (e.type == T::MouseDown || e.type == T::MouseUp) &&
                          (c.type == T::MouseDown || c.type == T::MouseUp) && e.button == c.button;
        // Moves count too: one that ran ahead of its finger's waiting down event would find no
        // slot and be dropped.
        bool sameFinger = (e.type == T::FingerDown || e.type == T::FingerMove || e.type == T::FingerUp) &&
                          (c.type == T::FingerDown || c.type == T::FingerMove || c.type == T::FingerUp) &&
                          e.finger == c.finger;
        if (sameKey || sameButton || sameFinger)
            return true;
    }
    return false;
}

// Returns false only to ask for another try next frame. Events that are ignored return true, or
// they would come back every frame.
bool InputSystem::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            // `applyKey` uses the lookup result unchecked, so unknown names must stop here.
            if (!m_keys.count(e.key)) {
                warnOnce("key", e.key);
                return true;
            }
            return applyKey(e.key, e.type == T::KeyDown);
        case T::MouseDown:
        case T::MouseUp:
            if (e.button < 0 || e.button > 2)
                return true;  // buttons beyond the middle one are not read
            // A click that has to wait leaves the position alone; its own position is set in the
            // frame where the click applies.
            if (!applyKey(mouseKey(e.button), e.type == T::MouseDown))
                return false;
            m_mousePosition = e.position;
            return true;
        case T::MouseMove:
            m_mousePosition = e.position;
            // Motion adds up over the frame's events, while the position is simply the latest one.
            m_mouseDelta += e.delta;
            return true;
        case T::Wheel:
            m_wheel += e.delta;
            return true;
        case T::Text:
            m_text += e.key;
            return true;
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp:
            return applyFinger(e);
    }
    return true;
}

// `name` must have a slot in `m_keys`; both callers make sure of it.
bool InputSystem::applyKey(const std::string& name, bool down) {
    KeyState& k = m_keys.find(name)->second;
    if (k.held == down)
        return true;  // a repeat, or a release of a key not held: nothing changes
    // Tested after the repeat check, so a repeated down in the same frame is swallowed rather than
    // carried over.
    if (k.changed)
        return false;
    k.changed = true;
    // `startFrame` clears only the keys listed here; a key left out would keep its pulse into
    // later frames.
    m_pulsed.push_back(&k);
    k.held = down;
    (down ? k.down : k.up) = true;
    // Only real changes reach this line, so the count matches the keys and buttons now held and
    // cannot fall below zero.
    m_heldCount += down ? 1 : -1;
    m_anyDown |= down;
    return true;
}

// `fromMouse` is part of the match because the mouse's touch and a real finger can both have id 0.
// Don't keep the pointer across a change to `m_slots`.
InputSystem::TouchSlot* InputSystem::slot(int finger, bool fromMouse) {
    for (TouchSlot& s : m_slots)
        if (s.touch.finger == finger && s.fromMouse == fromMouse)
            return &s;
    return nullptr;
}

// A quick tap takes two frames: the down creates a slot with `changed` set, so an up in the same
// batch is refused and applies next frame. Game code therefore sees Down before Up.
bool InputSystem::applyFinger(const InputEvent& e) {
    using T = InputEvent::Type;
    TouchSlot* s = slot(e.finger, false);
    if (e.type == T::FingerDown) {
        if (s) {
            // The touch began or ended in this frame, so the new down waits its turn.
            if (s->changed)
                return false;
            // Down again without an up: the old touch was lost; the new one begins next frame.
            s->touch.phase = FingerState::Cancelled;
            // The refused event is carried over; the next `startFrame` removes the cancelled slot,
            // and the down then creates a new one.
            s->changed = true;
            return false;
        }
        // Phones report ten fingers at most; more is a broken device or a hostile recording,
        // and every extra finger costs each pointer check of every frame.
        if (std::count_if(m_slots.begin(), m_slots.end(), [](const TouchSlot& t) { return !t.fromMouse; }) >=
            kMaxFingers) {
            // Logged once for the life of the service. The finger gets no slot, so its later moves
            // and its up are ignored as well.
            if (!m_tooManyFingers)
                Log::error(cat("more than ", kMaxFingers, " fingers down at once; finger ", e.finger,
                               " and any others past ", kMaxFingers, " are ignored"));
            m_tooManyFingers = true;
            return true;
        }
        TouchSlot n;
        n.touch.finger = e.finger;
        n.touch.position = n.startOfFrame = e.position;
        n.touch.phase = FingerState::Down;
        n.changed = true;
        m_slots.push_back(n);
        return true;
    }
    // `!s` serves both cases: true drops the event of an unknown finger, false carries over that
    // of an ended one.
    if (!s || s->touch.phase == FingerState::Up || s->touch.phase == FingerState::Cancelled)
        return !s;  // an unknown finger is ignored; one that just ended waits
    if (e.type == T::FingerUp && s->changed)
        return false;
    s->touch.position = e.position;
    s->touch.delta = s->touch.position - s->startOfFrame;
    if (e.type == T::FingerUp) {
        s->touch.phase = FingerState::Up;
        s->changed = true;
    } else if (s->touch.phase != FingerState::Down) {
        // Skipped while the phase is Down, so a finger that lands and moves in one frame still
        // reads as Down, with its new position and delta.
        s->touch.phase = FingerState::Moved;
    }
    return true;
}

// Shows the held left button as a touch with finger id 0, using the button state that this frame's
// events have just settled.
void InputSystem::followMouseWithTouch() {
    TouchSlot* s = slot(0, true);
    const KeyState& left = m_keys.find(kMouseKeys[0])->second;
    if (!mouseActsAsTouch) {
        // Turning the setting off in mid-press ends the touch as Cancelled, not Up, so it does not
        // look like a finished tap.
        if (s)
            s->touch.phase = FingerState::Cancelled;
        return;
    }
    if (!s) {
        // Tests `held` and not the press pulse, so turning the setting on while the button is down
        // also starts a touch.
        if (!left.held)
            return;
        TouchSlot n;
        n.fromMouse = true;
        n.touch.position = n.startOfFrame = m_mousePosition;
        n.touch.phase = FingerState::Down;
        m_slots.push_back(n);
        return;
    }
    s->touch.position = m_mousePosition;
    s->touch.delta = m_mousePosition - s->startOfFrame;
    // Without a release or any motion, the phase stays at the Still that `startFrame` gave it.
    if (!left.held)
        s->touch.phase = FingerState::Up;
    else if (s->touch.delta != Vector2{})
        s->touch.phase = FingerState::Moved;
}

// The reverse for phones: finger 0 drives the mouse position and motion and a separate left-button
// state, `m_touchMouse`.
void InputSystem::followTouchWithMouse() {
    const TouchSlot* s = slot(0, false);
    bool held =
        mouseActsAsTouch && s && s->touch.phase != FingerState::Up && s->touch.phase != FingerState::Cancelled;
    // Includes the frame in which the finger lifts, so the mouse position at release is where the
    // finger left the screen.
    if (mouseActsAsTouch && s) {
        m_mousePosition = s->touch.position;
        m_mouseDelta += s->touch.delta;
    }
    // Pulses only when the state flips. Turning the setting off during a touch makes `held` false,
    // which gives one release.
    if (held != m_touchMouse.held) {
        m_touchMouse.held = held;
        (held ? m_touchMouse.down : m_touchMouse.up) = true;
        m_anyDown |= held;
    }
}

void InputSystem::stepAxes(float dt) {
    for (Axis& a : m_axes) {
        if (a.mouse) {
            float v = a.mouseAxis == 0 ? m_mouseDelta.x : a.mouseAxis == 1 ? m_mouseDelta.y : m_wheel.y;
            // Mouse motion is already a per-frame amount, so it is neither smoothed nor multiplied
            // by `dt`.
            a.raw = a.value = v * a.sensitivity * (a.invert ? -1.0f : 1.0f);
            continue;
        }
        // Two keys for the same direction still give 1, not 2. With opposite keys the target is 0,
        // so the axis drifts back at `returnSpeed`.
        float target =
            (isHeld(a.state[0]) || isHeld(a.state[2]) ? 1.0f : 0.0f) - (isHeld(a.state[1]) || isHeld(a.state[3]) ? 1.0f : 0.0f);
        if (a.invert)
            target = -target;
        a.raw = target;
        if (target != 0) {
            // A negative product means that the value and target lie on opposite sides of 0. With
            // sensitivity 3 and `dt` 0.02, a value of 0.8 and a target of -1 give -0.06 with snap
            // and 0.74 without.
            if (a.snap && a.value * target < 0)
                a.value = 0;
            float step = a.sensitivity * dt;
            // Clamped to the target, so a long frame cannot overshoot; at sensitivity 3 the axis
            // goes from 0 to 1 in a third of a second.
            a.value = target > 0 ? std::min(a.value + step, target) : std::max(a.value - step, target);
        } else {
            // Stops exactly at 0: a value of 0.05 with a step of 0.06 becomes 0, not -0.01.
            float step = a.returnSpeed * dt;
            a.value = a.value > 0 ? std::max(a.value - step, 0.0f) : std::min(a.value + step, 0.0f);
        }
    }
}

// ---- queries --------------------------------------------------------------------------------
std::string InputSystem::mouseKey(int button) {
    // No range check here; `apply` has already turned away buttons outside 0 to 2.
    return kMouseKeys[button];
}

void InputSystem::warnOnce(std::string_view what, std::string_view name) const {
    // The prefix keeps keys and axes apart, so the same unknown name is reported once for each
    // kind.
    std::string id = std::string(what) + ":" + std::string(name);
    if (!m_warned.insert(id).second)
        return;
    if (what == "axis")
        Log::error("Input axis '" + std::string(name) + "' is not set up; add it to \"inputAxes\" in project.json");
    else
        Log::error("Input key '" + std::string(name) +
                   "' is unknown; key names are lower case, such as \"space\", \"left shift\", \"e\", \"mouse 0\"");
}

const InputSystem::KeyState* InputSystem::findKey(std::string_view name) const {
    auto it = m_keys.find(name);
    if (it == m_keys.end()) {
        warnOnce("key", name);
        return nullptr;
    }
    return &it->second;
}

// Accepts null, which stands for a key field the axis entry left out. The pointer test lets a
// touch on a phone hold any axis or button bound to "mouse 0".
bool InputSystem::isHeld(const KeyState* k) const {
    if (!k)
        return false;
    return k->held || (k == m_mouse0 && m_mobile && mouseActsAsTouch && m_touchMouse.held);
}

bool InputSystem::held(std::string_view k) const {
    if (m_mobile && mouseActsAsTouch && m_touchMouse.held && FoldEqual{}(k, kMouseKeys[0]))
        return true;
    const KeyState* s = findKey(k);
    return s && s->held;
}
bool InputSystem::pressed(std::string_view k) const {
    if (m_mobile && m_touchMouse.down && FoldEqual{}(k, kMouseKeys[0]))
        return true;
    const KeyState* s = findKey(k);
    return s && s->down;
}
// Unlike `held`, this does not ask for `mouseActsAsTouch`, so the release caused by turning the
// setting off is still reported.
bool InputSystem::released(std::string_view k) const {
    if (m_mobile && m_touchMouse.up && FoldEqual{}(k, kMouseKeys[0]))
        return true;
    const KeyState* s = findKey(k);
    return s && s->up;
}
bool InputSystem::anyHeld() const {
    return m_heldCount > 0 || m_touchMouse.held;
}
bool InputSystem::anyPressed() const {
    return m_anyDown;
}

bool InputSystem::mouseHeld(int b) const {
    // The range test guards the array index; an unknown button reads as not held and logs nothing.
    return b >= 0 && b <= 2 && held(kMouseKeys[b]);
}
bool InputSystem::mousePressed(int b) const {
    return b >= 0 && b <= 2 && pressed(kMouseKeys[b]);
}
bool InputSystem::mouseReleased(int b) const {
    return b >= 0 && b <= 2 && released(kMouseKeys[b]);
}

// The pointer is good only until the next `setAxes`, which clears `m_axes`.
const InputSystem::Axis* InputSystem::findAxis(std::string_view name) const {
    auto it = m_axisIndex.find(name);
    if (it == m_axisIndex.end()) {
        warnOnce("axis", name);
        return nullptr;
    }
    return &m_axes[it->second];
}

float InputSystem::axis(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a)
        return 0;
    // The dead zone applies on reading only, so smoothing carries on underneath. With a dead zone
    // of 0.1, 0.06 reads 0 and 0.12 reads 0.12, not rescaled.
    return std::fabs(a->value) < a->deadZone ? 0.0f : a->value;
}
float InputSystem::axisUnsmoothed(std::string_view name) const {
    const Axis* a = findAxis(name);
    return a ? a->raw : 0.0f;
}

// Any of the four keys counts, the negative ones included. A mouse axis has no keys, so it reads
// false.
bool InputSystem::buttonHeld(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a)
        return false;
    return std::any_of(a->state.begin(), a->state.end(), [&](const KeyState* k) { return isHeld(k); });
}
// Goes by name through `pressed`, which adds the touch pulse; unset names are skipped so they
// don't log as unknown keys. With two keys bound, pressing the second while the first is held
// counts as a new press.
bool InputSystem::buttonPressed(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a)
        return false;
    return std::any_of(a->keys.begin(), a->keys.end(),
                       [&](const std::string& k) { return !k.empty() && pressed(k); });
}
// Letting go of one of two held keys reports a release while `buttonHeld` still reads true.
bool InputSystem::buttonReleased(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a)
        return false;
    return std::any_of(a->keys.begin(), a->keys.end(), [&](const std::string& k) { return !k.empty() && released(k); });
}

// ---- the static face ------------------------------------------------------------------------
namespace {
// Looked up on each call, so the static functions follow a change of current world at once.
InputSystem* input() {
    World* w = World::current();
    return w ? &w->service<InputSystem>() : nullptr;
}
// These outlive every call because `touches` and `typedText` return references and need something
// to refer to when there is no world.
const std::vector<Touch> kNoTouches;
const std::string kNoText;
}  // namespace

bool Input::held(std::string_view k) {
    InputSystem* i = input();
    return i && i->held(k);
}
bool Input::pressed(std::string_view k) {
    InputSystem* i = input();
    return i && i->pressed(k);
}
bool Input::released(std::string_view k) {
    InputSystem* i = input();
    return i && i->released(k);
}
bool Input::anyHeld() {
    InputSystem* i = input();
    return i && i->anyHeld();
}
bool Input::anyPressed() {
    InputSystem* i = input();
    return i && i->anyPressed();
}
bool Input::mouseHeld(int b) {
    InputSystem* i = input();
    return i && i->mouseHeld(b);
}
bool Input::mousePressed(int b) {
    InputSystem* i = input();
    return i && i->mousePressed(b);
}
bool Input::mouseReleased(int b) {
    InputSystem* i = input();
    return i && i->mouseReleased(b);
}
Vector2 Input::mousePosition() {
    InputSystem* i = input();
    return i ? i->mousePosition() : Vector2{};
}
Vector2 Input::wheel() {
    InputSystem* i = input();
    return i ? i->wheel() : Vector2{};
}
float Input::axis(std::string_view a) {
    InputSystem* i = input();
    return i ? i->axis(a) : 0.0f;
}
float Input::axisUnsmoothed(std::string_view a) {
    InputSystem* i = input();
    return i ? i->axisUnsmoothed(a) : 0.0f;
}
bool Input::buttonHeld(std::string_view b) {
    InputSystem* i = input();
    return i && i->buttonHeld(b);
}
bool Input::buttonPressed(std::string_view b) {
    InputSystem* i = input();
    return i && i->buttonPressed(b);
}
bool Input::buttonReleased(std::string_view b) {
    InputSystem* i = input();
    return i && i->buttonReleased(b);
}
// Includes touches that ended this frame, so lifting the only finger still reads 1 until the next
// frame.
int Input::fingersDown() {
    InputSystem* i = input();
    return i ? static_cast<int>(i->touches().size()) : 0;
}
// `index` is a place in the list, not a finger id. Out of range it logs and returns a default
// `Touch`, whose phase is Down, so callers should check the count first.
Touch Input::touch(int index) {
    const std::vector<Touch>& t = touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::error(cat("Input::touch(", index, "): there are ", t.size(), " touches; check fingersDown first"));
        return Touch{};
    }
    return t[index];
}
const std::vector<Touch>& Input::touches() {
    InputSystem* i = input();
    return i ? i->touches() : kNoTouches;
}
bool Input::mouseActsAsTouch() {
    return !input() || input()->mouseActsAsTouch;
}
// On a phone `held` heeds this at once, but touches and pulses change only at the next
// `beginFrame`.
void Input::setMouseActsAsTouch(bool on) {
    if (input())
        input()->mouseActsAsTouch = on;
}
CursorGrab Input::cursorGrab() {
    return input() ? input()->cursorGrab : CursorGrab::Free;
}
// Stored on the current world's service, so the call has no effect when there is no world.
void Input::setCursorGrab(CursorGrab mode) {
    if (input())
        input()->cursorGrab = mode;
}
bool Input::cursorVisible() {
    return !input() || input()->cursorVisible;
}
void Input::setCursorVisible(bool visible) {
    if (input())
        input()->cursorVisible = visible;
}
// Without a current world the event is dropped, not kept for a later one.
void Input::push(const InputEvent& e) {
    if (InputSystem* i = input())
        i->push(e);
}
const std::string& Input::typedText() {
    InputSystem* i = input();
    return i ? i->typedText() : kNoText;
}

}  // namespace tx
