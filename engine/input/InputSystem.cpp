#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace tx {

// ---- key names ------------------------------------------------------------------------------
namespace {

std::vector<std::string> buildKeyNames() {
    std::vector<std::string> k;
    for (char c = 'a'; c <= 'z'; ++c)
        k.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) {
        k.emplace_back(1, c);
        k.push_back(std::string("[") + c + "]");  // keypad
    }
    for (int i = 1; i <= 12; ++i)
        k.push_back("f" + std::to_string(i));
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

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

const std::string kMouseKeys[] = {"mouse 0", "mouse 1", "mouse 2"};

}  // namespace

const std::vector<std::string>& knownKeyNames() {
    static const std::vector<std::string> names = buildKeyNames();
    return names;
}

bool isKnownKeyName(std::string_view key) {
    static const std::unordered_set<std::string> set(knownKeyNames().begin(), knownKeyNames().end());
    std::string lower(key);
    for (char& c : lower)
        c = fold(c);
    return set.count(lower) > 0;
}

Json defaultInputAxes() {
    return Json::parse(R"([
      {"name": "Horizontal", "positive": "d", "negative": "a", "altPositive": "right", "altNegative": "left",
       "gravity": 3, "sensitivity": 3, "snap": true},
      {"name": "Vertical", "positive": "w", "negative": "s", "altPositive": "up", "altNegative": "down",
       "gravity": 3, "sensitivity": 3, "snap": true},
      {"name": "Mouse X", "type": "mouse", "axis": "x", "sensitivity": 0.1},
      {"name": "Mouse Y", "type": "mouse", "axis": "y", "sensitivity": 0.1},
      {"name": "Mouse ScrollWheel", "type": "mouse", "axis": "wheel", "sensitivity": 0.1},
      {"name": "Jump", "positive": "space"},
      {"name": "Fire1", "positive": "left ctrl", "altPositive": "mouse 0"},
      {"name": "Fire2", "positive": "left alt", "altPositive": "mouse 1"},
      {"name": "Fire3", "positive": "left shift", "altPositive": "mouse 2"}
    ])");
}

size_t InputSystem::FoldHash::operator()(std::string_view s) const {
    size_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211ull;
    return h;
}
bool InputSystem::FoldEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

// ---- set-up ---------------------------------------------------------------------------------
InputSystem::InputSystem(World& world) : m_world(world), m_mobile(Application::isMobilePlatform()) {
    // Every known key has a slot from the start, so reading keys never allocates.
    for (const std::string& k : knownKeyNames())
        m_keys.emplace(k, KeyState{});
    m_mouse0 = &m_keys.find(kMouseKeys[0])->second;
    setAxes(Project::settings().inputAxes);
}

void InputSystem::setAxes(const Json& axes) {
    m_axes.clear();
    m_axisIndex.clear();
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
            a.sensitivity = 0.1f;
            std::string which = j.value("axis", std::string("x"));
            if (which == "x" || which == "y" || which == "wheel") {
                a.mouseAxis = which == "x" ? 0 : which == "y" ? 1 : 2;
            } else {
                Log::error(where + ": \"axis\" must be \"x\", \"y\" or \"wheel\", not \"" + which + "\"");
                ok = false;
            }
        } else if (type == "key") {
            const char* fields[] = {"positive", "negative", "altPositive", "altNegative"};
            for (int k = 0; k < 4; ++k) {
                if (!j.contains(fields[k]))
                    continue;
                const Json& v = j[fields[k]];
                if (!v.is_string() || !isKnownKeyName(v.get<std::string>())) {
                    Log::error(where + ": \"" + fields[k] + "\" is not a key name (" + v.dump() +
                               "); use names such as \"space\", \"left shift\", \"e\", \"mouse 0\"");
                    ok = false;
                    continue;
                }
                a.keys[k] = v.get<std::string>();
                a.state[k] = &m_keys.find(a.keys[k])->second;
            }
        } else {
            Log::error(where + ": \"type\" must be \"key\" or \"mouse\", not \"" + type + "\"");
            ok = false;
        }
        ok = number("gravity", a.gravity) && ok;
        ok = number("sensitivity", a.sensitivity) && ok;
        ok = number("dead", a.dead) && ok;
        ok = flag("snap", a.snap) && ok;
        ok = flag("invert", a.invert) && ok;
        if (!ok) {
            Log::error(where + ": entry ignored");
            continue;
        }
        if (m_axisIndex.count(a.name)) {
            Log::warning(where + ": a second axis of that name; the first one is used");
            continue;
        }
        m_axisIndex.emplace(a.name, m_axes.size());
        m_axes.push_back(std::move(a));
    }
}

// ---- the input step -------------------------------------------------------------------------
void InputSystem::push(const InputEvent& e) {
    m_queue.push_back(e);
}

void InputSystem::beginFrame() {
    startFrame();
    m_arrived.clear();
    std::swap(m_arrived, m_queue);
    // Events that waited come first: they arrived earlier.
    m_working.clear();
    std::swap(m_working, m_carried);
    m_working.insert(m_working.end(), m_arrived.begin(), m_arrived.end());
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
    stepAxes(m_world.time().unscaledDeltaTime);
}

void InputSystem::startFrame() {
    for (KeyState* k : m_pulsed)
        k->down = k->up = k->changed = false;
    m_pulsed.clear();
    m_touchMouse.down = m_touchMouse.up = m_touchMouse.changed = false;
    m_anyDown = false;
    m_mouseDelta = {};
    m_wheel = {};
    m_text.clear();
    std::erase_if(m_slots, [](const TouchSlot& s) {
        return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
    });
    for (TouchSlot& s : m_slots) {
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = {};
        s.startOfFrame = s.touch.position;
        s.changed = false;
    }
}

// An event waits when an earlier event for the same key, button or finger is already waiting,
// so each one's events keep their order.
bool InputSystem::blocked(const InputEvent& e) const {
    using T = InputEvent::Type;
    for (const InputEvent& c : m_carried) {
        bool sameKey = (e.type == T::KeyDown || e.type == T::KeyUp) && (c.type == T::KeyDown || c.type == T::KeyUp) &&
                       FoldEqual{}(e.key, c.key);
        bool sameButton = (e.type == T::MouseDown || e.type == T::MouseUp) &&
                          (c.type == T::MouseDown || c.type == T::MouseUp) && e.button == c.button;
        bool sameFinger = (e.type == T::FingerDown || e.type == T::FingerMove || e.type == T::FingerUp) &&
                          (c.type == T::FingerDown || c.type == T::FingerMove || c.type == T::FingerUp) &&
                          e.finger == c.finger;
        if (sameKey || sameButton || sameFinger)
            return true;
    }
    return false;
}

bool InputSystem::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            if (!m_keys.count(e.key)) {
                warnOnce("key", e.key);
                return true;
            }
            return applyKey(e.key, e.type == T::KeyDown);
        case T::MouseDown:
        case T::MouseUp:
            if (e.button < 0 || e.button > 2)
                return true;  // buttons beyond the middle one are not read
            if (!applyKey(mouseKey(e.button), e.type == T::MouseDown))
                return false;
            m_mousePosition = e.position;
            return true;
        case T::MouseMove:
            m_mousePosition = e.position;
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

bool InputSystem::applyKey(const std::string& name, bool down) {
    KeyState& k = m_keys.find(name)->second;
    if (k.held == down)
        return true;  // a repeat, or a release of a key not held: nothing changes
    if (k.changed)
        return false;
    k.changed = true;
    m_pulsed.push_back(&k);
    k.held = down;
    (down ? k.down : k.up) = true;
    m_heldCount += down ? 1 : -1;
    m_anyDown |= down;
    return true;
}

InputSystem::TouchSlot* InputSystem::slot(int finger, bool fromMouse) {
    for (TouchSlot& s : m_slots)
        if (s.touch.fingerId == finger && s.fromMouse == fromMouse)
            return &s;
    return nullptr;
}

bool InputSystem::applyFinger(const InputEvent& e) {
    using T = InputEvent::Type;
    TouchSlot* s = slot(e.finger, false);
    if (e.type == T::FingerDown) {
        if (s) {
            if (s->changed)
                return false;
            // Down again without an up: the old touch was lost; the new one begins next frame.
            s->touch.phase = TouchPhase::Canceled;
            s->changed = true;
            return false;
        }
        // Phones report ten fingers at most; more is a broken device or a hostile recording,
        // and every extra finger costs each pointer check of every frame.
        if (std::count_if(m_slots.begin(), m_slots.end(), [](const TouchSlot& t) { return !t.fromMouse; }) >=
            kMaxFingers) {
            if (!m_tooManyFingers)
                Log::error(cat("more than ", kMaxFingers, " fingers down at once; finger ", e.finger,
                               " and any others past ", kMaxFingers, " are ignored"));
            m_tooManyFingers = true;
            return true;
        }
        TouchSlot n;
        n.touch.fingerId = e.finger;
        n.touch.position = n.startOfFrame = e.position;
        n.touch.phase = TouchPhase::Began;
        n.changed = true;
        m_slots.push_back(n);
        return true;
    }
    if (!s || s->touch.phase == TouchPhase::Ended || s->touch.phase == TouchPhase::Canceled)
        return !s;  // an unknown finger is ignored; one that just ended waits
    if (e.type == T::FingerUp && s->changed)
        return false;
    s->touch.position = e.position;
    s->touch.deltaPosition = s->touch.position - s->startOfFrame;
    if (e.type == T::FingerUp) {
        s->touch.phase = TouchPhase::Ended;
        s->changed = true;
    } else if (s->touch.phase != TouchPhase::Began) {
        s->touch.phase = TouchPhase::Moved;
    }
    return true;
}

void InputSystem::followMouseWithTouch() {
    TouchSlot* s = slot(0, true);
    const KeyState& left = m_keys.find(kMouseKeys[0])->second;
    if (!simulateTouchWithMouse) {
        if (s)
            s->touch.phase = TouchPhase::Canceled;
        return;
    }
    if (!s) {
        if (!left.held)
            return;
        TouchSlot n;
        n.fromMouse = true;
        n.touch.position = n.startOfFrame = m_mousePosition;
        n.touch.phase = TouchPhase::Began;
        m_slots.push_back(n);
        return;
    }
    s->touch.position = m_mousePosition;
    s->touch.deltaPosition = m_mousePosition - s->startOfFrame;
    if (!left.held)
        s->touch.phase = TouchPhase::Ended;
    else if (s->touch.deltaPosition != Vector2{})
        s->touch.phase = TouchPhase::Moved;
}

void InputSystem::followTouchWithMouse() {
    const TouchSlot* s = slot(0, false);
    bool held =
        simulateTouchWithMouse && s && s->touch.phase != TouchPhase::Ended && s->touch.phase != TouchPhase::Canceled;
    if (simulateTouchWithMouse && s) {
        m_mousePosition = s->touch.position;
        m_mouseDelta += s->touch.deltaPosition;
    }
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
            a.raw = a.value = v * a.sensitivity * (a.invert ? -1.0f : 1.0f);
            continue;
        }
        float target =
            (held(a.state[0]) || held(a.state[2]) ? 1.0f : 0.0f) - (held(a.state[1]) || held(a.state[3]) ? 1.0f : 0.0f);
        if (a.invert)
            target = -target;
        a.raw = target;
        if (target != 0) {
            if (a.snap && a.value * target < 0)
                a.value = 0;
            float step = a.sensitivity * dt;
            a.value = target > 0 ? std::min(a.value + step, target) : std::max(a.value - step, target);
        } else {
            float step = a.gravity * dt;
            a.value = a.value > 0 ? std::max(a.value - step, 0.0f) : std::min(a.value + step, 0.0f);
        }
    }
}

// ---- queries --------------------------------------------------------------------------------
std::string InputSystem::mouseKey(int button) {
    return kMouseKeys[button];
}

void InputSystem::warnOnce(std::string_view what, std::string_view name) const {
    std::string id = std::string(what) + ":" + std::string(name);
    if (!m_warned.insert(id).second)
        return;
    if (what == "axis")
        Log::error("Input axis '" + std::string(name) + "' is not set up; add it to \"inputAxes\" in project.json");
    else
        Log::error("Input key '" + std::string(name) +
                   "' is unknown; key names are lower case, such as \"space\", \"left shift\", \"e\", \"mouse 0\"");
}

const InputSystem::KeyState* InputSystem::key(std::string_view name) const {
    auto it = m_keys.find(name);
    if (it == m_keys.end()) {
        warnOnce("key", name);
        return nullptr;
    }
    return &it->second;
}

bool InputSystem::held(const KeyState* k) const {
    if (!k)
        return false;
    return k->held || (k == m_mouse0 && m_mobile && simulateTouchWithMouse && m_touchMouse.held);
}

bool InputSystem::getKey(std::string_view k) const {
    if (m_mobile && simulateTouchWithMouse && m_touchMouse.held && FoldEqual{}(k, kMouseKeys[0]))
        return true;
    const KeyState* s = key(k);
    return s && s->held;
}
bool InputSystem::getKeyDown(std::string_view k) const {
    if (m_mobile && m_touchMouse.down && FoldEqual{}(k, kMouseKeys[0]))
        return true;
    const KeyState* s = key(k);
    return s && s->down;
}
bool InputSystem::getKeyUp(std::string_view k) const {
    if (m_mobile && m_touchMouse.up && FoldEqual{}(k, kMouseKeys[0]))
        return true;
    const KeyState* s = key(k);
    return s && s->up;
}
bool InputSystem::anyKey() const {
    return m_heldCount > 0 || m_touchMouse.held;
}
bool InputSystem::anyKeyDown() const {
    return m_anyDown;
}

bool InputSystem::getMouseButton(int b) const {
    return b >= 0 && b <= 2 && getKey(kMouseKeys[b]);
}
bool InputSystem::getMouseButtonDown(int b) const {
    return b >= 0 && b <= 2 && getKeyDown(kMouseKeys[b]);
}
bool InputSystem::getMouseButtonUp(int b) const {
    return b >= 0 && b <= 2 && getKeyUp(kMouseKeys[b]);
}

const InputSystem::Axis* InputSystem::axis(std::string_view name) const {
    auto it = m_axisIndex.find(name);
    if (it == m_axisIndex.end()) {
        warnOnce("axis", name);
        return nullptr;
    }
    return &m_axes[it->second];
}

float InputSystem::getAxis(std::string_view name) const {
    const Axis* a = axis(name);
    if (!a)
        return 0;
    return std::fabs(a->value) < a->dead ? 0.0f : a->value;
}
float InputSystem::getAxisRaw(std::string_view name) const {
    const Axis* a = axis(name);
    return a ? a->raw : 0.0f;
}

bool InputSystem::getButton(std::string_view name) const {
    const Axis* a = axis(name);
    if (!a)
        return false;
    return std::any_of(a->state.begin(), a->state.end(), [&](const KeyState* k) { return held(k); });
}
bool InputSystem::getButtonDown(std::string_view name) const {
    const Axis* a = axis(name);
    if (!a)
        return false;
    return std::any_of(a->keys.begin(), a->keys.end(),
                       [&](const std::string& k) { return !k.empty() && getKeyDown(k); });
}
bool InputSystem::getButtonUp(std::string_view name) const {
    const Axis* a = axis(name);
    if (!a)
        return false;
    return std::any_of(a->keys.begin(), a->keys.end(), [&](const std::string& k) { return !k.empty() && getKeyUp(k); });
}

// ---- the static face ------------------------------------------------------------------------
namespace {
InputSystem* input() {
    World* w = World::current();
    return w ? &w->service<InputSystem>() : nullptr;
}
const std::vector<Touch> kNoTouches;
const std::string kNoText;
}  // namespace

bool Input::getKey(std::string_view k) {
    InputSystem* i = input();
    return i && i->getKey(k);
}
bool Input::getKeyDown(std::string_view k) {
    InputSystem* i = input();
    return i && i->getKeyDown(k);
}
bool Input::getKeyUp(std::string_view k) {
    InputSystem* i = input();
    return i && i->getKeyUp(k);
}
bool Input::anyKey() {
    InputSystem* i = input();
    return i && i->anyKey();
}
bool Input::anyKeyDown() {
    InputSystem* i = input();
    return i && i->anyKeyDown();
}
bool Input::getMouseButton(int b) {
    InputSystem* i = input();
    return i && i->getMouseButton(b);
}
bool Input::getMouseButtonDown(int b) {
    InputSystem* i = input();
    return i && i->getMouseButtonDown(b);
}
bool Input::getMouseButtonUp(int b) {
    InputSystem* i = input();
    return i && i->getMouseButtonUp(b);
}
Vector2 Input::mousePosition() {
    InputSystem* i = input();
    return i ? i->mousePosition() : Vector2{};
}
Vector2 Input::mouseScrollDelta() {
    InputSystem* i = input();
    return i ? i->mouseScrollDelta() : Vector2{};
}
float Input::getAxis(std::string_view a) {
    InputSystem* i = input();
    return i ? i->getAxis(a) : 0.0f;
}
float Input::getAxisRaw(std::string_view a) {
    InputSystem* i = input();
    return i ? i->getAxisRaw(a) : 0.0f;
}
bool Input::getButton(std::string_view b) {
    InputSystem* i = input();
    return i && i->getButton(b);
}
bool Input::getButtonDown(std::string_view b) {
    InputSystem* i = input();
    return i && i->getButtonDown(b);
}
bool Input::getButtonUp(std::string_view b) {
    InputSystem* i = input();
    return i && i->getButtonUp(b);
}
int Input::touchCount() {
    InputSystem* i = input();
    return i ? static_cast<int>(i->touches().size()) : 0;
}
Touch Input::getTouch(int index) {
    const std::vector<Touch>& t = touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::error(cat("Input.getTouch(", index, "): there are ", t.size(), " touches; check touchCount first"));
        return Touch{};
    }
    return t[index];
}
const std::vector<Touch>& Input::touches() {
    InputSystem* i = input();
    return i ? i->touches() : kNoTouches;
}
bool Input::simulateTouchWithMouse() {
    return !input() || input()->simulateTouchWithMouse;
}
void Input::setSimulateTouchWithMouse(bool on) {
    if (input())
        input()->simulateTouchWithMouse = on;
}
CursorMode Input::cursorLockState() {
    return input() ? input()->cursorLockState : CursorMode::None;
}
void Input::setCursorLockState(CursorMode mode) {
    if (input())
        input()->cursorLockState = mode;
}
bool Input::cursorVisible() {
    return !input() || input()->cursorVisible;
}
void Input::setCursorVisible(bool visible) {
    if (input())
        input()->cursorVisible = visible;
}
void Input::push(const InputEvent& e) {
    if (InputSystem* i = input())
        i->push(e);
}
const std::string& Input::inputString() {
    InputSystem* i = input();
    return i ? i->inputString() : kNoText;
}

}  // namespace tx
