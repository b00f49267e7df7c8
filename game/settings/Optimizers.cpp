/*
 * Both components do their work once, in start(). The first passes over the whole world, changing
 * static objects and then the base textures of distant moving ones, whose small copies are drawn
 * through a temporary render target. The second works on its own renderer alone and copies pixels
 * directly, without scaling.
 */
#include "game/settings/Optimizers.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(MobileMapOptimization);
TX_REGISTER(TextureReducer);

void MobileMapOptimization::describe(Schema<MobileMapOptimization>& s) {
    s.field("distanceThreshold", &MobileMapOptimization::distanceThreshold, "units from the main camera")
        .field("targetResolution", &MobileMapOptimization::targetResolution, "pixels, square");
    s.help("At start: static renderers cast shadows only, static colliders without a renderer are "
           "switched off, far moving renderers get small textures.");
}

void MobileMapOptimization::start() {
    // Collected once and used by both the shadow pass and the texture pass below.
    std::vector<Renderer*> renderers = world().findAll<Renderer>();
    for (Renderer* r : renderers)
        if (r->enabled() && r->sceneObject().isStatic())
            r->castShadows = ShadowCast::CastOnly;
    for (Collider* c : world().findAll<Collider>())
        if (c->enabled() && c->sceneObject().isStatic() && !c->component<Renderer>())
            c->setEnabled(false);
    Camera* camera = Camera::main();
    // Without a main camera there is no distance to measure, so only the texture pass is skipped;
    // the changes to static objects above stay in force.
    if (!camera)
        return;
    Vector3 eye = camera->transform().position();
    for (Renderer* r : renderers) {
        if (!r->enabled() || r->sceneObject().isStatic())
            continue;
        // Measured from the object's position, not its bounds, and only at start, so coming closer
        // later does not bring the large texture back. An object exactly at the threshold keeps
        // its textures.
        if (Vector3::distance(r->transform().position(), eye) <= distanceThreshold)
            continue;
        // Shared materials: every renderer using one shows the small texture.
        for (const std::shared_ptr<Material>& m : r->sharedMaterials)
            if (m)
                if (std::shared_ptr<TextureBase> t = m->baseTexture())
                    m->setBaseTexture(DownscaleTexture(*t, targetResolution));
    }
}

std::shared_ptr<Texture> MobileMapOptimization::DownscaleTexture(const TextureBase& source, int size) {
    // A size of zero or less becomes 1, so the target and the copy have at least one pixel.
    size = std::max(1, size);
    std::shared_ptr<RenderTexture> rt = RenderTexture::getTemporary(size, size);
    // readPixels() is given no source and reads the active target, so rt has to be active until
    // the pixels are copied. The former target is remembered so that the caller's rendering state
    // comes back.
    std::shared_ptr<RenderTexture> previous = RenderTexture::active();
    RenderTexture::setActive(rt);
    Graphics::blit(source, rt.get());
    auto small = std::make_shared<Texture>(size, size, true);
    small->readPixels(0, 0, size, size, 0, 0);
    small->apply();
    // Restored before the release, so the temporary target is no longer the active one when it is
    // given back.
    RenderTexture::setActive(previous);
    RenderTexture::releaseTemporary(rt);
    return small;
}

void TextureReducer::describe(Schema<TextureReducer>& s) {
    s.field("textureToReduce", &TextureReducer::textureToReduce, "exactly newTextureSize x newTextureSize")
        .field("newTextureSize", &TextureReducer::newTextureSize);
    s.help("At start: its renderer's material shows a copy of textureToReduce without mip maps.");
}

void TextureReducer::start() {
    if (!textureToReduce)
        return;
    // Pixel for pixel: a source of another size would be read past its end or scrambled.
    if (textureToReduce->width() != newTextureSize || textureToReduce->height() != newTextureSize) {
        logWarning("textureToReduce is " + std::to_string(textureToReduce->width()) + " x " +
                   std::to_string(textureToReduce->height()) + ", not " + std::to_string(newTextureSize) + " x " +
                   std::to_string(newTextureSize) + "; the material is left as it is");
        return;
    }
    Renderer* renderer = component<Renderer>();
    if (!renderer)
        return;
    // The size check above guarantees that the source supplies exactly the pixels this texture
    // holds, 65,536 at the default 256. The false leaves out mip maps, where DownscaleTexture()
    // passes true.
    auto copy = std::make_shared<Texture>(newTextureSize, newTextureSize, false);
    copy->setPixels(textureToReduce->pixels());
    copy->apply();
    renderer->material()->setBaseTexture(copy);
}
