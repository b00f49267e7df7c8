/*
 * Plays a creak from the player's own object while the player moves fast enough inside a trigger
 * volume. Entering and leaving keep a count of the player's colliders inside, and update() turns
 * the change of position per frame into a speed that decides whether to play.
 */
#include "game/enemies/NoisyFloor.h"

#include "engine/physics/Collider.h"

TX_REGISTER(NoisyFloor);

void NoisyFloor::describe(Schema<NoisyFloor>& s) {
    s.field("creak", &NoisyFloor::creak)
        .required()
        .field("volume", &NoisyFloor::volume, "the creak's volume setting; monsters hear it above their threshold")
        .field("minSpeed", &NoisyFloor::minSpeed, "walking slower than this makes no sound [units/s]");
    s.help("On a trigger volume: the floor creaks from the player's body while the player walks on it.");
}

// The player object itself: the top-most one tagged "Player" above the collider, so the
// marker a monster hangs under the player counts as the player.
SceneObject* NoisyFloor::playerOf(Collider& c) {
    SceneObject* found = nullptr;
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (t->sceneObject().hasTag("Player"))
            found = &t->sceneObject();
    return found;
}

void NoisyFloor::triggerEntered(Collider& other) {
    SceneObject* p = playerOf(other);
    // The first player object to enter is remembered for good, and any other is ignored from then
    // on.
    if (!p || (m_player && m_player.get() != p))
        return;
    // A player may have several colliders; only the first one in takes the starting position, so
    // time spent outside is not measured as movement.
    if (++m_inside > 1)
        return;
    m_player = p;
    m_lastPosition = p->transform().position();
    // The source is attached once and reused on later visits.
    if (!m_voice) {
        AudioSource* source = p->attach<AudioSource>();
        source->playOnStart = false;
        m_voice = source;
    }
}

void NoisyFloor::triggerLeft(Collider& other) {
    SceneObject* p = playerOf(other);
    if (p && p == m_player.get() && m_inside > 0)
        --m_inside;
}

void NoisyFloor::update() {
    SceneObject* p = m_player.get();
    if (!p || m_inside == 0 || !m_voice)
        return;
    Vector3 now = p->transform().position();
    Vector3 moved = now - m_lastPosition;
    // Only horizontal movement counts: 0.02 units in a 0.02 s frame is 1 unit/s, above the default
    // minSpeed of 0.5.
    moved.y = 0;
    // Stored before the early return below, so the next speed again covers a single frame.
    m_lastPosition = now;
    float dt = Time::delta();
    if (dt <= 0 || moved.length() / dt < minSpeed || m_voice->isPlaying())
        return;
    m_voice->clip = creak;
    m_voice->volume = volume;
    m_voice->play();
}
