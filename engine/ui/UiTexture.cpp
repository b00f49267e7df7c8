#include "engine/ui/UiTexture.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace tx {

ImTextureID UiTexture::imTextureId() const {
    RenderDevice* device = RenderDevice::current();
    return device ? reinterpret_cast<ImTextureID>(device->guiTextureName(m_texture.get())) : nullptr;
}

namespace {
const bool g_registered [[maybe_unused]] =
    Assets::registerLoader<GuiTexture>([](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
        std::shared_ptr<Texture> t = Texture::load(path, error);
        if (!t)
            return nullptr;
        t->edgeMode = TextureWrap::Clamp;  // icons: no bleeding from the opposite edge
        // Textures keep rows bottom to top; the GUI samples v = 0 at the top.
        std::vector<Rgba8> rows = t->pixels();
        const int w = t->width(), h = t->height();
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(rows.begin() + y * w, rows.begin() + (y + 1) * w, rows.begin() + (h - 1 - y) * w);
        t->setPixels(rows);
        return std::make_shared<UiTexture>(std::move(t));
    });
}  // namespace

}  // namespace tx
