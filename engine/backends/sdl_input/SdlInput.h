#pragma once
// SDL2 as an input source: the window's event pump hands every SDL_Event to `pushSdlEvent`,
// and calls `applyCursorState` once a frame so the cursor follows Input's lock and visibility.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace tx {

/// Turns SDL events into input events. Keeps the small finger ids phones report (0 for the
/// first finger down, then the lowest free one) in place of SDL's device-specific ids.
class SdlInputTranslator {
public:
    /// Appends the input events `e` stands for (none for events input does not use).
    ///  @param windowWidth, windowHeight  The window's size in the units of SDL's mouse
    ///         coordinates; mouse y is flipped to a bottom-left origin with it, and touch
    ///         coordinates (0..1) are scaled to it.
    void translate(const SDL_Event& e, int windowWidth, int windowHeight, std::vector<InputEvent>& out);

private:
    int fingerId(SDL_TouchID touch, SDL_FingerID finger, bool down, bool up);

    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    std::vector<Finger> m_fingers;
};

/// Translates `e` and pushes the events into the current world's input. Returns how many.
int pushSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight);

/// Applies Input's cursor lock state and visibility to `window` (relative mouse mode while
/// locked, a grabbed pointer while confined).
void applyCursorState(SDL_Window* window);

/// The designer's name of an SDL key ("space", "left shift", "e" ...), or nullptr for a key
/// the game does not read.
const char* sdlKeyName(SDL_Keycode key);

}  // namespace tx
