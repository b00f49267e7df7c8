#pragma once
#include "game/Game.h"

class FP_Input;

/// On a desktop, switches the player between the touch controls (the mouse acting as a finger)
/// and keyboard and mouse: a movement key takes keyboard and mouse (the on-screen controls
/// hide and the cursor is captured for looking), Tab goes back to the touch controls. While a
/// window or card is up over the level the touch controls hide, so they take no touches.
class InputModeSwitch : public Behaviour {
public:
    Ref<SceneObject> touchControls;

    static void describe(Schema<InputModeSwitch>& s);
    void start() override;
    void update() override;

private:
    void useTouch(bool touch);
    Ref<FP_Input> input;
    bool m_underWindow = false;
};
