#pragma once
// A one-time scare.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/Game.h"

/// The first time the player enters its volume, a monster shows up with a sound.
class Agarrable : public Behaviour {
public:
    Ref<SceneObject> enemigo;
    std::shared_ptr<AudioClip> sonido;
    bool triggered = false;

    static void describe(Schema<Agarrable>& s);
    void triggerEntered(Collider& other) override;
};
