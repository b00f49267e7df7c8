// Makes the surface textures into content/textures/. Deterministic: the same run writes the
// same files.
//   texgen [OUTPUT_DIR]
// The first four (concrete, rust, tile, wood) are the original single colour maps that scenes
// already use; they stay as they are. Each material set after them is three seamless maps of
// one surface: NAME_color.png (sRGB base colour), NAME_normal.png (tangent space, +X right,
// +Y toward the top of the image, +Z out of the surface) and NAME_rough.png (grey roughness,
// white = matte); grime_decal.png is a non-tiling dark stain with alpha, for laying over walls.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float lattice(int x, int y, int period, uint32_t seed) {
    return (hash(((x % period) + period) % period, ((y % period) + period) % period, seed) & 0xFFFF) / 65535.0f;
}
/// Value noise that tiles over the image (period = cells per side).
float noise(float x, float y, int period, uint32_t seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(xi, yi, period, seed), b = lattice(xi + 1, yi, period, seed);
    float c = lattice(xi, yi + 1, period, seed), d = lattice(xi + 1, yi + 1, period, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}
float fbm(float u, float v, int baseCells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        int cells = baseCells << o;
        sum += noise(u * cells, v * cells, cells, seed + o) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

struct Image {
    std::vector<uint8_t> px = std::vector<uint8_t>(kSize * kSize * 4);
    void set(int x, int y, float r, float g, float b) {
        uint8_t* p = &px[(y * kSize + x) * 4];
        p[0] = static_cast<uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255 + 0.5f);
        p[1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255 + 0.5f);
        p[2] = static_cast<uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255 + 0.5f);
        p[3] = 255;
    }
};

template <class Fn>
bool write(const std::string& dir, const char* name, Fn&& shade) {
    Image img;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float r, g, b;
            shade(static_cast<float>(x) / kSize, static_cast<float>(y) / kSize, r, g, b);
            img.set(x, y, r, g, b);
        }
    std::string path = dir + "/" + name;
    if (!stbi_write_png(path.c_str(), kSize, kSize, 4, img.px.data(), kSize * 4)) {
        std::fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("texgen: wrote %s\n", path.c_str());
    return true;
}

// --- Material sets ----------------------------------------------------------------------
// A surface is described by three functions of (u, v) in [0, 1): height (0..1, used only to
// derive the normal map), colour and roughness. Everything is built from the tiling noise
// above or from patterns with a whole number of repeats, so each map tiles.

constexpr int kSetSize = 512;

struct Surface {
    virtual ~Surface() = default;
    virtual float height(float u, float v) const = 0;
    virtual void color(float u, float v, float& r, float& g, float& b) const = 0;
    virtual float roughness(float u, float v) const = 0;
    float bumpiness = 12.0f;  // relief depth in pixels for a height step of 1; larger reads deeper
};

float smooth01(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
float frac(float x) { return x - std::floor(x); }
float mix(float a, float b, float t) { return a + (b - a) * t; }
/// Signed fbm around 0, for small random offsets.
float jitter(float u, float v, int cells, int octaves, uint32_t seed) {
    return fbm(u, v, cells, octaves, seed) * 2 - 1;
}

bool writePng(const std::string& path, int size, int comp, const std::vector<uint8_t>& px) {
    if (!stbi_write_png(path.c_str(), size, size, comp, px.data(), size * comp)) {
        std::fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("texgen: wrote %s\n", path.c_str());
    return true;
}
uint8_t byte(float x) { return static_cast<uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255 + 0.5f); }

bool writeSet(const std::string& dir, const std::string& name, const Surface& s) {
    const int n = kSetSize;
    std::vector<float> h(n * n);
    std::vector<uint8_t> col(n * n * 3), nrm(n * n * 3), rough(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            h[y * n + x] = s.height(u, v);
            float r, g, b;
            s.color(u, v, r, g, b);
            uint8_t* c = &col[(y * n + x) * 3];
            c[0] = byte(r), c[1] = byte(g), c[2] = byte(b);
            rough[y * n + x] = byte(s.roughness(u, v));
        }
    // Central differences, wrapping at the edges so the normal map tiles like the height.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            auto at = [&](int xx, int yy) { return h[((yy + n) % n) * n + (xx + n) % n]; };
            float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * s.bumpiness;
            float dUp = (at(x, y - 1) - at(x, y + 1)) * 0.5f * s.bumpiness;  // row 0 is the top
            float nx = -dx, ny = -dUp, nz = 1.0f;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            uint8_t* c = &nrm[(y * n + x) * 3];
            c[0] = byte(nx / len * 0.5f + 0.5f), c[1] = byte(ny / len * 0.5f + 0.5f);
            c[2] = byte(nz / len * 0.5f + 0.5f);
        }
    bool ok = writePng(dir + "/" + name + "_color.png", n, 3, col);
    ok &= writePng(dir + "/" + name + "_normal.png", n, 3, nrm);
    ok &= writePng(dir + "/" + name + "_rough.png", n, 1, rough);
    return ok;
}

/// Poured concrete: soft mottling, pits, faint formwork seams and water stains.
struct Concrete : Surface {
    Concrete() { bumpiness = 14.0f; }
    float pits(float u, float v) const { return smooth01(0.70f, 0.78f, fbm(u, v, 48, 2, 102)); }
    float height(float u, float v) const override {
        return 0.5f + 0.25f * (fbm(u, v, 8, 5, 101) - 0.5f) + 0.08f * (fbm(u, v, 128, 1, 103) - 0.5f) -
               0.25f * pits(u, v);
    }
    void color(float u, float v, float& r, float& g, float& b) const override {
        float mottle = fbm(u, v, 4, 5, 104);
        float stain = smooth01(0.55f, 0.75f, fbm(u, v, 2, 4, 105));
        float seam = 1.0f - 0.12f * smooth01(0.985f, 1.0f, std::fabs(std::sin(v * 3.14159265f * 2)));
        float k = (0.50f + 0.22f * mottle) * (1.0f - 0.35f * pits(u, v)) * (1.0f - 0.22f * stain) * seam;
        r = k * 0.96f, g = k * 0.95f, b = k * 0.92f;
    }
    float roughness(float u, float v) const override {
        return 0.88f + 0.08f * fbm(u, v, 16, 3, 106) - 0.1f * smooth01(0.55f, 0.75f, fbm(u, v, 2, 4, 105));
    }
};

/// Steel plates with a seam and rivets, blistered by rust that spreads from the seams.
struct RustedMetal : Surface {
    RustedMetal() { bumpiness = 16.0f; }
    static constexpr int kPlates = 2;
    float seamDist(float u, float v) const {
        float fu = frac(u * kPlates), fv = frac(v * kPlates);
        return std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv)) / kPlates;  // in texture units
    }
    float rivet(float u, float v) const {
        // Rivets along each plate edge, 8 per side.
        float fu = frac(u * kPlates * 8), fv = frac(v * kPlates * 8);
        float eu = frac(u * kPlates), ev = frac(v * kPlates);
        bool nearU = eu < 0.04f || eu > 0.96f, nearV = ev < 0.04f || ev > 0.96f;
        float du = nearU ? std::min(eu, 1 - eu) * 8 - 0.16f : fu - 0.5f;
        float dv = nearV ? std::min(ev, 1 - ev) * 8 - 0.16f : fv - 0.5f;
        if (!nearU && !nearV)
            return 0;
        float d = std::sqrt(du * du + dv * dv);
        return smooth01(0.22f, 0.12f, d);
    }
    float rust(float u, float v) const {
        float spread = fbm(u, v, 4, 5, 201) + 0.35f * smooth01(0.03f, 0.0f, seamDist(u, v));
        return smooth01(0.52f, 0.62f, spread);
    }
    float height(float u, float v) const override {
        float seam = smooth01(0.0f, 0.006f, seamDist(u, v));
        float blister = rust(u, v) * (0.1f + 0.12f * fbm(u, v, 64, 2, 202));
        return 0.4f + 0.25f * seam + blister + 0.15f * rivet(u, v);
    }
    void color(float u, float v, float& r, float& g, float& b) const override {
        float t = rust(u, v);
        float grain = fbm(u, v, 128, 2, 203), streak = fbm(u * 2, v, 2, 3, 204);  // tall streaks
        float paint = 0.30f + 0.05f * grain;  // old grey-green paint on the plates
        float pr = paint * 0.85f, pg = paint * 0.95f, pb = paint * 0.9f;
        float rr = 0.30f + 0.14f * grain, rg = 0.17f + 0.07f * grain, rb = 0.10f + 0.04f * grain;
        float dark = 1.0f - 0.3f * smooth01(0.5f, 0.8f, streak);
        r = mix(pr, rr, t) * dark, g = mix(pg, rg, t) * dark, b = mix(pb, rb, t) * dark;
    }
    float roughness(float u, float v) const override {
        return mix(0.5f + 0.1f * fbm(u, v, 32, 2, 205), 0.92f, rust(u, v));
    }
};

/// Planks under worn, chipped paint; the wood shows through where it is scuffed.
struct PaintedWood : Surface {
    static constexpr int kPlanks = 4;
    float chipped(float u, float v) const {
        int plank = static_cast<int>(v * kPlanks);
        float wear = fbm(u, v, 8, 5, 301 + plank);
        return smooth01(0.60f, 0.64f, wear);  // 1 where the paint is gone
    }
    float grain(float u, float v) const {
        int plank = static_cast<int>(v * kPlanks);
        return std::sin((v * kPlanks * 6 + fbm(u, v, 4, 3, 310 + plank) * 4 + u * 2) * 3.14159265f * 2) * 0.5f + 0.5f;
    }
    float height(float u, float v) const override {
        float fv = frac(v * kPlanks);
        float groove = smooth01(0.0f, 0.025f, std::min(fv, 1 - fv));
        return 0.35f + 0.4f * groove + 0.08f * (1 - chipped(u, v)) + 0.04f * grain(u, v) * chipped(u, v);
    }
    void color(float u, float v, float& r, float& g, float& b) const override {
        int plank = static_cast<int>(v * kPlanks);
        float shade = 0.92f + 0.08f * lattice(plank, 0, kPlanks, 320);
        float dirt = 1.0f - 0.25f * smooth01(0.5f, 0.85f, fbm(u, v, 4, 4, 321));
        float pr = 0.46f, pg = 0.50f, pb = 0.44f;  // faded institutional green-grey
        float gw = grain(u, v);
        float wr = 0.36f + 0.10f * gw, wg = 0.25f + 0.07f * gw, wb = 0.15f + 0.04f * gw;
        float t = chipped(u, v);
        float fv = frac(v * kPlanks);
        float groove = 0.5f + 0.5f * smooth01(0.0f, 0.025f, std::min(fv, 1 - fv));
        r = mix(pr, wr, t) * shade * dirt * groove, g = mix(pg, wg, t) * shade * dirt * groove;
        b = mix(pb, wb, t) * shade * dirt * groove;
    }
    float roughness(float u, float v) const override {
        return mix(0.55f + 0.1f * fbm(u, v, 16, 2, 322), 0.85f, chipped(u, v));
    }
};

/// Glazed square tiles in grey grout, some cracked or chipped, dirt gathered in the joints.
struct Tiles : Surface {
    Tiles() { bumpiness = 10.0f; }
    static constexpr int kTiles = 8;
    float edge(float u, float v) const {  // 0 in the grout, 1 on a tile's face
        float fu = frac(u * kTiles), fv = frac(v * kTiles);
        float d = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
        return smooth01(0.025f, 0.06f, d);
    }
    float crack(float u, float v) const {
        int tu = static_cast<int>(u * kTiles), tv = static_cast<int>(v * kTiles);
        if (lattice(tu, tv, kTiles, 401) < 0.8f)
            return 0;
        float line = std::fabs(jitter(u, v, 16, 3, 402) * 0.5f + frac(u * kTiles) - frac(v * kTiles) * 0.6f - 0.2f);
        return smooth01(0.02f, 0.0f, line);
    }
    float height(float u, float v) const override {
        return 0.3f + 0.6f * edge(u, v) - 0.3f * crack(u, v) + 0.02f * fbm(u, v, 64, 2, 403);
    }
    void color(float u, float v, float& r, float& g, float& b) const override {
        int tu = static_cast<int>(u * kTiles), tv = static_cast<int>(v * kTiles);
        float tone = 0.06f * (lattice(tu, tv, kTiles, 404) - 0.5f);
        float dirt = fbm(u, v, 4, 5, 405);
        float e = edge(u, v);
        float face = 0.70f + tone - 0.35f * smooth01(0.45f, 0.8f, dirt) - 0.25f * crack(u, v);
        float grout = 0.25f + 0.12f * dirt;
        float k = mix(grout, face, e);
        r = k * 0.90f, g = k * 0.94f, b = k * 0.92f;  // a faint green-white glaze
    }
    float roughness(float u, float v) const override {
        float dirt = smooth01(0.45f, 0.8f, fbm(u, v, 4, 5, 405));
        return mix(0.95f, 0.25f + 0.4f * dirt, edge(u, v));
    }
};

/// Old striped wallpaper with a small printed motif, faded, water-stained, seams lifting.
struct Wallpaper : Surface {
    Wallpaper() { bumpiness = 6.0f; }
    static constexpr int kStrips = 2;  // paper widths across the texture
    float seam(float u) const {
        float fu = frac(u * kStrips);
        return smooth01(0.006f, 0.0f, std::min(fu, 1 - fu));
    }
    float stain(float u, float v) const {
        // Streaks run down the wall: noise squeezed across (a whole factor, so it still tiles).
        return smooth01(0.55f, 0.8f, fbm(u * 3, v, 4, 4, 501) * 0.7f + fbm(u, v, 2, 3, 502) * 0.3f);
    }
    static constexpr int kRepeats = 6;  // stripe-and-print repeats across the texture
    float stripe(float u) const {
        float fu = frac(u * kRepeats);
        return smooth01(0.0f, 0.01f, fu) * smooth01(0.30f, 0.29f, fu) +
               0.6f * smooth01(0.33f, 0.34f, fu) * smooth01(0.37f, 0.36f, fu);
    }
    float motif(float u, float v) const {
        // A small diamond with a hollow centre between the stripes, offset every other row.
        int row = static_cast<int>(std::floor(v * kRepeats * 2));
        float fu = frac(u * kRepeats) - 0.68f, fv = frac(v * kRepeats * 2 + (row & 1) * 0.0f) - 0.5f;
        float d = std::fabs(fu) * 2.2f + std::fabs(fv);
        return smooth01(0.36f, 0.32f, d) - 0.7f * smooth01(0.18f, 0.14f, d);
    }
    float height(float u, float v) const override {
        return 0.5f + 0.1f * fbm(u, v, 128, 2, 503) + 0.4f * seam(u) * fbm(u, v, 8, 2, 504);
    }
    void color(float u, float v, float& r, float& g, float& b) const override {
        float m = motif(u, v);
        float fade = 0.85f + 0.15f * fbm(u, v, 2, 3, 505);
        float br = 0.55f, bg = 0.50f, bb = 0.38f;  // yellowed cream
        float sr = 0.42f, sg = 0.30f, sb = 0.28f;  // dusty rose stripe and print
        float t = std::max(stripe(u) * 0.8f, m * 0.75f);
        float s = stain(u, v);
        float dark = 1.0f - 0.3f * seam(u);
        r = mix(br, sr, t) * fade * (1 - 0.35f * s) * dark + 0.03f * s;
        g = mix(bg, sg, t) * fade * (1 - 0.4f * s) * dark + 0.02f * s;
        b = mix(bb, sb, t) * fade * (1 - 0.5f * s) * dark;
    }
    float roughness(float u, float v) const override { return 0.82f + 0.1f * stain(u, v); }
};

/// Coarse woven cloth (blankets, mattresses, curtains) with worn, stained patches.
struct Fabric : Surface {
    Fabric() { bumpiness = 6.0f; }
    static constexpr int kThreads = 64;
    float weave(float u, float v) const {
        float tu = u * kThreads, tv = v * kThreads;
        int iu = static_cast<int>(std::floor(tu)), iv = static_cast<int>(std::floor(tv));
        bool warpOver = ((iu + iv) & 1) == 0;  // plain weave: over one, under one
        float across = std::sin(frac(tv) * 3.14159265f);  // the warp thread's round profile
        float along = std::sin(frac(tu) * 3.14159265f);
        return warpOver ? 0.5f + 0.5f * along : 0.5f + 0.5f * across;
    }
    float height(float u, float v) const override {
        return 0.4f * weave(u, v) + 0.15f * fbm(u, v, 16, 3, 601);
    }
    void color(float u, float v, float& r, float& g, float& b) const override {
        float w = weave(u, v);
        float worn = smooth01(0.55f, 0.8f, fbm(u, v, 4, 4, 602));
        float stain = smooth01(0.62f, 0.75f, fbm(u, v, 2, 4, 603));
        float k = (0.65f + 0.35f * w) * (1 - 0.3f * stain);
        float cr = mix(0.30f, 0.38f, worn), cg = mix(0.32f, 0.37f, worn), cb = mix(0.40f, 0.36f, worn);
        r = cr * k + 0.02f * stain, g = cg * k, b = cb * k * (1 - 0.2f * stain);
    }
    float roughness(float u, float v) const override { return 0.9f + 0.08f * weave(u, v); }
};

/// A dark grime stain with drips running down from it; alpha fades to nothing at the edges so
/// it can be laid anywhere on a wall. Not tiling.
bool writeGrime(const std::string& dir) {
    const int n = kSetSize;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            float du = (u - 0.5f) * 2, dv = (v - 0.38f) * 2.4f;
            float blob = 1.0f - std::sqrt(du * du + dv * dv) + 0.45f * (fbm(u, v, 6, 5, 701) - 0.5f);
            // Drips: thin columns below the stain, each its own length.
            int col = static_cast<int>(u * 48);
            float len = 0.45f + 0.45f * lattice(col, 0, 48, 702);
            float inCol = std::fabs(frac(u * 48) - 0.5f);
            float drip = lattice(col, 1, 48, 703) > 0.55f && v > 0.35f && v < len + 0.1f
                             ? smooth01(0.35f, 0.1f, inCol) * smooth01(len + 0.1f, len - 0.1f, v)
                             : 0.0f;
            float edge = smooth01(0.48f, 0.40f, std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)));
            float a = std::clamp(std::max(smooth01(0.0f, 0.5f, blob), drip * 0.8f), 0.0f, 1.0f) * edge;
            a *= 0.55f + 0.45f * fbm(u, v, 32, 3, 704);
            float k = 0.06f + 0.08f * fbm(u, v, 16, 3, 705);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = byte(k * 1.1f), p[1] = byte(k * 0.95f), p[2] = byte(k * 0.7f), p[3] = byte(a);
        }
    return writePng(dir + "/grime_decal.png", n, 4, px);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "content/textures";
    bool ok = true;
    ok &= write(dir, "concrete.png", [](float u, float v, float& r, float& g, float& b) {
        float n = fbm(u, v, 4, 5, 11);
        float pits = fbm(u, v, 32, 2, 12) > 0.72f ? 0.82f : 1.0f;
        float stain = 0.85f + 0.15f * fbm(u, v, 2, 3, 13);
        float k = (0.55f + 0.35f * n) * pits * stain;
        r = k * 0.93f, g = k * 0.93f, b = k * 0.9f;
    });
    ok &= write(dir, "rust.png", [](float u, float v, float& r, float& g, float& b) {
        float rust = fbm(u, v, 4, 5, 21);
        float grain = fbm(u, v, 64, 2, 22);
        float t = std::clamp((rust - 0.42f) * 3.0f, 0.0f, 1.0f);
        float metal = 0.45f + 0.1f * grain;
        r = metal * (1 - t) + (0.45f + 0.2f * grain) * t;
        g = metal * (1 - t) + (0.22f + 0.1f * grain) * t;
        b = metal * 1.02f * (1 - t) + (0.1f + 0.05f * grain) * t;
    });
    ok &= write(dir, "tile.png", [](float u, float v, float& r, float& g, float& b) {
        const int tiles = 4;
        float tu = u * tiles, tv = v * tiles;
        float fu = tu - std::floor(tu), fv = tv - std::floor(tv);
        bool grout = fu < 0.04f || fv < 0.04f;
        float dirt = fbm(u, v, 4, 4, 31);
        float tone = 0.05f * (lattice(int(tu), int(tv), tiles, 32) - 0.5f);
        float k = grout ? 0.22f + 0.1f * dirt : 0.62f + tone - 0.3f * std::max(0.0f, dirt - 0.45f);
        r = k * 0.92f, g = k * 0.95f, b = k * 0.9f;
    });
    ok &= write(dir, "wood.png", [](float u, float v, float& r, float& g, float& b) {
        const int planks = 4;
        float pv = v * planks;
        int plank = static_cast<int>(pv);
        float fv = pv - plank;
        float grain = std::sin((u * 24 + fbm(u, v, 4, 3, 41 + plank) * 6) * 3.14159f) * 0.5f + 0.5f;
        float k = 0.42f + 0.12f * grain + 0.08f * (lattice(plank, 0, planks, 42) - 0.5f);
        if (fv < 0.03f || fv > 0.97f)
            k *= 0.45f;
        r = k * 1.0f, g = k * 0.72f, b = k * 0.45f;
    });
    ok &= writeSet(dir, "concrete", Concrete());
    ok &= writeSet(dir, "metal_rust", RustedMetal());
    ok &= writeSet(dir, "wood_painted", PaintedWood());
    ok &= writeSet(dir, "tiles", Tiles());
    ok &= writeSet(dir, "wallpaper", Wallpaper());
    ok &= writeSet(dir, "fabric", Fabric());
    ok &= writeGrime(dir);
    return ok ? 0 : 1;
}
