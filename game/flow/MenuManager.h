#pragma once
// The immediate-mode menus: a MenuManager owns windows by index, each MenuWindow owns its
// MenuElements (buttons, labels, images, star rows, the resolution list, toggles, sliders).
// Elements ask their window for a navigation action, the window posts it to the manager, and
// the manager opens and closes windows by index. Sizes are designed for an 800 x 480 screen
// and scaled to the real one.
//
// Index: enumerations - MenuElement - MenuWindow - MenuManager - shared placement helpers.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiTexture.h"
#include "game/Game.h"

enum class Action {
    none,
    close,
    close_GoToNextWindow,
    close_GoToPreviousWindow,
    GoToNextWindow,
    GoToPreviousWindow,
    GoToWindow,
    close_GoToWindow,
    close_MenuManager
};
TX_ENUM_NAMES(Action, "none", "close", "close_GoToNextWindow", "close_GoToPreviousWindow", "GoToNextWindow",
              "GoToPreviousWindow", "GoToWindow", "close_GoToWindow", "close_MenuManager");

enum class Aligments {
    none,
    center_center,
    center_up,
    center_down,
    left_center,
    left_up,
    left_down,
    right_center,
    right_up,
    right_down,
    center_x,
    center_y,
    left,
    right,
    up,
    down
};
TX_ENUM_NAMES(Aligments, "none", "center_center", "center_up", "center_down", "left_center", "left_up", "left_down",
              "right_center", "right_up", "right_down", "center_x", "center_y", "left", "right", "up", "down");

enum class StartAnimation { none, move_from_right, move_from_left, move_from_top, move_from_bottom };
TX_ENUM_NAMES(StartAnimation, "none", "move_from_right", "move_from_left", "move_from_top", "move_from_bottom");

class MenuWindow;
class MenuManager;

/// One control of a menu window, configured per element in the scene.
class MenuElement {
public:
    enum class ElementTypes {
        button_CloseGoTo,
        button_GoTo,
        button_CloseBack,
        button_CloseNext,
        button_Close,
        button_CloseEverything,
        button_Back,
        button_Next,
        button_ExitGame,
        button_LoadLevel,
        button_SetQuality,
        button_DecQuality,
        button_IncQuality,
        button_Resume,
        button_Restart,
        button_OpenURL,
        button_SendMessage,
        label,
        textArea,
        image,
        stars,
        scroll_Resolutions,
        toggle_Fullscreen,
        toggle_Sound,
        toggle_InvertMouse,
        slider_MouseSens,
        slider_masterBrightness,
        slider_masterVolume
    };

    std::string caption;
    std::shared_ptr<GuiTexture> icon;
    ElementTypes type = ElementTypes::button_CloseGoTo;
    Vector2 size;
    Aligments globalAligment = Aligments::none;
    Vector2 position;
    StartAnimation startAnimation = StartAnimation::none;
    float animationSpeed = 10;
    std::shared_ptr<GuiSkin> skin;
    std::string parameter;
    float parameterFloat = 0;
    bool locked = false;
    std::shared_ptr<GuiTexture> lockImage;
    /// What a tap on a locked button says, in place of its caption for a moment.
    std::string lockedHint = "Finish the level before it to open this one";

    static void describe(Schema<MenuElement>& s);

    void SetWindow(MenuWindow* owner) { window = owner; }
    void SetLocked(bool on) { locked = on; }
    /// A locked button was pressed a moment ago and shows `lockedHint`.
    bool ShowsLockedHint() const { return locked && Time::realTime() < m_hintUntil; }
    void ResetAnimation();
    void Setup(Vector2 scale);
    void Animate();
    void Draw();

    // State, public for the owning window and for tests that read what a player sees.
    MenuWindow* window = nullptr;  // the owner: elements live inside their window
    float brightness = 0;
    Vector2 containerSize;
    Vector2 animatedPosition;
    Vector2 scrollPosition;
    bool fullscreenState = false;
    float mouseSensitivity = 1;
    StartAnimation currentAnimation = StartAnimation::none;
    bool loadPending = false;
    float savedVolume = 0;
    bool invertState = false;
    int storedInvert = 0;

private:
    Rect rect() const { return {animatedPosition.x, animatedPosition.y, size.x, size.y}; }
    float sliderLabel();
    void drawButton();
    void drawResolutions();
    void loadLevel() const;

    std::string m_lockedEdit;  // what typing into a locked text area edits
    float m_hintUntil = -1;    // real time the locked hint shows until
};
TX_ENUM_NAMES(MenuElement::ElementTypes, "button_CloseGoTo", "button_GoTo", "button_CloseBack", "button_CloseNext",
              "button_Close", "button_CloseEverything", "button_Back", "button_Next", "button_ExitGame",
              "button_LoadLevel", "button_SetQuality", "button_DecQuality", "button_IncQuality", "button_Resume",
              "button_Restart", "button_OpenURL", "button_SendMessage", "label", "textArea", "image", "stars",
              "scroll_Resolutions", "toggle_Fullscreen", "toggle_Sound", "toggle_InvertMouse", "slider_MouseSens",
              "slider_masterBrightness", "slider_masterVolume");

/// A menu window: open while enabled, placed against the screen, sliding in from an edge,
/// drawing its elements in order and passing their navigation requests to its manager.
class MenuWindow : public Behaviour {
public:
    std::string caption;
    Vector2 size;
    Vector2 scrollViewSize;
    Vector2 position;
    Aligments globalAligment = Aligments::none;
    StartAnimation startAnimation = StartAnimation::none;
    float animationSpeed = 10;
    std::shared_ptr<GuiSkin> skin;
    std::shared_ptr<GuiTexture> icon;
    bool draggable = false;
    bool autoAdjustSize = true;
    std::shared_ptr<AudioClip> interactionSound;
    std::vector<MenuElement> Elements;

    static void describe(Schema<MenuWindow>& s);
    void created() override;
    void turnedOn() override;
    void turnedOff() override;
    void removed() override;
    void update() override;
    void drawGui() override;

    void SetManager(MenuManager* m);
    void SetWindowId(int id) {
        windowId = id;
        m_guiId = -1;
    }
    void Toggle() { setEnabled(!enabled()); }
    void AdjustSize(Vector2 scale);
    void SetAction(Action a, float parameter);
    void SetAction(Action a);
    /// The click on every press, also on a locked element (which does nothing else).
    void pressed() { playInteractionSound(false); }
    Action GetAction() const { return action; }
    float GetActionParameter() const { return actionParameter; }
    void DrawContents(int id);

    // State.
    int windowId = 0;
    Action action = Action::none;
    Vector2 animatedPosition;
    Ref<MenuManager> manager;
    float actionParameter = -1;
    Vector2 scrollPosition;
    Rect windowRect;
    StartAnimation currentAnimation = StartAnimation::none;
    Vector2 sizeScale;

private:
    void setUpElements();
    void playInteractionSound(bool hintWithoutSource);

    static int guiIdFor(std::string_view path, int windowId);

    bool m_elementsSetUp = false;
    int m_guiId = -1;  // worked out on the first draw, once the window sits in its scene
};

/// The menu's conductor: opens window `activeWindow` at start and carries out the windows'
/// navigation actions by index.
class MenuManager : public Behaviour {
public:
    std::vector<Ref<MenuWindow>> windows;
    int activeWindow = 0;
    Vector2 defaultScreenSize{800, 480};
    Vector2 screenScale;
    Action pendingAction = Action::none;
    int actionWindowIndex = -1;

    static void describe(Schema<MenuManager>& s);
    void start() override;
    void update() override;
    void turnedOn() override;
    void turnedOff() override;

    void SetAction(Action a) { pendingAction = a; }
    Action GetAction() const { return pendingAction; }

private:
    MenuWindow* windowAt(int index) const;
    void open(int index);
    bool m_reportedNoWindow = false;
};

namespace menu {
/// Where `aligment` puts a box of `size` inside a container of `container`, from `position`.
Vector2 align(Aligments aligment, Vector2 position, Vector2 size, Vector2 container);
/// Where a slide from `from` starts for a box ending at `position`.
Vector2 slideStart(StartAnimation from, Vector2 position, Vector2 size, Vector2 container);
/// One frame of a slide towards `target`; sets `running` to none once it arrives.
void slideStep(StartAnimation& running, Vector2& current, Vector2 target, float speed);
/// Stores a float only when it differs from what is stored (the menus write every pass).
void storeFloat(const char* key, float value);
void storeInt(const char* key, int value);
}  // namespace menu
