/*
 * Small scene components that keep level unlocks in the stored preferences and run the main menu
 * and the pause menu. A pause starts at a Toggle: PauseControls flips it from a key, the toggle's
 * change is bound in the scene to PauseMenu::OnToggleChanged, and that stops or restores time and
 * sound. PauseControls then reads the toggle again and makes the pause window and the cursor match
 * it. Restart and QuitToMenu go through SceneAndURLLoader, which puts back the time scale and
 * volume saved by PauseMenu before it changes scene.
 */
#include "game/flow/LevelProgress.h"
#include "game/flow/OpenWindows.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/world/Checkpoints.h"

TX_REGISTER(LevelComplete);
TX_REGISTER(StoredKeyCaption);
TX_REGISTER(LevelManager);
TX_REGISTER(MainMenuController);
TX_REGISTER(PauseMenu);
TX_REGISTER(SceneAndURLLoader);
TX_REGISTER(MenuSceneLoader);
TX_REGISTER(PauseControls);

// ---- LevelComplete ----------------------------------------------------------------------------

void LevelComplete::describe(Schema<LevelComplete>& s) {
    s.field("levelWindow", &LevelComplete::levelWindow,
            "the level-selection window (element i is level i); the MenuWindow on this object when empty");
    s.op("UnlockLevel", &LevelComplete::UnlockLevel).op("UnlockNextLevel", &LevelComplete::UnlockNextLevel);
    s.help("Opens level buttons whose \"UnlockLevel\" + index key is stored, and stores new ones.");
}

// keyFor(3) gives "UnlockLevel3". Earlier runs have stored keys in this form, so a change to it
// would lock levels the player has already opened.
std::string LevelComplete::keyFor(int index) {
    return "UnlockLevel" + std::to_string(index);
}

// Opens buttons and locks none: a button without a stored key stays as the scene set it. Five
// elements mean the keys for 0 to 4 are looked up; a key beyond them waits until the window has
// such an element. Having no window is allowed, as UnlockLevel can still store keys.
void LevelComplete::start() {
    if (!levelWindow)
        levelWindow = component<MenuWindow>();
    MenuWindow* w = levelWindow.get();
    if (!w)
        return;
    for (size_t i = 0; i < w->Elements.size(); ++i)
        if (Preferences::has(keyFor(static_cast<int>(i))))
            w->Elements[i].SetLocked(false);
}

void LevelComplete::UnlockLevel(int index) {
    // The window is optional here: a level scene can unlock a level with no selection window
    // around, and start opens the button when a scene with such a window loads. With a window
    // present the button opens at once as well.
    MenuWindow* w = levelWindow.get();
    // A negative index has no button; its key is still stored as asked.
    if (w && index >= 0 && index < static_cast<int>(w->Elements.size()))
        w->Elements[static_cast<size_t>(index)].SetLocked(false);
    Preferences::writeInt(keyFor(index), 1);
}

// Takes the index before the one to open: 4 opens level 5. After the last level the key is stored
// although no button has that index.
void LevelComplete::UnlockNextLevel(int index) {
    UnlockLevel(index + 1);
}

// ---- StoredKeyCaption -------------------------------------------------------------------------

void StoredKeyCaption::describe(Schema<StoredKeyCaption>& s) {
    s.field("window", &StoredKeyCaption::window, "the window of the element; the MenuWindow on this object when empty")
        .field("element", &StoredKeyCaption::element, "index of the element in the window")
        .field("key", &StoredKeyCaption::key, "a stored-preferences key; only its existence counts")
        .field("caption", &StoredKeyCaption::caption, "the element's caption once the key is stored");
    s.help("Gives a menu element a caption when a key is in the stored preferences.");
}

// The key is looked up once, so a key stored while the menu is up shows at the next start. A
// missing window or a bad index is logged and no caption changes.
void StoredKeyCaption::start() {
    if (!window)
        window = component<MenuWindow>();
    MenuWindow* w = window.get();
    if (!w) {
        logError("no window to give a caption to");
        return;
    }
    // Both ends are checked before the cast below, which would turn -1 into a huge index.
    if (element < 0 || element >= static_cast<int>(w->Elements.size())) {
        logError("the window has no element " + std::to_string(element));
        return;
    }
    // With an empty key nothing is looked up and the caption stays as the scene wrote it.
    if (!key.empty() && Preferences::has(key))
        w->Elements[static_cast<size_t>(element)].caption = caption;
}

// ---- LevelManager -----------------------------------------------------------------------------

void LevelManager::describe(Schema<LevelManager>& s) {
    s.field("sceneName", &LevelManager::sceneName, "a scene of the build list");
    s.op("LoadLevel", &LevelManager::LoadLevel).op("QuitGame", &LevelManager::QuitGame);
    s.help("A button's scene load and quit.");
}
void LevelManager::LoadLevel() {
    SceneManager::loadScene(sceneName);
}
void LevelManager::QuitGame() {
    Application::quit();
}

// ---- MainMenuController -----------------------------------------------------------------------

void MainMenuController::describe(Schema<MainMenuController>& s) {
    s.field("newGameSceneName", &MainMenuController::newGameSceneName, "the scene New Game loads")
        .field("quickSaveSlotID", &MainMenuController::quickSaveSlotID, "stored as \"quickSaveSlot\"")
        .field("MainOptionsPanel", &MainMenuController::MainOptionsPanel)
        .field("StartGameOptionsPanel", &MainMenuController::StartGameOptionsPanel)
        .field("GamePanel", &MainMenuController::GamePanel)
        .field("ControlsPanel", &MainMenuController::ControlsPanel)
        .field("GfxPanel", &MainMenuController::GfxPanel)
        .field("LoadGamePanel", &MainMenuController::LoadGamePanel);
    s.op("OpenMainOptions", &MainMenuController::OpenMainOptions)
        .op("OpenStartGameOptions", &MainMenuController::OpenStartGameOptions)
        .op("OpenGamePanel", &MainMenuController::OpenGamePanel)
        .op("OpenControlsPanel", &MainMenuController::OpenControlsPanel)
        .op("OpenGfxPanel", &MainMenuController::OpenGfxPanel)
        .op("OpenLoadGamePanel", &MainMenuController::OpenLoadGamePanel)
        .op("NewGame", &MainMenuController::NewGame)
        .op("CloseButtons", &MainMenuController::CloseButtons)
        .op("CloseOptions", &MainMenuController::CloseOptions)
        .op("Quit", &MainMenuController::Quit);
    s.help("The main menu's panels; its animation controller plays the tween states.");
}

void MainMenuController::start() {
    animator = component<AnimationController>();
    // Written at each start of the menu, replacing the slot stored before.
    Preferences::writeInt("quickSaveSlot", quickSaveSlotID);
    // A level left in keyboard-and-mouse mode keeps the cursor captured; a menu needs it.
    Input::setCursorGrab(CursorGrab::Free);
    Input::setCursorVisible(true);
}

// A missing controller costs a warning and the animation; callers that switch panels have done so
// by then, so the panels still change.
void MainMenuController::play(const char* state) {
    if (AnimationController* a = animator.get())
        a->play(state);
    else
        logWarning(std::string("no AnimationController on this object to play \"") + state + "\"");
}

// The panels switch before the animation plays, so the state runs with the right panel showing.
// OpenStartGameOptions is the mirror image and plays the same state.
void MainMenuController::OpenMainOptions() {
    MainOptionsPanel->setActive(true);
    StartGameOptionsPanel->setActive(false);
    play("buttonTweenAnims_on");
}

void MainMenuController::OpenStartGameOptions() {
    MainOptionsPanel->setActive(false);
    StartGameOptionsPanel->setActive(true);
    play("buttonTweenAnims_on");
}

// Walks the four option panels and turns on the one whose object was passed in; the others go off.
// For GfxPanel that hides GamePanel, ControlsPanel and LoadGamePanel. A new option panel has to
// join this list, or it would stay up beside the next one opened.
void MainMenuController::showOnly(SceneObject* shown) {
    for (Ref<SceneObject>* p : {&GamePanel, &ControlsPanel, &GfxPanel, &LoadGamePanel})
        (*p)->setActive(p->get() == shown);
    play("OptTweenAnim_on");
}
void MainMenuController::OpenGamePanel() {
    showOnly(GamePanel.get());
}
void MainMenuController::OpenControlsPanel() {
    showOnly(ControlsPanel.get());
}
void MainMenuController::OpenGfxPanel() {
    showOnly(GfxPanel.get());
}
void MainMenuController::OpenLoadGamePanel() {
    showOnly(LoadGamePanel.get());
}

void MainMenuController::NewGame() {
    // Checked before anything is cleared, so a menu without a scene name does not cost the player
    // the checkpoints.
    if (newGameSceneName.empty()) {
        logError(
            "Please write a scene name in the 'newGameSceneName' field of the Main Menu Script and don't "
            "forget to add that scene in the Build Settings!");
        return;
    }
    Checkpoint::forgetAll();  // a new game starts every level from its beginning
    SceneManager::loadScene(newGameSceneName);
}
// Plays the closing state and leaves the panels' active flags alone, as CloseOptions does for the
// option panels.
void MainMenuController::CloseButtons() {
    play("buttonTweenAnims_off");
}
void MainMenuController::CloseOptions() {
    play("OptTweenAnim_off");
}
void MainMenuController::Quit() {
    Application::quit();
}

// ---- PauseMenu --------------------------------------------------------------------------------

void PauseMenu::describe(Schema<PauseMenu>& s) {
    s.op("ResumeGame", &PauseMenu::ResumeGame).op("OnToggleChanged", &PauseMenu::OnToggleChanged);
    s.help("Pauses game time and sound while the Toggle on this object is on; bind its change to OnToggleChanged.");
}

void PauseMenu::created() {
    menuToggle = component<Toggle>();
}

// Covers a menu that goes away while paused, when ResumeGame has not run. The time scale and
// volume are not touched here; LoadSceneUnpaused gives them back before it changes scene.
void PauseMenu::removed() {
    if (auto* open = world().findService<OpenWindows>())
        open->closed(this);
}

// Saves before it stops: a scale of 0.5 and a volume of 0.8 are kept, then both go to 0. A second
// call while paused would save the zeros, and ResumeGame would then leave the game frozen and
// silent, so a caller has to check paused first, as OnToggleChanged does.
void PauseMenu::Pause() {
    savedTimeScale = Time::scale();
    Time::setScale(0);
    savedVolume = AudioListener::volume();
    AudioListener::setVolume(0);
    paused = true;
    world().service<OpenWindows>().opened(this);
}

void PauseMenu::ResumeGame() {
    Time::setScale(savedTimeScale);
    AudioListener::setVolume(savedVolume);
    paused = false;
    if (auto* open = world().findService<OpenWindows>())
        open->closed(this);
}

// Compares the toggle with paused, so a change message that repeats the present state does nothing
// and the saved values are not overwritten.
void PauseMenu::OnToggleChanged() {
    const bool on = menuToggle->isOn;
    if (on && !paused)
        Pause();
    else if (!on && paused)
        ResumeGame();
}

// ---- SceneAndURLLoader ------------------------------------------------------------------------

void SceneAndURLLoader::describe(Schema<SceneAndURLLoader>& s) {
    s.op("LoadSceneUnpaused", &SceneAndURLLoader::LoadSceneUnpaused).op("OpenAddress", &SceneAndURLLoader::OpenAddress);
    s.help("Loads a scene after giving back the paused time and sound; opens web addresses.");
}

void SceneAndURLLoader::created() {
    pauseMenu = sceneObject().componentBelow<PauseMenu>(true);
}

// Gives back time and sound directly and not through ResumeGame. The toggle is not flipped, and
// the OpenWindows entry is closed by PauseMenu::removed. Clearing paused keeps a later change of
// the toggle to off from resuming a second time.
void SceneAndURLLoader::LoadSceneUnpaused(std::string sceneName) {
    Time::setScale(pauseMenu->savedTimeScale);
    AudioListener::setVolume(pauseMenu->savedVolume);
    pauseMenu->paused = false;
    SceneManager::loadScene(sceneName);
}

void SceneAndURLLoader::OpenAddress(std::string url) {
    Application::openLink(url);
}

// ---- MenuSceneLoader --------------------------------------------------------------------------

void MenuSceneLoader::describe(Schema<MenuSceneLoader>& s) {
    s.field("menuUI", &MenuSceneLoader::menuUI, "the menu template")
        .field("menuInstance", &MenuSceneLoader::menuInstance);
    s.help("Puts one copy of a menu template in the scene when it comes to life.");
}

// An instance already set counts as the one copy and nothing is spawned. Without one, menuUI has
// to be set, as there is no other template to fall back on.
void MenuSceneLoader::created() {
    if (!menuInstance)
        menuInstance = &spawn(*menuUI);
}

// ---- PauseControls ----------------------------------------------------------------------------

void PauseControls::describe(Schema<PauseControls>& s) {
    s.field("menuToggle", &PauseControls::menuToggle, "the pause toggle (with PauseMenu bound to its change)")
        .required()
        .field("pauseWindow", &PauseControls::pauseWindow, "shown while paused")
        .field("loader", &PauseControls::loader, "leaves the level resumed")
        .field("keys", &PauseControls::keys, "keys that flip the toggle")
        .field("menuScene", &PauseControls::menuScene, "where QuitToMenu goes");
    s.op("Resume", &PauseControls::Resume)
        .op("Restart", &PauseControls::Restart)
        .op("QuitToMenu", &PauseControls::QuitToMenu);
    s.help("Escape (and the phone's back button) flip the pause toggle; the pause window follows it.");
}

void PauseControls::update() {
    Toggle* toggle = menuToggle.get();
    if (!toggle)
        return;
    // At most one flip a frame: with two of the keys pressed together a second flip would undo the
    // first, hence the break.
    for (const std::string& k : keys)
        if (Input::pressed(k)) {
            toggle->setIsOn(!toggle->isOn);
            break;
        }
    // Runs whether or not a key was pressed, which is how a toggle flipped by a tap or by other
    // code reaches the window and the cursor.
    follow(toggle->isOn);
}

void PauseControls::appPaused(bool paused) {
    Toggle* toggle = menuToggle.get();
    if (!paused || !toggle)
        return;
    // Sets the toggle on instead of flipping it, so a game already paused stays paused. follow is
    // then called directly, without waiting for the next update.
    if (!toggle->isOn)
        toggle->setIsOn(true);
    follow(true);
}

// The window and the cursor follow the toggle, whoever flipped it (a key, a tap, a button).
void PauseControls::follow(bool on) {
    // The early return guards the saved cursor: a second run with the window already up would save
    // the menu's free, visible cursor over the level's. A level with a hidden, captured cursor has
    // it freed and shown here, then captured and hidden again on close.
    if (on == m_shown)
        return;
    m_shown = on;
    if (MenuWindow* w = pauseWindow.get())
        w->setEnabled(on);
    if (on) {
        m_cursor = Input::cursorGrab();
        m_cursorVisible = Input::cursorVisible();
        Input::setCursorGrab(CursorGrab::Free);
        Input::setCursorVisible(true);
    } else {
        Input::setCursorGrab(m_cursor);
        Input::setCursorVisible(m_cursorVisible);
    }
}

// Turning the toggle off lets PauseMenu give back time and sound through the bound change; follow
// hides the window now and not at the next update.
void PauseControls::Resume() {
    if (Toggle* toggle = menuToggle.get())
        toggle->setIsOn(false);
    follow(false);
}

// The window and the cursor go back first; the loader then restores time and sound itself, so the
// toggle is left as it is.
void PauseControls::Restart() {
    follow(false);
    if (SceneAndURLLoader* l = loader.get())
        l->LoadSceneUnpaused(SceneManager::activeSceneName());
}

// follow may capture the cursor again just before the load; a menu scene with a MainMenuController
// frees it in its start.
void PauseControls::QuitToMenu() {
    follow(false);
    if (SceneAndURLLoader* l = loader.get())
        l->LoadSceneUnpaused(menuScene);
}
