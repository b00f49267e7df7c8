#pragma once
#include "engine/physics/RigidBody.h"
#include "engine/ui/Graphics.h"
#include "game/Game.h"

class FirstPersonController;
class GrabHands;

/// Measures how much rope both hands use and, once it is used up, hands the player from its
/// controller to physics and pulls it towards the hands.
class HandsManager : public Behaviour {
public:
    float MaxRopeMeMetters = 20;
    float CurrentUse = 0;
    Ref<Image> fillAmount;
    Ref<FirstPersonController> fps;
    Ref<RigidBody> playerBody;
    float Force = 25;
    Ref<GrabHands> Left;
    Ref<GrabHands> Right;

    /// The scene's first manager; reads empty once it is destroyed, so the next scene's first
    /// manager takes over.
    static Ref<HandsManager> instance;

    static void describe(Schema<HandsManager>& s);
    void created() override;
    void update() override;

    bool Pulling() const { return m_pulling; }

private:
    void SetWalking(bool walking);
    bool m_pulling = false;
};
