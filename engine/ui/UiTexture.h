#pragma once
// Pictures for Image sprites and GUI textures: a renderer texture the GUI can draw. Loaded from
// PNG files as the asset kind GuiTexture ("sprite": "textures/ui/jump.png").
#include <memory>

#include "engine/gui/GuiTexture.h"
#include "engine/render/Texture.h"

namespace tx {

class UiTexture final : public GuiTexture {
public:
    explicit UiTexture(std::shared_ptr<Texture> texture) : m_texture(std::move(texture)) {}
    /// The GPU's name for the texture; null headless (nothing is drawn then).
    ImTextureID imTextureId() const override;
    int width() const override { return m_texture->width(); }
    int height() const override { return m_texture->height(); }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }

private:
    std::shared_ptr<Texture> m_texture;
};

}  // namespace tx
