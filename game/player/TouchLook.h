#pragma once
#include "engine/physics/CapsuleMover.h"
#include "engine/ui/Joystick.h"
#include "game/Game.h"

/// Fingers on the left half walk with the stick, fingers on the right half look; the capsule
/// falls under gravity.
class TouchLook : public Behaviour {
public:
    float sensibility = 100;
    Ref<Joystick> joy;
    float Velocidad = 5;

    static void describe(Schema<TouchLook>& s);
    void start() override;
    void update() override;

    Vector3 FallVelocity() const { return fallVelocity; }

private:
    Ref<CapsuleMover> mover;
    // Never reset: the mover stops the capsule at the ground, the speed keeps growing.
    Vector3 fallVelocity;
    float pitch = 0;
};
