#pragma once
// How a surface looks: a shader and its named properties.
//
// Built-in shaders: "Lit" (lit: color x texture, plus emission), "Unlit"
// (color x texture, no lighting or fog), and the full-screen ones image effects use:
// "Blit", "MotionBlur" (blurAmount), "PostProcess".
// Renderers share a material until code asks for their own copy (`Renderer::material`).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Registry.h"
#include "engine/render/Texture.h"

namespace tx {

class Material : public Asset {
public:
    explicit Material(std::string shader = "Lit");
    /// A copy with the same shader and property values, and a new identity.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& shader() const { return m_shader; }
    void setShader(std::string name) { m_shader = std::move(name); }

    /// "color"
    Color color() const { return getColor("color"); }
    void setColor(Color c) { setColor("color", c); }
    /// "texture"
    std::shared_ptr<TextureBase> baseTexture() const { return getTexture("texture"); }
    void setBaseTexture(std::shared_ptr<TextureBase> t) { setTexture("texture", std::move(t)); }

    /// Properties by name. Reading a missing one gives 0, black or none.
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const;
    void setColor(std::string_view name, Color c);
    Color getColor(std::string_view name) const;
    void setTexture(std::string_view name, std::shared_ptr<TextureBase> t);
    std::shared_ptr<TextureBase> getTexture(std::string_view name) const;
    bool hasProperty(std::string_view name) const;

    /// Unique per material (copies get their own), for sorting draws.
    uint32_t id() const { return m_id; }

    /// Reads a material file: {"shader", "color", "texture", "emission", "floats": {..},
    /// "colors": {..}}. nullptr after writing the reason to `error`.
    static std::shared_ptr<Material> fromJson(const Json& j, std::string& error);
    /// The grey lit material new primitives get.
    static std::shared_ptr<Material> defaultMaterial();

private:
    struct Property {
        std::string name;
        float value[4] = {0, 0, 0, 0};
        std::shared_ptr<TextureBase> texture;
        bool isTexture = false;
    };
    Property* find(std::string_view name);
    const Property* find(std::string_view name) const;
    Property& slot(std::string_view name);

    std::string m_shader;
    std::vector<Property> m_properties;  // few per material: a linear search wins
    uint32_t m_id;
};

}  // namespace tx
