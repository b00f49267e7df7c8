#include "engine/gui/Fonts.h"

#include <imgui_freetype.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace tx {
namespace {

struct FontCache {
    std::unique_ptr<ImFontAtlas> atlas;
    std::map<std::pair<std::string, int>, ImFont*> baked;
    // The same fonts by file, then size: found without building a key each pass.
    std::map<std::string, std::map<int, ImFont*>, std::less<>> byFile;
    std::set<std::pair<std::string, int>> wanted;  // asked for while the atlas was locked
    std::set<std::string> unreadable;
    std::set<std::string, std::less<>> readableFiles;  // checked once: skins ask every pass
    int version = 0;

    FontCache() : atlas(std::make_unique<ImFontAtlas>()) {
        atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
        bake(Fonts::defaultFile(), 32);
        atlas->Build();
    }

    bool readable(const std::string& file) {
        if (readableFiles.count(file))
            return true;
        if (unreadable.count(file))
            return false;
        // A folder or a pipe would pass an open test and then fail or block in the font reader.
        std::string why;
        if (isReadableFile(file, why, 64u << 20)) {
            readableFiles.insert(file);
            return true;
        }
        unreadable.insert(file);
        Log::error("cannot read the font file " + clipped(file) + ": " + why + "; using " + Fonts::defaultFile() +
                   " instead");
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
        byFile[file][size] = f;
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
    // The content folder's own copy first (a phone has no system fonts), else the system's.
    static const std::string f = [] {
        std::string shipped, why;
        if (Assets::locateFile("fonts/DejaVuSans.ttf", shipped, why) && std::filesystem::is_regular_file(shipped))
            return shipped;
        return std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }();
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
    if (auto it = c.byFile.find(file); it != c.byFile.end())
        if (auto found = it->second.find(size); found != it->second.end())
            return found->second;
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
