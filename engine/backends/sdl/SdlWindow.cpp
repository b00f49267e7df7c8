/*
 * Opens an SDL window with a GL context, and connects it to the render device, the Screen state
 * and the link opener. pumpEvents drains SDL's queue once per call, handles size, pause and
 * context events itself, and passes all events on to the input code. Size changes go to both the
 * device and Screen, so the two agree. Only one such window should exist at a time, because it
 * installs global hooks and its destructor shuts down all of SDL.
 */
#include "engine/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <span>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/backends/gl/GlDevice.h"
#include "engine/backends/gl/GuiRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

#include "engine/backends/sdl_input/SdlInput.h"

namespace tx {

// Both handles are released by the window's destructor. A null Impl marks a window whose opening
// failed, with nothing left to release.
struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool inBackground = false;
};

namespace {

// Reaches only behaviours whose takesPart is true. Each call goes through World::guard on its own,
// with the behaviour and the name "appPaused".
void tellBehaviours(World& world, bool paused) {
    for (SceneObject* o : world.objects())
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->takesPart())
                World::guard(b, "appPaused", [b, paused] { b->appPaused(paused); });
}

}  // namespace

void SdlWindow::appPaused(World& world, bool paused) {
    // SDL reports going to the background with two events, and pumpEvents sends both here. The
    // second finds the state unchanged, so behaviours hear of it once.
    if (paused == m->inBackground)
        return;
    m->inBackground = paused;
    // Behaviours first: the pause window opens (and stops game time) before sound is held.
    tellBehaviours(world, paused);
    world.service<AudioSystem>().setAppPaused(paused);
    // The system may end a process in the background without another word.
    if (paused)
        Preferences::save();
}

void SdlWindow::contextReplaced() {
    // The destructor deletes m->context, so it must name the new context; the old handle is kept
    // if none is current.
    if (SDL_GLContext now = SDL_GL_GetCurrentContext())
        m->context = now;
    guiRendererContextReplaced();  // before anything is made in the new context
    m_device->contextReplaced();
    Log::info("the GL context was lost: every GPU resource is made again");
}

// Returns nullptr with the reason in error when there is no display or no fitting context. On
// success the context is current and the device and Screen know the size in pixels.
std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (o.requireDisplay && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        SDL_Quit();
        error = "no display (only SDL's " + std::string(driver) + " video driver is available)";
        return nullptr;
    }
    // SDL reads the GL attributes when it creates the window and the context, so they are set
    // before the loop.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    if (o.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    win->m = std::make_unique<Impl>();
    Impl& I = *win->m;
#ifdef __ANDROID__
    const bool esOnly = true;
    // A surface of the format the renderer's offscreen buffers have, so multisampled passes
    // can be resolved into it (GLES resolves only between equal formats).
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#else
    const bool esOnly = o.gles;
#endif
    const bool both[] = {false, true}, esAlone[] = {true};
    // Tries desktop GL 3.3 first and GLES 3.0 second, or GLES alone. The window is made anew for
    // each try, since its pixel format is chosen from the attributes.
    for (bool gles : esOnly ? std::span<const bool>(esAlone) : std::span<const bool>(both)) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        I.window =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!I.window)
            continue;
        I.context = SDL_GL_CreateContext(I.window);
        if (I.context) {
            I.gles = gles;
            break;
        }
        // Destroyed and set to null, so the next try starts fresh and the check after the loop
        // sees the failure.
        SDL_DestroyWindow(I.window);
        I.window = nullptr;
    }
    if (!I.window || !I.context) {
        error = std::string(esOnly ? "no GLES 3.0 context: " : "no OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        SDL_Quit();
        // Makes the destructor return at once; it would otherwise use a missing window and quit
        // SDL a second time.
        win->m.reset();
        return nullptr;
    }
    SDL_GL_MakeCurrent(I.window, I.context);
    win->setVsync(o.vsync);
    // The device is created only once its context is current.
    win->m_device = std::make_unique<GlDevice>(I.gles);
    int w, h;
    win->drawableSize(w, h);
    win->m_device->setScreenSize(w, h);
    Screen::setSize(w, h);
    Screen::setFullScreenFlag(o.fullScreen);
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0)
        Screen::setDpi(dpi);
    SdlWindow* self = win.get();
    // The lambdas hold a plain pointer to this window. Moving the unique_ptr does not change that
    // address, and the destructor clears the backend before the window goes.
    Screen::setBackend({[self] { return self->resolutions(); }, [self] { return self->currentResolution(); },
                        [self](int rw, int rh, bool fs) { self->setResolution(rw, rh, fs); }});
    RenderDevice::setCurrent(win->m_device.get());
    // SDL hands the address to the desktop's opener as a single argument (no shell).
    Application::setLinkOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    return win;
}

SdlWindow::~SdlWindow() {
    if (!m)
        return;
    // Another device may have been made current since, and that one is left in place.
    if (RenderDevice::current() == m_device.get())
        RenderDevice::setCurrent(nullptr);
    Screen::setBackend({});
    Application::setLinkOpener(nullptr);
    m_device.reset();  // while its context is still current
    SDL_GL_DeleteContext(m->context);
    SDL_DestroyWindow(m->window);
    // All of SDL: its desktop-bus connection is only freed by a full quit.
    SDL_Quit();
}

void SdlWindow::drawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(m->window, &w, &h);
}

// Returns false once a quit event or Application's quit request is seen, but still handles the
// rest of the queue first.
bool SdlWindow::pumpEvents(World& world) {
    bool running = true;
    SDL_Event e;
    int w, h;
    drawableSize(w, h);
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            // Handled at the first of the two events, because the process may get little time
            // after it.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                appPaused(world, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                appPaused(world, false);
                break;
            case SDL_APP_TERMINATING:
                Preferences::save();
                break;
            case SDL_RENDER_DEVICE_RESET:
                contextReplaced();
                break;
            case SDL_WINDOWEVENT:
                // The pixel size is read again, as it can differ from the event's size on
                // high-density displays. w and h are refreshed too, so pushSdlEvent below gets the
                // new size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    drawableSize(w, h);
                    m_device->setScreenSize(w, h);
                    Screen::setSize(w, h);
                }
                break;
            case SDL_KEYDOWN:
                // A held key repeats its event, which would flip the overlay back and forth. This
                // break leaves only the switch, so repeats still reach pushSdlEvent.
                if (e.key.repeat)
                    break;
                if (e.key.keysym.sym == SDLK_F3)
                    world.service<RenderSystem>().toggleOverlay();
                else if (e.key.keysym.sym == SDLK_F4)
                    world.service<RenderSystem>().toggleGizmos();
                break;
            case SDL_FINGERDOWN:
                // Equality, not "at least": a fourth finger does not toggle the overlay back.
                if (SDL_GetNumTouchFingers(e.tfinger.touchId) == 3)
                    world.service<RenderSystem>().toggleOverlay();
                break;
            default:
                break;
        }
        pushSdlEvent(e, w, h);
    }
    // Applied after the queue is empty, so events of this frame are already taken into account.
    applyCursorState(m->window);
    return running && !Application::quitRequested();
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(m->window);
}

std::vector<DisplayMode> SdlWindow::resolutions() const {
    std::vector<DisplayMode> out;
    // SDL gives a negative index on error; the first display is used then.
    int display = std::max(0, SDL_GetWindowDisplayIndex(m->window));
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0)
            continue;
        DisplayMode r{mode.w, mode.h, mode.refresh_rate};
        // SDL may list a size and rate several times with different pixel formats, which look the
        // same once the format is dropped.
        if (std::find(out.begin(), out.end(), r) == out.end())
            out.push_back(r);
    }
    // Keeps the list from being empty, for example when SDL reports no modes or an error.
    if (out.empty())
        out.push_back(currentResolution());
    return out;
}

DisplayMode SdlWindow::currentResolution() const {
    SDL_DisplayMode mode;
    int display = std::max(0, SDL_GetWindowDisplayIndex(m->window));
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0)
        return {mode.w, mode.h, mode.refresh_rate};
    int w, h;
    drawableSize(w, h);
    // With no mode to ask, the window's own size is given and 60 is an assumed rate.
    return {w, h, 60};
}

void SdlWindow::setResolution(int w, int h, bool fullScreen) {
    if (fullScreen) {
        // Format and refresh rate are left open, so SDL picks the closest mode for the size. If
        // none fits, the window's mode is not changed.
        SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, 0, nullptr}, got;
        int display = std::max(0, SDL_GetWindowDisplayIndex(m->window));
        if (SDL_GetClosestDisplayMode(display, &want, &got))
            SDL_SetWindowDisplayMode(m->window, &got);
        // Real full screen, which may switch the display's mode, unlike the desktop-sized kind
        // that open uses.
        SDL_SetWindowFullscreen(m->window, SDL_WINDOW_FULLSCREEN);
    } else {
        // Full screen is left first, so that the size applies to an ordinary window.
        SDL_SetWindowFullscreen(m->window, 0);
        SDL_SetWindowSize(m->window, w, h);
    }
    int dw, dh;
    // Read back because the result may not be w by h: a display at scale 2 turns 1280 by 720 into
    // 2560 by 1440 pixels.
    drawableSize(dw, dh);
    m_device->setScreenSize(dw, dh);
    Screen::setSize(dw, dh);
    Screen::setFullScreenFlag(fullScreen);
}

// With on, interval -1 is tried and 1 follows if the driver refuses it. With off, the -1 call is
// skipped and the interval is 0.
void SdlWindow::setVsync(bool on) {
    // Adaptive first, where the driver has it.
    if (!on || SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace tx
