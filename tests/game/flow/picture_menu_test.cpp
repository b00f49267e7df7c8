/*
 * Lays out a GUIThingsMenu on an 800 x 480 screen, steps simulated frames and checks the
 * rectangles it stored; some tests then click at a rectangle's centre to see which page, scene or
 * quality level results. The menu reads rectangles left by its previous pass, so a centred column
 * needs two steps before its positions can be used for a click. Tests that load a scene take their
 * world from BuildList, because a level is chosen by its number in that list. Table tests build a
 * new Sim for each case, so no layout carries over.
 */
#include <gtest/gtest.h>

#include "engine/render/Settings.h"
#include "game/flow/GUIThingsMenu.h"
#include "tests/game/flow/FlowSim.h"

using namespace tx;
using namespace tx::test;
using G = GUIThingsMenu;

namespace {

/// `n` buttons of 200 x 40 on an 800 x 480 screen; button i on page `pages[i]` (0 if absent).
G& pictureMenu(Sim& sim, int n, std::vector<int> pages = {}) {
    uiScreen(sim, 800, 480);
    G& m = sim.add<G>(sim.spawn("Picture menu"));
    m.CurButtons = n;
    for (int i = 0; i < n; ++i) {
        m.labelsOfButtons[i] = "Button " + std::to_string(i);
        m.width[i] = 200;
        m.height[i] = 40;
        // A page list shorter than `n` leaves the remaining buttons on page 0.
        m.startbtnpage[i] = i < static_cast<int>(pages.size()) ? pages[i] : 0;
    }
    m.boxName[0] = "Page one";
    m.boxName[1] = "Page two";
    return m;
}

// A click needs a point inside the button: {300, 190, 200, 40} gives (400, 210).
Vector2 centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

TEST(GUIThingsMenu, TheCentredColumnSettlesOnePassAfterItsFirstButtonAndKeepsOtherPagesPlaces) {
    BuildList b;
    G& m = pictureMenu(b.sim, 3, {0, 0, 1});
    b.sim.step();
    EXPECT_EQ(m.RectsOfButtons[0], (Rect{300, 110, 200, 40})) << "W/2 - w/2, H/4 - h/4";
    EXPECT_EQ(m.RectsOfButtons[1].y, 0) << "the first pass stacks on last pass's (empty) first button";
    b.sim.step();
    // The stack starts at 110 and adds 40 for each button: 150, then 190. Two passes are enough
    // for button 2 as well, although button 1 was still at 0 after the first.
    EXPECT_EQ(m.RectsOfButtons[1], (Rect{300, 150, 200, 40}));
    EXPECT_EQ(m.RectsOfButtons[2], (Rect{300, 190, 200, 40})) << "a later page's button keeps its slot";
}

TEST(GUIThingsMenu, ButtonsChangePageAndThenLevel) {
    BuildList b;
    G& m = pictureMenu(b.sim, 3, {0, 0, 1});
    m.btnDo[1] = G::ListOfDo::ChangePage;
    m.changebtnpage[1] = 1;
    m.btnDo[2] = G::ListOfDo::ChangeLevel;
    // An index into the build list, where 2 is Annex.
    m.SceneNumbers[2] = 2;
    // After a single pass button 1 would still be at y 0 and its click point would be wrong.
    b.sim.steps(2);
    // The rectangle is filled in although its page is not shown, so this clicks the same spot,
    // (400, 210), that loads the scene once page 1 is up.
    guiClick(b.sim, centre(m.RectsOfButtons[2]));
    EXPECT_EQ(b.scene(), "Level") << "page 1's button is not drawn on page 0";
    guiClick(b.sim, centre(m.RectsOfButtons[1]));
    EXPECT_EQ(m.CurrentPage(), 1);
    guiClick(b.sim, centre(m.RectsOfButtons[2]));
    EXPECT_EQ(b.scene(), "Annex");
}

TEST(GUIThingsMenu, QualityButtonsSetTheirLevel) {
    BuildList b;
    G& m = pictureMenu(b.sim, 1);
    m.btnDo[0] = G::ListOfDo::ChangeQuality;
    m.qualitynum[0] = 1;
    // Starting from level 3 makes sure that the 1 read below comes from the click.
    Quality::selectLevel(3);
    b.sim.steps(2);
    guiClick(b.sim, centre(m.RectsOfButtons[0]));
    EXPECT_EQ(Quality::levelIndex(), 1);
}

TEST(GUIThingsMenu, CornerColumnsGrowAwayFromTheirCorner) {
    struct Case {
        G::Option opt;
        Rect first, second;
    };
    // Right columns start at x 800 - 200 = 600. Upper ones start at y 30 and go down by a height,
    // to 70; bottom ones start at 480 - 40 = 440 and go up, to 400.
    const Case cases[] = {
        {G::Option::UpperRightCorner, {600, 30, 200, 40}, {600, 70, 200, 40}},
        {G::Option::UpperLeftCorner, {0, 30, 200, 40}, {0, 70, 200, 40}},
        {G::Option::BottomRightCorner, {600, 440, 200, 40}, {600, 400, 200, 40}},
        {G::Option::BottomLeftCorner, {0, 440, 200, 40}, {0, 400, 200, 40}},
    };
    for (const Case& c : cases) {
        Sim sim;
        G& m = pictureMenu(sim, 2);
        m.opt = c.opt;
        // One pass places both buttons here, unlike the centred column, whose second button needs
        // another.
        sim.step();
        EXPECT_EQ(m.RectsOfButtons[0], c.first) << static_cast<int>(c.opt);
        EXPECT_EQ(m.RectsOfButtons[1], c.second) << static_cast<int>(c.opt);
    }
}

TEST(GUIThingsMenu, OnlyTheFirstTenButtonsLoseOffsetsTheyWereNotToldToKeep) {
    Sim sim;
    G& m = pictureMenu(sim, 13);
    // Index 3 is among the first ten and has no UseCustomPlusPositions flag, so its offset is
    // cleared; index 12 has no flag either but lies past the ten and keeps both offsets.
    m.PlusX[3] = 15;
    m.PlusX[12] = 15;
    m.PlusY[12] = 5;
    m.PlusX[4] = 20;
    m.UseCustomPlusPositions[4] = true;
    sim.steps(2);
    EXPECT_EQ(m.PlusX[3], 0);
    EXPECT_EQ(m.PlusX[4], 20);
    EXPECT_EQ(m.PlusX[12], 15);
    // The centred x of 300 plus the kept offset of 15.
    EXPECT_EQ(m.RectsOfButtons[12].x, 315);
    EXPECT_EQ(m.RectsOfButtons[12].y, m.RectsOfButtons[11].y + 40 + 5);
}

TEST(GUIThingsMenu, FadeCountsInThousandthsAtEachPhysicsStep) {
    struct Case {
        float transparency, speed;
        int steps;
        float alpha;
    };
    // The counter climbs by `speed` per physics step and stops at `transparency`: 3 steps of 100
    // give 300, or 0.3, while 30 steps stop at 1000. A limit of 1 gives 0.001.
    const Case cases[] = {{1000, 100, 10, 1}, {1000, 100, 30, 1}, {1, 1, 30, 0.001f}, {500, 100, 3, 0.3f}};
    for (const Case& c : cases) {
        Sim sim;
        // A frame as long as a physics step makes `steps` count physics steps as well.
        sim.dt = sim.world.time().physicsDelta;
        G& m = pictureMenu(sim, 1);
        m.UseStartAnimation = true;
        m.Transparency = c.transparency;
        m.speedAnimation = c.speed;
        sim.steps(c.steps);
        EXPECT_NEAR(m._transparency / 1000, c.alpha, 1e-6f) << c.transparency << " after " << c.steps;
    }
    Sim paused;
    G& m = pictureMenu(paused, 1);
    m.UseStartAnimation = true;
    m.Transparency = 1000;
    m.speedAnimation = 100;
    Time::setScale(0);
    paused.steps(10);
    EXPECT_EQ(m._transparency, 0) << "no physics steps while paused";
}

TEST(GUIThingsMenu, PageBoxFramesTheButtonsOfThePage) {
    Sim sim;
    G& m = pictureMenu(sim, 3, {0, 0, 1});
    m.boxopt = G::BoxOption::AboveTheAllComponents;
    sim.steps(3);
    // Pass 3 frames pass 2's buttons: 0 and 1, x 300 to 500, y 110 to 190; the frame reaches 5
    // beyond each side and 30 above for its title, 10 below. Button 2 is on the other page.
    EXPECT_EQ(m.PageFrame(), (Rect{295, 80, 210, 120}));
    EXPECT_EQ(sim.errors(), 0);
    EXPECT_EQ(Log::count(LogLevel::Warning), 0);
    m.boxopt = G::BoxOption::Center;
    m.CurBoxes = 2;
    m.WidthBoxes[0] = 300;
    m.HeightBoxes[0] = 100;
    m.WidthBoxes[1] = 200;
    m.HeightBoxes[1] = 50;
    sim.step();
    // The first box is centred: (800 - 300) / 2 = 250 and (480 - 100) / 2 = 190. The second is
    // centred across and starts where the first ends, at 190 + 100 = 290.
    EXPECT_EQ(m.RectsBoxes[0], (Rect{250, 190, 300, 100}));
    EXPECT_EQ(m.RectsBoxes[1], (Rect{300, 290, 200, 50}));
}

TEST(GUIThingsMenu, PreviewSitsAtItsPlace) {
    struct Case {
        G::PreviewTexturePlacement where;
        // Middle places centre the picture, (480 - 60) / 2 = 210 down or (800 - 100) / 2 = 350
        // across. Above the highest button, y is 110 less the height 60 less a gap of 30, which is
        // 20.
        Vector2 corner;
    };
    // Preview 100 x 60 on 800 x 480; the two buttons end up at (300, 110) and (300, 150).
    const Case cases[] = {
        {G::PreviewTexturePlacement::LeftSide, {0, 210}},
        {G::PreviewTexturePlacement::RightSide, {700, 210}},
        {G::PreviewTexturePlacement::MiddleOfTheTop, {350, 0}},
        {G::PreviewTexturePlacement::MidBottom, {350, 420}},
        {G::PreviewTexturePlacement::UpperRightCorner, {700, 0}},
        {G::PreviewTexturePlacement::UpperLeftCorner, {0, 0}},
        {G::PreviewTexturePlacement::BottomRightCorner, {700, 420}},
        {G::PreviewTexturePlacement::BottomLeftCorner, {0, 420}},
        {G::PreviewTexturePlacement::AboveTheHighestButton, {350, 20}},
    };
    for (const Case& c : cases) {
        Sim sim;
        G& m = pictureMenu(sim, 2);
        m.UsePreviewTexture = true;
        m.previewtexture = std::make_shared<TextureHandle>(ImTextureID(nullptr), 100, 60);
        m.widthPreviewTexture = 100;
        m.heightPreviewTexture = 60;
        m.previewplacement = c.where;
        // The place above the highest button needs a settled column: after one pass button 1 still
        // sits at y 0.
        sim.steps(2);
        EXPECT_EQ(m.PreviewCorner(), c.corner) << static_cast<int>(c.where);
    }
}

TEST(GUIThingsMenu, EntriesOutsideTheirListsAreSkippedOnceAndTheRestIsDrawn) {
    BuildList b;
    G& m = pictureMenu(b.sim, 2);
    m.CurButtons = 40;    // ten more than the lists hold
    m.TextureCount = 25;  // five more than nearbtnplacement holds
    m.CurBoxes = 31;
    auto picture = std::make_shared<TextureHandle>(ImTextureID(nullptr), 16, 16);
    m.Textures[0] = picture;  // button number left at 0
    m.Textures[1] = picture;
    m.NearButtonTextureNum[1] = 2;
    // Index 22 is below TextureCount but past the 20 placements, so this picture has no placement
    // to read.
    m.Textures[22] = picture;
    m.NearButtonTextureNum[22] = 1;
    m.boxName.resize(1);
    m.btnDo[1] = G::ListOfDo::ChangeLevel;
    m.SceneNumbers[1] = 2;
    b.sim.steps(3);
    EXPECT_EQ(b.sim.errors(), 0);
    const int warnings = Log::count(LogLevel::Warning);
    EXPECT_GE(warnings, 3);
    b.sim.steps(3);
    EXPECT_EQ(Log::count(LogLevel::Warning), warnings) << "each one is told once";
    m.boxopt = G::BoxOption::AboveTheAllComponents;
    m.btnDo[0] = G::ListOfDo::ChangePage;
    m.changebtnpage[0] = 3;  // a page without a box title
    // Lets the menu draw once with the new box option and action before the click.
    b.sim.step();
    guiClick(b.sim, centre(m.RectsOfButtons[0]));
    EXPECT_EQ(m.CurrentPage(), 3);
    b.sim.steps(2);
    EXPECT_EQ(b.sim.errors(), 0);
}
