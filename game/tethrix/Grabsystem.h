#pragma once
// A carry-in-front grab.
#include "engine/core/Project.h"
#include "game/Game.h"

/// Holds the object in front of it while "Fire1" is held, and drops it on release.
class Grabsystem : public Behaviour {
public:
    float grabDistance = 3;
    LayerMask grabbableLayer;
    Ref<Transform> carriedObject;

    static void describe(Schema<Grabsystem>& s);
    void update() override;
};
