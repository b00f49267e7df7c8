#pragma once
// Things the player holds or looks through: two lamps, a gun, the mobile kit's example
// weapon, a sway that follows the mouse and a camera fitting for narrow screens.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

class FP_Input;

/// A lamp switched with F; off when the scene starts.
class Flashlight : public Behaviour {
public:
    Ref<Light> flashlight;
    bool isOn = false;

    static void describe(Schema<Flashlight>& s);
    void start() override;
    void update() override;
    void Toggle();
};

/// A lamp that F switches only once it is in hand.
class Linterna : public Behaviour {
public:
    Ref<Light> luzLinterna;
    bool activLight = true;
    bool linternaEnMano = false;

    static void describe(Schema<Linterna>& s);
    void update() override;
    /// For a pickup's bound event: the lamp is now in hand.
    void TomarLinterna() { linternaEnMano = true; }
};

/// A gun with a few cartridges: the left mouse button fires ten units ahead and fells an enemy
/// (the ragdoll `Enemy` above the "Enemy" collider it hits).
class Gun : public Behaviour {
public:
    std::shared_ptr<AudioClip> myClip;   // the shot
    std::shared_ptr<AudioClip> myClip1;  // empty
    Ref<AudioSource> cameraAudio;
    int quantityPatron = 5;
    Ref<Text> patronCounter;

    static void describe(Schema<Gun>& s);
    void start() override;
    void update() override;
    void Shoot();
    void RefreshCounter();
    /// The collider the last shot's ray hit, if any.
    Collider* LastHit() const { return lastHit; }

private:
    Collider* lastHit = nullptr;  // read only right after the shot
};

/// The mobile kit's example weapon: counts shots and reloads from the on-screen buttons.
class WeaponExample : public Behaviour {
public:
    Ref<FP_Input> playerInput;
    float shootRate = 0.15f;
    float reloadTime = 1.0f;
    int ammoCount = 15;
    int fullAmmoCount = 0;
    float nextShotTime = 0;
    bool reloading = false;

    static void describe(Schema<WeaponExample>& s);
    void start() override;
    void update() override;
    void drawGui() override;

private:
    Routine Reload();
};

/// The held weapon lags towards the mouse's movement, at most `maxSwayAmount` from rest.
class WeaponSway : public Behaviour {
public:
    float swayAmount = 0.02f;
    float maxSwayAmount = 0.06f;
    float smoothFactor = 4;
    Vector3 restLocalPosition;  // taken at start

    static void describe(Schema<WeaponSway>& s);
    void start() override;
    void update() override;
};

/// Keeps a 16:9 orthographic view's width on narrower screens.
class AjustarCamara : public Behaviour {
public:
    static void describe(Schema<AjustarCamara>& s);
    void created() override;
    void start() override;

private:
    Ref<Camera> camera;
};
