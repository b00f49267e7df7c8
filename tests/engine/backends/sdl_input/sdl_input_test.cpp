// SDL events as the game reads them: key names, a bottom-left origin, fingers in pixels.
// Events are built by hand; no window or video driver is needed.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/backends/sdl_input/SdlInput.h"
#include "engine/input/InputSystem.h"

using namespace tx;

namespace {
// The height is what flips y: an SDL y of 150 becomes 600 - 150 = 450.
constexpr int kW = 800, kH = 600;

// Passes one event through the caller's translator. Finger ids live in the translator, so a test
// that follows fingers must reuse the same one.
std::vector<InputEvent> translate(SdlInputTranslator& t, const SDL_Event& e) {
    std::vector<InputEvent> out;
    t.translate(e, kW, kH, out);
    return out;
}
// A nonzero `repeat` marks the key-downs that SDL sends while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
}  // namespace

TEST(SdlInput, KeysCarryTheDesignersNamesAndRepeatsAreDropped) {
    struct Case {
        SDL_Keycode sym;
        const char* name;
    };
    // Names need not be unique: the back key and Escape both read as "escape". Keypad digits get
    // brackets, which keeps them apart from the top row.
    const Case cases[] = {{SDLK_SPACE, "space"}, {SDLK_e, "e"},           {SDLK_LSHIFT, "left shift"},
                          {SDLK_TAB, "tab"},     {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"},
                          {SDLK_7, "7"},         {SDLK_KP_7, "[7]"},      {SDLK_PAGEDOWN, "page down"}};
    SdlInputTranslator t;
    for (const Case& c : cases) {
        auto out = translate(t, key(SDL_KEYDOWN, c.sym));
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].type, InputEvent::Type::KeyDown);
        EXPECT_EQ(out[0].key, c.name);
    }
    EXPECT_TRUE(translate(t, key(SDL_KEYDOWN, SDLK_w, 1)).empty());
    EXPECT_EQ(translate(t, key(SDL_KEYUP, SDLK_w))[0].type, InputEvent::Type::KeyUp);
    // A key without a name produces no event at all, rather than one with an empty name.
    EXPECT_TRUE(translate(t, key(SDL_KEYDOWN, SDLK_VOLUMEUP)).empty());

    // Every name the backend can produce is one game code can ask for.
    for (SDL_Keycode k = 0; k < 0x200; ++k) {
        if (const char* n = sdlKeyName(k)) {
            EXPECT_TRUE(isKnownKeyName(n)) << n;
        }
    }
    // Keys without a character have codes with bit 30 set, so a second range is scanned instead of
    // the billion values between.
    for (SDL_Keycode k = SDLK_CAPSLOCK; k <= SDLK_AC_BOOKMARKS; ++k) {
        if (const char* n = sdlKeyName(k)) {
            EXPECT_TRUE(isKnownKeyName(n)) << n;
        }
    }
}

TEST(SdlInput, TheMouseIsFlippedToABottomLeftOriginAndTouchMadeMiceAreLeftOut) {
    SdlInputTranslator t;
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 150;
    m.motion.xrel = 3;
    m.motion.yrel = 4;  // SDL: down the screen
    auto out = translate(t, m);
    ASSERT_EQ(out.size(), 1u);
    // y is 600 - 150 = 450, and the movement changes sign with it: 4 down becomes -4.
    EXPECT_EQ(out[0].position, Vector2(100, 450));
    EXPECT_EQ(out[0].delta, Vector2(3, -4));

    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    b.button.x = 0;
    b.button.y = 0;
    out = translate(t, b);
    ASSERT_EQ(out.size(), 1u);
    // SDL numbers the right button 3, while the game counts from 0 with right as 1.
    EXPECT_EQ(out[0].button, 1);
    // The top edge maps to the full height, 600, not 599.
    EXPECT_EQ(out[0].position, Vector2(0, 600));

    // Same events, now marked as made from touch. The finger events already report that contact,
    // so passing these on would count it twice.
    m.motion.which = SDL_TOUCH_MOUSEID;
    b.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(translate(t, m).empty());
    EXPECT_TRUE(translate(t, b).empty());

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 1.5f;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // The fractional wheel value is used, and the flipped direction negates it: 1.5 becomes -1.5.
    EXPECT_EQ(translate(t, w)[0].delta, Vector2(0, -1.5f));
}

TEST(SdlInput, FingersGetSmallIdsAndPixelPositions) {
    SdlInputTranslator t;
    auto a = translate(t, finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    auto b = translate(t, finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].finger, 0);
    // 0.25 * 800 = 200 across, and 600 - 0.25 * 600 = 450 up.
    EXPECT_EQ(a[0].position, Vector2(200, 450));
    EXPECT_EQ(b[0].finger, 1);
    EXPECT_EQ(b[0].position, Vector2(400, 0));
    // The lift still carries id 0; the id becomes free only after this event.
    EXPECT_EQ(translate(t, finger(SDL_FINGERUP, 9001, 0.25f, 0.25f))[0].finger, 0);
    // The freed id goes to the next finger down; the other finger keeps its own.
    EXPECT_EQ(translate(t, finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f))[0].finger, 0);
    EXPECT_EQ(translate(t, finger(SDL_FINGERMOTION, 42, 0.6f, 0.9f))[0].finger, 1);
    // A finger that went down before we listened is ignored until it is lifted.
    EXPECT_TRUE(translate(t, finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f)).empty());
}

TEST(SdlInput, TextArrivesAsTyped) {
    SdlInputTranslator t;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Three bytes, a two-byte character and "!", must arrive together in one event, without being
    // split by byte or character.
    std::strcpy(e.text.text, "\xC3\xA9!");
    auto out = translate(t, e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::Text);
    EXPECT_EQ(out[0].key, "\xC3\xA9!");
}
