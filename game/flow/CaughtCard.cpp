/*
 * Covers the screen after a catch and then restarts the attempt. One clock of real seconds drives
 * both the drawing and the restart, so the red phase, the card and the return follow each other in
 * step. The card enters itself in OpenWindows when it starts and leaves it when removed. At the
 * end a CaughtRestart in the world is asked first, and a scene is loaded only if there is none or
 * it declines.
 */
#include "game/flow/CaughtCard.h"
#include "game/flow/OpenWindows.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/scene/SceneManager.h"
#include "game/player/Prompt.h"

TX_REGISTER(CaughtCard);

namespace {
constexpr const char* kSting = "audio/scare_stinger.wav";
}

void CaughtCard::describe(Schema<CaughtCard>& s) {
    s.field("caption", &CaughtCard::caption)
        .field("hint", &CaughtCard::hint, "the smaller line under the caption")
        .field("scareSeconds", &CaughtCard::scareSeconds, "real seconds of red before the card")
        .field("cardSeconds", &CaughtCard::cardSeconds, "real seconds of the card before the restart")
        .field("restartScene", &CaughtCard::restartScene, "empty: the scene that is playing");
    s.help("The caught card: a red flash, a card with the scare's sting, then the level starts again.");
}

CaughtCard& CaughtCard::show(World& world, std::string scene) {
    // A second catch gets the card already up, and the scene it asked for is ignored.
    if (CaughtCard* up = world.findFirst<CaughtCard>())
        return *up;
    SceneObject& o = world.createObject("CaughtCard");
    CaughtCard& card = *o.attach<CaughtCard>();
    card.restartScene = std::move(scene);
    return card;
}

void CaughtCard::removed() {
    if (auto* open = world().findService<OpenWindows>())
        open->closed(this);
}

void CaughtCard::start() {
    world().service<OpenWindows>().opened(this);
    // Flat, not from where the player stood: the sting belongs to the card.
    AudioSource* source = sceneObject().attach<AudioSource>();
    source->spatialBlend = 0;
    if (auto clip = Assets::load<AudioClip>(kSting))
        source->playOnce(clip);
}

void CaughtCard::update() {
    // Real time: the card runs its course even if the game was paused under it.
    m_shownFor += Time::unscaledDelta();
    // With the default times this comes 2.8 s after the catch (0.6 + 2.2).
    if (!m_restarted && m_shownFor >= scareSeconds + cardSeconds)
        restart();
}

void CaughtCard::restart() {
    // Set before anything else, so a card that is still updated after asking for a load does not
    // ask again.
    m_restarted = true;
    if (CaughtRestart* keeper = world().findFirst<CaughtRestart>(); keeper && keeper->restartAfterCatch()) {
        // The player was put back in the running scene, so no load will clear the card and it must
        // remove itself.
        remove(sceneObject());
        return;
    }
    std::string scene = restartScene.empty() ? SceneManager::activeSceneName() : restartScene;
    if (!SceneManager::loadScene(scene))
        remove(sceneObject());  // the load was refused (and said why): give the screen back
}

void CaughtCard::drawGui() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float px = prompt::fontSize(Screen::width(), Screen::height());
    std::shared_ptr<GuiSkin> previous = GUI::skin();
    // Skin and colour are shared GUI state; both are put back at the end so that other windows are
    // not drawn in the card's style.
    Color tint = GUI::color();
    GUI::setSkin(prompt::skinAt(px));
    if (m_shownFor < scareSeconds) {
        // The scare: a red wash that fades as the card comes up.
        float a = 1 - m_shownFor / std::max(scareSeconds, 1e-3f);
        // The factor a falls from 1 to 0 over the scare, taking the alpha from 0.95 to 0.55;
        // halfway through it is 0.75.
        GUI::setColor({6.0f, 0.6f, 0.5f, 0.55f + 0.4f * a});
        GUI::box({0, 0, w, h}, "");
    } else {
        GUI::setColor({1, 1, 1, 1});
        GUI::box({0, 0, w, h}, "");
        GUI::box({0, 0, w, h}, "");  // twice: near black, the level a shadow behind it
        // The width follows the font size but leaves a margin on narrow screens: at px 20 and w
        // 1920 the card is 320 by 100.
        float cardW = std::min(w * 0.9f, px * 16), cardH = px * 5;
        Rect card{(w - cardW) / 2, (h - cardH) / 2, cardW, cardH};
        GUI::setSkin(prompt::skinAt(std::round(px * 1.5f)));
        GUI::setColor({1.0f, 0.55f, 0.5f, 1});
        GUI::box(card, caption);
        GUI::setSkin(prompt::skinAt(px));
        GUI::setColor({0.85f, 0.85f, 0.85f, 1});
        GUI::label({card.x + px, card.y + cardH * 0.55f, cardW - 2 * px, px * 1.6f}, hint);
    }
    GUI::setColor(tint);
    GUI::setSkin(previous);
}
