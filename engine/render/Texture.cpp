/*
 * Keeps images as arrays of 8-bit RGBA pixels in memory, with pixel edits, block reads, resampling
 * and file loading built on them. Edits change only the memory array; apply then raises a version
 * number that marks the texture as changed. A render texture has a memory array too, which
 * readPixels uses when there is no device or the target has no GPU slot filled. The pool of
 * temporary targets and the active target are shared by the whole program, and setActive has to
 * come before readPixels.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Scalar.h"
#include "engine/render/RenderDevice.h"

namespace tx {

namespace {
uint8_t toByte(float v) {
    // Clamping first keeps values beyond 0..1 from wrapping round in the byte. Rounding, not
    // truncating, lets a byte survive the trip through toColor and back; 0.5 becomes 127.5 and
    // then 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
Rgba8 toRgba8(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}
Color toColor(Rgba8 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

/// Box-filtered (shrinking) or nearest (growing) resample of a w x h image.
std::vector<Rgba8> resample(const std::vector<Rgba8>& src, int sw, int sh, int dw, int dh) {
    std::vector<Rgba8> out(static_cast<size_t>(dw) * dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Each output pixel covers the source columns x0 up to but not including x1. Shrinking
            // 4 to 2, x = 1 averages columns 2 and 3. Growing 2 to 4, x = 0 would get an empty
            // span, so the max widens it to column 0 and n can't be zero.
            int x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
            int y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const Rgba8& c = src[static_cast<size_t>(sy) * sw + sx];
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a, ++n;
                }
            out[static_cast<size_t>(y) * dw + x] = {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n),
                                                    uint8_t(sum[3] / n)};
        }
    return out;
}
}  // namespace

// ---- Texture ------------------------------------------------------------------------------
Texture::Texture(int w, int h, bool mipChain) : TextureBase(std::max(1, w), std::max(1, h)), m_mipChain(mipChain) {
    // Sized from the members, which the base constructor received already raised to 1, so a 0 x 5
    // request still holds five pixels.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, Rgba8{0, 0, 0, 0});
    if (!mipChain)
        filtering = TextureFilter::Bilinear;
}

Color Texture::getPixel(int x, int y) const {
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    return toColor(m_pixels[static_cast<size_t>(y) * m_width + x]);
}
void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<size_t>(y) * m_width + x] = toRgba8(c);
}
bool Texture::setPixels(const std::vector<Rgba8>& pixels) {
    // Only the total count is compared, so the caller must supply rows of this texture's width.
    if (pixels.size() != m_pixels.size())
        return false;
    m_pixels = pixels;
    return true;
}
bool Texture::swapPixels(std::vector<Rgba8>& pixels) {
    if (pixels.size() != m_pixels.size())
        return false;
    m_pixels.swap(pixels);
    return true;
}

// The flag is ignored. One call after a batch of edits is enough, since the pixel setters leave
// the version alone.
void Texture::apply(bool) {
    ++m_version;
}

bool Texture::readPixels(int srcX, int srcY, int w, int h, int dstX, int dstY) {
    std::shared_ptr<RenderTexture> rt = RenderTexture::active();
    if (!rt || w <= 0 || h <= 0 || srcX < 0 || srcY < 0 || srcX + w > rt->width() || srcY + h > rt->height() ||
        dstX < 0 || dstY < 0 || dstX + w > m_width || dstY + h > m_height)
        return false;
    // The block is gathered here first, so a failed device read leaves this texture's pixels
    // untouched. Success doesn't raise the version, so apply is still needed.
    std::vector<Rgba8> block(static_cast<size_t>(w) * h);
    RenderDevice* device = RenderDevice::current();
    if (device && rt->gpu) {
        if (!device->readPixels(rt.get(), srcX, srcY, w, h, block.data()))
            return false;
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                block[static_cast<size_t>(y) * w + x] =
                    rt->cpuPixels()[static_cast<size_t>(srcY + y) * rt->width() + srcX + x];
    }
    // Copied row by row because the two widths differ: with w = 2, row 1 going to (3, 4) in a
    // texture 8 wide starts at index 5 * 8 + 3 = 43.
    for (int y = 0; y < h; ++y)
        std::copy_n(&block[static_cast<size_t>(y) * w], w, &m_pixels[static_cast<size_t>(dstY + y) * m_width + dstX]);
    return true;
}

std::shared_ptr<Texture> Texture::scaledCopy(int w, int h) const {
    auto t = std::make_shared<Texture>(w, h, m_mipChain);
    t->filtering = filtering;
    t->edgeMode = edgeMode;
    // Uses the copy's own size, not w and h, so the result matches its buffer even when a zero was
    // raised to 1.
    t->m_pixels = resample(m_pixels, m_width, m_height, t->m_width, t->m_height);
    return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& fullPath, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Our rows run bottom to top, as the GPU samples them.
    stbi_set_flip_vertically_on_load(1);
    // The last argument asks for four channels whatever the file holds, which the copy below
    // depends on; channels only receives the file's own count.
    unsigned char* data = stbi_load(fullPath.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("not a readable image: ") + stbi_failure_reason();
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h, true);
    // Relies on Rgba8 being exactly four bytes in r, g, b, a order.
    std::memcpy(t->m_pixels.data(), data, t->m_pixels.size() * 4);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::whiteTexture() {
    // Built on the first call and then shared, so an edit through one pointer shows for every
    // user.
    static std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1, false);
        t->m_pixels[0] = {255, 255, 255, 255};
        return t;
    }();
    return white;
}

// The variable exists for its initialiser, which registers the loader; its value is never read.
static const bool kTextureLoader [[maybe_unused]] =
    Assets::registerLoader<Texture>([](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
        return Texture::load(fullPath, error);
    });

// ---- RenderTexture --------------------------------------------------------------------------
namespace {
// The pool keeps its own pointer, so a released target stays allocated for the next request.
struct PoolEntry {
    std::shared_ptr<RenderTexture> rt;
    bool inUse;
};
std::vector<PoolEntry>& pool() {
    static std::vector<PoolEntry> p;
    return p;
}
std::shared_ptr<RenderTexture>& activeTarget() {
    static std::shared_ptr<RenderTexture> a;
    return a;
}
}  // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits)
    : TextureBase(std::max(1, w), std::max(1, h)), m_depth(depthBits) {
    filtering = TextureFilter::Bilinear;
    edgeMode = TextureWrap::Clamp;
    m_cpu.assign(static_cast<size_t>(m_width) * m_height, Rgba8{0, 0, 0, 255});
}

std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int w, int h, int depthBits) {
    // Raised before the search, since pooled targets store the raised size and a request for 0
    // would otherwise never match one.
    w = std::max(1, w);
    h = std::max(1, h);
    for (PoolEntry& e : pool())
        if (!e.inUse && e.rt->width() == w && e.rt->height() == h && e.rt->depth() == depthBits) {
            // A reused target keeps its earlier pixels and sampling settings.
            e.inUse = true;
            return e.rt;
        }
    pool().push_back({std::make_shared<RenderTexture>(w, h, depthBits), true});
    return pool().back().rt;
}
// Only clears the mark, after which getTemporary may hand the target to someone else. A target
// that isn't from the pool is ignored.
void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    for (PoolEntry& e : pool())
        if (e.rt == rt)
            e.inUse = false;
}
void RenderTexture::clearTemporaryPool() {
    auto& p = pool();
    // A use count of 1 means only the pool still holds it; released targets that someone kept a
    // pointer to stay.
    p.erase(std::remove_if(p.begin(), p.end(), [](const PoolEntry& e) { return !e.inUse && e.rt.use_count() == 1; }),
            p.end());
}
std::shared_ptr<RenderTexture> RenderTexture::active() {
    return activeTarget();
}
void RenderTexture::setActive(std::shared_ptr<RenderTexture> rt) {
    activeTarget() = std::move(rt);
}

}  // namespace tx
