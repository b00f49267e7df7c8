#pragma once
// Level progression: the level-unlock store behind the level-selection window, the main-menu
// panel controller, the pause toggle and the loader that resumes before it changes scene.
//
// Stored preferences: "UnlockLevel" + the level index in plain decimal (int 1; only the key's
// existence counts), and "quickSaveSlot" (int, a copy of MainMenuController.quickSaveSlotID).
#include <string>

#include "engine/animation/AnimationController.h"
#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "game/flow/MenuManager.h"

/// Opens level buttons of a level-selection window: element i is the button of level i, and a
/// level once unlocked stays open from run to run.
class LevelComplete : public Behaviour {
public:
    Ref<MenuWindow> levelWindow;

    static void describe(Schema<LevelComplete>& s);
    void start() override;

    void UnlockLevel(int index);
    void UnlockNextLevel(int index);

    /// "UnlockLevel" followed by the index.
    static std::string keyFor(int index);
};

/// Gives a menu element a caption once a key is in the stored preferences, so a menu can say
/// what the player has done (the main menu's line once the campaign is finished).
class StoredKeyCaption : public Behaviour {
public:
    Ref<MenuWindow> window;  // the MenuWindow on this object when empty
    int element = 0;
    std::string key;
    std::string caption;

    static void describe(Schema<StoredKeyCaption>& s);
    void start() override;
};

/// A button's scene load and quit.
class LevelManager : public Behaviour {
public:
    std::string sceneName;

    static void describe(Schema<LevelManager>& s);
    void LoadLevel();
    void QuitGame();
};

/// The retained-UI main menu's panels: which one shows, the tween animations, new game, quit.
class MainMenuController : public Behaviour {
public:
    std::string newGameSceneName;
    int quickSaveSlotID = 0;
    Ref<SceneObject> MainOptionsPanel;
    Ref<SceneObject> StartGameOptionsPanel;
    Ref<SceneObject> GamePanel;
    Ref<SceneObject> ControlsPanel;
    Ref<SceneObject> GfxPanel;
    Ref<SceneObject> LoadGamePanel;

    static void describe(Schema<MainMenuController>& s);
    void start() override;

    void OpenMainOptions();
    void OpenStartGameOptions();
    void OpenGamePanel();
    void OpenControlsPanel();
    void OpenGfxPanel();
    void OpenLoadGamePanel();
    void NewGame();
    void CloseButtons();
    void CloseOptions();
    void Quit();

private:
    void showOnly(SceneObject* shown);
    void play(const char* state);

    Ref<AnimationController> animator;
};

/// The pause toggle: while its toggle is on, game time and sound stop; turning it off gives
/// back the time scale and volume they had.
class PauseMenu : public Behaviour {
public:
    Ref<Toggle> menuToggle;
    float savedTimeScale = 1;
    float savedVolume = 1;
    bool paused = false;

    static void describe(Schema<PauseMenu>& s);
    void created() override;
    void removed() override;

    void Pause();
    void ResumeGame();
    void OnToggleChanged();
};

/// Scene loads and web addresses for buttons of a pause menu: a load resumes first.
class SceneAndURLLoader : public Behaviour {
public:
    static void describe(Schema<SceneAndURLLoader>& s);
    void created() override;

    void LoadSceneUnpaused(std::string sceneName);
    void OpenAddress(std::string url);

private:
    Ref<PauseMenu> pauseMenu;
};

/// Puts one copy of a menu template in the scene when it comes to life.
class MenuSceneLoader : public Behaviour {
public:
    Ref<SceneObject> menuUI;
    Ref<SceneObject> menuInstance;

    static void describe(Schema<MenuSceneLoader>& s);
    void created() override;
};

/// Escape, the Android back button and the pause window for a level's pause toggle: a key flips
/// the toggle (which pauses through PauseMenu), the window shows while it is on, the cursor is
/// freed for the menu, and the window's buttons resume, restart or leave through the loader.
class PauseControls : public Behaviour {
public:
    Ref<Toggle> menuToggle;
    Ref<MenuWindow> pauseWindow;
    Ref<SceneAndURLLoader> loader;
    std::vector<std::string> keys{"escape"};  // the phone's back button reads as "escape"
    std::string menuScene = "MainMenu";

    static void describe(Schema<PauseControls>& s);
    void update() override;
    /// Going to the background pauses as the toggle does; coming back leaves the window up.
    void appPaused(bool paused) override;

    void Resume();
    void Restart();
    void QuitToMenu();

private:
    void follow(bool on);

    bool m_shown = false;
    CursorGrab m_cursor = CursorGrab::Free;
    bool m_cursorVisible = true;
};
