#pragma once
// A rope hand: its kind and the fields that hand receivers and sticky items read.
#include <cstdint>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"

/// Which hand something answers to; `Booth` means either.
enum class Hands : int32_t { Right = 0, Left = 1, Booth = 2 };
TX_ENUM_NAMES(Hands, "Right", "Left", "Booth");

/// One rope hand that flies from the camera's aim to a surface, sticks there while its control
/// is held and comes back when it is released.
class GrabHands : public Behaviour {
public:
    Ref<Camera> Cam;
    Hands hand = Hands::Right;
    float MaxHandsDistanceShot = 20;
    LayerMask HandCollisionMask;
    float ShootSpeed = 0;
    float RetractSpeed = 0;
    // Rest pose, recorded before the first frame.
    Vector3 StartPosition;
    Quaternion rotationStart;
    // The last aimed point and its surface normal.
    Vector3 ShotPos;
    Vector3 ShotRot;
    RayHit hit;
    bool usingHand = false;
    bool FreezeDontMove = false;
    bool DesfreezeHand = false;
    bool NotAction = false;
    /// Stuck to a surface; sticky items let go when it clears.
    bool Grabbing = false;
    /// The control is held.
    bool UsingHand = false;
    Ref<Transform> enterPoint;
    Ref<Transform> exitPoint;
    Ref<LineStrip> lineRender;

    static void describe(Schema<GrabHands>& s);
    void start() override;
    void update() override;

    /// Moves the hand part of the way back to its rest pose and restores its rest rotation.
    void RetractStep();

private:
    void FaceSurface();
    bool m_warnedNoManager = false;
};
