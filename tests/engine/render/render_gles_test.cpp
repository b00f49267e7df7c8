// The renderer through a real GLES 3.0 context (what phones have; Mesa gives one under Xvfb):
// the same frames of the game's own scenes, drawn through the desktop context and through the
// GLES one, give the same pictures.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gl/GlApi.h"
#include "engine/backends/gl/GlDevice.h"
#include "engine/backends/gl/GuiRenderer.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Screen.h"
#include "engine/render/Model.h"
#include "engine/render/Settings.h"
#include "tests/support/ModelSim.h"
#include "tests/support/GameStart.h"
#include "tests/support/RenderSim.h"
#include "tests/support/Sim.h"

using namespace tx;
using namespace tx::test;

namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Picture {
    bool opened = false;
    std::string error;    // why no context opened
    std::string version;  // the context's GL_VERSION
    std::string log;      // the run's log, for failures
    int errors = 0;       // error lines logged while it ran
    int glErrors = 0;     // glGetError reports after the run
    std::vector<Rgba8> pixels;
};

/// Starts `scene` as `tethrix run` does and draws `frames` frames of it, scene and GUI, into an
/// offscreen screen of a hidden window whose context is desktop GL or GLES 3.0; `quality` is a
/// quality level of the project's, or -1 for its default.
Picture draw(const std::function<bool(Sim&)>& setUp, int frames, int quality, bool gles) {
    Picture p;
    WindowOptions o;
    o.hidden = true;
    o.requireDisplay = false;
    o.vsync = false;
    o.width = kWidth;
    o.height = kHeight;
    o.gles = gles;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(o, p.error);
    if (!window)
        return p;
    p.opened = true;
    p.version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    window->device().setOffscreenScreen(kWidth, kHeight);
    Screen::setSize(kWidth, kHeight);
    {
        Sim sim;
        if (setUp(sim)) {
            if (quality >= 0)
                Quality::selectLevel(quality, true);
            for (int i = 0; i < frames; ++i) {
                sim.step();
                renderGuiDrawData();
            }
            p.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
            window->device().readPixels(nullptr, 0, 0, kWidth, kHeight, p.pixels.data());
        }
        p.errors = sim.errors();
        p.log = sim.logText();
        while (glGetError() != GL_NO_ERROR)
            ++p.glErrors;
    }
    shutdownGuiRenderer();
    window.reset();
    return p;
}

Picture draw(const std::string& scene, int frames, int quality, bool gles) {
    return draw([&](Sim& sim) { return startBuildListScene(sim.world, scene); }, frames, quality, gles);
}

/// Where a failing comparison leaves its two pictures (top row first, as viewers show them).
std::string savePicture(const Picture& p, const std::string& name) {
    std::string file = ::testing::TempDir() + name + ".png";
    std::vector<Rgba8> rows(p.pixels.size());
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&rows[static_cast<size_t>(y) * kWidth], &p.pixels[static_cast<size_t>(kHeight - 1 - y) * kWidth],
                    kWidth * sizeof(Rgba8));
    stbi_write_png(file.c_str(), kWidth, kHeight, 4, rows.data(), kWidth * 4);
    return file;
}

struct SceneCase {
    const char* scene;
    int frames;
    int quality;
};

}  // namespace

// A menu (the GUI's text and panels over the scene), a level (lights, shadows, fog, the post
// pass), at the project's default quality and at one with four samples per pixel, and the
// Models room (skinned creatures mid-clip under spot lights). Alpha-tested
// glyph edges may flip a pixel or two between two compilers of one shader, so a few pixels
// (at most one in a thousand) may differ by more than the tolerance.
TEST(GlRender, TheGlesContextDrawsTheGameAsTheDesktopContextDoes) {
    const SceneCase cases[] = {{"MainMenu", 20, -1}, {"Level", 40, -1}, {"Level", 40, 8}, {"Models", 40, -1}};
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " at quality " + std::to_string(c.quality));
        Picture desktop = draw(c.scene, c.frames, c.quality, false);
        if (!desktop.opened)
            GTEST_SKIP() << "no display for a GL context (" << desktop.error << "); CI runs this under Xvfb";
        // With a display, the GLES context must be there too: Mesa gives one everywhere.
        Picture es = draw(c.scene, c.frames, c.quality, true);
        ASSERT_TRUE(es.opened) << es.error;
        EXPECT_EQ(es.version.rfind("OpenGL ES 3.", 0), 0u) << es.version;
        EXPECT_EQ(desktop.version.rfind("OpenGL ES", 0), std::string::npos) << desktop.version;
        EXPECT_EQ(desktop.errors, 0) << desktop.log;
        EXPECT_EQ(es.errors, 0) << es.log;
        EXPECT_EQ(es.glErrors, 0) << "GL errors left on the GLES context";
        // Multisampling kept on GLES (a resolve GLES refuses would turn it off with a warning).
        EXPECT_EQ(es.log.find("anti-aliasing"), std::string::npos) << es.log;
        ASSERT_FALSE(desktop.pixels.empty()) << desktop.log;
        ASSERT_EQ(es.pixels.size(), desktop.pixels.size()) << es.log;

        int largest = 0, overTolerance = 0;
        long lit = 0;
        for (size_t i = 0; i < es.pixels.size(); ++i) {
            const Rgba8 a = desktop.pixels[i], b = es.pixels[i];
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            largest = std::max(largest, d);
            overTolerance += d > 3;
            lit += a.r + a.g + a.b > 30;
        }
        std::cout << "[ gles     ] " << c.scene << " (quality " << c.quality << "): largest channel difference " << largest << ", "
                  << overTolerance << " of " << es.pixels.size() << " pixels differ by more than 3 (" << desktop.version
                  << " / " << es.version << ")\n";
        EXPECT_GT(lit, static_cast<long>(es.pixels.size() / 50)) << "the picture is not blank";
        EXPECT_LE(overTolerance, static_cast<int>(es.pixels.size() / 1000))
            << "pictures: " << savePicture(desktop, cat(c.scene, "-quality", c.quality, "-desktop")) << " and "
            << savePicture(es, cat(c.scene, "-quality", c.quality, "-gles"));
    }
}

// A camera drawing into the right half of the screen with four samples per pixel. GLES resolves
// a multisampled buffer only into the same rectangle, so the buffer keeps the viewport's place;
// resolved elsewhere, GLES refuses and the half stays as the frame began (black).
TEST(GlRender, AMultisampledCameraOnPartOfTheScreenIsResolvedOnBothContexts) {
    constexpr int w = 160, h = 90;
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLES 3.0" : "desktop GL");
        WindowOptions o;
        o.hidden = true;
        o.requireDisplay = false;
        o.vsync = false;
        o.width = w;
        o.height = h;
        o.gles = gles;
        std::string error;
        std::unique_ptr<SdlWindow> window = SdlWindow::open(o, error);
        if (!window && !gles)
            GTEST_SKIP() << "no display for a GL context (" << error << "); CI runs this under Xvfb";
        ASSERT_TRUE(window) << error;
        window->device().setOffscreenScreen(w, h);
        Screen::setSize(w, h);
        Quality::load(Json::parse(R"({"levels": [{"name": "Smooth", "antiAliasing": 4, "postProcessing": false}],
                                      "default": 0})"));
        std::vector<Rgba8> px(static_cast<size_t>(w) * h);
        {
            Sim sim;
            SceneLook::reset();
            Camera& cam = spawnCamera(sim, {0, 0, -4});
            cam.clearWith = ClearWith::Background;
            cam.backgroundColor = {0, 0, 1, 1};
            cam.rect = {0.5f, 0, 0.5f, 1};
            spawnBox(sim, {0, 0, 0}, Color::red, "Unlit").transform().setLocalEulerAngles({0, 0, 27});
            sim.step();
            window->device().readPixels(nullptr, 0, 0, w, h, px.data());
            EXPECT_EQ(sim.errors(), 0) << sim.logText();
            EXPECT_EQ(sim.logText().find("anti-aliasing"), std::string::npos) << sim.logText();
        }
        Quality::load(Json::object());
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
        Rgba8 centre = at(w * 3 / 4, h / 2), corner = at(w - 3, 2), left = at(w / 4, h / 2);
        EXPECT_TRUE(centre.r > 200 && centre.g < 40 && centre.b < 40)
            << "the cube: " << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
        EXPECT_TRUE(corner.b > 200 && corner.r < 40) << "the camera's background: " << int(corner.b);
        EXPECT_TRUE(left.r < 10 && left.g < 10 && left.b < 10) << "the left half is no camera's";
        int blended = 0;  // the cube's edges, part red and part blue: the samples were resolved
        for (const Rgba8& c : px)
            blended += c.r > 40 && c.r < 215 && c.b > 40 && c.b < 215;
        EXPECT_GT(blended, 20);
        window.reset();
    }
}

// A skinned frame: the arm model, its tip bent by -90 degrees, lit by a spot light with a
// shadow on a floor, through both contexts. The bent tip covers a point beside the base that
// the arm at rest never reaches: drawn there, the skin was applied on the GPU.
TEST(GlRender, TheGlesContextDrawsASkinnedModelAsTheDesktopContextDoes) {
    ContentFolder content("tx_gles_skinned");
    content.write("models/arm.gltf", armGltf());
    Vector3 bentPixel, restPixel;
    auto setUp = [&](Sim& sim) {
        // The triangle's front faces -Z in our space: seen from that side.
        Camera& cam = spawnCamera(sim, {0, 1, -3.5f});
        SceneObject& lamp = sim.spawn("Lamp", {0, 3, -2});
        lamp.transform().setForward(Vector3{0, -3, 2.5f}.normalized());
        Light& l = sim.add<Light>(lamp);
        l.type = LightType::Spot;
        l.spotAngle = 70;
        l.range = 12;
        l.intensity = 2;
        l.shadows = ShadowType::Smooth;
        SceneObject& floor = spawnBox(sim, {0, -0.05f, 0}, Color{0.5f, 0.5f, 0.5f, 1});
        floor.transform().setLocalScale({6, 0.1f, 6});
        SceneObject& arm = sim.spawn("Arm");
        auto& r = sim.add<ModelRenderer>(arm);
        r.model = Assets::load<Model>("models/arm.gltf");
        r.created();
        if (!r.model || !r.joint("Tip"))
            return false;
        // Tip's vertex to (1,1); the half-bound one to (-0.5,1.5).
        r.joint("Tip")->setLocalRotation(Quaternion::aroundAxis(-90, Vector3::forward));
        bentPixel = cam.worldToScreen({0.4f, 0.9f, 0});
        restPixel = cam.worldToScreen({-0.3f, 1.0f, 0});
        return true;
    };
    Picture desktop = draw(setUp, 3, -1, false);
    if (!desktop.opened)
        GTEST_SKIP() << "no display for a GL context (" << desktop.error << "); CI runs this under Xvfb";
    Picture es = draw(setUp, 3, -1, true);
    ASSERT_TRUE(es.opened) << es.error;
    EXPECT_EQ(desktop.errors, 0) << desktop.log;
    EXPECT_EQ(es.errors, 0) << es.log;
    EXPECT_EQ(es.glErrors, 0) << "GL errors left on the GLES context";
    ASSERT_FALSE(desktop.pixels.empty()) << desktop.log;
    ASSERT_EQ(es.pixels.size(), desktop.pixels.size()) << es.log;
    auto at = [](const Picture& p, Vector3 screen) {
        return p.pixels[static_cast<size_t>(screen.y) * kWidth + static_cast<size_t>(screen.x)];
    };
    for (const Picture* p : {&desktop, &es}) {
        SCOPED_TRACE(p == &desktop ? "desktop" : "GLES");
        // The arm's colour is orange (red over green over blue); the floor and the dark
        // background are grey.
        Rgba8 bent = at(*p, bentPixel), rest = at(*p, restPixel);
        EXPECT_GT(bent.r, bent.b + 20) << "the bent tip is drawn where the skin put it: " << int(bent.r) << " "
                                       << int(bent.g) << " " << int(bent.b);
        EXPECT_GT(rest.r, rest.b + 20) << "the half-bound vertex keeps the triangle over the base";
    }
    int largest = 0, overTolerance = 0;
    for (size_t i = 0; i < es.pixels.size(); ++i) {
        const Rgba8 a = desktop.pixels[i], b = es.pixels[i];
        int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        largest = std::max(largest, d);
        overTolerance += d > 3;
    }
    std::cout << "[ gles     ] skinned arm: largest channel difference " << largest << ", " << overTolerance
              << " of " << es.pixels.size() << " pixels differ by more than 3\n";
    EXPECT_LE(overTolerance, static_cast<int>(es.pixels.size() / 1000))
        << "pictures: " << savePicture(desktop, "skinned-desktop") << " and " << savePicture(es, "skinned-gles");
}
