#pragma once
#include "game/Game.h"

/// A camera that orbits its target left and right with the mouse.
class MouseLook : public Behaviour {
public:
    Ref<SceneObject> target;
    float rotateSpeed = 5;

    static void describe(Schema<MouseLook>& s);
    void start() override;
    void afterUpdate() override;
};
