#pragma once
#include "engine/ui/Controls.h"
#include "game/Game.h"

/// The quick turn: Z/C or two on-screen buttons swing the body round by `turnAngle`.
class FP_FastTurn : public Behaviour {
public:
    float turnSpeed = 5.5f;
    float turnAngle = 180;
    Ref<Button> leftTurn;
    Ref<Button> rightTurn;

    /// A turn is in progress, for every instance at once.
    static inline bool turn = false;

    static void describe(Schema<FP_FastTurn>& s);
    void start() override;
    void update() override;
    void TurnLeft();
    void TurnRight();

private:
    Ref<Transform> body;
    Quaternion targetRotation;
};
