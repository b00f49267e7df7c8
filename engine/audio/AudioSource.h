#pragma once
// Sound emitters and the ear that hears them.
//
// Play state follows unscaled time: a sound goes on while the game is paused (time scale 0).
// `isPlaying` and `time` advance at the start of each frame by the frame's real time, so a
// headless run gives exactly the same answers as one with a sound card.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace tx {

class AudioSystem;

enum class Rolloff { Inverse, Linear };

/// A sound in the level: footsteps, a creaking door, a creature's breath. 2D sounds are heard
/// the same everywhere; 3D ones fade with distance from the listener and come from their place.
class AudioSource final : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    AudioMixerGroup mixerGroup;
    bool mute = false;
    bool playOnStart = true;
    bool loop = false;
    float volume = 1;         // [Limit: >= 0] above 1 amplifies; the final mix is clamped
    float pitch = 1;          // playback speed; [Limit: >= 0] 0 holds the sound in place
    float spatialBlend = 0;   // 0 = 2D, 1 = 3D
    float minDistance = 1;    // 3D: full volume up to here [units]
    float maxDistance = 500;  // 3D: attenuation stops (inverse) or reaches silence (linear)
    Rolloff rolloff = Rolloff::Inverse;

    static void describe(Schema<AudioSource>& s);
    ~AudioSource() override;

    /// Starts `clip` from the beginning, also on a paused source. Without a clip nothing plays
    /// (reported once per source).
    void play();
    /// Stops the clip and every one-shot.
    void stop();
    /// Holds the clip and the one-shots where they are; `resume` resumes them.
    void pause();
    void resume();
    /// Plays `clip` once on top of whatever this source plays, at volume × `volumeScale`.
    void playOnce(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    /// True while the clip or a one-shot sounds (paused ones do not).
    bool isPlaying() const;
    /// Play position of the clip [seconds].
    float time() const;
    /// Moves the play position of the clip; clamped to the clip.
    void setTime(float seconds);

    /// Plays a clip at a point in space on a temporary 3D source, removed when it ends.
    static void playAt(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);

    void turnedOn() override;
    void turnedOff() override;
    /// A 3D source's ranges: full volume inside the inner sphere, fading out to the outer.
    void drawGizmos(DebugDraw& d) override;

private:
    friend class AudioSystem;
    struct Voice {
        uint64_t id = 0;  // 0: silent
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float volumeScale = 1;
        long startFrame = 0;
        bool seek = false;
    };
    bool checkPlayable(const std::shared_ptr<AudioClip>& c, const char* what);

    Voice m_main;
    std::vector<Voice> m_oneShots;
    bool m_paused = false;
    bool m_reportedNoClip = false;
    bool m_reportedDisabled = false;
    bool m_temporary = false;         // made by playAt; destroyed when silent
    AudioSystem* m_system = nullptr;  // set while enabled
    size_t m_slot = 0;                // position in the system's list
};

/// The ear of the scene, on the main camera. The volume and pause apply to every sound.
class AudioListener final : public Behaviour {
public:
    static void describe(Schema<AudioListener>& s);

    /// Master volume of the current world, [Limit: >= 0] 1 at start. Survives scene loads.
    static float volume();
    static void setVolume(float volume);
    /// While paused no sound advances or is heard.
    static bool paused();
    static void setPaused(bool paused);

    ~AudioListener() override;
    void turnedOn() override;
    void turnedOff() override;

private:
    friend class AudioSystem;
    AudioSystem* m_system = nullptr;  // set while enabled
};

}  // namespace tx

TX_ENUM_NAMES(tx::Rolloff, "Inverse", "Linear");
