#pragma once
// What the renderer hands a GPU backend: one pass per camera, already culled and sorted.
// The scene side (RenderSystem) builds these; a backend (engine/backends/gl) draws them.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/render/LineBuffer.h"
#include "engine/render/Texture.h"

namespace tx {

class Mesh;
class Material;

/// One mesh drawn with one material.
struct DrawItem {
    const Mesh* mesh;
    const Material* material;
    Matrix4 model;
    uint64_t sortKey;  // material, then mesh: equal keys draw as one instanced batch
    bool takesShadows;
    const float* joints = nullptr;  // skinned: three rows of four floats per joint
    int jointCount = 0;
};

struct LightData {
    enum Kind : int { Directional = 0, Point = 1, Spot = 2 };
    int kind = Point;
    Vector3 position;
    Vector3 direction;  // where it shines
    Color color;        // colour x intensity
    float range = 10;
    float cosOuter = 0;  // spot cone: cos of half the angle
    float cosInner = 0;  // where the fall-off at the rim starts
};

struct ShadowData {
    bool enabled = false;
    Matrix4 viewProjection;  // world to the light's clip space
    int resolution = 1024;
    float strength = 0.85f;
};

struct OverlayVertex {
    Vector2 position;  // pixels
    Vector2 uv;
    Color color;
};

struct CameraPass {
    Matrix4 view, projection;
    Vector3 cameraPosition;
    bool clearColor = true, clearDepth = true;
    Color background;
    /// Pixel rectangle in the target (x, y from the bottom left).
    int viewport[4] = {0, 0, 1, 1};
    RenderTexture* target = nullptr;  // nullptr: the screen
    const DrawItem* items = nullptr;  // opaque draws, sorted by sortKey
    size_t itemCount = 0;
    const DrawItem* shadowCasters = nullptr;
    size_t shadowCasterCount = 0;
    const LightData* lights = nullptr;
    size_t lightCount = 0;
    ShadowData shadow;
    Color ambient;
    Color fogColor;
    float fogDensity = 0;  // exponential squared fog; 0 for none
    /// Anti-aliasing samples per pixel (0 or 1: none). Taken only by a pass that clears its
    /// colour: a multisampled buffer cannot start from what an earlier camera drew.
    int samples = 0;
};

struct DeviceInfo {
    std::string name;          // the driver's renderer string
    int graphicsMemoryMB = 0;  // 0 when the driver does not say
};

/// A GPU. Counters are reset by `beginFrame`.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// The device the engine draws with; nullptr headless.
    static RenderDevice* current();
    static void setCurrent(RenderDevice* device);

    virtual DeviceInfo info() const = 0;
    /// The GPU's name for `texture` (uploaded first if needed), for drawing it through the GUI;
    /// 0 when the device has none.
    virtual uintptr_t guiTextureName(const TextureBase* /*texture*/) { return 0; }
    /// Size of the screen's drawable area (or the offscreen screen for screenshots).
    virtual void screenSize(int& width, int& height) const = 0;
    virtual void beginFrame() = 0;
    virtual void drawPass(const CameraPass& pass) = 0;
    /// Lines drawn over what is in `target` with depth testing off.
    virtual void drawLines(const LineVertex* vertices, size_t count, const Matrix4& viewProjection,
                           RenderTexture* target) = 0;
    /// Screen-space textured triangles (pixels, origin bottom left) blended over the screen:
    /// the dev overlay's text and panels.
    virtual void drawOverlay(const TextureBase* atlas, const struct OverlayVertex* vertices, size_t count) = 0;
    /// Copies `source` into `target` (nullptr: the screen) through a full-screen pass with
    /// `material`'s shader, or a plain copy without one.
    virtual void blit(const TextureBase* source, RenderTexture* target, const Material* material) = 0;
    /// Reads pixels of `source` (nullptr: the screen), rows bottom to top. False on failure.
    virtual bool readPixels(RenderTexture* source, int x, int y, int w, int h, Rgba8* out) = 0;
    /// Draw calls issued since `beginFrame`.
    virtual int drawCalls() const = 0;
};

}  // namespace tx
