/*
 * Swaps the pause window for the settings panel and back. Whether the settings are open is read
 * from the panel's own active flag, so no second state can disagree with it. The frame update
 * watches the pause toggle and closes the panel when the toggle goes off.
 */
#include "game/settings/SettingsOverlay.h"

#include "game/flow/MenuManager.h"

TX_REGISTER(SettingsOverlay);

void SettingsOverlay::describe(Schema<SettingsOverlay>& s) {
    s.field("overlay", &SettingsOverlay::overlay, "the settings panel, inactive until opened")
        .required()
        .field("pauseWindow", &SettingsOverlay::pauseWindow, "hidden while the settings show")
        .field("pauseToggle", &SettingsOverlay::pauseToggle, "when it goes off the settings close too");
    s.op("OpenSettings", &SettingsOverlay::OpenSettings).op("CloseSettings", &SettingsOverlay::CloseSettings);
    s.help("Shows the settings panel over the paused level in place of the pause window.");
}

bool SettingsOverlay::isOpen() const {
    SceneObject* o = overlay.get();
    return o && o->activeFlag();
}

void SettingsOverlay::OpenSettings() {
    SceneObject* o = overlay.get();
    if (!o || isOpen())
        return;
    if (MenuWindow* w = pauseWindow.get())
        w->setEnabled(false);
    o->setActive(true);
}

void SettingsOverlay::CloseSettings() {
    if (!isOpen())
        return;
    overlay->setActive(false);
    // Back to the pause window, unless the game was resumed meanwhile.
    Toggle* t = pauseToggle.get();
    // With the toggle off the game is already running, so the window stays hidden; with no toggle
    // bound it comes back.
    if (MenuWindow* w = pauseWindow.get(); w && (!t || t->isOn))
        w->setEnabled(true);
}

void SettingsOverlay::update() {
    // Closing makes isOpen false, so this acts once per resume.
    if (isOpen() && pauseToggle && !pauseToggle->isOn)
        CloseSettings();
}
