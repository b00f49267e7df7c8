#pragma once
// The switchable post-processing effect on a camera: vignette, colour grading and film grain
// in one full-screen pass. Disabling the component switches it off.
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace tx {

class PostProcessing : public Behaviour {
public:
    float vignette = 0.45f;   // darkening at the corners [0..1]
    float saturation = 0.8f;  // 1 unchanged, 0 grey
    float contrast = 1.08f;
    Color tint{1.0f, 0.97f, 0.92f, 1};
    float grain = 0.04f;  // noise amplitude

    static void describe(Schema<PostProcessing>& s);
    void imageEffect(RenderTexture& source, RenderTexture& destination) override;

private:
    std::shared_ptr<Material> m_material = std::make_shared<Material>("PostProcess");
};

}  // namespace tx
