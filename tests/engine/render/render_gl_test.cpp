// Drawing with a real GL context (Xvfb in CI); each test skips without a display.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Settings.h"
#include "tests/support/RenderSim.h"

using namespace tx;
using namespace tx::test;

namespace {

bool reddish(Rgba8 c) {
    return c.r > 120 && c.g < 60 && c.b < 60;
}

/// A dark room's worth of scene: a lit floor, fog, and a red unlit cube ahead.
void redCubeScene(Sim& sim) {
    SceneLook::reset();
    Camera& cam = spawnCamera(sim, {0, 1, -4});
    cam.clearWith = ClearWith::Background;
    cam.backgroundColor = {0.02f, 0.02f, 0.03f, 1};
    spawnBox(sim, {0, 1, 0}, Color::red, "Unlit");
    SceneObject& floor = spawnBox(sim, {0, -0.5f, 0}, {0.6f, 0.6f, 0.6f, 1});
    floor.transform().setLocalScale({10, 1, 10});
    SceneObject& lamp = sim.spawn("Lamp", {1, 3, -1});
    auto& light = sim.add<Light>(lamp);
    light.range = 8;
    light.intensity = 2;
}

TEST(GlRender, RedCubeInFrontOfTheCameraFillsTheCentre) {
    OffscreenGl gl(160, 120);
    TX_REQUIRE_GL(gl);
    Sim sim;
    redCubeScene(sim);
    sim.step();
    std::vector<Rgba8> px = gl.readScreen();
    EXPECT_TRUE(reddish(gl.pixel(px, 80, 60))) << int(gl.pixel(px, 80, 60).r) << "," << int(gl.pixel(px, 80, 60).g);
    // Not blank: the lit floor differs from the background in the lower half.
    int lit = 0;
    for (int x = 0; x < 160; ++x)
        lit += gl.pixel(px, x, 10).r > 12;
    EXPECT_GT(lit, 80);
    EXPECT_GT(sim.world.service<RenderSystem>().stats().drawCalls, 0);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(GlRender, CameraIntoARenderTextureReadsBackThroughTexture) {
    OffscreenGl gl(64, 64);
    TX_REQUIRE_GL(gl);
    Sim sim;
    redCubeScene(sim);
    Camera& rtCam = spawnCamera(sim, {0, 1, -4}, {}, "Untagged");
    rtCam.outputTexture = std::make_shared<RenderTexture>(32, 32, 24);
    sim.step();
    RenderTexture::setActive(rtCam.outputTexture);
    Texture copy(32, 32, false);
    ASSERT_TRUE(copy.readPixels(0, 0, 32, 32));
    RenderTexture::setActive(nullptr);
    EXPECT_TRUE(reddish(copy.pixels()[16 * 32 + 16]));
}

/// Counts its calls and copies the image through.
class CountingEffect : public Behaviour {
public:
    static int calls;
    static int width;
    void imageEffect(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        width = source.width();
        Graphics::blit(source, &destination);
    }
};
int CountingEffect::calls = 0;
int CountingEffect::width = 0;

TEST(GlRender, ImageEffectsRunAfterTheirCameraAndPostProcessingSwitches) {
    OffscreenGl gl(120, 90);
    TX_REQUIRE_GL(gl);
    Sim sim;
    redCubeScene(sim);
    CountingEffect::calls = 0;
    SceneObject& camObject = Camera::main()->sceneObject();
    auto* effect = camObject.attach<CountingEffect>();
    auto* post = camObject.attach<PostProcessing>();
    sim.steps(2);
    EXPECT_EQ(CountingEffect::calls, 2);
    EXPECT_EQ(CountingEffect::width, 120);
    std::vector<Rgba8> px = gl.readScreen();
    EXPECT_TRUE(reddish(gl.pixel(px, 60, 45)));  // the effects kept the picture

    effect->setEnabled(false);
    post->setEnabled(false);
    sim.step();
    EXPECT_EQ(CountingEffect::calls, 2);
    EXPECT_TRUE(reddish(gl.readScreen()[45 * 120 + 60]));
}

TEST(GlRender, ShadowsGizmosAndOverlayDrawWithoutFaults) {
    OffscreenGl gl(320, 240);
    TX_REQUIRE_GL(gl);
    Sim sim;
    redCubeScene(sim);
    SceneObject& sun = sim.spawn("Spot", {0, 4, 0});
    sun.transform().setEulerAngles({90, 0, 0});
    auto& spot = sim.add<Light>(sun);
    spot.type = LightType::Spot;
    spot.spotAngle = 90;
    spot.shadows = ShadowType::Sharp;
    auto& rs = sim.world.service<RenderSystem>();
    rs.gizmosVisible = true;
    rs.overlayVisible = true;
    rs.debugDraw().wireSphere({0, 1, 0}, 1);
    sim.step();
    EXPECT_TRUE(reddish(gl.readScreen()[120 * 320 + 160]));  // the overlay sits top left
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// F4 draws what the eye cannot see: a solid collider and a trigger in their kinds' colours,
// a light's range, and the legend that says which colour is which.
TEST(GlRender, GizmosDrawCollidersByKindAndALegend) {
    OffscreenGl gl(320, 240);
    TX_REQUIRE_GL(gl);
    Sim sim;
    SceneLook::reset();
    Camera& cam = spawnCamera(sim, {0, 1, -5});
    cam.clearWith = ClearWith::Background;
    cam.backgroundColor = Color::black;
    sim.add<BoxCollider>(sim.spawn("Wall", {0.5f, 1, 0}));
    sim.add<BoxCollider>(sim.spawn("Zone", {2, 1, 0})).trigger = true;
    auto& rs = sim.world.service<RenderSystem>();
    auto count = [&](bool (*match)(Rgba8), int x0, int x1) {
        std::vector<Rgba8> px = gl.readScreen();
        int n = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = x0; x < x1; ++x)
                n += match(gl.pixel(px, x, y));
        return n;
    };
    auto solid = [](Rgba8 c) { return c.g > 200 && c.r < 130 && c.b < 150; };
    auto trigger = [](Rgba8 c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 80; };
    auto sound = [](Rgba8 c) { return c.b > 200 && c.r > 80 && c.r < 150 && c.g < 170; };
    sim.step();
    EXPECT_EQ(count(solid, 120, 320) + count(trigger, 120, 320), 0) << "nothing drawn while gizmos are off";
    rs.gizmosVisible = true;
    sim.step();
    EXPECT_GT(count(solid, 120, 320), 20) << "the solid box's edges";
    EXPECT_GT(count(trigger, 120, 320), 20) << "the trigger's edges";
    EXPECT_GT(count(sound, 0, 100), 4) << "the legend's swatch for sound ranges";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

}  // namespace

TEST(GlRender, AntiAliasingSamplesSoftenEdges) {
    OffscreenGl gl(96, 96);
    TX_REQUIRE_GL(gl);
    Quality::load(Json::parse(R"({"levels": [{"name": "Plain", "antiAliasing": 0, "postProcessing": false},
                                             {"name": "Smooth", "antiAliasing": 4, "postProcessing": false}],
                                  "default": 0})"));
    Sim sim;
    SceneLook::reset();
    Camera& cam = spawnCamera(sim, {0, 0, -4});
    cam.clearWith = ClearWith::Background;
    cam.backgroundColor = Color::black;
    SceneObject& box = spawnBox(sim, {0, 0, 0}, Color::red, "Unlit");
    box.transform().setLocalEulerAngles({0, 0, 27});
    // Pixels part red and part background: only a multisampled edge has many.
    auto blended = [&] {
        sim.step();
        int n = 0;
        for (const Rgba8& c : gl.readScreen())
            n += c.r > 25 && c.r < 230;
        return n;
    };
    int plain = blended();
    Quality::selectLevel(1, true);
    int smooth = blended();
    Quality::load(Json::object());
    EXPECT_LT(plain, 10) << "without samples an edge pixel is red or not";
    EXPECT_GT(smooth, plain + 30) << "with four samples the slanted edges blend";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// A material's maps in the lit shader: three quads side by side facing the camera under one
// light straight in front. The left has no maps; the middle's normal map tilts every normal
// 60 degrees off the light, so it is darker; the right's surface map shows its emission only
// on its top half (green 1 above, 0 below).
TEST(GlRender, NormalAndSurfaceMapsShadeTheLitSurface) {
    OffscreenGl gl(180, 60);
    TX_REQUIRE_GL(gl);
    Sim sim;
    Camera& cam = spawnCamera(sim, {0, 0, -3});
    cam.fieldOfView = 40;
    SceneObject& lamp = sim.spawn("Lamp", {0, 0, -2});
    auto& light = sim.add<Light>(lamp);
    light.range = 20;
    light.intensity = 1.5f;
    auto flat = [](Rgba8 c) {
        auto t = std::make_shared<Texture>(4, 4, false);
        t->setPixels(std::vector<Rgba8>(16, c));
        return t;
    };
    auto split = std::make_shared<Texture>(4, 4, false);
    std::vector<Rgba8> halves(16);
    for (int i = 0; i < 16; ++i)
        halves[i] = i >= 8 ? Rgba8{255, 255, 0, 255} : Rgba8{255, 0, 0, 255};  // rows 2, 3: the top
    split->setPixels(halves);
    split->filtering = TextureFilter::Point;
    const float tilt = 60 * 3.14159265f / 180;
    auto enc = [](float v) { return static_cast<uint8_t>(std::lround((v * 0.5f + 0.5f) * 255)); };
    struct Quad {
        float x;
        std::shared_ptr<Texture> normalMap, surfaceMap;
        Color emission;
    };
    const Quad quads[] = {
        {-1.1f, nullptr, nullptr, Color::black},
        {0, flat({enc(std::sin(tilt)), enc(0), enc(std::cos(tilt)), 255}), nullptr, Color::black},
        {1.1f, nullptr, split, Color{0.6f, 0, 0, 1}},
    };
    for (const Quad& q : quads) {
        SceneObject& o = createShape(BasicShape::Quad, &sim.world);
        o.transform().setPosition({q.x, 0, 0});
        auto m = std::make_shared<Material>("Lit");
        m->setColor({0.6f, 0.6f, 0.6f, 1});
        if (q.normalMap)
            m->setTexture("normalMap", q.normalMap);
        if (q.surfaceMap)
            m->setTexture("surfaceMap", q.surfaceMap);
        m->setColor("emission", q.emission);
        o.component<MeshRenderer>()->setSharedMaterial(m);
    }
    sim.step();
    std::vector<Rgba8> px = gl.readScreen();
    auto at = [&](Vector3 world) {
        Vector3 s = cam.worldToScreen(world);
        return gl.pixel(px, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Rgba8 plain = at({-1.1f, 0, 0}), tilted = at({0, 0, 0});
    const Rgba8 top = at({1.1f, 0.3f, 0}), bottom = at({1.1f, -0.3f, 0});
    EXPECT_GT(plain.g, 40) << "lit";
    // cos 60 = 0.5 of the light: clearly darker, not black.
    EXPECT_LT(tilted.g + 15, plain.g) << int(tilted.g) << " vs " << int(plain.g);
    EXPECT_GT(tilted.g, 10);
    // Emission adds red only where the map's green says so; the lit grey is alike on both.
    EXPECT_GT(top.r, bottom.r + 40) << int(top.r) << " vs " << int(bottom.r);
    EXPECT_NEAR(top.g, bottom.g, 12);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
