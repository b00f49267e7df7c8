/*
 * Checks the immediate mode GUI by running real passes in a simulated world with scripted pointer
 * and keyboard input. A test hands a lambda to a behaviour that calls it from drawGui, steps the
 * world, and then reads the values the controls returned or the vertices and commands in ImGui's
 * draw data. Controls keep no values of their own here: each pass feeds in the test's variables
 * and stores what comes back. Skin parsing and the splitting of large draw lists are tested as
 * well.
 */
#include "engine/gui/GUI.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/gui/Fonts.h"
#include "engine/gui/GuiSkinPreview.h"
#include "engine/gui/GuiSystem.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

namespace {

/// A behaviour whose drawGui is a lambda, so each test writes only the pass it needs.
class Pass : public Behaviour {
public:
    // May be empty, in which case the pass draws nothing.
    std::function<void()> draw;
    void drawGui() override {
        if (draw)
            draw();
    }
};

// The lambda is kept and called in later frames. The tests capture their locals by reference, so
// the world must not be stepped once those locals are gone.
Pass& drawGui(Sim& sim, std::function<void()> draw) {
    auto& p = sim.add<Pass>(sim.spawn("gui"));
    p.draw = std::move(draw);
    return p;
}

}  // namespace

TEST(Gui, WindowWithToggleSliderAndScrollViewFollowsScriptedClicksAndDrags) {
    Sim sim;
    uiScreen(sim);
    Rect win{100, 100, 400, 300};
    bool fullscreen = false;
    float volume = 0.5f;
    Vector2 scroll;
    int rowsClicked = 0;
    drawGui(sim, [&] {
        // The rectangle returned is passed in again at the next pass, which is how a dragged
        // window would keep its new place.
        win = GUI::window(
            0, win,
            [&](int) {
                fullscreen = GUI::toggle({10, 40, 200, 30}, fullscreen, "Full screen");
                volume = GUI::slider({10, 80, 300, 30}, volume, 0, 1);
                // The content is 280 wide in a view of 300, which leaves room for the scroll bar,
                // and 600 high for 20 rows of 30. Row rectangles are relative to the content, not
                // to the window.
                scroll = GUI::beginScroll({10, 120, 300, 150}, scroll, {0, 0, 280, 600});
                for (int i = 0; i < 20; ++i)
                    if (GUI::button({0, i * 30.0f, 260, 28}, "row " + std::to_string(i)))
                        ++rowsClicked;
                GUI::endScroll();
            },
            "Settings");
    });
    // Window corner plus a point inside it: (20, 55) lies in the toggle, which covers y 40 to 70.
    guiClick(sim, {100 + 20, 100 + 55});
    EXPECT_TRUE(fullscreen);
    guiClick(sim, {100 + 20, 100 + 55});
    EXPECT_FALSE(fullscreen);

    // The slider's thumb is as wide as the font is high; the track's end is reached at the right.
    guiDrag(sim, {100 + 150, 100 + 95}, {100 + 400, 100 + 95});
    EXPECT_FLOAT_EQ(volume, 1);
    // Starts at the right end, where the thumb now is, and stops 2 px inside the track's left edge
    // at 10. Half a thumb's width is more than that, so the value still reaches 0.
    guiDrag(sim, {100 + 300, 100 + 95}, {100 + 12, 100 + 95});
    EXPECT_FLOAT_EQ(volume, 0);

    // Dragging the scroll bar (at the view's right edge) down scrolls the content.
    guiDrag(sim, {100 + 10 + 300 - 6, 100 + 125}, {100 + 10 + 300 - 6, 100 + 260}, 6);
    EXPECT_GT(scroll.y, 300);
    // The content can move by at most its height less the view's, 600 - 150 = 450; the 1 allows
    // for rounding.
    EXPECT_LE(scroll.y, 600 - 150 + 1);
    // A click in the view now hits a row further down the list.
    int before = rowsClicked;
    guiClick(sim, {100 + 60, 100 + 135});
    EXPECT_EQ(rowsClicked, before + 1);
    EXPECT_EQ(win, (Rect{100, 100, 400, 300})) << "not draggable: the window stays";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// Once the renderer has made the font texture, a window's text must be drawn with it: the
// font pushed for the title bar stays on the window's own list until the window ends.
TEST(Gui, WindowTextIsDrawnWithTheFontTextureOnceTheRendererHasMadeIt) {
    // The atlas is shared beyond this test, so its texture id is saved here and put back at the
    // end, after the Sim has gone.
    ImFontAtlas& atlas = Fonts::atlas();
    ImTextureID saved = atlas.TexID;
    const auto fontTexture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(41));
    {
        Sim sim;
        uiScreen(sim);
        SceneObject& o = sim.spawn("preview");
        sim.add<GuiSkinPreview>(o).title = "Preview";
        sim.steps(4);                 // the sizes the window asks for are baked into the atlas
        atlas.SetTexID(fontTexture);  // as the renderer does once it has made the texture
        sim.step();
        ASSERT_EQ(atlas.TexID, fontTexture) << "the atlas was not built again";
        ImDrawData* data = sim.world.service<GuiSystem>().drawData();
        ASSERT_NE(data, nullptr);
        int textCommands = 0;
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
                if (cmd.ElemCount > 0) {
                    // Commands without elements draw nothing and are passed over; a window drawn
                    // with any other texture is named in the failure.
                    EXPECT_EQ(cmd.TextureId, fontTexture) << data->CmdLists[l]->_OwnerName;
                    ++textCommands;
                }
        // Without this the loop would also pass if nothing had been drawn.
        EXPECT_GT(textCommands, 0);
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
    atlas.SetTexID(saved);
}

TEST(Gui, DragAreaMovesTheReturnedWindowRectangle) {
    Sim sim;
    uiScreen(sim);
    Rect win{50, 50, 300, 200};
    bool clicked = false;
    drawGui(sim, [&] {
        win = GUI::window(
            7, win,
            [&](int) {
                // The button is true in a single pass, so the result is gathered with |= or later
                // passes would wipe it out.
                clicked |= GUI::button({20, 100, 100, 40}, "OK");
                GUI::dragWindow();
            },
            "Drag me");
    });
    // Starts at (250, 150) inside the window, clear of the button, and moves by (60, 40), which
    // takes the corner from (50, 50) to (110, 90).
    guiDrag(sim, {300, 200}, {360, 240});
    EXPECT_NEAR(win.x, 110, 1);
    EXPECT_NEAR(win.y, 90, 1);
    guiClick(sim, {win.x + 50, win.y + 120});
    EXPECT_TRUE(clicked) << "controls drawn before the drag area still take clicks";
    EXPECT_NEAR(win.x, 110, 1);
}

TEST(Gui, ButtonActsOnReleaseAndRepeatButtonWhileHeld) {
    Sim sim;
    uiScreen(sim);
    int clicks = 0, heldPasses = 0;
    drawGui(sim, [&] {
        // Adds the returned bool, so the total counts the passes in which the button reported a
        // click.
        clicks += GUI::button({0, 0, 100, 50}, "Play");
        heldPasses += GUI::holdButton({0, 100, 100, 50}, "1280x720 60Hz");
    });
    sim.step();  // the pointer is seen over a control only once it has been drawn
    guiMouse(sim, {50, 25}, true);
    sim.steps(3);
    EXPECT_EQ(clicks, 0) << "not while held";
    guiMouse(sim, {50, 25}, false);
    sim.step();
    EXPECT_EQ(clicks, 1);
    guiMouse(sim, {50, 125}, true);
    sim.steps(4);
    guiMouse(sim, {50, 125}, false);
    sim.steps(2);
    // Four frames were stepped with the button down and each gave one pass; the two after the
    // release add nothing.
    EXPECT_EQ(heldPasses, 4);
    EXPECT_EQ(clicks, 1);
}

TEST(Gui, TextAreaTakesTypingWhileFocusedAndLosesFocusToAnUnknownName) {
    // The copying form and the in-place form are one control.
    for (bool inPlace : {false, true}) {
        Sim sim;
        auto& in = uiScreen(sim);
        std::string notes = "hello";
        bool defocus = false;
        std::string focused;
        drawGui(sim, [&] {
            // Applies to the control drawn next, and the name is what focusedControl reports.
            GUI::nameNextControl("notes");
            if (inPlace)
                GUI::editText({10, 10, 300, 120}, notes);
            else
                notes = GUI::textArea({10, 10, 300, 120}, notes);
            if (defocus) {
                // No control is drawn under this name, so giving it the focus takes the focus away
                // from the text field.
                GUI::nameNextControl("none");
                GUI::focusOn("none");
            }
            focused = GUI::focusedControl();
        });
        guiClick(sim, {100, 60});  // the player taps into the field
        EXPECT_EQ(focused, "notes") << inPlace;
        // Typed text is used up by one frame: two steps follow, yet " world" is added once.
        in.text = " world";
        sim.step();
        sim.step();
        EXPECT_EQ(notes, "hello world") << inPlace;
        defocus = true;
        sim.step();
        sim.step();
        EXPECT_EQ(focused, "") << inPlace;
        in.text = "!";
        sim.steps(2);
        EXPECT_EQ(notes, "hello world") << "typing reaches no control without focus; in place: " << inPlace;
    }
}

TEST(Gui, SkinSetDuringThePassStaysUntilThePassEnds) {
    Sim sim;
    uiScreen(sim, 1920, 1080);
    // A copy, so that the larger size does not leak into the default skin shared with other tests.
    auto big = std::make_shared<GuiSkin>(*GuiSkin::defaults());
    big->fontSize = 48;
    std::vector<float> seen;
    drawGui(sim, [&] {
        seen.push_back(GUI::skin()->fontSize);
        // The skin is set inside the window's content and must still hold after the window has
        // ended, up to the end of the pass.
        GUI::window(
            1, {0, 0, 300, 300}, [&](int) { GUI::setSkin(big); }, "w");
        seen.push_back(GUI::skin()->fontSize);  // after the window: still the element's skin
        GUI::label({0, 400, 300, 60}, "still big");
    });
    sim.steps(2);
    EXPECT_EQ(seen, (std::vector<float>{28, 48, 28, 48})) << "each pass starts from the default skin";
    // The label after the window was drawn at 48 px: its glyphs are taller than 28 px ones.
    ImDrawData* d = sim.world.service<GuiSystem>().drawData();
    ASSERT_NE(d, nullptr);
    // Starts with the bounds the wrong way round, so the first vertex in the label's band sets
    // both. The band from 400 to 460 leaves out the window, which ends at 300.
    float top = 1e9f, bottom = -1e9f;
    for (int l = 0; l < d->CmdListsCount; ++l)
        for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer)
            if (v.pos.y >= 400 && v.pos.y <= 460) {
                top = std::min(top, v.pos.y);
                bottom = std::max(bottom, v.pos.y);
            }
    EXPECT_GT(bottom - top, 30);
}

TEST(Gui, ColourTintAndLayoutLabelsStackDownTheScreen) {
    Sim sim;
    uiScreen(sim, 1280, 720);
    drawGui(sim, [&] {
        GUI::setColor({1, 1, 1, 0.5f});
        GUI::stackedLabel("AMMO: 5");
        GUI::stackedLabel("FLARES: 2");
    });
    sim.step();
    ImDrawData* d = sim.world.service<GuiSystem>().drawData();
    ASSERT_NE(d, nullptr);
    float minY = 1e9f, maxY = 0;
    bool allHalf = true;
    int glyphVerts = 0;
    for (int l = 0; l < d->CmdListsCount; ++l)
        for (const ImDrawVert& v : d->CmdLists[l]->VtxBuffer) {
            ++glyphVerts;
            minY = std::min(minY, v.pos.y);
            maxY = std::max(maxY, v.pos.y);
            // An alpha of 0.5 is 127.5 of 255 and is rounded to 128; one vertex with another alpha
            // clears the flag.
            allHalf &= (v.col >> IM_COL32_A_SHIFT) == 128;
        }
    // The two labels have 14 visible characters, so 56 vertices at four each; more than 40 shows
    // that both were drawn.
    EXPECT_GT(glyphVerts, 4 * 10);
    EXPECT_TRUE(allHalf);
    // At the default 28 px a single line could not span more than 28, so a larger spread needs a
    // second line below it.
    EXPECT_GT(maxY - minY, 2 * 14) << "two lines, one below the other";
}

TEST(Gui, CallsOutsideAPassAreReportedAndReturnTheirInput) {
    Sim sim;
    uiScreen(sim);
    sim.step();
    // The frame is over, so no pass is open: the button reports no click and the slider hands back
    // the value it was given.
    EXPECT_FALSE(GUI::button({0, 0, 10, 10}, "x"));
    EXPECT_EQ(GUI::slider({0, 0, 10, 10}, 0.3f, 0, 1), 0.3f);
    EXPECT_TRUE(sim.logged("outside drawGui")) << sim.logText();
}

TEST(GuiSkin, ParsesColoursAndReportsBadKeysKeepingTheRest) {
    std::string error;
    // Mixes good and bad entries. The hex colour has alpha 0x80, or 128 of 255, and the array of
    // three gets an alpha of 1. "teal" is no accepted colour and "sparkle" no known key, so each
    // is named in the error and the rest is still applied.
    auto skin = GuiSkin::parse(R"({"fontSize": 32, "button": {"background": "#ff000080", "text": [0, 1, 0]},
                                   "window": {"background": "teal"}, "sparkle": 1})",
                               error);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->fontSize, 32);
    EXPECT_NEAR(skin->button.background.r, 1, 1e-6f);
    EXPECT_NEAR(skin->button.background.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(skin->button.text, (Color{0, 1, 0, 1}));
    EXPECT_EQ(skin->window.background, GuiSkin::defaults()->window.background);
    EXPECT_NE(error.find("window.background"), std::string::npos) << error;
    EXPECT_NE(error.find("sparkle"), std::string::npos) << error;
    // Valid JSON that is not an object yields no skin at all, unlike a single bad key.
    EXPECT_FALSE(GuiSkin::parse("[1, 2]", error));
    skin = GuiSkin::parse(R"({"font": "/etc/passwd"})", error);
    // The refused path costs only the font entry; a skin is still returned.
    EXPECT_TRUE(skin->font.empty()) << "fonts come from content/ or the system font folder only";
}

TEST(GuiSkin, ShippedDefaultSkinLoadsAsAnAsset) {
    Sim sim;
    auto skin = Assets::load<GuiSkin>("skins/default.json");
    ASSERT_TRUE(skin) << sim.logText();
    EXPECT_GE(skin->scaledFontSize(1080), 28) << "body text is at least 28 px at 1080p";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Gui, MoreThan65536VerticesDrawAndSplitIntoShortIndexLists) {
    Sim sim;
    uiScreen(sim);
    // Four vertices a visible glyph; a screenful drawn six times is past 16-bit indices.
    const std::string text(30000, 'W');
    drawGui(sim, [&] {
        for (int i = 0; i < 6; ++i)
            GUI::label({0, 0, 1280, 720}, text);
    });
    sim.step();
    ImDrawData* data = sim.world.service<GuiSystem>().drawData();
    ASSERT_NE(data, nullptr);
    // The test means something only past this limit, since 16-bit indices reach vertices 0 to
    // 65535.
    ASSERT_GT(data->TotalVtxCount, 65536);

    ShortIndexLists lists;
    ImDrawData* cut = lists.split(data);
    ASSERT_NE(cut, data);
    // Each original triangle, by its vertices' positions, must come out the same.
    auto triangles = [](const ImDrawData& d) {
        std::vector<float> out;
        for (int l = 0; l < d.CmdListsCount; ++l) {
            const ImDrawList& list = *d.CmdLists[l];
            for (const ImDrawCmd& cmd : list.CmdBuffer)
                for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                    const unsigned v = cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
                    EXPECT_LT(v, static_cast<unsigned>(list.VtxBuffer.Size));
                    out.push_back(list.VtxBuffer[static_cast<int>(v)].pos.x);
                    out.push_back(list.VtxBuffer[static_cast<int>(v)].pos.y);
                }
        }
        return out;
    };
    for (int l = 0; l < cut->CmdListsCount; ++l) {
        EXPECT_LE(cut->CmdLists[l]->VtxBuffer.Size, 65536);
        // Each piece must be drawable without a vertex offset, so its indices count from its own
        // first vertex.
        for (const ImDrawCmd& cmd : cut->CmdLists[l]->CmdBuffer)
            EXPECT_EQ(cmd.VtxOffset, 0u);
    }
    EXPECT_GT(cut->CmdListsCount, data->CmdListsCount);
    EXPECT_EQ(triangles(*cut), triangles(*data));
    // A frame without a long list is handed on as it is.
    sim.world.removeAllObjects(false);
    drawGui(sim, [&] { GUI::label({0, 0, 300, 40}, "short"); });
    sim.step();
    // The same pointer comes back, so nothing was copied or cut for a short frame.
    EXPECT_EQ(lists.split(sim.world.service<GuiSystem>().drawData()), sim.world.service<GuiSystem>().drawData());
}
