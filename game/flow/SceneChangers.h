#pragma once
// The scene changers: small behaviours that load a scene when the player touches something,
// after a delay, on a tap or from a button. Every one asks the scene manager for a build-list
// scene by name or index; an unknown one is one log line and the current scene stays.
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"

/// Loads `nombreDeEscenaDestino` when the player walks into its trigger volume.
class Changeecenedemo : public Behaviour {
public:
    std::string nombreDeEscenaDestino;
    static void describe(Schema<Changeecenedemo>& s);
    void triggerEntered(Collider& other) override;
};

/// Loads `levelName` when the player collides with it.
class ChangeLevel : public Behaviour {
public:
    std::string levelName;
    static void describe(Schema<ChangeLevel>& s);
    void collisionBegan(Collision& c) override;
};

/// Loads `levelName` when the player collides with it.
class ChangeLevelOnCollision : public Behaviour {
public:
    std::string levelName;
    static void describe(Schema<ChangeLevelOnCollision>& s);
    void collisionBegan(Collision& c) override;
};

/// A button's load of `sceneName`.
class ChangeScene : public Behaviour {
public:
    std::string sceneName;
    static void describe(Schema<ChangeScene>& s);
    void GoToScene();
};

/// Loads `sceneToLoad` `waitTime` seconds after the scene starts.
class cvna : public Behaviour {
public:
    std::string sceneToLoad;
    float waitTime = 2;
    static void describe(Schema<cvna>& s);
    void start() override;
    void ChangeScene();
};

/// A button's load of the scene it names.
class Menu : public Behaviour {
public:
    static void describe(Schema<Menu>& s);
    void GoToScene(std::string sceneName);
};

/// A button's load of the scene it names.
class PendrelChangeSceneByNameWithButton : public Behaviour {
public:
    static void describe(Schema<PendrelChangeSceneByNameWithButton>& s);
    void GoToScene(std::string sceneName);
};

/// Loads "Daycare" when something carrying the day-care pass enters its trigger volume.
class GoToDaycare : public Behaviour {
public:
    static void describe(Schema<GoToDaycare>& s);
    void triggerEntered(Collider& other) override;
};

/// Buttons for the next and previous scene of the build list.
class SceneSwitcher : public Behaviour {
public:
    static void describe(Schema<SceneSwitcher>& s);
    void NextScene();
    void PreviousScene();
};

/// Reloads the scene when its user-interface element is clicked.
class LevelReset : public Behaviour, public PointerListener {
public:
    static void describe(Schema<LevelReset>& s);
    unsigned pointerEvents() const override { return pointerBit(PointerEventKind::Click); }
    void pointerClicked(PointerEvent& e) override;
};

/// Counts down from three and loads "SampleScene".
class res : public Behaviour {
public:
    float remainingSeconds = 3;
    static void describe(Schema<res>& s);
    void start() override;

private:
    Routine countdown();
};

/// A button's web address.
class OpenURL : public Behaviour {
public:
    std::string URL;
    static void describe(Schema<OpenURL>& s);
    void OpenLink();
};

/// Hides its "press play" window when the scene starts; opens web addresses for buttons.
class PND_Script : public Behaviour {
public:
    Ref<SceneObject> pressPlayWindow;
    static void describe(Schema<PND_Script>& s);
    void start() override;
    void OpenAddress(std::string url);
};
