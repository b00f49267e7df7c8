#pragma once
// Small openers for single menu windows: a key, a tap on a 2D sprite or a tap on a 3D object
// toggles the window, optionally freezing game time while it is open. Also the click-sound
// touch button `sound`.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics2D.h"
#include "game/flow/MenuManager.h"
#include "game/player/TouchButtons.h"

/// What the three openers share: the window found at start, the toggle and the pause.
class MenuOpener : public Behaviour {
public:
    Ref<MenuWindow> MenuObject;
    bool pauseGame = true;

    static void describe(Schema<MenuOpener>& s);
    void start() override;
    void update() override = 0;

protected:
    void toggleWindow(const char* missingHint);
    /// The main camera's ray through the pointer; false without a camera.
    static bool pointerRay(Vector3& origin, Vector3& direction);
};

/// Toggles its window when `buttonCode` is released.
class OpenByButton : public MenuOpener {
public:
    std::string buttonCode = "escape";

    static void describe(Schema<OpenByButton>& s);
    void update() override;
};

/// Toggles its window when the pointer goes down over the 2D collider `triggerObject`.
class OpenByRaycastedSprite : public MenuOpener {
public:
    Ref<Collider2D> triggerObject;

    static void describe(Schema<OpenByRaycastedSprite>& s);
    void update() override;
};

/// Toggles its window when the pointer goes down over the 3D object `TriggerObject`.
class OpenByRaycastedTrigger : public MenuOpener {
public:
    Ref<SceneObject> TriggerObject;

    static void describe(Schema<OpenByRaycastedTrigger>& s);
    void update() override;
};

/// A touch button that clicks audibly when pressed.
class sound : public FP_Button {
public:
    std::shared_ptr<AudioClip> clickSound;

    static void describe(Schema<sound>& s);
    void start() override;

private:
    void click(PointerEvent& e);
    Ref<AudioSource> source;
};
