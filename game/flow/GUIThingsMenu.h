/*
 * Holds the settings and layout state of a button menu that works inside four engine callbacks:
 * created, update, physicsUpdate and drawGui. The settings are parallel lists, not a list of
 * button records: what belongs to one button is spread over many vectors under the same index, and
 * boxes and pictures have lists of their own. The page box and the preview corner are kept as
 * members between calls, so PageFrame and PreviewCorner can be read from outside the GUI pass.
 */
#pragma once
// A self-contained picture menu drawn with the immediate-mode GUI: a column of buttons in pages
// (load a level, quit, switch page, set a quality level), framing boxes, pictures next to
// buttons and one preview picture. Everything is laid out again in every GUI pass.
//
// Lists hold 30 entries when made (`nearbtnplacement` 20) and may be any length in a scene; an
// index past a list's end counts as not configured and that button, box or picture is skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/gui/GUI.h"
#include "game/Game.h"

/// The overlay picture menu.
class GUIThingsMenu : public Behaviour {
public:
    enum class Option { Center, UpperRightCorner, UpperLeftCorner, BottomRightCorner, BottomLeftCorner };
    enum class BoxOption { Center, AboveTheAllComponents };
    // ChangeLevel comes first and so has the value 0, which is what an entry of btnDo holds until
    // it is set: a button left alone asks for a level change, with 0 in SceneNumbers. Putting
    // another action first would change what such buttons mean.
    enum class ListOfDo { ChangeLevel, ExitApplication, ChangePage, ChangeQuality };
    enum class TextureNearButtonPlacement { Left, Right, Up, Down, Inside };
    enum class PreviewTexturePlacement {
        LeftSide,
        RightSide,
        MiddleOfTheTop,
        MidBottom,
        UpperRightCorner,
        UpperLeftCorner,
        BottomRightCorner,
        BottomLeftCorner,
        AboveTheHighestButton
    };

    // A starting length, not a limit: a loop has to go by the size of the list it reads, since a
    // scene may make it shorter or longer.
    static constexpr size_t kEntries = 30;

    // look
    std::shared_ptr<GuiSkin> guiSkin;
    Color ColorText = Color::white;
    float Transparency = 1;
    bool UseStartAnimation = false;
    float speedAnimation = 10;
    float _transparency = 0;
    // buttons
    int CurButtons = 0;
    // These lists give their length in round brackets: std::vector<int>(30) holds 30 zeros, while
    // std::vector<int>{30} would hold the single number 30.
    std::vector<std::string> labelsOfButtons = std::vector<std::string>(kEntries);
    std::vector<int> width = std::vector<int>(kEntries);
    std::vector<int> height = std::vector<int>(kEntries);
    std::vector<int> PlusX = std::vector<int>(kEntries);
    std::vector<int> PlusY = std::vector<int>(kEntries);
    std::vector<bool> UseCustomPlusPositions = std::vector<bool>(kEntries);
    bool UseCustomPosition = false;
    std::vector<int> xPos = std::vector<int>(kEntries);
    std::vector<int> yPos = std::vector<int>(kEntries);
    Option opt = Option::Center;
    std::vector<Rect> RectsOfButtons = std::vector<Rect>(kEntries);
    // actions
    std::vector<ListOfDo> btnDo = std::vector<ListOfDo>(kEntries);
    std::vector<int> SceneNumbers = std::vector<int>(kEntries);
    std::vector<int> changebtnpage = std::vector<int>(kEntries);
    std::vector<int> qualitynum = std::vector<int>(kEntries);
    std::vector<bool> IsPlaySound = std::vector<bool>(kEntries);
    std::vector<std::shared_ptr<AudioClip>> PlaySound = std::vector<std::shared_ptr<AudioClip>>(kEntries);
    // pages
    std::vector<int> startbtnpage = std::vector<int>(kEntries);
    std::vector<std::string> boxName = std::vector<std::string>(kEntries);
    // boxes
    int CurBoxes = 0;
    std::vector<std::string> textOfBoxes = std::vector<std::string>(kEntries);
    std::vector<int> WidthBoxes = std::vector<int>(kEntries);
    std::vector<int> HeightBoxes = std::vector<int>(kEntries);
    std::vector<int> XposBoxes = std::vector<int>(kEntries);
    std::vector<int> YposBoxes = std::vector<int>(kEntries);
    bool UseCustomPosBox = false;
    BoxOption boxopt = BoxOption::Center;
    std::vector<Rect> RectsBoxes = std::vector<Rect>(kEntries);
    // pictures
    int TextureCount = 1;
    // The slots start as null pointers while TextureCount starts at 1, so an untouched menu counts
    // one picture that has nothing to show.
    std::vector<std::shared_ptr<GuiTexture>> Textures = std::vector<std::shared_ptr<GuiTexture>>(kEntries);
    bool UseCustomPositionTexture = false;
    std::vector<int> XpositionTexture = std::vector<int>(kEntries);
    std::vector<int> YpositionTexture = std::vector<int>(kEntries);
    std::vector<int> WidthTexture = std::vector<int>(kEntries);
    std::vector<int> HeightTexture = std::vector<int>(kEntries);
    std::vector<bool> UseBoxBehind = std::vector<bool>(kEntries);
    std::vector<int> NearButtonTextureNum = std::vector<int>(kEntries);
    // Ten entries shorter than its neighbours. Index 25 is within NearButtonTextureNum but past
    // the end here, so a check against one list's size does not cover the other.
    std::vector<TextureNearButtonPlacement> nearbtnplacement = std::vector<TextureNearButtonPlacement>(20);
    // preview
    bool UsePreviewTexture = false;
    std::shared_ptr<GuiTexture> previewtexture;
    int widthPreviewTexture = 0;
    int heightPreviewTexture = 0;
    PreviewTexturePlacement previewplacement = PreviewTexturePlacement::LeftSide;

    static void describe(Schema<GUIThingsMenu>& s);
    void created() override;
    void update() override;
    void physicsUpdate() override;
    void drawGui() override;

    int CurrentPage() const { return currentPage; }
    /// The top-left corner the preview is drawn at this pass.
    Vector2 PreviewCorner() const { return m_previewCorner; }
    /// The frame drawn around the current page's buttons (AboveTheAllComponents).
    Rect PageFrame() const {
        // The margins are 5 pixels left and right, 30 above and 10 below the page box. A box from
        // (100, 50) to (300, 250) gives x 95, y 20, width 210 and height 240, so the frame ends at
        // 305 and 260.
        return {static_cast<float>(pageBoxLeft - 5), static_cast<float>(pageBoxTop - 30),
                static_cast<float>(pageBoxRight - pageBoxLeft + 10), static_cast<float>(pageBoxBottom - pageBoxTop + 40)};
    }

private:
    bool buttonConfigured(size_t i) const;
    void layOutBoxes(int W, int H);
    void layOutButtons(int W, int H);
    Rect buttonRect(size_t i, int W, int H) const;
    void drawButtons();
    void drawPictures();
    void drawPreview(int W, int H);
    void notConfigured(const std::string& what);

    int currentPage = 0;
    // Edges, not a corner and a size: PageFrame subtracts them to get its width and height. While
    // they are still zero it returns a 10 x 40 frame at (-5, -30).
    int pageBoxLeft = 0, pageBoxTop = 0, pageBoxRight = 0, pageBoxBottom = 0;
    Vector2 m_previewCorner;
    std::vector<std::string> m_reported;
};

// Each string stands at the place of its enumerator, so a name added, removed or moved in the enum
// needs the same change here. The macros follow the class because its nested enums can't be named
// from outside before it is defined.
TX_ENUM_NAMES(GUIThingsMenu::Option, "Center", "UpperRightCorner", "UpperLeftCorner", "BottomRightCorner",
              "BottomLeftCorner");
TX_ENUM_NAMES(GUIThingsMenu::BoxOption, "Center", "AboveTheAllComponents");
TX_ENUM_NAMES(GUIThingsMenu::ListOfDo, "ChangeLevel", "ExitApplication", "ChangePage", "ChangeQuality");
TX_ENUM_NAMES(GUIThingsMenu::TextureNearButtonPlacement, "Left", "Right", "Up", "Down", "Inside");
TX_ENUM_NAMES(GUIThingsMenu::PreviewTexturePlacement, "LeftSide", "RightSide", "MiddleOfTheTop", "MidBottom",
              "UpperRightCorner", "UpperLeftCorner", "BottomRightCorner", "BottomLeftCorner", "AboveTheHighestButton");
