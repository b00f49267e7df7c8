/*
 * Small independent switches and effects that neither call each other nor share fields. A trigger
 * zone turns an object off, two behaviours flip a camera's post-processing (one by a bound
 * operation, one by polling the mouse), an image effect runs the picture through a blur material,
 * and a wheel handler sets the time scale. The last one changes clock values for the whole game,
 * so it puts them back when the application quits.
 */
#include "game/settings/Switches.h"

#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(FPSMAX);
TX_REGISTER(DisablePostProcessing);
TX_REGISTER(PostProcessingSwitcher);
TX_REGISTER(MotionBlurMobile);
TX_REGISTER(AdjustTimeScale);

// ---- FPSMAX ---------------------------------------------------------------------------------
void FPSMAX::describe(Schema<FPSMAX>& s) {
    s.field("objectToDisable", &FPSMAX::objectToDisable)
        .field("soundEffect", &FPSMAX::soundEffect)
        .field("audioSource", &FPSMAX::audioSource, "its own object's source when left empty");
    s.help("Trigger zone: the player walking in switches objectToDisable off for good, with a sound.");
}

void FPSMAX::start() {
    audioSource = component<AudioSource>();
    if (!audioSource)
        audioSource = sceneObject().attach<AudioSource>();
    // The clip must wait for triggerEntered, the one place here that plays it.
    audioSource->playOnStart = false;
    audioSource->clip = soundEffect;
}

// Colliders without the Player tag are ignored. Nothing here turns the object on again. The sound
// is optional: without a clip the zone still does its work.
void FPSMAX::triggerEntered(Collider& other) {
    if (!other.sceneObject().hasTag("Player"))
        return;
    objectToDisable->setActive(false);
    if (soundEffect && audioSource)
        audioSource->play();
}

// ---- post-processing switches ---------------------------------------------------------------
void DisablePostProcessing::describe(Schema<DisablePostProcessing>& s) {
    s.field("postProcessVolume", &DisablePostProcessing::postProcessVolume, "the camera's post-processing");
    s.op("TogglePostProcessing", &DisablePostProcessing::TogglePostProcessing);
    s.help("TogglePostProcessing (bind it to a button) switches a camera's post-processing.");
}

void DisablePostProcessing::start() {
    if (!postProcessVolume)
        logError("PostProcessVolume no asignado en el script DisablePostProcessing.");
}

void DisablePostProcessing::TogglePostProcessing() {
    // Flips the state the component has now rather than a remembered one, so it stays in step with
    // other code that switches it.
    postProcessVolume->setEnabled(!postProcessVolume->enabled());
}

void PostProcessingSwitcher::describe(Schema<PostProcessingSwitcher>& s) {
    s.help("Each tap or left click switches the post-processing of its own camera on or off.");
}

void PostProcessingSwitcher::start() { postProcessor = component<PostProcessing>(); }

void PostProcessingSwitcher::update() {
    if (Input::mousePressed(0))
        postProcessor->setEnabled(!postProcessor->enabled());
}

// ---- motion blur ----------------------------------------------------------------------------
void MotionBlurMobile::describe(Schema<MotionBlurMobile>& s) {
    s.field("blurMaterial", &MotionBlurMobile::blurMaterial, "a material of the MotionBlur shader")
        .field("blurAmount", &MotionBlurMobile::blurAmount, "0 none .. 1 the previous pictures dominate");
    s.help("Image effect on a camera: a light motion blur.");
}

void MotionBlurMobile::imageEffect(RenderTexture& source, RenderTexture& destination) {
    // The destination must be filled even without a material, so the picture is copied unchanged.
    if (!blurMaterial) {
        Graphics::blit(source, &destination);
        return;
    }
    std::shared_ptr<RenderTexture> temp = RenderTexture::getTemporary(source.width(), source.height(), 0);
    blurMaterial->setFloat("blurAmount", blurAmount);
    Graphics::blit(source, temp.get(), blurMaterial.get());
    Graphics::blit(*temp, &destination);
    // Borrowed for each picture, so it must be given back here; otherwise every frame would hold
    // on to another texture.
    RenderTexture::releaseTemporary(temp);
}

// ---- time-scale wheel -----------------------------------------------------------------------
void AdjustTimeScale::describe(Schema<AdjustTimeScale>& s) {
    s.help("The mouse wheel changes the time scale in steps of 0.1 (0.1 .. 1), shown on its own Text.");
}

void AdjustTimeScale::start() { timeScaleLabel = component<Text>(); }

void AdjustTimeScale::update() {
    float wheel = Input::axis("Mouse ScrollWheel");
    if (wheel == 0)
        return;
    // Kept on whole tenths: float drift would otherwise stop the way down at 0.2, not 0.1.
    auto tenths = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    // One step per frame, however far the wheel turned. Upward, 0.9 becomes 1.0 and stops;
    // downward, 0.2 becomes 0.1, where the test against 0.2 fails, so the wheel itself never
    // brings the scale to 0.
    float scale = Time::scale();
    if (wheel > 0 && scale < 1.0f)
        Time::setScale(tenths(scale + 0.1f));
    else if (wheel < 0 && scale >= 0.2f)
        Time::setScale(tenths(scale - 0.1f));
    // Read again so the physics step and the label use the scale now in effect: at 0.5 the step
    // becomes 0.5 * 0.02 = 0.01.
    scale = Time::scale();
    // Paused (scale 0), the physics step keeps its value: a step of 0 would stall physics.
    if (scale > 0)
        Time::setPhysicsDelta(scale * 0.02f);
    if (timeScaleLabel) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", scale);
        timeScaleLabel->setText(std::string("Time Scale : ") + shown);
    }
}

// Undoes both values that update may have changed: full speed, and the 0.02 step that belongs to
// it.
void AdjustTimeScale::appQuitting() {
    Time::setScale(1);
    Time::setPhysicsDelta(0.02f);
}
