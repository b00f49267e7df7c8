#pragma once
// What the GUI and the canvases draw pictures from. The renderer's textures implement it, so the
// UI never touches the GPU: it passes `imTextureId()` into ImGui draw lists, and the renderer's
// ImGui backend binds whatever that id stands for (a GL texture name in the play loop).
#include <imgui.h>

#include "engine/core/Assets.h"

namespace tx {

class GuiTexture : public Asset {
public:
    virtual ImTextureID imTextureId() const = 0;
    /// Pixels; used by the fit and crop scale modes.
    virtual int width() const = 0;
    virtual int height() const = 0;
};

/// A texture known only by its id and size: tests, and textures made outside the asset system.
class TextureHandle final : public GuiTexture {
public:
    TextureHandle(ImTextureID id, int width, int height) : m_id(id), m_width(width), m_height(height) {}
    ImTextureID imTextureId() const override { return m_id; }
    int width() const override { return m_width; }
    int height() const override { return m_height; }

private:
    ImTextureID m_id;
    int m_width, m_height;
};

}  // namespace tx
