/*
 * Keeps the single ProjectSettings instance and answers lookups about layers, the collision matrix
 * and the scene list. The lookups go through settings(), so a change made through the returned
 * reference shows in the next call. Layer names become bit positions through layerNamed, on which
 * both maskOf and the LayerMask reader build their masks.
 */
#include "engine/core/Project.h"

namespace tx {

ProjectSettings& Project::settings() {
    static ProjectSettings s;
    return s;
}
int Project::layerNamed(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first unnamed
    // layer.
    if (name.empty())
        return -1;
    const auto& layers = settings().layers;
    for (int i = 0; i < 32; ++i)
        if (layers[i] == name)
            return i;
    return -1;
}
LayerMask LayerMask::queried() { return LayerMask(Project::settings().queriedLayers); }

std::string Project::layerName(int layer) { return layer >= 0 && layer < 32 ? settings().layers[layer] : ""; }
bool Project::layersCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (settings().collides[a] >> b) & 1u;
}
void Project::ignoreLayerPair(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    auto& c = settings().collides;
    // Both rows change to keep the matrix symmetric, so layersCollide ignores argument order:
    // ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
    if (ignore) {
        c[a] &= ~(1u << b);
        c[b] &= ~(1u << a);
    } else {
        c[a] |= 1u << b;
        c[b] |= 1u << a;
    }
}
int Project::buildIndexOf(std::string_view sceneName) {
    const auto& s = settings().scenes;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].name == sceneName)
            return static_cast<int>(i);
    return -1;
}

LayerMask LayerMask::maskOf(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view n : names)
        if (int l = Project::layerNamed(n); l >= 0)
            bits |= 1u << l;
    return LayerMask(bits);
}

void Codec<LayerMask>::read(LayerMask& v, const Json& j, ReadContext& ctx) {
    if (j.is_number_integer()) {
        // Keeps the low 32 bits, so -1 selects every layer.
        v = LayerMask(static_cast<uint32_t>(j.get<int64_t>()));
        return;
    }
    if (!j.is_array()) {
        ctx.error("expected a layer mask: a number or a list of layer names, got " + detail::jsonKind(j));
        return;
    }
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        int layer = j[i].is_string() ? Project::layerNamed(j[i].get<std::string>()) : -1;
        // A bad entry is reported under its index and skipped; the remaining names still form the
        // mask.
        if (layer < 0) {
            ctx.push(std::to_string(i));
            ctx.error("unknown layer " + detail::jsonKind(j[i]) + "; layers are named in project.json");
            ctx.pop();
            continue;
        }
        bits |= 1u << layer;
    }
    v = LayerMask(bits);
}

}  // namespace tx
