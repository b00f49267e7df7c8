/*
 * Turns the optional touch surfaces into movement, look and shoot vectors, read afresh on each
 * call. A surface that is not set reads as zero, so callers need no null checks of their own. The
 * getters do not look at UseMobileInput; choosing between touch and keyboard is left to the
 * caller.
 */
#include "game/player/FP_Input.h"

TX_REGISTER(FP_Input);

void Inputs::describe(Schema<Inputs>& s) {
    s.field("moveJoystick", &Inputs::moveJoystick, "needed while UseMobileInput is on")
        .field("lookPad", &Inputs::lookPad)
        .field("runButton", &Inputs::runButton)
        .field("jumpButton", &Inputs::jumpButton)
        .field("crouchButton", &Inputs::crouchButton)
        .field("shotButton", &Inputs::shotButton)
        .field("reloadButton", &Inputs::reloadButton);
}

void FP_Input::describe(Schema<FP_Input>& s) {
    s.field("UseMobileInput", &FP_Input::UseMobileInput, "true: touch surfaces; false: keyboard and mouse")
        .field("mobileInputs", &FP_Input::mobileInputs);
    s.help("The player's input: the touch surfaces on a canvas, or keyboard and mouse.");
    s.check([](const FP_Input& i) -> std::string {
        return i.UseMobileInput && !i.mobileInputs.moveJoystick
                   ? "FP_Input reads the touch controls (UseMobileInput) but mobileInputs.moveJoystick is not set"
                   : "";
    });
}

void FP_Input::start() {
    // Start logs and carries on, because GetMoveAxis copes without a stick by returning zero.
    if (UseMobileInput && !mobileInputs.moveJoystick)
        logError("FP_Input: UseMobileInput is on but mobileInputs.moveJoystick is not set; the player will not move");
}

Vector3 FP_Input::GetMoveAxis() const {
    if (!mobileInputs.moveJoystick)
        return Vector3::zero;
    Vector2 c = mobileInputs.moveJoystick->Coordinates();
    // The stick's y becomes z, which lays the value on the ground plane: (0.6, 0.8) gives (0.6, 0,
    // 0.8).
    return {c.x, 0, c.y};
}

Vector3 FP_Input::GetLookDelta() const {
    if (!mobileInputs.lookPad)
        return Vector3::zero;
    Vector2 d = mobileInputs.lookPad->GetLookDelta();
    return {d.x, d.y, 0};
}

Vector3 FP_Input::GetShootDelta() const {
    if (!mobileInputs.shotButton)
        return Vector3::zero;
    Vector2 d = mobileInputs.shotButton->GetDragDelta();
    return {d.x, d.y, 0};
}
