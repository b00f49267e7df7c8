/*
 * Runs a camera's finished picture through one full-screen material pass, fed from the component's
 * fields, or copies it unchanged when the quality level turns post-processing off.
 */
#include "engine/render/PostProcessing.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Settings.h"
#include "engine/scene/World.h"

namespace tx {

void PostProcessing::describe(Schema<PostProcessing>& s) {
    s.field("vignette", &PostProcessing::vignette)
        .field("saturation", &PostProcessing::saturation)
        .field("contrast", &PostProcessing::contrast)
        .field("tint", &PostProcessing::tint)
        .field("grain", &PostProcessing::grain);
    s.help("On a camera: vignette, saturation, contrast, tint and film grain over its picture.");
}

void PostProcessing::imageEffect(RenderTexture& source, RenderTexture& destination) {
    if (!Quality::current().postProcessing) {
        // The copy is still needed: drawCamera takes the destination as the next source, so
        // returning without writing it would lose the picture.
        Graphics::blit(source, &destination);
        return;
    }
    // Set again on each call, so a field changed at run time shows in the next picture.
    m_material->setFloat("vignette", vignette);
    m_material->setFloat("saturation", saturation);
    m_material->setFloat("contrast", contrast);
    m_material->setColor("tint", tint);
    m_material->setFloat("grain", grain);
    m_material->setFloat("time", static_cast<float>(world().time().unscaledTime));
    Graphics::blit(source, &destination, m_material.get());
}

TX_REGISTER(PostProcessing);

}  // namespace tx
