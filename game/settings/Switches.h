#pragma once
// Switches and effects of the settings subsystem: a zone that switches an object off,
// post-processing switches, a light motion blur and the time-scale wheel.
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessing.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

/// A zone that switches an object off (a heavy prop) when the player walks in.
class FPSMAX : public Behaviour {
public:
    Ref<SceneObject> objectToDisable;
    std::shared_ptr<AudioClip> soundEffect;
    Ref<AudioSource> audioSource;

    static void describe(Schema<FPSMAX>& s);
    void start() override;
    void triggerEntered(Collider& other) override;
};

/// Lets a button switch the post-processing of a camera on and off.
class DisablePostProcessing : public Behaviour {
public:
    Ref<PostProcessing> postProcessVolume;

    static void describe(Schema<DisablePostProcessing>& s);
    void start() override;
    void TogglePostProcessing();
};

/// Every tap or left click switches its object's post-processing on or off.
class PostProcessingSwitcher : public Behaviour {
public:
    Ref<PostProcessing> postProcessor;

    static void describe(Schema<PostProcessingSwitcher>& s);
    void start() override;
    void update() override;
};

/// A light motion blur on its camera: each picture is blended with the ones before.
class MotionBlurMobile : public Behaviour {
public:
    std::shared_ptr<Material> blurMaterial;
    float blurAmount = 0.2f;

    static void describe(Schema<MotionBlurMobile>& s);
    void imageEffect(RenderTexture& source, RenderTexture& destination) override;
};

/// The mouse wheel slows and speeds the game clock in steps of 0.1, shown on its label.
class AdjustTimeScale : public Behaviour {
public:
    Ref<Text> timeScaleLabel;

    static void describe(Schema<AdjustTimeScale>& s);
    void start() override;
    void update() override;
    void appQuitting() override;
};
