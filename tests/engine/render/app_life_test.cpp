// The app's life cycle through SDL's own events, as a phone sends them: the background pauses
// the level and holds the sound, coming back keeps the pause window, and a lost GL context has
// every GPU resource made again before the next frame draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/gl/GlApi.h"
#include "engine/backends/gl/GuiRenderer.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Settings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Controls.h"
#include "game/flow/LevelProgress.h"
#include "game/flow/MenuManager.h"
#include "tests/support/RenderSim.h"

using namespace tx;
using namespace tx::test;

namespace {

/// Keeps what the sound output was last told.
class HeldOutput final : public AudioBackend {
public:
    int submits = 0;
    bool held = false;
    void submit(bool listenerPaused, const std::vector<VoiceOutput>&) override {
        ++submits;
        held = listenerPaused;
    }
};

void send(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

/// A level's pause: the toggle bound to PauseMenu, and PauseControls showing its window.
struct PausedLevel {
    Toggle* toggle;
    PauseMenu* pause;
    MenuWindow* window;
    PauseControls* controls;
    explicit PausedLevel(Sim& sim) {
        SceneObject& t = sim.spawn("Toggle");
        toggle = &sim.add<Toggle>(t);
        toggle->setIsOnWithoutNotify(false);
        pause = &sim.add<PauseMenu>(t);
        toggle->onValueChanged.addListener([p = Ref<PauseMenu>(pause)](const Value&) { p->OnToggleChanged(); });
        SceneObject& w = sim.spawn("Pause window");
        window = &sim.add<MenuWindow>(w);
        window->setEnabled(false);
        controls = &sim.add<PauseControls>(w);
        controls->menuToggle = toggle;
        controls->pauseWindow = window;
    }
};

}  // namespace

TEST(AppLife, TheBackgroundPausesAsThePauseWindowDoesAndComingBackKeepsIt) {
    OffscreenGl gl(64, 36);
    TX_REQUIRE_GL(gl);
    Sim sim;
    Preferences::openInMemory();
    PausedLevel level(sim);
    auto out = std::make_unique<HeldOutput>();
    HeldOutput* output = out.get();
    AudioSystem& audio = sim.world.service<AudioSystem>();
    audio.setBackend(std::move(out));
    Time::setScale(0.5f);
    AudioListener::setVolume(0.8f);
    sim.step();
    ASSERT_FALSE(output->held);

    // Android sends both, one after the other; the second changes nothing.
    send(SDL_APP_WILLENTERBACKGROUND);
    send(SDL_APP_DIDENTERBACKGROUND);
    const int before = output->submits;
    EXPECT_TRUE(gl.window().pumpEvents(sim.world));
    EXPECT_TRUE(level.toggle->isOn);
    EXPECT_TRUE(level.pause->paused);
    EXPECT_TRUE(level.window->enabled());
    EXPECT_EQ(Time::scale(), 0);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_FLOAT_EQ(level.pause->savedTimeScale, 0.5f);
    EXPECT_FLOAT_EQ(level.pause->savedVolume, 0.8f);
    // The output hears of it at once, not at the end of a frame that may never come.
    EXPECT_TRUE(audio.appPaused());
    EXPECT_EQ(output->submits, before + 1);
    EXPECT_TRUE(output->held);
    sim.step();
    EXPECT_TRUE(output->held);

    send(SDL_APP_WILLENTERFOREGROUND);
    send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(gl.window().pumpEvents(sim.world));
    sim.step();
    EXPECT_FALSE(audio.appPaused());
    EXPECT_FALSE(output->held);
    EXPECT_TRUE(level.window->enabled()) << "the player comes back to the pause window";
    EXPECT_TRUE(level.toggle->isOn);
    EXPECT_EQ(Time::scale(), 0);
    // Resuming from the window gives back what the level had before the background.
    level.controls->Resume();
    EXPECT_FALSE(level.window->enabled());
    EXPECT_FLOAT_EQ(Time::scale(), 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);

    // Paused by the player before the background: it stays paused, saved values untouched.
    level.toggle->setIsOn(true);
    sim.step();
    send(SDL_APP_DIDENTERBACKGROUND);
    gl.window().pumpEvents(sim.world);
    send(SDL_APP_DIDENTERFOREGROUND);
    gl.window().pumpEvents(sim.world);
    sim.step();
    EXPECT_TRUE(level.window->enabled());
    level.controls->Resume();
    EXPECT_FLOAT_EQ(Time::scale(), 0.5f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
    Time::setScale(1);
    AudioListener::setVolume(1);
}

// The context SDL recreates on Android holds nothing: the window takes the new one, and the
// same frame (meshes, a texture, the shaders, a render target, the GUI's font) draws as before.
TEST(AppLife, ALostGlContextHasEveryResourceMadeAgainBeforeTheNextFrame) {
    constexpr int W = 96, H = 54;
    OffscreenGl gl(W, H);
    TX_REQUIRE_GL(gl);
    Sim sim;
    SceneLook::reset();
    Camera& cam = spawnCamera(sim, {0, 1, -4});
    cam.clearWith = ClearWith::Background;
    cam.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    spawnBox(sim, {-1, 1, 0}, Color::red, "Unlit");
    SceneObject& textured = spawnBox(sim, {1, 1, 0}, Color::white, "Unlit");
    auto checker = std::make_shared<Texture>(2, 2);
    checker->setPixels({{255, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}});
    checker->filtering = TextureFilter::Point;
    textured.component<MeshRenderer>()->sharedMaterial()->setBaseTexture(checker);
    struct Label final : Behaviour {
        void drawGui() override { GUI::label({2, 2, 90, 20}, "ABC"); }
    };
    sim.add<Label>(sim.spawn("Label"));
    sim.world.service<GuiSystem>();

    auto frame = [&] {
        sim.step();
        renderGuiDrawData();
        return gl.readScreen();
    };
    frame();
    const std::vector<Rgba8> before = frame();
    while (glGetError() != GL_NO_ERROR) {
    }

    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext lost = SDL_GL_GetCurrentContext();
    ASSERT_NE(window, nullptr);
    SDL_GLContext fresh = SDL_GL_CreateContext(window);
    ASSERT_NE(fresh, nullptr) << SDL_GetError();
    SDL_GL_DeleteContext(lost);
    SDL_GL_MakeCurrent(window, fresh);
    send(SDL_RENDER_DEVICE_RESET);
    EXPECT_TRUE(gl.window().pumpEvents(sim.world));

    const std::vector<Rgba8> after = frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(after.size(), before.size());
    int differing = 0, worst = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        int d = std::max({std::abs(before[i].r - after[i].r), std::abs(before[i].g - after[i].g),
                          std::abs(before[i].b - after[i].b)});
        worst = std::max(worst, d);
        differing += d > 1;
    }
    EXPECT_EQ(differing, 0) << "largest difference " << worst;
    // What the frame shows is the scene, not an empty screen: the background, the red box,
    // the yellow and green texels and the label's white text are all there.
    auto count = [&](auto pred) { return std::count_if(after.begin(), after.end(), pred); };
    EXPECT_GT(count([](Rgba8 c) { return c.r > 200 && c.g < 40 && c.b < 40; }), 50);
    EXPECT_GT(count([](Rgba8 c) { return c.r > 200 && c.g > 200 && c.b < 40; }), 20);
    EXPECT_GT(count([](Rgba8 c) { return c.r < 40 && c.g > 200 && c.b < 40; }), 20);
    EXPECT_GT(count([](Rgba8 c) { return c.r > 150 && c.g > 150 && c.b > 150; }), 5);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
    shutdownGuiRenderer();
}
