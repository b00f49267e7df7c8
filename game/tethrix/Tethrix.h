#pragma once
#include "engine/core/Project.h"
#include "engine/ui/Controls.h"
#include "game/Game.h"

/// Two button hands: a click reaches a short way ahead of each hand and puts
/// the hand on whatever it touches.
class Tethrix : public Behaviour {
public:
    float grabDistance = 2;
    float grabSpeed = 5;
    LayerMask grabbableLayer;
    Ref<Transform> tethrixHandLeft;
    Ref<Transform> tethrixHandRight;
    Ref<Transform> handLocationLeft;
    Ref<Transform> handLocationRight;
    Ref<Button> buttonLeft;
    Ref<Button> buttonRight;

    static void describe(Schema<Tethrix>& s);
    void created() override;
    void start() override;
    void update() override;

    void GrabLeft();
    void ReleaseLeft();
    void GrabRight();
    void ReleaseRight();

    bool LeftGrabbing() const { return left.grabbing; }
    bool RightGrabbing() const { return right.grabbing; }

private:
    struct Side {
        bool grabbing = false;
        Ref<Transform> recordedParent;
        // Where the hand hung before its first grab: it goes back there when what
        // it sits on is destroyed.
        Ref<Transform> originalParent;
        Vector3 originalLocalPosition;
        Quaternion originalLocalRotation;
    };
    void Grab(Side& side, Transform* hand, Transform* from);
    void Release(Side& side, Transform* hand);
    void Follow(Side& side, Transform* hand, Transform* to);
    void TakeBack(Side& side, Transform* hand, SceneObject& dying);

    Side left;
    Side right;
};
