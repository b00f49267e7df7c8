/*
 * Stores a surface's shader name and named properties, and builds materials from JSON. Named reads
 * go through `find` and writes through `slot`, which adds the property on first use, so setters
 * never fail on a new name and getters fall back to a default. Loading runs from the registered
 * loader, which turns away image and sound files by their first bytes, to `fromJson`, which fills
 * a new material or gives up at the first bad entry. Both constructors draw identities from one
 * shared counter.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <fstream>

namespace tx {

namespace {
// Atomic, so materials made on different threads still get distinct ids.
std::atomic<uint32_t> g_nextMaterialId{1};

// Takes three or four numbers and leaves `out` untouched on failure. [0.2, 0.4, 0.6] gets alpha 1.
// Values are not clamped, so an emission may go above 1.
bool readColor(const Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return false;
    for (const Json& v : j)
        if (!v.is_number())
            return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}
}  // namespace

Material::Material(std::string shader) : m_shader(std::move(shader)), m_id(g_nextMaterialId++) {
    setColor("color", Color::white);
}
// Texture pointers are copied, so both materials share the textures, while a later set on one
// leaves the other's properties alone. `Asset()` starts the base class afresh instead of copying
// it.
Material::Material(const Material& other)
    : Asset(), m_shader(other.m_shader), m_properties(other.m_properties), m_id(g_nextMaterialId++) {}

Material::Property* Material::find(std::string_view name) {
    for (Property& p : m_properties)
        if (p.name == name)
            return &p;
    return nullptr;
}
const Material::Property* Material::find(std::string_view name) const {
    return const_cast<Material*>(this)->find(name);
}
// The reference points into `m_properties`. Adding another property may move the vector's storage,
// so finish with one slot before asking for the next.
Material::Property& Material::slot(std::string_view name) {
    if (Property* p = find(name))
        return *p;
    m_properties.push_back({std::string(name)});
    return m_properties.back();
}

void Material::setFloat(std::string_view name, float v) {
    Property& p = slot(name);
    p.value[0] = v;
    p.isTexture = false;
}
float Material::getFloat(std::string_view name) const {
    const Property* p = find(name);
    return p ? p->value[0] : 0.0f;
}
void Material::setColor(std::string_view name, Color c) {
    Property& p = slot(name);
    p.value[0] = c.r, p.value[1] = c.g, p.value[2] = c.b, p.value[3] = c.a;
    p.isTexture = false;
}
Color Material::getColor(std::string_view name) const {
    const Property* p = find(name);
    return p ? Color{p->value[0], p->value[1], p->value[2], p->value[3]} : Color::transparent;
}
// A null texture still creates the property: `hasProperty` is then true while `getTexture` gives
// null.
void Material::setTexture(std::string_view name, std::shared_ptr<TextureBase> t) {
    Property& p = slot(name);
    p.texture = std::move(t);
    p.isTexture = true;
}
std::shared_ptr<TextureBase> Material::getTexture(std::string_view name) const {
    const Property* p = find(name);
    return p ? p->texture : nullptr;
}
bool Material::hasProperty(std::string_view name) const {
    return find(name) != nullptr;
}

std::shared_ptr<Material> Material::fromJson(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a material file holds one JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>(j.value("shader", std::string("Lit")));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        Color c;
        if (key == "shader") {
            if (!v.is_string())
                return error = "\"shader\" must be a name", nullptr;
        } else if (key == "color" || key == "emission") {
            if (!readColor(v, c))
                return error = "\"" + key + "\" must be [r, g, b] or [r, g, b, a]", nullptr;
            m->setColor(key == "color" ? "color" : "emission", c);
        } else if (key == "texture" || key == "normalMap" || key == "surfaceMap") {
            if (!v.is_string())
                return error = "\"" + key + "\" must be a path under content/", nullptr;
            // A missing texture is reported by the asset loader; the material stays usable.
            m->setTexture(key, Assets::load<Texture>(v.get<std::string>()));
        } else if (key == "floats" || key == "colors") {
            if (!v.is_object())
                return error = "\"" + key + "\" must be an object of named values", nullptr;
            // One bad entry fails the whole material: {"floats": {"gloss": "high"}} is reported as
            // "floats.gloss".
            for (auto p = v.begin(); p != v.end(); ++p) {
                if (key == "floats" && p.value().is_number())
                    m->setFloat(p.key(), p.value().get<float>());
                else if (key == "colors" && readColor(p.value(), c))
                    m->setColor(p.key(), c);
                else
                    return error = "\"" + key + "." + p.key() + "\" has the wrong kind of value", nullptr;
            }
        } else {
            return error = "unknown key \"" + key +
                           "\" (expected shader, color, texture, normalMap, surfaceMap, emission, floats, colors)",
                   nullptr;
        }
    }
    return m;
}

// Built on the first call and shared from then on, so a change made through the returned pointer
// shows on everything that holds it.
std::shared_ptr<Material> Material::defaultMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("Lit");
        d->setColor(Color{0.5f, 0.5f, 0.5f, 1});
        return d;
    }();
    return m;
}

static const bool kMaterialLoader [[maybe_unused]] =
    Assets::registerLoader<Material>([](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
        std::ifstream in(fullPath, std::ios::binary);
        // A texture or a sound where a material is wanted is a common slip: say what it is.
        char head[8] = {};
        in.read(head, sizeof head);
        // `gcount` limits the view to the bytes really read, as a file may be shorter than `head`.
        const std::string_view magic(head, static_cast<size_t>(in.gcount()));
        const bool png = magic.substr(0, 4) == "\x89PNG", wav = magic.substr(0, 4) == "RIFF";
        if (png || wav || magic.substr(0, 3) == "\xff\xd8\xff") {
            error = std::string("it is ") + (wav ? "a sound" : "an image (a texture)") +
                    ", not a material: a material is a .mat.json file (docs/scenes.md, Materials)";
            return nullptr;
        }
        // A short read leaves the stream in a failed state, where seeking does nothing. Clear it
        // first, so the parser starts again from byte 0.
        in.clear();
        in.seekg(0);
        // The `false` turns exceptions off: broken text gives a discarded value instead. A file
        // that could not be opened ends up there too.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            error = "not valid JSON (a material is a .mat.json file, see docs/scenes.md, Materials)";
            return nullptr;
        }
        return Material::fromJson(j, error);
    });

}  // namespace tx
