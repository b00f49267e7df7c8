#pragma once
// Project-wide settings read from content/project.json: tags, named layers and their
// collision matrix, the physics step, the build list of scenes, and the raw sections that
// modules read for themselves (input axes, quality levels, navigation).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace tx {

/// A set of the 32 layers.
struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
    static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    static constexpr LayerMask layer(int index) { return LayerMask(1u << index); }
    /// What queries hit when given no mask: every layer but those project.json lists under
    /// "notQueried".
    static LayerMask queried();
    /// Mask of the named layers; unknown names are left out.
    static LayerMask maskOf(std::initializer_list<std::string_view> names);
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

struct SceneEntry {
    std::string name;  // "Level"
    std::string path;  // "scenes/level.json", under content/
};

struct ProjectSettings {
    std::vector<std::string> tags{"Untagged", "Player", "MainCamera"};
    std::array<std::string, 32> layers{"Default"};
    uint32_t queriedLayers = 0xFFFFFFFFu;
    /// collides[a] bit b: layers a and b collide. All pairs collide by default.
    std::array<uint32_t, 32> collides;
    float fixedTimestep = 0.02f;
    std::vector<SceneEntry> scenes;
    Json inputAxes = Json::array();
    Json quality = Json::object();
    Json navigation = Json::object();
    Json raw = Json::object();  // the whole file, for modules' own sections

    ProjectSettings() { collides.fill(0xFFFFFFFFu); }
};

class Project {
public:
    static ProjectSettings& settings();
    /// Index of a named layer, or -1 for an unknown name.
    static int layerNamed(std::string_view name);
    /// Name of a layer, empty if it has none.
    static std::string layerName(int layer);
    static bool layersCollide(int a, int b);
    static void ignoreLayerPair(int a, int b, bool ignore = true);
    /// Build index of a scene name, or -1.
    static int buildIndexOf(std::string_view sceneName);
};

/// Layer masks in scene data: a number, or a list of layer names.
template <>
struct Codec<LayerMask> {
    static std::string name() { return "layer mask (number or list of layer names)"; }
    static void read(LayerMask& v, const Json& j, ReadContext& ctx);
    static Json write(LayerMask v) { return v.value; }
    static void copy(LayerMask& d, const LayerMask& s, CopyContext&) { d = s; }
};

}  // namespace tx
