#pragma once
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "game/Game.h"

/// The green hand model: plays its grab animation and sound on each right click.
class HandsGreen : public Behaviour {
public:
    static void describe(Schema<HandsGreen>& s);
    void start() override;
    void update() override;

private:
    Ref<AnimationController> animator;
    Ref<AudioSource> audioSource;
};
