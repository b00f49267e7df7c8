/*
 * Turns changes in the monsters' senses into a caption and a marker that stay on screen for a
 * short time. update reads the stored preference, refreshes the list of watched monsters and
 * compares their flags with those of the frame before. A flag that has just risen goes to show,
 * and hide clears the display once the time is up.
 */
#include "game/enemies/SoundCues.h"

#include <cmath>

#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "game/enemies/skulk/EnemyAI.h"

using Brackwater::Skulk::Enemy::EnemyAI;

TX_REGISTER(SoundCues);

namespace {
constexpr const char* kPreference = "VisibleSoundCues";
}

void SoundCues::describe(Schema<SoundCues>& s) {
    s.field("marker", &SoundCues::marker, "an arrow at the screen's edge, pointing up at rest")
        .field("caption", &SoundCues::caption)
        .field("showSeconds", &SoundCues::showSeconds)
        .field("edgeInset", &SoundCues::edgeInset);
    s.op("SetCuesOn", &SoundCues::SetCuesOn);
    s.help(
        "Accessibility: shows where a monster that heard or saw the player is (stored preference VisibleSoundCues).");
}

bool SoundCues::cuesOn() {
    return Preferences::readInt(kPreference, 0) == 1;
}

void SoundCues::SetCuesOn(bool on) {
    Preferences::writeInt(kPreference, on ? 1 : 0);
    Preferences::save();
    // update returns early while the cues are off and would not time out what is still on screen.
    if (!on)
        hide();
}

void SoundCues::start() {
    m_watched.reserve(64);
    hide();
}

// Monsters come and go with the level; the list is refreshed a few times a second.
void SoundCues::refreshWatched() {
    std::erase_if(m_watched, [](const Watched& w) { return !w.brain; });
    for (SceneObject* o : sceneObject().world().objects()) {
        if (!o->activeWithParents())
            continue;
        EnemyAI* b = o->component<EnemyAI>();
        if (!b)
            continue;
        bool known = false;
        for (const Watched& w : m_watched)
            known |= w.brain.get() == b;
        if (!known)
            m_watched.push_back({b, false, false});  // one already on the player shows at once
    }
}

void SoundCues::update() {
    // The store is read again only when a preference changed, not every frame.
    if (unsigned long long r = Preferences::revision(); r != m_prefsRevision || !m_cuesKnown) {
        m_prefsRevision = r;
        m_cuesOn = cuesOn();
        // Forces the first read even if the revision still equals its initial 0.
        m_cuesKnown = true;
    }
    if (!m_cuesOn)
        return;
    if (Time::unscaledTime() >= m_nextRefresh) {
        refreshWatched();
        m_nextRefresh = Time::unscaledTime() + 0.25f;
    }
    for (Watched& w : m_watched) {
        EnemyAI* b = w.brain.get();
        if (!b)
            continue;
        // Sight wins when both flags rise in one frame, and the hearing cue is then dropped, since
        // both flags are stored below. If several monsters notice the player at once, the last in
        // the list is the one shown.
        if (b->playerDetected && !w.seen)
            show(*b, "something sees you");
        else if (b->isSeeking && !w.heard)
            show(*b, "something heard you");
        w.seen = b->playerDetected;
        w.heard = b->isSeeking;
    }
    if (m_until >= 0 && Time::unscaledTime() >= m_until)
        hide();
}

void SoundCues::show(const EnemyAI& brain, const char* text) {
    m_until = Time::unscaledTime() + showSeconds;
    if (Text* t = caption.get()) {
        t->setText(text);
        t->sceneObject().setActive(true);
    }
    // The caption is already up, so a missing marker or camera costs only the direction.
    RectTransform* m = marker.get();
    Camera* cam = Camera::main();
    if (!m || !cam)
        return;
    // The monster's bearing in the view, flattened: 0 straight ahead, 90 to the right.
    Vector3 local = cam->transform().toLocal(brain.transform().position());
    // x comes first so that 0 is forward: local x 3 and z 3 give 45 degrees, held in radians.
    float bearing = std::atan2(local.x, local.z);
    // Ahead is the top edge, behind the bottom, on an ellipse just inside the screen.
    auto* frame = dynamic_cast<RectTransform*>(m->parent());
    Rect area = frame ? frame->rect() : Rect{0, 0, 1920, 1080};
    // On 1920 by 1080 with an inset of 90 the radii are 870 and 450: a monster to the right puts
    // the marker at (870, 0), one straight ahead at (0, 450).
    float rx = area.width * 0.5f - edgeInset, ry = area.height * 0.5f - edgeInset;
    m->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    m->setAnchoredPosition({std::sin(bearing) * rx, std::cos(bearing) * ry});
    m->setLocalEulerAngles({0, 0, bearing * math::kRadToDeg});
    m->sceneObject().setActive(true);
}

void SoundCues::hide() {
    m_until = -1;
    if (Text* t = caption.get())
        t->sceneObject().setActive(false);
    if (RectTransform* m = marker.get())
        m->sceneObject().setActive(false);
}
