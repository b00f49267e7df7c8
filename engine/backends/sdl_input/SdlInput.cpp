/*
 * Turns SDL events into the engine's input events and carries the cursor state the other way, from
 * Input to SDL. pushSdlEvent runs an event through one long-lived translator and pushes the result
 * into Input. The translator remembers which fingers are down, so it has to see their events once
 * and in the order SDL sent them. applyCursorState is separate from that path: it remembers what
 * it last applied and calls SDL only when that changes.
 */
#include "engine/backends/sdl_input/SdlInput.h"

#include <algorithm>

namespace tx {

// Consecutive keycodes are looked up in tables by their offset; the rest go through the switch.
// The names are string literals, so a returned pointer stays valid for the whole run. On nullptr,
// translate drops both the press and the release of the key.
const char* sdlKeyName(SDL_Keycode k) {
    static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                           "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kPad[] = {"[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]"};
    static const char* const kF[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
    // Letter keycodes are lowercase ASCII codes even while shift is held: SDLK_e - SDLK_a is 4,
    // which picks "e".
    if (k >= SDLK_a && k <= SDLK_z)
        return kLetters[k - SDLK_a];
    if (k >= SDLK_0 && k <= SDLK_9)
        return kDigits[k - SDLK_0];
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return kF[k - SDLK_F1];
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own test and the others an offset
    // of one: SDLK_KP_7 - SDLK_KP_1 + 1 is 7, giving "[7]".
    if (k == SDLK_KP_0)
        return kPad[0];
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return kPad[k - SDLK_KP_1 + 1];
    switch (k) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_SPACE:
            return "space";
        // The two Enter keys keep separate names, unlike the two menu keycodes further down, which
        // share one.
        case SDLK_RETURN:
            return "return";
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_AC_BACK:
            return "escape";  // the phone's back button, as pause menus expect
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_INSERT:
            return "insert";
        case SDLK_HOME:
            return "home";
        case SDLK_END:
            return "end";
        case SDLK_PAGEUP:
            return "page up";
        case SDLK_PAGEDOWN:
            return "page down";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        case SDLK_LGUI:
            return "left cmd";
        case SDLK_RGUI:
            return "right cmd";
        case SDLK_CAPSLOCK:
            return "caps lock";
        case SDLK_PAUSE:
            return "pause";
        case SDLK_PRINTSCREEN:
            return "print screen";
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return "menu";
        case SDLK_MINUS:
            return "-";
        case SDLK_EQUALS:
            return "=";
        case SDLK_LEFTBRACKET:
            return "[";
        case SDLK_RIGHTBRACKET:
            return "]";
        case SDLK_SEMICOLON:
            return ";";
        case SDLK_QUOTE:
            return "'";
        case SDLK_COMMA:
            return ",";
        case SDLK_PERIOD:
            return ".";
        case SDLK_SLASH:
            return "/";
        case SDLK_BACKSLASH:
            return "\\";
        case SDLK_BACKQUOTE:
            return "`";
        case SDLK_KP_PLUS:
            return "[+]";
        case SDLK_KP_MINUS:
            return "[-]";
        case SDLK_KP_MULTIPLY:
            return "[*]";
        case SDLK_KP_DIVIDE:
            return "[/]";
        case SDLK_KP_PERIOD:
            return "[.]";
        default:
            return nullptr;
    }
}

// A finger is listed in m_fingers from its down event to its up event, and keeps one id for that
// time. It is matched by touch device and finger together. A down event for a finger already
// listed returns the id it has.
int SdlInputTranslator::fingerId(SDL_TouchID touch, SDL_FingerID finger, bool down, bool up) {
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(),
                           [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
    if (it == m_fingers.end()) {
        if (!down)
            return -1;  // a finger that went down before we listened
        // Takes the lowest id not in use. With 0 and 1 held, lifting 0 and touching again gives 0,
        // while the other finger stays 1.
        int id = 0;
        while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == id; }))
            ++id;
        m_fingers.push_back({touch, finger, id});
        return id;
    }
    // Copied before the erase, which invalidates `it`; the up event still reports the id it frees.
    int id = it->id;
    if (up)
        m_fingers.erase(it);
    return id;
}

// Appends at most one event to `out` and leaves what is already there, so emptying it is the
// caller's task.
void SdlInputTranslator::translate(const SDL_Event& e, int width, int height, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    // SDL counts y down from the top edge. With a height of 720, y = 20 becomes 700 from the
    // bottom.
    auto flip = [&](float x, float y) { return Vector2(x, static_cast<float>(height) - y); };
    InputEvent ev;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat)
                return;  // auto-repeat is no new press
            if (const char* name = sdlKeyName(e.key.keysym.sym)) {
                ev.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                ev.key = name;
                out.push_back(ev);
            }
            return;
        // Text comes apart from key presses because layout, shift and input methods decide it; one
        // event may hold several bytes of UTF-8.
        case SDL_TEXTINPUT:
            ev.type = T::Text;
            ev.key = e.text.text;
            out.push_back(ev);
            return;
        case SDL_MOUSEMOTION:
            // Mouse events SDL makes up from touches are left out: input derives its own.
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return;
            ev.type = T::MouseMove;
            ev.position = flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // A movement has no origin, so y only changes sign: yrel = 5, downwards, becomes -5.
            ev.delta = {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)};
            out.push_back(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return;
            // SDL's own order is left, middle, right, so the buttons are mapped one by one to 0, 2
            // and 1. Extra buttons become -1 and are dropped.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0)
                return;
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            ev.button = b;
            ev.position = flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return;
            // With a flipped ("natural") wheel SDL reports the opposite sign, which this undoes:
            // preciseY = -1.5 becomes 1.5.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ev.type = T::Wheel;
            ev.delta = {e.wheel.preciseX * sign, e.wheel.preciseY * sign};
            out.push_back(ev);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Called once per event, since an up event also removes the finger and a second call
            // would find nothing and return -1.
            int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN, e.type == SDL_FINGERUP);
            if (id < 0)
                return;
            ev.type = e.type == SDL_FINGERDOWN ? T::FingerDown : e.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
            ev.finger = id;
            // Touch positions are fractions of the window, so they are flipped before scaling
            // instead of through `flip`. In a 1280 by 720 window (0.25, 0.25) becomes (320, 540).
            ev.position = {e.tfinger.x * static_cast<float>(width), (1.0f - e.tfinger.y) * static_cast<float>(height)};
            out.push_back(ev);
            return;
        }
        default:
            return;
    }
}

int pushSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight) {
    static SdlInputTranslator translator;  // the main thread's, as SDL's event pump is
    static std::vector<InputEvent> events;
    // The vector is kept between calls to reuse its storage; without this, earlier events would be
    // pushed again.
    events.clear();
    translator.translate(e, windowWidth, windowHeight, events);
    for (const InputEvent& ev : events)
        Input::push(ev);
    return static_cast<int>(events.size());
}

void applyCursorState(SDL_Window* window) {
    // Only on a change: switching relative mode warps the pointer.
    static CursorGrab lastMode = CursorGrab::Free;
    static bool lastVisible = true;
    // Makes the first call go through even when Input's state equals the starting values above.
    static bool applied = false;
    CursorGrab mode = Input::cursorGrab();
    if (applied && mode == lastMode && Input::cursorVisible() == lastVisible)
        return;
    applied = true;
    lastMode = mode;
    lastVisible = Input::cursorVisible();
    // Relative mode and the grab are both set on a change, so going from Locked to InWindow also
    // ends relative mode. Without a window only the grab is skipped.
    SDL_SetRelativeMouseMode(mode == CursorGrab::Locked ? SDL_TRUE : SDL_FALSE);
    if (window)
        SDL_SetWindowGrab(window, mode == CursorGrab::InWindow ? SDL_TRUE : SDL_FALSE);
    // A locked pointer stays hidden even when Input calls it visible.
    SDL_ShowCursor(Input::cursorVisible() && mode != CursorGrab::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace tx
