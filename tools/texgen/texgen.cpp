// Makes the demo's surface textures (matte concrete, rusted metal, dirty tiles, wood) into
// content/textures/. Deterministic: the same run writes the same files.
//   texgen [OUTPUT_DIR]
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
    return ok ? 0 : 1;
}
