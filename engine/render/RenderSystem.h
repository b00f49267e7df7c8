#pragma once
// The renderer's service: at frame step 6 it draws every enabled camera in depth order with
// the renderers and lights that registered themselves, runs each camera's image effects,
// then the gizmos and the dev overlay. Without a GPU (headless) it draws nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/LineBuffer.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/World.h"

namespace tx {

class Camera;
class Light;
class Renderer;
class Material;

struct RenderStats {
    int cameras = 0;
    int visibleRenderers = 0;
    int lights = 0;
    int drawCalls = 0;
    double cpuSeconds = 0;  // building and submitting this frame's passes
};

class RenderSystem : public Service {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    void render() override;
    int order() const override { return 100; }

    // Registration (components call these from turnedOn/turnedOff).
    void add(Renderer& r);
    void remove(Renderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    void add(Light& l);
    void remove(Light& l);
    const std::vector<Camera*>& cameras() const { return m_cameras; }

    // The dev views, toggled by F3 / a three-finger tap and F4.
    bool overlayVisible = false;
    bool gizmosVisible = false;
    void toggleOverlay() { overlayVisible = !overlayVisible; }
    void toggleGizmos() { gizmosVisible = !gizmosVisible; }
    /// Lines added by code this frame (cleared after drawing), beside behaviours' gizmos.
    DebugDraw& debugDraw() { return m_debug; }

    const RenderStats& stats() const { return m_stats; }

    /// Builds the opaque draw list of `camera` the way `render` does (tests, benchmarks).
    const std::vector<DrawItem>& buildDrawList(const Camera& camera, float aspect);
    /// The whole scene side of a camera's pass as `render` does it, without a GPU: the draw
    /// list and the lights that reach the camera (benchmarks). Returns the lights kept.
    int prepareCameraPass(const Camera& camera, float aspect);

private:
    void drawCamera(RenderDevice& device, Camera& camera, int screenW, int screenH);
    void collectLights(const Camera& camera, Vector3 eye);
    bool findShadow(Vector3 eye, ShadowData& out);
    void drawGizmos(RenderDevice& device);
    void drawOverlay(RenderDevice& device, int screenW, int screenH);
    void drawLegend(RenderDevice& device, int screenH);

    World& m_world;
    std::vector<Renderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    // Scratch lists reused every frame, so a steady frame allocates nothing.
    std::vector<Camera*> m_sortedCameras;
    std::string m_toldNoCamera;  // the scene already told it shows nothing
    std::vector<DrawItem> m_items, m_casters;
    std::vector<LightData> m_lightData;
    std::vector<std::pair<float, Light*>> m_lightOrder;
    std::vector<Behaviour*> m_effects;
    std::vector<OverlayVertex> m_overlay;
    LineBuffer m_debug, m_gizmos;
    RenderStats m_stats;
    double m_smoothedFrame = 0;
};

/// Copies between textures on the GPU, or in memory headless.
class Graphics {
public:
    /// `source` into `target` (nullptr: the screen) through `material`'s shader, scaling to
    /// fit. Headless: a resampled copy of the pixels (the material is not run).
    static void blit(const TextureBase& source, RenderTexture* target, const Material* material = nullptr);
};

}  // namespace tx
