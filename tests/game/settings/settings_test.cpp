/*
 * Drives the settings components by starting them in a simulated world, working their controls or
 * keys, and reading the result back from the engine's quality, screen, clock, preferences and
 * materials. For the settings screen, values flow from the stored preferences into the controls
 * and through their change listeners into the engine, and a save writes them back. Preferences
 * must therefore be written before the first step, because that is when the screen reads them. The
 * quality levels, screen and clock are reached through static calls and shared by the tests, so a
 * test sets up the part it depends on.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Settings.h"
#include "game/settings/Optimizers.h"
#include "game/settings/QualityControls.h"
#include "game/settings/Settings.h"
#include "game/settings/Switches.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"
#include "tests/support/PrefsSim.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Thirteen quality levels, as the shipped project has: 0 lowest .. 12 ultra.
void thirteenLevels() {
    Json levels = Json::array();
    for (int i = 0; i < 13; ++i)
        levels.push_back({{"name", "L" + std::to_string(i)}});
    // The default is level 0, so a different level seen later was chosen by the code under test or
    // by the test itself.
    Quality::load({{"levels", levels}, {"default", 0}});
}

// The settings screen of a three-mode display, currently at 1280 x 720.
struct SettingsScreen {
    Sim sim;
    Settings* settings;
    Dropdown* quality;
    Dropdown* resolution;
    Slider* volume;
    // With startNow false nothing has been stepped yet, so a test can still write preferences or
    // change what the controls show before Settings starts.
    explicit SettingsScreen(bool startNow = true) {
        useMemoryPrefs(sim);
        thirteenLevels();
        uiScreen(sim, 1280, 720);
        // Stands in for the display with three functions: the list of modes, the current mode, and
        // the change of mode. The last one records its size and full-screen flag in Screen, where
        // the tests can read them.
        Screen::setBackend({[] { return std::vector<DisplayMode>{{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}}; },
                            [] { return DisplayMode{1280, 720, 60}; }, [](int w, int h, bool f) {
                                Screen::setSize(w, h);
                                Screen::setFullScreenFlag(f);
                            }});
        SceneObject& canvas = sim.spawn("Canvas");
        canvas.attach<RectTransform>();
        canvas.attach<Canvas>();
        quality = &sim.add<Dropdown>(sim.spawn("Quality", {}, &canvas.transform()));
        for (int i = 0; i < 13; ++i)
            quality->options.push_back("L" + std::to_string(i));
        resolution = &sim.add<Dropdown>(sim.spawn("Resolution", {}, &canvas.transform()));
        volume = &sim.add<Slider>(sim.spawn("Volume", {}, &canvas.transform()));
        volume->lowValue = -80;
        volume->highValue = 0;
        settings = &sim.add<Settings>(sim.spawn("Settings"));
        settings->qualityDropdown = quality;
        settings->resolutionDropdown = resolution;
        settings->volumeSlider = volume;
        // The scene binds the controls to the screen's operations.
        Ref<Settings> s = settings;
        // Connected before the first step, so the values that Settings puts into the controls at
        // its start also pass through these operations. The value is a variant: dropdowns send an
        // int and the slider a float, and std::get throws on a mismatch.
        quality->onValueChanged.addListener([s](const Value& v) { s->SetQuality(std::get<int>(v)); });
        resolution->onValueChanged.addListener([s](const Value& v) { s->SetResolution(std::get<int>(v)); });
        volume->onValueChanged.addListener([s](const Value& v) { s->SetVolume(std::get<float>(v)); });
        if (startNow)
            sim.step();
    }
    // The backend and the full-screen flag are static and would otherwise leak into the tests that
    // follow.
    ~SettingsScreen() {
        Screen::setBackend({});
        Screen::setFullScreenFlag(false);
    }
};

}  // namespace

TEST(Settings, AFirstStartShowsQuality3TheCurrentResolutionFullScreenAndVolume0) {
    SettingsScreen s;
    EXPECT_EQ(s.resolution->options, (std::vector<std::string>{"800x600 60Hz", "1280x720 60Hz", "1920x1080 60Hz"}));
    EXPECT_EQ(s.quality->value, 3);
    EXPECT_EQ(Quality::levelIndex(), 3) << "setting the control applied it";
    // The current 1280 x 720 is the second mode in the list, hence index 1.
    EXPECT_EQ(s.resolution->value, 1);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(s.volume->value, 0);
    EXPECT_EQ(s.settings->currentVolume, 0);
}

TEST(Settings, SavedChoicesComeBackAtTheNextStart) {
    SettingsScreen first;
    first.quality->setValue(7);
    first.resolution->setValue(2);
    // Called directly because this fixture has no full-screen toggle.
    first.settings->SetFullscreen(false);
    first.volume->setValue(-12);
    first.settings->SaveSettings();
    EXPECT_EQ(Preferences::readInt("QualitySettingPreference"), 7);
    EXPECT_EQ(Preferences::readInt("ResolutionPreference"), 2);
    // The fallback of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::readInt("FullscreenPreference", 9), 0);
    EXPECT_FLOAT_EQ(Preferences::readFloat("VolumePreference"), -12);

    // The next start: the same store, a fresh screen.
    Screen::setSize(1280, 720);
    // The fixture sets up its memory preferences anew, so the four choices are written again by
    // hand, before the step that makes the screen read them.
    SettingsScreen next(false);
    Preferences::writeInt("QualitySettingPreference", 7);
    Preferences::writeInt("ResolutionPreference", 2);
    Preferences::writeInt("FullscreenPreference", 0);
    Preferences::writeFloat("VolumePreference", -12);
    next.sim.step();
    EXPECT_EQ(next.quality->value, 7);
    EXPECT_EQ(Quality::levelIndex(), 7);
    EXPECT_EQ(Screen::width(), 1920) << "the stored resolution was applied";
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_FLOAT_EQ(next.volume->value, -12);
}

TEST(Settings, ASaveWithoutTouchingTheSliderKeepsTheStoredVolume) {
    SettingsScreen s(false);
    // Assigning the field bypasses setValue, so no listener hears of it. Loading then finds the
    // slider already at -30 and raises no change either, yet the save must still know the volume.
    s.volume->value = -30;  // the scene's slider already shows it: loading raises no change
    Preferences::writeFloat("VolumePreference", -30);
    s.sim.step();
    s.settings->SaveSettings();
    // The fallback of 5 lies outside the slider's range of -80 to 0, so it can only mean that
    // nothing was stored.
    EXPECT_FLOAT_EQ(Preferences::readFloat("VolumePreference", 5), -30);
}

// The shipped screen's controls start out showing the first level, full screen and 0 dB: a
// stored choice equal to what a control shows raises no change, yet must be what is in effect.
TEST(Settings, WhatTheScreenShowsAtStartIsWhatIsInEffect) {
    SettingsScreen s(false);
    std::string error;
    auto mixer = AudioMixer::parse(
        Json::parse(R"({"groups": [{"name": "Master"}], "parameters": [{"name": "Volume", "group": "Master"}]})"), error);
    ASSERT_NE(mixer, nullptr) << error;
    s.settings->audioMixer = mixer;
    Toggle& fullscreen = s.sim.add<Toggle>(s.sim.spawn("Fullscreen", {}, s.quality->transform().parent()));
    s.settings->fullscreenToggle = &fullscreen;
    s.quality->value = 0;
    s.volume->value = -20;
    // The engine is put on level 6 while the control and the store both say 0. No change event
    // will fire, so reaching 0 proves that the start applies the stored level itself.
    Quality::selectLevel(6, true);
    Preferences::writeInt("QualitySettingPreference", 0);
    Preferences::writeInt("FullscreenPreference", 0);
    Preferences::writeFloat("VolumePreference", -20);
    s.sim.step();
    EXPECT_EQ(Quality::levelIndex(), 0);
    EXPECT_FALSE(fullscreen.isOn);
    EXPECT_FALSE(Screen::fullScreen());
    float db = 0;
    // Read back from the mixer and not from the slider, since the slider showed -20 before
    // anything was applied.
    ASSERT_TRUE(mixer->readParameter("Volume", db));
    EXPECT_FLOAT_EQ(db, -20);
}

TEST(Settings, StoredIndicesOutsideThisDevicesListsFallBack) {
    SettingsScreen s(false);
    // Valid indices here are 0 to 2 for resolutions and 0 to 12 for levels. The two fall back
    // differently: an unknown resolution gives way to the current mode, while a level that is too
    // high becomes the last one.
    Preferences::writeInt("ResolutionPreference", 9);
    Preferences::writeInt("QualitySettingPreference", 40);
    s.sim.step();
    EXPECT_EQ(s.resolution->value, 1) << "the current resolution";
    EXPECT_EQ(s.quality->value, 12) << "clamped to the last level";
    EXPECT_TRUE(s.sim.logged("stored resolution 9 is not one of this display's"));
    EXPECT_TRUE(s.sim.logged("stored quality 40 is not a level here; using 12"));
}

TEST(QualityPresets, EachButtonSetsItsLevel) {
    Sim sim;
    thirteenLevels();
    SceneObject& o = sim.spawn("Presets");
    struct Case {
        std::function<void()> press;
        int level;
    };
    // The order matters: each case starts from a level other than its own (0, 6, 0, 12, 4), so a
    // button that did nothing would be noticed.
    const Case cases[] = {
        {[&] { sim.add<HIGH>(o).SetGraphicsToLow(); }, 6},
        {[&] { sim.add<LOWEST>(o).SetGraphicsToLow(); }, 0},
        {[&] { sim.add<ULTRA>(o).SetGraphicsToLow(); }, 12},
        {[&] { sim.add<AdjustGraphicsQuality>(o).SetQuality(4); }, 4},
        {[&] { sim.add<Medium>(o).SetGraphicsToLow(); }, 0},
    };
    for (const Case& c : cases) {
        c.press();
        EXPECT_EQ(Quality::levelIndex(), c.level);
    }
}

TEST(QualityPresets, TextureLimitForMemoryRoundsHalfwayToEven) {
    struct Case {
        int graphicsMB, limit;
    };
    // The limit falls from 3 to 0 as the memory grows from 128 to 4096, but it is also 0 at 64 and
    // below, so less memory does not always mean a higher limit.
    for (Case c : {Case{128, 3}, Case{256, 2}, Case{1024, 1}, Case{4096, 0}, Case{64, 0}, Case{32, 0}, Case{0, 0}})
        EXPECT_EQ(TextureLimitForMemory(64, c.graphicsMB), c.limit) << c.graphicsMB;
}

TEST(GraphicsSettings, ArrowKeysStepTheLevelOnlyOnAPhoneAndStopAtTheEnds) {
    Sim sim;
    thirteenLevels();
    // One below the top, so of the two later presses the first reaches 12 and the second has to
    // stop there.
    Quality::selectLevel(11);
    auto& g = sim.add<GraphicsSettings>(sim.spawn("Keys"));
    sim.step();
    tapKey(sim, "up");
    EXPECT_EQ(Quality::levelIndex(), 11) << "a desktop ignores the keys";
    g.isMobile = true;
    tapKey(sim, "up");
    tapKey(sim, "up");
    EXPECT_EQ(Quality::levelIndex(), 12);
    EXPECT_TRUE(sim.logged("Quality level set to: L12"));
    Quality::selectLevel(0);
    // The component keeps a level of its own, so it is set along with the engine's to make the
    // next press start from 0.
    g.currentLevel = 0;
    tapKey(sim, "down");
    EXPECT_EQ(Quality::levelIndex(), 0);
}

TEST(AdjustTimeScale, TheWheelStepsTheClockAndNeverStopsPhysics) {
    Sim sim;
    auto& wheel = sim.add<AdjustTimeScale>(sim.spawn("Wheel"));
    Text& label = sim.add<Text>(wheel.sceneObject());
    sim.step();
    // A scroll is only input until a frame reads it, so each turn includes a step.
    auto turn = [&](float y) {
        scroll(sim, {0, y});
        sim.step();
    };
    turn(-1);
    EXPECT_NEAR(Time::scale(), 0.9f, 1e-5f);
    // The physics step shrinks with the clock: 0.02 x 0.9 = 0.018.
    EXPECT_NEAR(Time::physicsDelta(), 0.018f, 1e-6f);
    EXPECT_EQ(label.text, "Time Scale : 0.90");
    // Twelve turns are more than the eight that lead from 0.9 down to 0.1, so the last ones press
    // against the lower end.
    for (int i = 0; i < 12; ++i)
        turn(-1);
    EXPECT_NEAR(Time::scale(), 0.1f, 1e-4f) << "no step below 0.1";
    turn(1);
    for (int i = 0; i < 12; ++i)
        turn(1);
    EXPECT_NEAR(Time::scale(), 1.0f, 1e-4f) << "no step beyond 1";

    // Paused: the wheel cannot make the physics step 0.
    sim.world.setTimeScale(0);
    // Scaling the physics step by a clock of 0 would make it 0, so the wheel has to leave both
    // values alone while paused.
    float before = Time::physicsDelta();
    turn(-1);
    EXPECT_EQ(Time::scale(), 0.0f);
    EXPECT_EQ(Time::physicsDelta(), before);
    // Quitting puts back the normal clock and the 0.02 step, even from a pause.
    wheel.appQuitting();
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::physicsDelta(), 0.02f);
}

TEST(Time, APhysicsStepOfZeroOrLessIsRefusedAndTheOldOneStays) {
    Sim sim;
    // Differs from the usual 0.02, so keeping the old step can be told from falling back to the
    // default.
    Time::setPhysicsDelta(0.01f);
    // NaN is listed because every ordered comparison with it is false: a plain test for zero or
    // less would let it through.
    for (float bad : {0.0f, -0.02f, std::nanf("")}) {
        Time::setPhysicsDelta(bad);
        EXPECT_FLOAT_EQ(Time::physicsDelta(), 0.01f);
    }
    EXPECT_TRUE(sim.logged("a physics step of"));
}

TEST(TextureReducer, CopiesAnExactSizeSourceAndLeavesAnyOtherAlone) {
    // One side equal to the wanted size of 4, one smaller and one larger; only the equal one may
    // be copied.
    for (int side : {4, 3, 8}) {
        Sim sim;
        SceneObject& o = sim.spawn("Wall");
        auto& r = sim.add<MeshRenderer>(o);
        r.sharedMaterials = {std::make_shared<Material>("Lit")};
        auto& reducer = sim.add<TextureReducer>(o);
        reducer.newTextureSize = 4;
        reducer.textureToReduce = std::make_shared<Texture>(side, side, true);
        // A single red pixel in one corner gives the comparison of the copy something to match
        // besides a uniform picture.
        reducer.textureToReduce->setPixel(0, 0, Color::red);
        sim.step();
        std::shared_ptr<TextureBase> shown = r.sharedMaterials[0]->baseTexture();
        if (side == 4) {
            auto* t = dynamic_cast<Texture*>(shown.get());
            ASSERT_TRUE(t);
            EXPECT_FALSE(t->mipChain());
            EXPECT_EQ(t->pixels(), reducer.textureToReduce->pixels());
        } else {
            // The material began without a base texture, so none here means it was not touched.
            EXPECT_FALSE(shown) << side;
            EXPECT_TRUE(sim.logged("the material is left as it is")) << side;
        }
    }
}

TEST(MobileMapOptimization, StaticThingsAreCutAndFarTexturesShrink) {
    Sim sim;
    SceneObject& cam = sim.spawn("Camera");
    sim.add<Camera>(cam);
    cam.setTag("MainCamera");
    // All renderers share this one material, so shrinking its texture for a single far object
    // shows on every one of them.
    auto material = std::make_shared<Material>("Lit");
    material->setBaseTexture(std::make_shared<Texture>(256, 256, true));
    auto renderer = [&](const char* name, Vector3 at, bool isStatic) -> MeshRenderer& {
        SceneObject& o = sim.spawn(name, at);
        o.setStatic(isStatic);
        auto& r = sim.add<MeshRenderer>(o);
        r.sharedMaterials = {material};
        return r;
    };
    // The wall is far away as well, but it is static: it is reduced to casting shadows only, and
    // its distance does not count towards shrinking the texture.
    MeshRenderer& wall = renderer("Wall", {0, 0, 100}, true);
    MeshRenderer& nearProp = renderer("Near", {0, 0, 10}, false);
    BoxCollider& invisible = spawnBox(sim, {0, 0, 5}, Vector3::one, "InvisibleWall");
    invisible.sceneObject().setStatic(true);
    BoxCollider& moving = spawnBox(sim, {0, 0, 6}, Vector3::one, "Crate");
    auto& optimiser = sim.add<MobileMapOptimization>(sim.spawn("Optimiser"));
    sim.step();
    EXPECT_EQ(wall.castShadows, ShadowCast::CastOnly);
    EXPECT_EQ(nearProp.castShadows, ShadowCast::Cast);
    // Of the two boxes only the static one loses its collider; the crate must stay solid.
    EXPECT_FALSE(invisible.enabled());
    EXPECT_TRUE(moving.enabled());
    EXPECT_EQ(material->baseTexture()->width(), 256) << "nothing dynamic is far yet";

    // One unit past the threshold from the camera at the origin. The object arrives after the
    // optimiser has started, so start is called again by hand to make it look once more.
    renderer("Far", {0, 0, optimiser.distanceThreshold + 1}, false);
    optimiser.start();
    EXPECT_EQ(material->baseTexture()->width(), 64) << "the shared material shrank";
}

TEST(FPSMAX, ThePlayerWalkingInSwitchesTheObjectOffWithItsSound) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& heavy = sim.spawn("HeavyProp");
    BoxCollider& zone = spawnTrigger(sim, {0, 1, 0}, {4, 2, 4}, "Zone");
    auto& fps = sim.add<FPSMAX>(zone.sceneObject());
    fps.objectToDisable = &heavy;
    // 800 samples at 8000 Hz last a tenth of a second, so the sound is checked right after the
    // loop ends.
    fps.soundEffect = AudioClip::create("click", 1, 8000, std::vector<float>(800, 0.1f));
    CapsuleMover& player = spawnMover(sim, {0, 0, 8});
    player.sceneObject().setTag("Player");
    sim.step();
    ASSERT_TRUE(fps.audioSource);
    EXPECT_FALSE(fps.audioSource->isPlaying());
    // The zone reaches to z 2 and the player starts at z 8, moving 0.5 a step. Its centre gets
    // there after 12 steps, well within the 20 allowed.
    for (int i = 0; i < 20 && heavy.activeFlag(); ++i) {
        player.move({0, 0, -0.5f});
        sim.step();
    }
    EXPECT_FALSE(heavy.activeFlag());
    EXPECT_TRUE(fps.audioSource->isPlaying());
}

TEST(MotionBlurMobile, BlursThroughItsMaterialIntoTheDestination) {
    Sim sim;
    auto& blur = sim.add<MotionBlurMobile>(sim.spawn("Camera"));
    blur.blurMaterial = std::make_shared<Material>("MotionBlur");
    blur.blurAmount = 0.35f;
    RenderTexture source(8, 8, 0), destination(8, 8, 0);
    // Fills all 8 x 8 = 64 pixels with one colour, so any pixel of the destination can stand for
    // the whole picture.
    source.cpuPixels().assign(64, Rgba8{200, 10, 10, 255});
    blur.imageEffect(source, destination);
    EXPECT_FLOAT_EQ(blur.blurMaterial->getFloat("blurAmount"), 0.35f);
    EXPECT_EQ(destination.cpuPixels()[0], (Rgba8{200, 10, 10, 255})) << "headless, the picture is copied through";
}

TEST(DisablePostProcessing, SaysSoWithoutAVolumeAndTogglesOne) {
    Sim sim;
    auto& d = sim.add<DisablePostProcessing>(sim.spawn("Switch"));
    // The first step runs without a volume assigned, which must end in a log line and not in a
    // crash.
    sim.step();
    EXPECT_TRUE(sim.logged("PostProcessVolume no asignado en el script DisablePostProcessing."));
    auto& post = sim.add<PostProcessing>(sim.spawn("Camera"));
    d.postProcessVolume = &post;
    d.TogglePostProcessing();
    EXPECT_FALSE(post.enabled());
    d.TogglePostProcessing();
    EXPECT_TRUE(post.enabled());
}

TEST(Settings, AResolutionNamesItsRateOnlyWhereTheDisplayReportsOne) {
    // A rate of 0 stands for a display that reports none, so the name leaves the rate out instead
    // of showing 0Hz.
    const struct {
        DisplayMode mode;
        const char* name;
    } cases[] = {{{1280, 720, 60}, "1280x720 60Hz"}, {{2400, 1080, 0}, "2400x1080"}};
    for (const auto& c : cases)
        EXPECT_EQ(displayModeName(c.mode), c.name);
}
