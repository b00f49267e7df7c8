#pragma once
// Images the renderer samples: 2D textures (PNG files, or made and edited by code) and render
// textures that cameras and image effects draw into.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"
#include "engine/render/GpuResource.h"

namespace tx {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba8&) const = default;
};

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class TextureBase : public Asset {
public:
    int width() const { return m_width; }
    int height() const { return m_height; }
    TextureFilter filtering = TextureFilter::Trilinear;
    TextureWrap edgeMode = TextureWrap::Repeat;

    mutable GpuSlot gpu;

protected:
    TextureBase(int w, int h) : m_width(w), m_height(h) {}
    int m_width, m_height;
};

/// Four 8-bit channels, rows bottom to top. Edits reach the GPU at `apply`.
class Texture : public TextureBase {
public:
    /// [Limit: width, height >= 1] Starts transparent black.
    Texture(int width, int height, bool mipChain = true);

    bool mipChain() const { return m_mipChain; }
    /// Pixels outside the image are clamped to its edge.
    Color getPixel(int x, int y) const;
    /// Outside the image: ignored.
    void setPixel(int x, int y, Color c);
    const std::vector<Rgba8>& pixels() const { return m_pixels; }
    /// Takes width x height pixels; a list of another size is refused (false).
    bool setPixels(const std::vector<Rgba8>& pixels);
    /// Trades pixel buffers with `pixels` (width x height long), so a stream of pictures is
    /// shown without copying or allocating (`apply` sends it); false, nothing traded, for another size.
    bool swapPixels(std::vector<Rgba8>& pixels);
    /// Sends the edits to the GPU before the next draw.
    void apply(bool updateMipmaps = true);
    uint64_t version() const { return m_version; }

    /// Copies the `w` x `h` block at (srcX, srcY) of the active render texture into this one
    /// at (dstX, dstY). False (nothing copied) without an active target or out of bounds.
    bool readPixels(int srcX, int srcY, int w, int h, int dstX = 0, int dstY = 0);

    /// A `w` x `h` copy, averaging (or repeating) source pixels, with this one's settings.
    std::shared_ptr<Texture> scaledCopy(int w, int h) const;

    /// A PNG (or any image stb_image reads) as an RGBA texture with mip maps.
    static std::shared_ptr<Texture> load(const std::string& fullPath, std::string& error);
    static std::shared_ptr<Texture> whiteTexture();

private:
    friend class RenderTexture;
    std::vector<Rgba8> m_pixels;
    bool m_mipChain;
    uint64_t m_version = 1;
};

/// A texture cameras and image effects draw into, with an optional depth buffer.
/// Without a GPU (headless runs) its pixels live in memory, so copies still work.
class RenderTexture : public TextureBase {
public:
    /// [Limit: width, height >= 1] `depthBits` 0 for none, else 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24);

    int depth() const { return m_depth; }

    /// A render texture from a shared pool; give it back with `releaseTemporary`.
    static std::shared_ptr<RenderTexture> getTemporary(int width, int height, int depthBits = 0);
    static void releaseTemporary(const std::shared_ptr<RenderTexture>& rt);
    /// Frees the pool's textures that nobody holds (end of a scene, tests).
    static void clearTemporaryPool();
    /// The target `Texture::readPixels` reads from; empty for none (the screen, headless).
    static std::shared_ptr<RenderTexture> active();
    static void setActive(std::shared_ptr<RenderTexture> rt);

    /// Memory copy used when no GPU is present.
    std::vector<Rgba8>& cpuPixels() { return m_cpu; }
    const std::vector<Rgba8>& cpuPixels() const { return m_cpu; }
    /// Bumped when the GPU drew into it, so a backend knows the memory copy is stale.
    uint64_t gpuWrites = 0;

private:
    int m_depth;
    std::vector<Rgba8> m_cpu;
};

}  // namespace tx
