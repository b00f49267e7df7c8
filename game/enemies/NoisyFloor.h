#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "game/Game.h"

/// A loose grating or creaking boards: while the player walks on it, it creaks loudly from the
/// player's own body, so monsters within earshot hear the player. Sits on a trigger volume.
class NoisyFloor : public Behaviour {
public:
    std::shared_ptr<AudioClip> creak;
    float volume = 1.2f;    // above the monsters' audibility threshold to be heard
    float minSpeed = 0.5f;  // slower than this [units/s] the floor stays quiet (sneaking)

    static void describe(Schema<NoisyFloor>& s);
    void triggerEntered(Collider& other) override;
    void triggerLeft(Collider& other) override;
    void update() override;

    bool creaking() const { return m_voice && m_voice->isPlaying(); }

private:
    static SceneObject* playerOf(Collider& c);
    Ref<SceneObject> m_player;
    Ref<AudioSource> m_voice;  // on the player object: what the monsters listen for
    Vector3 m_lastPosition;
    int m_inside = 0;
};
