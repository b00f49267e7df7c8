#pragma once
// The settings screen's panel over a paused level: the pause window's "Settings" opens it in
// place of the window, its "Back" brings the window back, and the level never leaves.
#include "engine/ui/Controls.h"
#include "game/Game.h"

class MenuWindow;

/// The pause window's "Settings": the settings panel over the paused level, "Back" to the window.
class SettingsOverlay : public Behaviour {
public:
    /// The settings panel (the settings screen's prefab), inactive until opened.
    Ref<SceneObject> overlay;
    /// Hidden while the settings show.
    Ref<MenuWindow> pauseWindow;
    /// The pause toggle: once the game resumes (Escape, the back button) the settings close.
    Ref<Toggle> pauseToggle;

    static void describe(Schema<SettingsOverlay>& s);
    void update() override;

    void OpenSettings();
    void CloseSettings();
    bool isOpen() const;
};
