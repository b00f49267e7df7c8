#pragma once
#include "engine/animation/AnimationPlayer.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Joystick.h"
#include "game/Game.h"

/// Walks the player on four thresholded stick directions, runs with left Shift, and jumps from a
/// button while it stands on "Ground".
class PlayerController : public Behaviour {
public:
    Ref<Joystick> joystick;
    Ref<SceneObject> Ruki;
    float speed = 7;
    float runSpeed = 7;
    float jumpPower = 200;
    bool ground = false;

    static void describe(Schema<PlayerController>& s);
    void start() override;
    void update() override;
    void collisionBegan(Collision& c) override;
    void collisionEnded(Collision& c) override;

    void Jump();
    /// Re-arms the jump whatever the contacts are.
    void Jumpstop() { ground = true; }

private:
    void MoveByJoystick();

    Ref<AnimationPlayer> animation;
    Ref<RigidBody> body;
    float verticalInput = 0;
    float horizontalInput = 0;
};
