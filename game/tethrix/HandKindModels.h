#pragma once
#include "game/Game.h"

class Tethrixkit;

/// Shows the model of the right hand the player chose and hides the others, so the three right
/// hands resting at the same spot never show through one another. A hand still hanging where
/// it was left before a swap stays visible; the flare launcher shows while the flare hand is out.
class HandKindModels : public Behaviour {
public:
    Ref<Tethrixkit> device;
    Ref<SceneObject> greenModel;
    Ref<SceneObject> purpleModel;
    Ref<SceneObject> flareModel;

    static void describe(Schema<HandKindModels>& s);
    void afterUpdate() override;
};
