#pragma once
#include "game/Game.h"
#include "game/player/FP_Joystick.h"
#include "game/player/FP_Lookpad.h"
#include "game/player/TouchButtons.h"

/// The touch surfaces a scene gives the player; any may be left out.
struct Inputs {
    Ref<FP_Joystick> moveJoystick;
    Ref<FP_Lookpad> lookPad;
    Ref<FP_Button> runButton;
    Ref<FP_Button> jumpButton;
    Ref<FP_Button> crouchButton;
    Ref<FP_Button> shotButton;
    Ref<FP_Button> reloadButton;

    static void describe(Schema<Inputs>& s);
};

/// Gathers the touch surfaces into the answers the motor, the camera look and the weapon ask for.
class FP_Input : public Behaviour {
public:
    bool UseMobileInput = true;
    Inputs mobileInputs;

    static void describe(Schema<FP_Input>& s);
    void start() override;

    bool Run() const { return pressed(mobileInputs.runButton); }
    bool Jump() const { return pressed(mobileInputs.jumpButton); }
    bool Crouch() const { return mobileInputs.crouchButton && mobileInputs.crouchButton->IsToggled(); }
    bool Shoot() const { return pressed(mobileInputs.shotButton); }
    bool Reload() const { return mobileInputs.reloadButton && mobileInputs.reloadButton->ReleasedThisFrame(); }
    /// (stick x, 0, stick y); zero without a stick.
    Vector3 GetMoveAxis() const;
    Vector3 GetLookDelta() const;
    Vector3 GetShootDelta() const;

private:
    static bool pressed(const Ref<FP_Button>& b) { return b && b->IsPressed(); }
};
