// The generated material maps as the renderer will sample them: power-of-two squares that
// repeat without a visible seam, normals that point out of the surface, and a decal whose
// alpha dies out before its border.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Picture {
    int w = 0, h = 0, comp = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> px{nullptr, stbi_image_free};
    int at(int x, int y, int c) const { return px.get()[(y * w + x) * comp + c]; }
};

Picture load(const std::string& name) {
    Picture p;
    std::string path = "content/textures/" + name;
    p.px.reset(stbi_load(path.c_str(), &p.w, &p.h, &p.comp, 0));
    return p;
}

/// Mean absolute step between neighbouring columns x and x+1 (wrapping), over all rows and
/// channels; the same for rows when `rows` is set.
double step(const Picture& p, int i, bool rows) {
    double sum = 0;
    int n = rows ? p.w : p.h;
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < p.comp; ++c) {
            int a = rows ? p.at(k, i, c) : p.at(i, k, c);
            int b = rows ? p.at(k, (i + 1) % p.h, c) : p.at((i + 1) % p.w, k, c);
            sum += std::abs(a - b);
        }
    return sum / (n * p.comp);
}

struct MapCase {
    const char* name;
    int comp;
};

const MapCase kMaps[] = {
    {"concrete_color.png", 3},     {"concrete_normal.png", 3},     {"concrete_rough.png", 1},
    {"metal_rust_color.png", 3},   {"metal_rust_normal.png", 3},   {"metal_rust_rough.png", 1},
    {"wood_painted_color.png", 3}, {"wood_painted_normal.png", 3}, {"wood_painted_rough.png", 1},
    {"tiles_color.png", 3},        {"tiles_normal.png", 3},        {"tiles_rough.png", 1},
    {"wallpaper_color.png", 3},    {"wallpaper_normal.png", 3},    {"wallpaper_rough.png", 1},
    {"fabric_color.png", 3},       {"fabric_normal.png", 3},       {"fabric_rough.png", 1},
};

class MaterialMap : public testing::TestWithParam<MapCase> {};

TEST_P(MaterialMap, IsAPowerOfTwoSquareThatTilesWithoutASeam) {
    const MapCase& m = GetParam();
    Picture p = load(m.name);
    ASSERT_NE(p.px, nullptr) << m.name << ": " << stbi_failure_reason();
    EXPECT_EQ(p.w, p.h);
    EXPECT_TRUE(p.w >= 256 && p.w <= 1024 && (p.w & (p.w - 1)) == 0) << p.w;
    EXPECT_EQ(p.comp, m.comp);
    // The step across the wrap (last column to first) must look like any other step; a
    // pattern with a fractional repeat count jumps there. Patterns with hard lines (grout,
    // seams) are allowed their largest interior step.
    for (bool rows : {false, true}) {
        int n = rows ? p.h : p.w;
        double largest = 0, total = 0;
        for (int i = 0; i < n - 1; ++i) {
            double s = step(p, i, rows);
            largest = std::max(largest, s);
            total += s;
        }
        double wrap = step(p, n - 1, rows);
        EXPECT_LE(wrap, std::max(largest, 3 * total / (n - 1)) + 0.5) << m.name << (rows ? " rows" : " columns");
    }
}

class NormalMap : public testing::TestWithParam<const char*> {};

TEST_P(NormalMap, PointsOutOfTheSurfaceWithVisibleRelief) {
    const char* name = GetParam();
    Picture p = load(name);
    ASSERT_NE(p.px, nullptr);
    double tilt = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            double nx = p.at(x, y, 0) / 127.5 - 1, ny = p.at(x, y, 1) / 127.5 - 1, nz = p.at(x, y, 2) / 127.5 - 1;
            double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            ASSERT_NEAR(len, 1.0, 0.02) << name << " at " << x << "," << y;
            ASSERT_GT(nz, 0.2) << name << " at " << x << "," << y;
            tilt += 1 - nz;
        }
    // Relief a player can see: the mean tilt is not zero (a flat map is a generator fault).
    EXPECT_GT(tilt / (p.w * p.h), 0.0005) << name;
}

std::string testName(std::string file) {
    file = file.substr(0, file.find('.'));
    for (char& c : file)
        if (c == '_')
            c = 'X';
    return file;
}

INSTANTIATE_TEST_SUITE_P(Texgen, MaterialMap, testing::ValuesIn(kMaps),
                         [](const auto& info) { return testName(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Texgen, NormalMap,
                         testing::Values("concrete_normal.png", "metal_rust_normal.png", "wood_painted_normal.png",
                                         "tiles_normal.png", "wallpaper_normal.png", "fabric_normal.png"),
                         [](const auto& info) { return testName(info.param); });

TEST(GrimeDecal, FadesToClearBeforeItsBorderAndIsDarkWhereItShows) {
    Picture p = load("grime_decal.png");
    ASSERT_NE(p.px, nullptr) << stbi_failure_reason();
    ASSERT_EQ(p.comp, 4);
    int maxBorder = 0, maxAlpha = 0;
    double shown = 0, weight = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            int a = p.at(x, y, 3);
            if (x < 4 || y < 4 || x >= p.w - 4 || y >= p.h - 4)
                maxBorder = std::max(maxBorder, a);
            maxAlpha = std::max(maxAlpha, a);
            shown += a * (p.at(x, y, 0) + p.at(x, y, 1) + p.at(x, y, 2)) / 3.0;
            weight += a;
        }
    EXPECT_EQ(maxBorder, 0);
    EXPECT_GT(maxAlpha, 200);
    ASSERT_GT(weight, 0);
    EXPECT_LT(shown / weight, 50);  // grime darkens: its visible colour is near black
}

}  // namespace
