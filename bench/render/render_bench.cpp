// Drawing a scene of 2,000 meshes (5 meshes x 8 materials) and 32 point lights.
//  - BM_RenderFrame_GLSubmit: RenderSystem::render with glFinish outside the timed part:
//    culling, sorting, batching, light collection and the GL calls. The GL calls run on
//    whatever the display offers (llvmpipe under xvfb-run), which may do its own work inside
//    them (uploads, state validation, even waiting for the rasteriser), so this is not a
//    CPU-only figure of ours: read it beside BM_CameraPassSceneSide.
//  - BM_CameraPassSceneSide: the same camera's pass without a GPU: the draw list (culling,
//    sorting, batching) and the light collection, exactly what render does before GL.
// Needs a display for the first (xvfb-run -a ...); the second runs anywhere.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/support/AllocCounter.h"
#include "engine/backends/gl/GlDevice.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Settings.h"

using namespace tx;

namespace {

void buildScene(World& world) {
    const BasicShape kinds[] = {BasicShape::Cube, BasicShape::Sphere, BasicShape::Cylinder,
                                   BasicShape::Capsule, BasicShape::Quad};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>();
        m->setColor({0.3f + 0.08f * i, 0.5f, 0.7f - 0.06f * i, 1});
        materials.push_back(m);
    }
    for (int i = 0; i < 2000; ++i) {
        SceneObject& o = createShape(kinds[i % 5], &world);
        o.transform().setPosition({float(i % 50) - 25, float((i / 50) % 4), float(i / 200) * 3 + 2});
        o.transform().setLocalScale({0.6f, 0.6f, 0.6f});
        o.component<MeshRenderer>()->setSharedMaterial(materials[(i / 5) % 8]);
    }
    for (int i = 0; i < 32; ++i) {
        SceneObject& o = world.createObject("Lamp");
        o.transform().setPosition({float(i % 8) * 6 - 21, 3, float(i / 8) * 8 + 2});
        auto* l = o.attach<Light>();
        l->range = 8;
        l->color = {1, 0.7f, 0.4f, 1};
    }
    SceneObject& cam = world.createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 6, -12});
    cam.transform().setEulerAngles({20, 0, 0});
    cam.attach<Camera>()->farPlane = 200;
}

void BM_RenderFrame_GLSubmit(benchmark::State& state) {
    Log::setQuiet(true);
    std::string error;
    WindowOptions o;
    o.hidden = true;
    o.requireDisplay = false;
    o.vsync = false;
    o.width = 1280;
    o.height = 720;
    auto window = SdlWindow::open(o, error);
    if (!window) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    window->device().setOffscreenScreen(1280, 720);
    Screen::setSize(1280, 720);
    Quality::load(Json::object());
    Quality::selectLevel(5);  // 32 lights per pass
    {
        World world;
        world.makeCurrent();
        buildScene(world);
        world.frame(1.0 / 60);
        auto& rs = world.service<RenderSystem>();
        for (int i = 0; i < 3; ++i) {  // uploads and pools settle
            rs.render();
            glFinish();
        }
        uint64_t allocs = 0;
        for (auto _ : state) {
            uint64_t before = bench::allocationCount();
            rs.render();
            allocs += bench::allocationCount() - before;
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
        state.counters["draw_calls"] = rs.stats().drawCalls;
        state.counters["visible"] = rs.stats().visibleRenderers;
        state.counters["allocs_per_iter"] = double(allocs) / double(state.iterations());
    }
    window.reset();
}
BENCHMARK(BM_RenderFrame_GLSubmit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The scene side alone (no GPU): the draw list and the lights of the same camera.
void BM_CameraPassSceneSide(benchmark::State& state) {
    Log::setQuiet(true);
    Screen::setSize(1280, 720);
    Quality::load(Json::object());
    Quality::selectLevel(5);  // 32 lights per pass, as in the GL bench
    World world;
    world.makeCurrent();
    buildScene(world);
    world.frame(1.0 / 60);
    auto& rs = world.service<RenderSystem>();
    Camera* cam = Camera::main();
    rs.prepareCameraPass(*cam, 16.0f / 9);
    uint64_t allocs = 0;
    int lights = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocationCount();
        lights = rs.prepareCameraPass(*cam, 16.0f / 9);
        allocs += bench::allocationCount() - before;
    }
    state.counters["drawn"] = double(rs.buildDrawList(*cam, 16.0f / 9).size());
    state.counters["lights"] = double(lights);
    state.counters["allocs_per_iter"] = double(allocs) / double(state.iterations());
}
BENCHMARK(BM_CameraPassSceneSide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
