/*
 * Runs menus made of windows and elements in the immediate-mode GUI, with a manager that opens and
 * closes the windows by index. A clicked button sets an Action on its window during the GUI pass;
 * the window's update passes it to the manager's pendingAction, and the manager's update finds the
 * window that raised it, clears it and carries it out. The manager's start works out the screen
 * scale and gives it to the windows, which scale themselves at once and their elements at their
 * first update. Windows and elements share the same alignment and slide-in helpers. Settings
 * controls act on the engine or the stored preferences straight from their draw call.
 */
#include "game/flow/MenuManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/gui/GuiSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Settings.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/OpenWindows.h"
#include "game/settings/Settings.h"

TX_REGISTER(MenuElement);
TX_REGISTER(MenuWindow);
TX_REGISTER(MenuManager);

using ET = MenuElement::ElementTypes;

namespace {
// Compared with a squared length, so a vector counts as zero when it is shorter than about
// 0.00001.
constexpr float kTiny = 1e-10f;
bool isZero(Vector2 v) {
    return v.x * v.x + v.y * v.y < kTiny;
}
Vector2 screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

// ---- placement --------------------------------------------------------------------------------

Vector2 menu::align(Aligments a, Vector2 p, Vector2 s, Vector2 c) {
    // The offsets that centre the item or put it against the right and bottom edges. An item of
    // 200 x 100 in a container of 800 x 480 gives cx 300, cy 190, r 600 and d 380. An item larger
    // than its container gets negative offsets and sticks out.
    const float cx = (c.x - s.x) / 2, cy = (c.y - s.y) / 2, r = c.x - s.x, d = c.y - s.y;
    switch (a) {
        case Aligments::none:
            return p;
        case Aligments::center_center:
            return {cx, cy};
        case Aligments::center_up:
            return {cx, 0};
        case Aligments::center_down:
            return {cx, d};
        case Aligments::left_center:
            return {0, cy};
        case Aligments::left_up:
            return {0, 0};
        case Aligments::left_down:
            return {0, d};
        case Aligments::right_center:
            return {r, cy};
        case Aligments::right_up:
            return {r, 0};
        case Aligments::right_down:
            return {r, d};
        // From here on one axis is aligned and the other keeps the given position: with the sizes
        // above and p.y at 50, center_x gives (300, 50).
        case Aligments::center_x:
            return {cx, p.y};
        case Aligments::center_y:
            return {p.x, cy};
        case Aligments::left:
            return {0, p.y};
        case Aligments::right:
            return {r, p.y};
        case Aligments::up:
            return {p.x, 0};
        case Aligments::down:
            return {p.x, d};
    }
    return p;
}

// Puts the item outside the edge it comes from. From the left it starts at minus its own width;
// from the right it starts a full width beyond the edge. With a width of 200 in 800 and a target x
// of 300, that is a way of 500 from -200, but of 700 from 1000, so the slide from the right takes
// longer at the same speed.
Vector2 menu::slideStart(StartAnimation from, Vector2 p, Vector2 s, Vector2 c) {
    switch (from) {
        case StartAnimation::move_from_right:
            return {c.x + s.x, p.y};
        case StartAnimation::move_from_left:
            return {-s.x, p.y};
        case StartAnimation::move_from_top:
            return {p.x, -s.y};
        case StartAnimation::move_from_bottom:
            return {p.x, c.y + s.y};
        case StartAnimation::none:
            break;
    }
    return p;
}

void menu::slideStep(StartAnimation& running, Vector2& current, Vector2 target, float speed) {
    if (running == StartAnimation::none)
        return;
    // Paused: the slide shows its end at once, and goes on once time runs again.
    if (Time::scale() == 0) {
        current = target;
        // running stays set here. The first step after the pause starts at the target, so it
        // counts as arrived and ends the slide.
        return;
    }
    // Pixels for this frame: a speed of 500 and a frame of 0.02 seconds give 10. The cases below
    // test for reaching or passing the target, as a step seldom lands on it exactly.
    const float step = Time::delta() * speed;
    bool arrived = false;
    switch (running) {
        case StartAnimation::move_from_right:
            current.x -= step;
            arrived = current.x <= target.x;
            break;
        case StartAnimation::move_from_left:
            current.x += step;
            arrived = current.x >= target.x;
            break;
        case StartAnimation::move_from_top:
            current.y += step;
            arrived = current.y >= target.y;
            break;
        case StartAnimation::move_from_bottom:
            current.y -= step;
            arrived = current.y <= target.y;
            break;
        case StartAnimation::none:
            break;
    }
    // Snapping to the target takes back the overshoot of the last step, so the resting place does
    // not depend on the frame rate.
    if (arrived) {
        current = target;
        running = StartAnimation::none;
    }
}

// Called from GUI passes, so it writes when the key is missing or the value differs and otherwise
// leaves the store alone. The fallback of value + 1 makes a read that falls back look different,
// which leads to a write. storeInt works the same way.
void menu::storeFloat(const char* key, float value) {
    if (!Preferences::has(key) || Preferences::readFloat(key, value + 1) != value)
        Preferences::writeFloat(key, value);
}
void menu::storeInt(const char* key, int value) {
    if (!Preferences::has(key) || Preferences::readInt(key, value + 1) != value)
        Preferences::writeInt(key, value);
}

// ---- MenuElement ------------------------------------------------------------------------------

void MenuElement::describe(Schema<MenuElement>& s) {
    s.field("caption", &MenuElement::caption, "control text; for sliders it also sets the label width")
        .field("icon", &MenuElement::icon, "picture beside the text; the picture of image and stars")
        .field("type", &MenuElement::type)
        .field("size", &MenuElement::size, "width and height [pixels at 800 x 480]")
        .field("globalAligment", &MenuElement::globalAligment, "placement inside the window")
        .field("position", &MenuElement::position, "top-left corner inside the window's content")
        .field("startAnimation", &MenuElement::startAnimation)
        .field("animationSpeed", &MenuElement::animationSpeed, "hundreds of pixels per second")
        .field("skin", &MenuElement::skin, "stays in force for the rest of the pass")
        .field("parameter", &MenuElement::parameter,
               "address, message name, label suffix, text, or the scene a level button loads by name")
        .field("parameterFloat", &MenuElement::parameterFloat,
               "window index, build index, quality level, star count, row height or label width per character")
        .field("locked", &MenuElement::locked, "drawn but does nothing")
        .field("lockImage", &MenuElement::lockImage, "drawn over a locked element")
        .field("lockedHint", &MenuElement::lockedHint, "shown for a moment when a locked button is pressed");
}

// Needs the aligned position and the container size from Setup. MenuWindow::turnedOn may call it
// before Setup has run; Setup calls it again once both are right.
void MenuElement::ResetAnimation() {
    animatedPosition = menu::slideStart(startAnimation, position, size, containerSize);
    currentAnimation = startAnimation;
}

// Must run once for an element: it scales size and position in place and multiplies the speed, so
// a second run would do both again. Scaling comes before alignment because the aligned corner
// depends on the final size. A 200 x 40 element under a scale of (2, 1.5) becomes 400 x 60; a zero
// scale keeps the sizes as written.
void MenuElement::Setup(Vector2 scale) {
    // The window's size has been through AdjustSize by now, so the elements are aligned inside the
    // scaled window.
    containerSize = window ? window->size : screenSize();
    if (!isZero(scale)) {
        size = {size.x * scale.x, size.y * scale.y};
        position = {position.x * scale.x, position.y * scale.y};
    }
    position = menu::align(globalAligment, position, size, containerSize);
    ResetAnimation();
    // The fallback of 1.01 is the middle of the slider's range, 0.01 to 2.01.
    mouseSensitivity = Preferences::has("MouseSens") ? Preferences::readFloat("MouseSens", 1.01f) : 1.01f;
    // Stored as a sign: 1 is normal and -1 is inverted, the values Draw writes back. A missing key
    // reads as normal.
    storedInvert = Preferences::has("MouseInverted") ? Preferences::readInt("MouseInverted", 1) : 1;
    invertState = storedInvert <= 0;
    // The scene gives hundreds of pixels per second and slideStep wants pixels: 5 becomes 500.
    animationSpeed *= 100;
}

void MenuElement::Animate() {
    menu::slideStep(currentAnimation, animatedPosition, position, animationSpeed);
}

// The label's width is a width per character times the caption's length: 12 for a caption of 10
// characters gives 120. The length counts bytes, so a character stored in several bytes widens the
// label more. The caller starts its slider at the returned width.
float MenuElement::sliderLabel() {
    float width = parameterFloat * static_cast<float>(caption.size());
    GUI::label({animatedPosition.x, animatedPosition.y, width, size.y}, caption, icon.get());
    return width;
}

// Draws the types that Draw has no case for. A click either sets an action on the window, which is
// carried out in a later update, or acts at once; the window actions need SetWindow to have run.
void MenuElement::drawButton() {
    // A locked button reads as out of reach: dimmed, and a press says what opens it.
    const Color tint = GUI::color();
    // Read once before drawing so that text and picture agree in this pass.
    const bool hinting = ShowsLockedHint();
    // Scales the alpha in force, so 0.8 becomes 0.36. The old colour has to be put back after the
    // button, or the elements drawn next would be dimmed too.
    if (locked)
        GUI::setColor({tint.r, tint.g, tint.b, tint.a * 0.45f});
    const bool clicked = GUI::button(rect(), hinting ? lockedHint : caption, hinting ? nullptr : icon.get());
    if (locked)
        GUI::setColor(tint);
    if (clicked && locked) {
        // Measured in real time, so the hint also runs out while the game's time scale is 0.
        // Another press starts the 2.5 seconds again.
        m_hintUntil = Time::realTime() + 2.5f;
        if (window)
            window->pressed();
    }
    const int index = static_cast<int>(parameterFloat);
    if (clicked && !locked) {
        switch (type) {
            case ET::button_CloseGoTo:
                window->SetAction(Action::close_GoToWindow, parameterFloat);
                break;
            case ET::button_GoTo:
                window->SetAction(Action::GoToWindow, parameterFloat);
                break;
            case ET::button_CloseBack:
                window->SetAction(Action::close_GoToPreviousWindow);
                break;
            case ET::button_CloseNext:
                window->SetAction(Action::close_GoToNextWindow);
                break;
            case ET::button_Close:
                // The manager does not read the parameter for close. This form of SetAction
                // differs from the shorter one by storing it and by warning when the window has no
                // AudioSource.
                window->SetAction(Action::close, parameterFloat);
                break;
            case ET::button_CloseEverything:
                window->SetAction(Action::close_MenuManager);
                break;
            case ET::button_Back:
                window->SetAction(Action::GoToPreviousWindow);
                break;
            case ET::button_Next:
                window->SetAction(Action::GoToNextWindow);
                break;
            case ET::button_ExitGame:
                Application::quit();
                break;
            case ET::button_LoadLevel:
                // With an AudioSource on the window the load is put off: the click starts the
                // sound, and the check at the end of this method loads once the source is silent.
                // Without one the level loads now.
                if (AudioSource* source = window ? window->component<AudioSource>() : nullptr) {
                    // The click sound plays out before the scene goes.
                    loadPending = true;
                    source->play();
                } else {
                    loadLevel();
                }
                break;
            case ET::button_SetQuality:
                Quality::selectLevel(index, true);
                break;
            case ET::button_DecQuality:
                Quality::selectLevel(Quality::levelIndex() - 1, true);
                break;
            case ET::button_IncQuality:
                Quality::selectLevel(Quality::levelIndex() + 1, true);
                break;
            case ET::button_Resume:
                // Game time goes to full speed, whatever scale was in force before the menu.
                Time::setScale(1);
                window->SetAction(Action::close);
                break;
            case ET::button_Restart:
                // The time scale is not part of the scene, so it is set before the reload;
                // otherwise a stopped clock could carry over.
                Time::setScale(1);
                SceneManager::loadScene(SceneManager::activeSceneName());
                break;
            case ET::button_OpenURL:
                Application::openLink(parameter);
                break;
            case ET::button_SendMessage:
                window->sceneObject().deliver(parameter, parameterFloat);
                break;
            default:
                break;
        }
    }
    // Reached in each pass that draws the button, not just the one with the click, since the sound
    // ends some passes later.
    if (type == ET::button_LoadLevel && loadPending && window) {
        AudioSource* source = window->component<AudioSource>();
        if (source && !source->isPlaying()) {
            loadPending = false;  // one request; the load happens at the end of the frame
            loadLevel();
        }
    }
}

// A level named in `parameter` is found by name, so a level list can name a scene that is not in
// the build list yet: its load is one log line and the menu stays.
void MenuElement::loadLevel() const {
    // A name wins over the number; with no name, parameterFloat is cut to a build index, so 3
    // loads scene 3.
    if (parameter.empty())
        SceneManager::loadScene(static_cast<int>(parameterFloat));
    else
        SceneManager::loadScene(parameter);
}

void MenuElement::drawResolutions() {
    if (locked)
        return;
    // A row height of 0 would put the rows on top of one another and give the list no length, so
    // 20 is taken and kept from then on.
    if (parameterFloat <= 0)
        parameterFloat = 20;
    const float row = parameterFloat;
    std::vector<DisplayMode> modes = Screen::displayModes();
    // Orders by width, then height, then refresh rate. That brings equal modes next to each other,
    // which std::unique needs: it removes neighbours that are equal and would miss duplicates
    // further apart.
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width     ? a.width < b.width
               : a.height != b.height ? a.height < b.height
                                      : a.refreshRate < b.refreshRate;
    });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    // The content is as tall as its rows: 15 modes at 20 pixels make 300, and anything beyond the
    // element's height is reached by scrolling.
    scrollPosition =
        GUI::beginScroll(rect(), scrollPosition, {0, 0, size.x * 0.8f, row * static_cast<float>(modes.size())});
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayMode& m = modes[i];
        std::string text = displayModeName(m);
        // A button is a tenth taller than its row, so it reaches into the next one and leaves no
        // gap between them.
        if (GUI::holdButton({0, row * static_cast<float>(i), size.x * 0.9f, row * 1.1f}, text)) {
            // Keeps the present full-screen state. The reload is needed because windows and
            // elements are scaled once, from the screen size seen at start, and would keep the old
            // layout.
            Screen::setResolution(m.width, m.height, Screen::fullScreen());
            SceneManager::loadScene(SceneManager::activeSceneName());
        }
    }
    GUI::endScroll();
}

void MenuElement::Draw() {
    if (skin)
        GUI::setSkin(skin);
    const Rect r = rect();
    switch (type) {
        case ET::label:
            if (parameter.empty())
                GUI::label(r, caption, icon.get());  // no joined copy each pass
            else
                GUI::label(r, caption + parameter, icon.get());
            break;
        case ET::textArea: {
            // parameterFloat is the content height in element heights. A 300 x 100 element with 3
            // scrolls over 282 x 300, and the edit area is made one height taller, 285 x 400.
            scrollPosition = GUI::beginScroll(r, scrollPosition, {0, 0, size.x - 18, size.y * parameterFloat});
            const Rect area{0, 0, size.x - 15, size.y * (parameterFloat + 1)};
            if (!locked) {
                GUI::editText(area, parameter);
            } else {
                // Typing into a locked text goes to a copy that is thrown away; the copy's
                // room is kept, so a steady pass allocates nothing.
                m_lockedEdit.assign(parameter);
                GUI::editText(area, m_lockedEdit);
            }
            GUI::endScroll();
            if (locked)
                GUI::focusOn("none");  // a locked text keeps no keyboard focus
            break;
        }
        case ET::image:
            if (icon)
                GUI::drawTexture(r, icon.get());
            break;
        case ET::stars: {
            const float n = parameterFloat;
            // Lays the row out around the element's own place with a gap of a tenth of a star.
            // Three stars 40 wide start at -46, -2 and 42 from the element's x. A fraction adds a
            // further star: 2.5 draws three.
            for (int c = 0; static_cast<float>(c) < n; ++c) {
                float x = static_cast<float>(c) * size.x * 1.1f + animatedPosition.x - (n * size.x * 1.1f - size.x) / 2;
                GUI::drawTexture({x, animatedPosition.y, size.x, size.y}, icon.get());
            }
            break;
        }
        case ET::scroll_Resolutions:
            drawResolutions();
            break;
        case ET::toggle_Fullscreen: {
            // The toggle is fed the real screen state. A switch is asked for when the result
            // differs from the last pass and from the screen, so a mode changed elsewhere updates
            // fullscreenState and requests nothing.
            bool value = GUI::toggle(r, Screen::fullScreen(), caption, icon.get());
            bool changed = value != fullscreenState;
            fullscreenState = value;
            if (!locked && changed && value != Screen::fullScreen())
                Screen::setFullScreen(value);
            break;
        }
        case ET::toggle_Sound: {
            const float volume = AudioListener::volume();
            // On means muted. Muting at 0.7 keeps 0.7 in savedVolume and sets 0; switching off
            // brings 0.7 back. The volume is read afresh in each pass, so the toggle also shows a
            // mute made elsewhere.
            bool muted = volume == 0;
            bool value = GUI::toggle(r, muted, caption, icon.get());
            if (!locked && value != muted) {
                if (value) {
                    if (volume > 0)
                        savedVolume = volume;
                    AudioListener::setVolume(0);
                } else if (volume == 0) {
                    AudioListener::setVolume(savedVolume);
                }
            }
            break;
        }
        case ET::toggle_InvertMouse:
            invertState = GUI::toggle(r, invertState, caption, icon.get());
            // Runs in each pass, but storeInt writes just on a change or when the key is missing.
            if (!locked && storedInvert != 0)
                menu::storeInt("MouseInverted", invertState ? -1 : 1);
            break;
        case ET::slider_MouseSens: {
            float lw = sliderLabel();
            if (!locked) {
                // The slider takes what the label leaves: 120 of a 300 wide element leaves 180.
                // Its lower end of 0.01 keeps the sensitivity from reaching zero.
                mouseSensitivity = GUI::slider(
                    {animatedPosition.x + lw, animatedPosition.y, size.x - lw, size.y}, mouseSensitivity, 0.01f, 2.01f);
                if (mouseSensitivity != 1.0f)
                    menu::storeFloat("MouseSens", mouseSensitivity);
            }
            break;
        }
        case ET::slider_masterBrightness: {
            float lw = sliderLabel();
            if (!locked)
                brightness = GUI::slider({animatedPosition.x + lw, animatedPosition.y, size.x - lw, size.y},
                                                   brightness, 0, 0.2f);
            // Set in each pass, also when locked, so the ambient light follows this element for as
            // long as it is drawn.
            SceneLook::setAmbientLight({brightness, brightness, brightness, 0.5f});
            break;
        }
        case ET::slider_masterVolume: {
            float lw = sliderLabel();
            if (!locked) {
                float v = GUI::slider({animatedPosition.x + lw, animatedPosition.y, size.x - lw, size.y},
                                                AudioListener::volume(), 0, 1);
                if (v != AudioListener::volume())
                    AudioListener::setVolume(v);
            }
            break;
        }
        default:
            drawButton();
            break;
    }
    // Comes after the control so that the picture lies on top, and steps aside while the hint is
    // up so that the text can be read.
    if (locked && lockImage && !ShowsLockedHint())
        GUI::drawTexture(r, lockImage.get(), ImageFit::Fit);
}

// ---- MenuWindow -------------------------------------------------------------------------------

void MenuWindow::describe(Schema<MenuWindow>& s) {
    s.field("caption", &MenuWindow::caption, "window title; empty for none")
        .field("size", &MenuWindow::size, "width and height [pixels at 800 x 480]")
        .field("scrollViewSize", &MenuWindow::scrollViewSize, "scrollable content; [0, 0] for the window's size")
        .field("position", &MenuWindow::position, "top-left corner; recomputed by globalAligment")
        .field("globalAligment", &MenuWindow::globalAligment, "placement against the screen")
        .field("startAnimation", &MenuWindow::startAnimation, "edge the window slides in from")
        .field("animationSpeed", &MenuWindow::animationSpeed, "hundreds of pixels per second")
        .field("skin", &MenuWindow::skin)
        .field("icon", &MenuWindow::icon, "drawn 30 x 30 at the top left")
        .field("draggable", &MenuWindow::draggable)
        .field("autoAdjustSize", &MenuWindow::autoAdjustSize, "scaled by the manager's screen scale")
        .field("interactionSound", &MenuWindow::interactionSound, "played on this object's AudioSource")
        .field("Elements", &MenuWindow::Elements);
    s.op("Toggle", &MenuWindow::Toggle);
    s.help("A menu window: open while enabled; its elements are drawn in order.");
}

// A scene may have no canvas to bring the GUI service; the window's passes need it from the start.
void MenuWindow::created() {
    world().service<GuiSystem>();
}

// The GUI keeps every window id it has seen for good, so the id must be the same each time
// the scene loads: the window's place in its scene and its index, never a per-run number.
// windowId alone is not enough, since windows of another manager (or of none) share it.
int MenuWindow::guiIdFor(std::string_view path, int windowId) {
    // The 32-bit FNV-1a hash: xor in a byte, then multiply. The arithmetic is unsigned, so
    // overflow wraps in a defined way and the same input gives the same id in each run.
    uint32_t h = 2166136261u;
    auto mix = [&h](unsigned char c) { h = (h ^ c) * 16777619u; };
    for (char c : path)
        mix(static_cast<unsigned char>(c));
    mix('#');
    // Feeds the index in as four bytes, lowest first, whatever the machine's byte order: 258 goes
    // in as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        mix(static_cast<unsigned char>(static_cast<uint32_t>(windowId) >> shift));
    // Dropping the top bit keeps the id from being negative, since drawGui takes a negative
    // m_guiId to mean that none has been worked out yet.
    return static_cast<int>(h & 0x7fffffff);
}

void MenuWindow::SetManager(MenuManager* m) {
    manager = m;
}

// Meant to be called once, from the manager's start, as it multiplies the sizes in place. A scale
// of (2, 2) turns 400 x 300 into 800 x 600 and is kept in sizeScale for the elements. With
// autoAdjustSize off neither the window nor sizeScale changes.
void MenuWindow::AdjustSize(Vector2 scale) {
    if (!autoAdjustSize)
        return;
    sizeScale = scale;
    if (!isZero(scale)) {
        size = {size.x * scale.x, size.y * scale.y};
        // The content is scaled with the elements in it, or its last rows could not be reached.
        scrollViewSize = {scrollViewSize.x * scale.x, scrollViewSize.y * scale.y};
    }
}

// The elements are set up at the window's first frame, not at its start: the manager's start
// (which hands out the scale) is then sure to have run, whatever order the starts come in.
void MenuWindow::setUpElements() {
    m_elementsSetUp = true;
    for (MenuElement& e : Elements) {
        // Setup reads the window's size through this pointer, so it has to be set first; without
        // it the element would be placed against the screen.
        e.SetWindow(this);
        e.Setup(sizeScale);
    }
    animationSpeed *= 100;
}

void MenuWindow::turnedOff() {
    if (auto* open = world().findService<OpenWindows>())
        open->closed(this);
}

// Repeats the call of turnedOff, so a window that is removed while open is reported as closed as
// well.
void MenuWindow::removed() {
    if (auto* open = world().findService<OpenWindows>())
        open->closed(this);
}

// Each opening starts the slide again from outside the screen. A drag moves windowRect and not
// position, so a window that was dragged and closed comes back at its own place.
void MenuWindow::turnedOn() {
    world().service<OpenWindows>().opened(this);
    currentAnimation = startAnimation;
    for (MenuElement& e : Elements)
        e.ResetAnimation();
    const Vector2 screen = screenSize();
    position = menu::align(globalAligment, position, size, screen);
    animatedPosition = menu::slideStart(startAnimation, position, size, screen);
    // Content of the window's own size leaves nothing to scroll.
    if (isZero(scrollViewSize))
        scrollViewSize = size;
    windowRect = {animatedPosition.x, animatedPosition.y, size.x, size.y};
}

void MenuWindow::update() {
    if (!m_elementsSetUp)
        setUpElements();
    // During the slide windowRect is overwritten from the animation; afterwards it is left to the
    // GUI, which is what lets a drag last.
    if (currentAnimation != StartAnimation::none) {
        menu::slideStep(currentAnimation, animatedPosition, position, animationSpeed);
        windowRect = {animatedPosition.x, animatedPosition.y, size.x, size.y};
    }
    for (MenuElement& e : Elements)
        e.Animate();
    if (action != Action::none) {
        // The action stays set on the window after this, because that is how the manager finds who
        // raised it. Without a manager there are no other windows to go to, so close is the one
        // action handled here.
        if (MenuManager* m = manager.get()) {
            m->pendingAction = action;
        } else if (action == Action::close) {
            setEnabled(false);
            action = Action::none;
        }
    }
}

void MenuWindow::drawGui() {
    if (!m_elementsSetUp)
        return;  // drawn from its first frame on, once its elements are placed
    if (skin)
        GUI::setSkin(skin);
    // Worked out at the first draw and then kept, because windowId is handed out by the manager's
    // start and the id depends on it.
    if (m_guiId < 0)
        m_guiId = guiIdFor(sceneObject().path(), windowId);
    // The returned rectangle carries any drag, so it has to be stored for the next pass.
    windowRect = GUI::window(
        m_guiId, windowRect, [this](int) { DrawContents(windowId); }, caption);
}

void MenuWindow::DrawContents(int) {
    // Drawn before the scroll view begins, so the icon stays put while the content scrolls.
    if (icon)
        GUI::drawTexture({0, 0, 30, 30}, icon.get(), ImageFit::Fit);
    scrollPosition =
        GUI::beginScroll({0, 0, size.x, size.y}, scrollPosition, {0, 0, scrollViewSize.x, scrollViewSize.y});
    for (MenuElement& e : Elements)
        e.Draw();
    GUI::endScroll();
    // Comes after the elements so that they get the mouse before it is taken for a drag.
    if (draggable)
        GUI::dragWindow();
}

void MenuWindow::playInteractionSound(bool hintWithoutSource) {
    if (AudioSource* source = component<AudioSource>()) {
        if (interactionSound)
            source->playOnce(interactionSound);
    } else if (hintWithoutSource) {
        logWarning("sound feedback needs an AudioSource component attached to the window's object " +
                   sceneObject().name());
    }
}

// The action waits for the next update, so a second one set before then replaces it.
void MenuWindow::SetAction(Action a, float parameter) {
    action = a;
    actionParameter = parameter;
    playInteractionSound(true);
}

// Leaves actionParameter alone. The manager relies on this: it clears the action with this form
// and reads the parameter afterwards.
void MenuWindow::SetAction(Action a) {
    action = a;
    playInteractionSound(false);
}

// ---- MenuManager ------------------------------------------------------------------------------

void MenuManager::describe(Schema<MenuManager>& s) {
    s.field("windows", &MenuManager::windows, "the windows, addressed by index")
        .field("activeWindow", &MenuManager::activeWindow, "opened at start; negative for none")
        .field("defaultScreenSize", &MenuManager::defaultScreenSize, "the design resolution [pixels]");
    s.op("SetAction", &MenuManager::SetAction);
    s.help("Opens and closes its menu windows by index, as their elements ask.");
}

// Null stands for an index outside the list as well as for an empty slot, so callers need just one
// test.
MenuWindow* MenuManager::windowAt(int index) const {
    if (index < 0 || index >= static_cast<int>(windows.size()))
        return nullptr;
    return windows[static_cast<size_t>(index)].get();
}

// activeWindow moves when there is a window to open; going past either end of the list leaves it
// as it was.
void MenuManager::open(int index) {
    if (MenuWindow* w = windowAt(index)) {
        w->setEnabled(true);
        activeWindow = index;
    }
}

void MenuManager::start() {
    Time::setScale(1);
    // On a 1600 x 960 screen a design size of 800 x 480 gives (2, 2). The axes are scaled
    // separately, so another screen shape stretches the menu. Neither part of defaultScreenSize
    // may be 0.
    screenScale = {static_cast<float>(Screen::width()) / defaultScreenSize.x,
                   static_cast<float>(Screen::height()) / defaultScreenSize.y};
    for (size_t i = 0; i < windows.size(); ++i) {
        MenuWindow* w = windows[i].get();
        if (!w) {
            logWarning("window " + std::to_string(i) + " of the list is not set");
            continue;
        }
        w->SetManager(this);
        // Closes windows the scene left enabled. The active one is opened after the loop, when its
        // size has been scaled, because turnedOn aligns it by that size.
        w->setEnabled(false);
        w->SetWindowId(static_cast<int>(i));
        w->AdjustSize(screenScale);
    }
    if (activeWindow >= 0)
        open(activeWindow);
}

void MenuManager::update() {
    if (pendingAction == Action::none)
        return;
    // pendingAction tells that something was raised; the window holds the action itself. The first
    // window in the list is served and cleared, so its action does not run again. Another one with
    // an action keeps it and reports it again in its next update.
    for (size_t i = 0; i < windows.size(); ++i) {
        MenuWindow* w = windows[i].get();
        if (w && w->GetAction() != Action::none) {
            pendingAction = w->GetAction();
            w->SetAction(Action::none);
            actionWindowIndex = static_cast<int>(i);
            break;
        }
    }
    // If no window has an action, pendingAction was set from outside and applies to the window
    // that acted last.
    const int c = actionWindowIndex;
    MenuWindow* current = windowAt(c);
    const Action a = pendingAction;
    // Cleared before the action is carried out, so one raised by the opening or closing below is
    // kept for the next update.
    pendingAction = Action::none;
    // close_MenuManager is let through because it needs no current window.
    if (!current && a != Action::close_MenuManager) {
        // An action set from outside before any window raised one: there is no window to act
        // on, and "next", "previous" and "go to" have nothing to count from.
        if (!m_reportedNoWindow)
            logWarning("action ignored: no window has raised an action yet");
        m_reportedNoWindow = true;
        return;
    }
    switch (a) {
        case Action::close:
            current->setEnabled(false);
            break;
        case Action::close_GoToNextWindow:
            // Closes and then falls through to the opening step. From window 1 this closes 1 and
            // opens 2; on the last window it closes that one and opens nothing.
            current->setEnabled(false);
            [[fallthrough]];
        case Action::GoToNextWindow:
            open(c + 1);
            break;
        case Action::close_GoToPreviousWindow:
            current->setEnabled(false);
            [[fallthrough]];
        case Action::GoToPreviousWindow:
            open(c - 1);
            break;
        case Action::close_GoToWindow:
            current->setEnabled(false);
            [[fallthrough]];
        case Action::GoToWindow:
            // The parameter is cut to a whole index, so 3 opens window 3. Reading it here works
            // because clearing the action above kept it.
            open(static_cast<int>(current->GetActionParameter()));
            break;
        case Action::close_MenuManager:
            for (const Ref<MenuWindow>& w : windows)
                if (w)
                    w->setEnabled(false);
            // activeWindow is not reset, so enabling the manager again brings that window back.
            setEnabled(false);
            break;
        case Action::none:
            break;
    }
}

// Reopens the window that was active last. Should this run before start, start closes the windows
// and opens the active one again at the right scale.
void MenuManager::turnedOn() {
    if (MenuWindow* w = windowAt(activeWindow))
        w->setEnabled(true);
}

// Closes the active window and remembers its index for turnedOn. A window left open by a plain
// GoToWindow is not the active one and stays up.
void MenuManager::turnedOff() {
    if (MenuWindow* w = windowAt(activeWindow))
        w->setEnabled(false);
}
