/*
 * Turns key presses into the UseMobileInput flag of the FP_Input on the same object, and keeps the
 * touch canvas and the cursor in step with it. Each update looks at open windows first, then at
 * keys, so useTouch sees the current window state.
 */
#include "game/player/InputModeSwitch.h"

#include "engine/input/Input.h"
#include "game/flow/OpenWindows.h"
#include "game/player/FP_Input.h"

TX_REGISTER(InputModeSwitch);

void InputModeSwitch::describe(Schema<InputModeSwitch>& s) {
    s.field("touchControls", &InputModeSwitch::touchControls, "the touch canvas, hidden while keys are used");
    s.needs("FP_Input");
    s.help("Desktop only: WASD or the arrows switch to keyboard and mouse, Tab back to the touch controls.");
}

void InputModeSwitch::start() { input = component<FP_Input>(); }

void InputModeSwitch::useTouch(bool touch) {
    // Asking for the mode already in use must not touch the cursor or log again.
    if (input->UseMobileInput == touch)
        return;
    input->UseMobileInput = touch;
    // Going back to touch under an open window leaves the canvas hidden; update shows it when the
    // window closes.
    if (touchControls)
        touchControls->setActive(touch && !m_underWindow);
    Input::setCursorGrab(touch ? CursorGrab::Free : CursorGrab::Locked);
    Input::setCursorVisible(touch);
    logInfo(touch ? "touch controls (Tab switches back from keyboard and mouse)"
                  : "keyboard and mouse (Tab for the touch controls)");
}

void InputModeSwitch::update() {
    bool under = world().service<OpenWindows>().any();
    // Acts on the change alone, and before the mobile exit below, so phones hide the canvas too.
    if (under != m_underWindow) {
        m_underWindow = under;
        if (touchControls)
            touchControls->setActive(input->UseMobileInput && !under);
    }
    if (Application::isMobile())
        return;
    if (input->UseMobileInput) {
        for (const char* key : {"w", "a", "s", "d", "up", "down", "left", "right"})
            if (Input::pressed(key)) {
                useTouch(false);
                return;
            }
    } else if (Input::pressed("tab")) {
        useTouch(true);
    }
}
