/*
 * Draws a paged menu of buttons, boxes and pictures from parallel lists, where entry i of each
 * list describes item i. Every GUI pass lays out the boxes, then the buttons, and draws boxes,
 * buttons, pictures and the preview in that order, so later ones lie on top. The rectangles are
 * kept between passes, and the stacked layouts read them back to place one item against another.
 * Clicks are handled while the buttons are drawn, and may change currentPage, which selects the
 * buttons to show. A list that is too short costs the items it fails to cover, not the whole menu.
 */
#include "game/flow/GUIThingsMenu.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Settings.h"
#include "engine/scene/SceneManager.h"

TX_REGISTER(GUIThingsMenu);

namespace {
// The lists are filled separately and may differ in length, so an index is tested here before it
// is used.
template <class T>
bool has(const std::vector<T>& v, size_t i) {
    return i < v.size();
}
// Towards zero, as the layout's numbers were measured.
int toInt(float f) {
    // The cast drops the fraction: 7.9 gives 7 and -7.9 gives -7, where rounding down would give
    // -8.
    return static_cast<int>(f);
}
}  // namespace

void GUIThingsMenu::describe(Schema<GUIThingsMenu>& s) {
    using G = GUIThingsMenu;
    s.field("guiSkin", &G::guiSkin)
        .field("ColorText", &G::ColorText)
        .field("Transparency", &G::Transparency, "alpha; in thousandths while UseStartAnimation")
        .field("UseStartAnimation", &G::UseStartAnimation, "fade in at each physics step")
        .field("speedAnimation", &G::speedAnimation, "thousandths of alpha per physics step")
        .field("_transparency", &G::_transparency)
        .field("CurButtons", &G::CurButtons)
        .field("labelsOfButtons", &G::labelsOfButtons)
        .field("width", &G::width)
        .field("height", &G::height)
        .field("PlusX", &G::PlusX)
        .field("PlusY", &G::PlusY)
        .field("UseCustomPlusPositions", &G::UseCustomPlusPositions,
               "the first 10 buttons keep PlusX/PlusY only when set")
        .field("UseCustomPosition", &G::UseCustomPosition)
        .field("xPos", &G::xPos)
        .field("yPos", &G::yPos)
        .field("opt", &G::opt)
        .field("btnDo", &G::btnDo)
        .field("SceneNumbers", &G::SceneNumbers, "build indices")
        .field("changebtnpage", &G::changebtnpage)
        .field("qualitynum", &G::qualitynum)
        .field("IsPlaySound", &G::IsPlaySound)
        .field("PlaySound", &G::PlaySound)
        .field("startbtnpage", &G::startbtnpage)
        .field("boxName", &G::boxName)
        .field("CurBoxes", &G::CurBoxes)
        .field("textOfBoxes", &G::textOfBoxes)
        .field("WidthBoxes", &G::WidthBoxes)
        .field("HeightBoxes", &G::HeightBoxes)
        .field("XposBoxes", &G::XposBoxes)
        .field("YposBoxes", &G::YposBoxes)
        .field("UseCustomPosBox", &G::UseCustomPosBox)
        .field("boxopt", &G::boxopt)
        .field("TextureCount", &G::TextureCount)
        .field("Textures", &G::Textures)
        .field("UseCustomPositionTexture", &G::UseCustomPositionTexture)
        .field("XpositionTexture", &G::XpositionTexture)
        .field("YpositionTexture", &G::YpositionTexture)
        .field("WidthTexture", &G::WidthTexture)
        .field("HeightTexture", &G::HeightTexture)
        .field("UseBoxBehind", &G::UseBoxBehind)
        .field("NearButtonTextureNum", &G::NearButtonTextureNum, "1-based button numbers")
        .field("nearbtnplacement", &G::nearbtnplacement)
        .field("UsePreviewTexture", &G::UsePreviewTexture)
        .field("previewtexture", &G::previewtexture)
        .field("widthPreviewTexture", &G::widthPreviewTexture)
        .field("heightPreviewTexture", &G::heightPreviewTexture)
        .field("previewplacement", &G::previewplacement);
    s.help("A picture menu of paged buttons, boxes and pictures, laid out in every GUI pass.");
}

// The menu may be the scene's only GUI: its passes need the service from the first frame.
void GUIThingsMenu::created() {
    world().service<GuiSystem>();
}

void GUIThingsMenu::notConfigured(const std::string& what) {
    // The callers run in every GUI pass, so each distinct message is remembered and logged once.
    if (std::find(m_reported.begin(), m_reported.end(), what) != m_reported.end())
        return;
    m_reported.push_back(what);
    logWarning(what + " is not configured (a list is too short); it is skipped");
}

// The precondition of buttonRect, which indexes these lists unchecked. UseCustomPosition decides
// which pair of offsets is needed. RectsOfButtons counts too, because the layout writes into it
// without growing it. As these are length tests, a configured button means that all the buttons
// before it are configured as well.
bool GUIThingsMenu::buttonConfigured(size_t i) const {
    return has(labelsOfButtons, i) && has(width, i) && has(height, i) && has(RectsOfButtons, i) &&
           has(startbtnpage, i) && (UseCustomPosition ? has(xPos, i) && has(yPos, i) : has(PlusX, i) && has(PlusY, i));
}

void GUIThingsMenu::update() {
    // Only the first ten buttons lose offsets they were not told to keep.
    for (size_t i = 0; i < 10; ++i) {
        // A missing entry counts as false. The zero is written into the lists themselves on every
        // frame, so an offset set at run time is lost too unless its flag is on; buttons from
        // index 10 on keep theirs.
        bool keep = has(UseCustomPlusPositions, i) && UseCustomPlusPositions[i];
        if (!keep && has(PlusX, i) && has(PlusY, i))
            PlusX[i] = PlusY[i] = 0;
    }
}

void GUIThingsMenu::physicsUpdate() {
    // Both values are in thousandths here. From 0, with Transparency 1000 and speedAnimation 20,
    // the fade takes 50 steps. The test comes before the addition, so the last step may pass the
    // target by less than one speedAnimation.
    if (UseStartAnimation && _transparency < Transparency)
        _transparency += speedAnimation;
}

// Chooses one of three layouts: boxes at their own coordinates, one frame around the current
// page's buttons, or a centred column of boxes.
void GUIThingsMenu::layOutBoxes(int W, int H) {
    if (UseCustomPosBox) {
        // A negative count is raised to 0 first, since casting it to size_t would give a huge
        // number.
        for (size_t i = 0; i < static_cast<size_t>(std::max(CurBoxes, 0)); ++i) {
            // Boxes at custom positions do not depend on each other, so a gap skips just this one.
            if (!has(XposBoxes, i) || !has(YposBoxes, i) || !has(WidthBoxes, i) || !has(HeightBoxes, i) ||
                !has(RectsBoxes, i))
                continue;
            RectsBoxes[i] = {static_cast<float>(XposBoxes[i]), static_cast<float>(YposBoxes[i]),
                             static_cast<float>(WidthBoxes[i]), static_cast<float>(HeightBoxes[i])};
        }
        return;
    }
    if (boxopt == BoxOption::AboveTheAllComponents) {
        // The edges start inside out, so the first button found replaces all four and later ones
        // can only widen the frame.
        pageBoxLeft = pageBoxTop = 10000;
        pageBoxRight = pageBoxBottom = -10000;
        for (size_t i = 0; i < static_cast<size_t>(std::max(CurButtons, 0)); ++i) {
            if (!buttonConfigured(i) || startbtnpage[i] != currentPage)
                continue;
            // Boxes are laid out before buttons, so these are the rectangles of the previous pass
            // and the frame follows a moved button one pass later.
            const Rect& r = RectsOfButtons[i];
            pageBoxLeft = std::min(pageBoxLeft, toInt(r.x));
            pageBoxTop = std::min(pageBoxTop, toInt(r.y));
            pageBoxRight = std::max(pageBoxRight, toInt(r.x + r.width));
            pageBoxBottom = std::max(pageBoxBottom, toInt(r.y + r.height));
        }
        return;
    }
    for (size_t i = 0; i < static_cast<size_t>(std::max(CurBoxes, 0)); ++i) {
        if (!has(WidthBoxes, i) || !has(HeightBoxes, i) || !has(RectsBoxes, i))
            break;  // every later box stacks on this one
        const int w = WidthBoxes[i], h = HeightBoxes[i];
        // Box 0 is centred vertically and each later one starts at the bottom edge of the one
        // before. With H 600 and heights 100 and 50 they start at 250 and 350.
        int y = i == 0 ? H / 2 - h / 2 : toInt(RectsBoxes[i - 1].y) + toInt(RectsBoxes[i - 1].height);
        RectsBoxes[i] = {static_cast<float>(W / 2 - w / 2), static_cast<float>(y), static_cast<float>(w),
                         static_cast<float>(h)};
    }
}

// Gives button i its rectangle. Except at custom positions, a button after the first is placed
// from the stored rectangle of button i - 1, so callers must go in rising order.
Rect GUIThingsMenu::buttonRect(size_t i, int W, int H) const {
    const int w = width[i], h = height[i];
    const auto f = [](int v) { return static_cast<float>(v); };
    if (UseCustomPosition)
        return {f(xPos[i]), f(yPos[i]), f(w), f(h)};
    const Rect* prev = i > 0 ? &RectsOfButtons[i - 1] : nullptr;
    // The bottom edge of the previous button plus this one's offset: y 150, height 40 and PlusY 10
    // give 200.
    const int below = prev ? toInt(prev->y) + toInt(prev->height) + PlusY[i] : 0;
    switch (opt) {
        case Option::Center:
            // The top edge sits near a quarter of the screen height: H 600, h 40 and no offset
            // give 150 - 10 = 140.
            if (!prev)
                return {f(W / 2 + PlusX[0] - w / 2), f(H / 4 + PlusY[0] - h / 4), f(w), f(h)};
            return {f(W / 2 + PlusX[i] - w / 2), f(below), f(w), f(h)};
        case Option::UpperRightCorner:
        case Option::UpperLeftCorner: {
            // On the right the width is taken off so that the button ends at the screen edge, and
            // a negative PlusX moves it inward: W 800, w 100 and PlusX -10 give x 690.
            int x = opt == Option::UpperRightCorner ? W + PlusX[i] - w : PlusX[i];
            return {f(x), f(prev ? below : PlusY[0] + 30), f(w), f(h)};
        }
        case Option::BottomRightCorner:
        case Option::BottomLeftCorner: {
            int x = opt == Option::BottomRightCorner ? W + PlusX[i] - w : PlusX[i];
            // The bottom corners stack upward, yet PlusY still counts downward, so a gap needs a
            // negative value. With H 600 and heights of 40, button 0 at offset 0 starts at 560 and
            // button 1 at offset -10 starts at 510.
            int y = prev ? toInt(prev->y) - h + PlusY[i] : H + PlusY[0] - h;
            return {f(x), f(y), f(w), f(h)};
        }
    }
    // Reached only when opt holds none of the listed values; the button then gets an empty
    // rectangle.
    return {};
}

void GUIThingsMenu::layOutButtons(int W, int H) {
    const size_t n = static_cast<size_t>(std::max(CurButtons, 0));
    size_t configured = 0;
    // Stops at the first gap, as no button after it can be configured either. The number in the
    // warning counts from 0.
    while (configured < n && buttonConfigured(configured))
        ++configured;
    if (configured < n)
        notConfigured("button " + std::to_string(configured));
    // The centred column places button 0 last, so the buttons under it follow where it was in
    // the previous pass; a moved first button settles one pass later.
    const bool firstLast = !UseCustomPosition && opt == Option::Center;
    // In the other layouts button 0 goes first, so the rest stack on its position from this same
    // pass.
    if (!firstLast && configured > 0)
        RectsOfButtons[0] = buttonRect(0, W, H);
    for (size_t i = 1; i < configured; ++i)
        RectsOfButtons[i] = buttonRect(i, W, H);
    if (firstLast && configured > 0)
        RectsOfButtons[0] = buttonRect(0, W, H);
}

void GUIThingsMenu::drawButtons() {
    for (size_t i = 0; i < static_cast<size_t>(std::max(CurButtons, 0)); ++i) {
        if (!buttonConfigured(i))
            break;
        // Tested before GUI::button is called, so a button of another page is neither drawn nor
        // clickable.
        if (startbtnpage[i] != currentPage)
            continue;
        // The call both draws the button and reports a click, so everything below runs only for a
        // clicked button.
        if (!GUI::button(RectsOfButtons[i], labelsOfButtons[i]))
            continue;
        const ListOfDo what = has(btnDo, i) ? btnDo[i] : ListOfDo::ChangeLevel;
        // A missing action is reported on the click, not at layout. The ChangeLevel chosen above
        // as a fallback is never carried out, because the loop moves on here.
        if (!has(btnDo, i)) {
            notConfigured("the action of button " + std::to_string(i));
            continue;
        }
        switch (what) {
            case ListOfDo::ChangeLevel:
                if (has(SceneNumbers, i))
                    SceneManager::loadScene(SceneNumbers[i]);
                else
                    notConfigured("the scene of button " + std::to_string(i));
                break;
            case ListOfDo::ExitApplication:
                Application::quit();
                break;
            case ListOfDo::ChangePage:
                // The new page applies at once: the buttons still to come in this loop are
                // compared with it.
                if (has(changebtnpage, i))
                    currentPage = changebtnpage[i];
                else
                    notConfigured("the page of button " + std::to_string(i));
                break;
            case ListOfDo::ChangeQuality:
                if (has(qualitynum, i))
                    Quality::selectLevel(qualitynum[i], true);
                else
                    notConfigured("the quality of button " + std::to_string(i));
                break;
        }
        // Comes after the action, and also when that action was skipped for want of its list
        // entry.
        if (has(IsPlaySound, i) && IsPlaySound[i] && has(PlaySound, i) && PlaySound[i])
            AudioSource::playAt(PlaySound[i], transform().position());
    }
}

void GUIThingsMenu::drawPictures() {
    for (size_t i = 0; i < static_cast<size_t>(std::max(TextureCount, 0)); ++i) {
        // These lists are needed for either way of placing a picture. One that does not reach i
        // cannot reach i + 1, so the loop ends.
        if (!has(WidthTexture, i) || !has(HeightTexture, i) || !has(UseBoxBehind, i) || !has(Textures, i)) {
            notConfigured("picture " + std::to_string(i));
            break;
        }
        const float tw = static_cast<float>(WidthTexture[i]), th = static_cast<float>(HeightTexture[i]);
        Rect r;
        if (UseCustomPositionTexture) {
            if (!has(XpositionTexture, i) || !has(YpositionTexture, i)) {
                notConfigured("picture " + std::to_string(i));
                continue;
            }
            r = {static_cast<float>(XpositionTexture[i]), static_cast<float>(YpositionTexture[i]), tw, th};
        } else {
            // Beside a button, a picture without a texture is dropped together with its box; at a
            // custom position the box is still drawn.
            if (!Textures[i])
                continue;
            // Button numbers count from 1, so 3 means RectsOfButtons[2]. A missing entry becomes
            // 0, which the range test below rejects.
            const int number = has(NearButtonTextureNum, i) ? NearButtonTextureNum[i] : 0;
            if (number < 1 || number > CurButtons || !buttonConfigured(static_cast<size_t>(number - 1)) ||
                !has(nearbtnplacement, i)) {
                notConfigured("picture " + std::to_string(i) + " (its button number)");
                continue;
            }
            const Rect& b = RectsOfButtons[static_cast<size_t>(number - 1)];
            // The picture touches the button from outside: on the left its right edge meets the
            // button's left edge, and above or below it the left edges line up.
            switch (nearbtnplacement[i]) {
                case TextureNearButtonPlacement::Left:
                    r = {b.x - tw, b.y, tw, th};
                    break;
                case TextureNearButtonPlacement::Right:
                    r = {b.x + b.width, b.y, tw, th};
                    break;
                case TextureNearButtonPlacement::Up:
                    r = {b.x, b.y - th, tw, th};
                    break;
                case TextureNearButtonPlacement::Down:
                    r = {b.x, b.y + b.height, tw, th};
                    break;
                case TextureNearButtonPlacement::Inside:
                    // Takes the button's whole rectangle, so WidthTexture and HeightTexture play
                    // no part.
                    r = b;
                    break;
            }
        }
        // Drawn before the texture so that it lies behind it.
        if (UseBoxBehind[i])
            GUI::box(r, "");
        if (Textures[i])
            GUI::drawTexture(r, Textures[i].get());
    }
}

void GUIThingsMenu::drawPreview(int W, int H) {
    if (!UsePreviewTexture)
        return;
    const int pw = widthPreviewTexture, ph = heightPreviewTexture;
    int x = 0, y = 0;
    // The side placements centre the preview vertically, so H 600 and ph 200 give y 200; the
    // others sit flush with the screen edges or above the buttons.
    switch (previewplacement) {
        case PreviewTexturePlacement::LeftSide:
            x = 0, y = H / 2 - ph / 2;
            break;
        case PreviewTexturePlacement::RightSide:
            x = W - pw, y = H / 2 - ph / 2;
            break;
        case PreviewTexturePlacement::MiddleOfTheTop:
            x = W / 2 - pw / 2, y = 0;
            break;
        case PreviewTexturePlacement::MidBottom:
            x = W / 2 - pw / 2, y = H - ph;
            break;
        case PreviewTexturePlacement::UpperRightCorner:
            x = W - pw, y = 0;
            break;
        case PreviewTexturePlacement::UpperLeftCorner:
            x = 0, y = 0;
            break;
        case PreviewTexturePlacement::BottomRightCorner:
            x = W - pw, y = H - ph;
            break;
        case PreviewTexturePlacement::BottomLeftCorner:
            x = 0, y = H - ph;
            break;
        case PreviewTexturePlacement::AboveTheHighestButton: {
            float top = 10000, left = 10000, right = -100000;
            for (size_t i = 0; i < static_cast<size_t>(std::max(CurButtons, 0)) && buttonConfigured(i); ++i) {
                const Rect& b = RectsOfButtons[i];
                top = std::min(top, b.y);
                left = std::min(left, b.x);
                if (b.x > right)
                    right = b.x + b.width;
            }
            x = toInt(right + left) / 2 - pw / 2;
            // Leaves 30 pixels between the preview and the highest button: a top of 140 and ph 80
            // give y 30.
            y = toInt(top) - 30 - ph;
            break;
        }
    }
    // Stored before the texture is tested, so the corner is up to date even when there is nothing
    // to draw.
    m_previewCorner = {static_cast<float>(x), static_cast<float>(y)};
    if (previewtexture)
        GUI::drawTexture({m_previewCorner.x, m_previewCorner.y, static_cast<float>(pw), static_cast<float>(ph)},
                         previewtexture.get());
}

void GUIThingsMenu::drawGui() {
    const int W = Screen::width(), H = Screen::height();
    if (guiSkin)
        GUI::setSkin(guiSkin);
    layOutBoxes(W, H);
    layOutButtons(W, H);
    // With the animation on, 500 means an alpha of 0.5; otherwise Transparency is already the
    // alpha.
    const float alpha = UseStartAnimation ? _transparency / 1000 : Transparency;
    GUI::setColor({ColorText.r, ColorText.g, ColorText.b, alpha});
    // Must make the same choice as layOutBoxes, or the boxes drawn would not be the ones just
    // placed.
    if (UseCustomPosBox || boxopt != BoxOption::AboveTheAllComponents) {
        for (size_t i = 0; i < static_cast<size_t>(std::max(CurBoxes, 0)); ++i) {
            if (!has(RectsBoxes, i) || !has(textOfBoxes, i)) {
                notConfigured("box " + std::to_string(i));
                break;
            }
            GUI::box(RectsBoxes[i], textOfBoxes[i]);
        }
    } else if (currentPage >= 0 && has(boxName, static_cast<size_t>(currentPage))) {
        // The title is picked by page number. The sign is tested before the cast, which would turn
        // a negative page into a huge index.
        GUI::box(PageFrame(), boxName[static_cast<size_t>(currentPage)]);
    } else {
        notConfigured("the box title of page " + std::to_string(currentPage));
    }
    drawButtons();
    // Back to opaque white, so the pictures and the preview keep their own colours and take no
    // part in the fade.
    GUI::setColor({1, 1, 1, 1});
    drawPictures();
    drawPreview(W, H);
}
