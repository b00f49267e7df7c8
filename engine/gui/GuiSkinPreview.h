#pragma once
// A window showing every immediate-mode control under a skin: drop it in a scene to see how a
// skin looks and feels (drag the window by its title, try the controls).
#include <memory>
#include <string>

#include "engine/gui/GUI.h"
#include "engine/gui/GuiSkin.h"
#include "engine/scene/Component.h"

namespace tx {

class GuiSkinPreview : public Behaviour {
public:
    std::shared_ptr<GuiSkin> skin;
    Rect windowRect{40, 40, 520, 560};
    /// windowRect.x counts from the screen's right edge, so the window keeps to the right on
    /// any screen width.
    bool fromRight = false;
    std::string title = "Skin preview";

    static void describe(Schema<GuiSkinPreview>& s);
    void drawGui() override;

private:
    void content(int id);

    bool m_toggle = true;
    float m_slider = 0.6f;
    Vector2 m_scroll;
    std::string m_notes = "Notes";
    int m_clicks = 0;
};

}  // namespace tx
