#pragma once
// Hand receivers: a progress receiver that fills while a hand stays in it, and two companions
// designers bind to its events.
#include "engine/ui/Graphics.h"
#include "game/Game.h"
#include "game/tethrix/GrabHands.h"

/// A volume that fills while an accepted rope hand is held in it and reports enter, stay, exit
/// and completion to whatever the scene binds.
class ActionerHand : public Behaviour {
public:
    using OnEnterHandEvent = Event;
    using OnStayHand = Event;
    using OnExitHandEvent = Event;
    using OnCompleteEvent = Event;

    float MaxProgress = 100;
    float IncreiseAmount = 5;
    Hands RequireHand = Hands::Right;
    float CurrentMount = 0;
    Ref<Image> ProgressBar;
    bool handInside = false;
    OnEnterHandEvent m_OnEnter;
    OnStayHand m_OnStayHand;
    OnExitHandEvent m_OnExitHand;
    /// Raised in every frame while the progress stays complete and the hand stays.
    OnCompleteEvent m_OnComplete;

    static void describe(Schema<ActionerHand>& s);
    void update() override;
    void physicsUpdate() override;
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;

    bool Accepts(const Collider& other) const;
};

/// Writes the receiver's events to the log, to try a receiver out.
class TestComplete : public Behaviour {
public:
    static void describe(Schema<TestComplete>& s);
    void LogComplete();
    void LogEnter();
    void LogExit();
};

/// Draws the player to this receiver while bound to a per-frame event, its collider off until
/// released.
class ForceBodyOnHand : public Behaviour {
public:
    Ref<Transform> player;
    float TranslateSpeed = 3;

    static void describe(Schema<ForceBodyOnHand>& s);
    void PullPlayer();
    void ReleasePlayer();
};
