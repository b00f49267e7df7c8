#include "engine/gui/Fonts.h"

#include <imgui_freetype.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace tx {
namespace {

// Looked up every time text is drawn: found by a view of the file name, without a copy.
using FontKey = std::pair<std::string, int>;
struct KeyLess {
    using is_transparent = void;
    static std::pair<std::string_view, int> view(const FontKey& k) { return {k.first, k.second}; }
    static std::pair<std::string_view, int> view(const std::pair<std::string_view, int>& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return view(a) < view(b);
    }
};

struct FontCache {
    std::unique_ptr<ImFontAtlas> atlas;
    std::map<FontKey, ImFont*, KeyLess> baked;
    std::set<FontKey> wanted;  // asked for while the atlas was locked
    std::set<std::string, std::less<>> readableFiles, unreadable;
    int version = 0;

    FontCache() : atlas(std::make_unique<ImFontAtlas>()) {
        atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
        bake(Fonts::defaultFile(), 32);
        atlas->Build();
    }

    bool readable(const std::string& file) {
        if (readableFiles.count(file))
            return true;  // opened once; not again every frame
        if (unreadable.count(file))
            return false;
        if (std::ifstream(file).good()) {
            readableFiles.insert(file);
            return true;
        }
        unreadable.insert(file);
        Log::error("cannot read the font file " + file + "; using " + Fonts::defaultFile() + " instead");
        return false;
    }
    ImFont* bake(const std::string& file, int size) {
        ImFontConfig cfg;
        cfg.OversampleH = cfg.OversampleV = 1;
        ImFont* f =
            atlas->AddFontFromFileTTF(file.c_str(), static_cast<float>(size), &cfg, atlas->GetGlyphRangesDefault());
        if (!f)  // no usable font file at all: ImGui's built-in bitmap font keeps text visible
            f = atlas->AddFontDefault();
        baked[{file, size}] = f;
        ++version;
        return f;
    }
    ImFont* nearest(const std::string& file, int size) {
        ImFont* best = nullptr;
        int bestDiff = 1 << 30;
        for (auto& [key, font] : baked) {
            int diff = std::abs(key.second - size) + (key.first == file ? 0 : 1000);
            if (diff < bestDiff) {
                bestDiff = diff;
                best = font;
            }
        }
        return best;
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// Sizes are baked in 2-pixel steps: close enough to look crisp, few enough to keep the atlas small.
int bucket(float pixelSize) {
    return std::max(8, static_cast<int>(std::lround(pixelSize / 2)) * 2);
}

}  // namespace

const std::string& Fonts::defaultFile() {
    static const std::string f = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return f;
}

ImFontAtlas& Fonts::atlas() {
    return *cache().atlas;
}
int Fonts::version() {
    return cache().version;
}

ImFont* Fonts::get(const std::string& requested, float pixelSize) {
    FontCache& c = cache();
    const std::string& file = requested.empty() || !c.readable(requested) ? defaultFile() : requested;
    int size = bucket(pixelSize);
    if (auto it = c.baked.find(std::pair<std::string_view, int>(file, size)); it != c.baked.end())
        return it->second;
    if (c.atlas->Locked) {
        c.wanted.insert({file, size});
        return c.nearest(file, size);
    }
    ImFont* f = c.bake(file, size);
    c.atlas->Build();
    return f;
}

void Fonts::flush() {
    FontCache& c = cache();
    if (c.wanted.empty() || c.atlas->Locked)
        return;
    for (const auto& [file, size] : c.wanted)
        if (!c.baked.count({file, size}))
            c.bake(file, size);
    c.wanted.clear();
    c.atlas->Build();
}

ImVec2 Fonts::measure(ImFont* font, float pixelSize, std::string_view text, float wrapWidth) {
    if (!font || text.empty())
        return {0, text.empty() ? 0 : pixelSize};
    ImVec2 s =
        font->CalcTextSizeA(pixelSize, 1e9f, wrapWidth > 0 ? wrapWidth : 0, text.data(), text.data() + text.size());
    return s;
}

}  // namespace tx
