#pragma once
// The OpenGL renderer: GL 3.3 core on desktop, GLES 3.0 on phones, loaded through libepoxy.
// Needs a current context (the SDL backend makes one) for its whole life.
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace tx {

class GlDevice final : public RenderDevice {
public:
    /// `gles`: the context speaks GLES 3.0 (shaders take the ES preamble).
    explicit GlDevice(bool gles);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// The window's drawable size in pixels (call when it changes).
    void setScreenSize(int width, int height);
    /// Draws "the screen" into an offscreen buffer of this size instead of the window
    /// (screenshots); 0 x 0 returns to the window.
    void setOffscreenScreen(int width, int height);

    /// The context was lost and a new one is current (Android after the background): makes
    /// the device's own objects again; everything else is remade on its next use.
    void contextReplaced();

    DeviceInfo info() const override;
    void screenSize(int& width, int& height) const override;
    void beginFrame() override;
    void drawPass(const CameraPass& pass) override;
    void drawLines(const LineVertex* vertices, size_t count, const Matrix4& viewProjection,
                   RenderTexture* target) override;
    void drawOverlay(const TextureBase* atlas, const OverlayVertex* vertices, size_t count) override;
    void blit(const TextureBase* source, RenderTexture* target, const Material* material) override;
    bool readPixels(RenderTexture* source, int x, int y, int w, int h, Rgba8* out) override;
    int drawCalls() const override { return m_drawCalls; }
    uintptr_t guiTextureName(const TextureBase* texture) override;

    struct Impl;

private:
    void makeContextObjects(bool gles);

    std::unique_ptr<Impl> m;
    int m_drawCalls = 0;
};

}  // namespace tx
