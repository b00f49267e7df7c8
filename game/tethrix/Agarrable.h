#pragma once
// A one-time scare and a carry-in-front grab.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Project.h"
#include "game/Game.h"

/// The first time the player enters its volume, a monster shows up with a sound.
class Agarrable : public Behaviour {
public:
    Ref<SceneObject> enemigo;
    std::shared_ptr<AudioClip> sonido;
    bool triggered = false;

    static void describe(Schema<Agarrable>& s);
    void onTriggerEnter(Collider& other) override;
};

/// Holds the object in front of it while "Fire1" is held, and drops it on release.
class Grabsystem : public Behaviour {
public:
    float grabDistance = 3;
    LayerMask grabbableLayer;
    Ref<Transform> carriedObject;

    static void describe(Schema<Grabsystem>& s);
    void update() override;
};
