#pragma once
// The legacy animation player: a component holding named clips and playing one at a time,
// without a state machine.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/PoseMixer.h"

namespace tx {

/// How a clip goes on past its end. ClipSetting takes the clip's own loop flag.
/// Stop stops at the end and holds the last pose; Hold holds it and keeps playing.
enum class EndMode { ClipSetting, Stop, Repeat, Bounce, Hold };

/// Plays named clips on its object: a lever's pull, a hand's swing, a prop's loop.
class AnimationPlayer : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip;                // the default clip; also playable by its name
    std::vector<std::shared_ptr<AnimationClip>> clips;  // each playable by its name
    bool playOnStart = true;                      // play the default clip when the component starts
    EndMode atEnd = EndMode::ClipSetting;

    static void describe(Schema<AnimationPlayer>& s);
    void start() override;
    void turnedOn() override;
    void turnedOff() override;

    /// Plays the default clip; false (with a log line) when there is none.
    bool play();
    /// Plays the named clip from its start, stopping any other; a clip already playing goes
    /// on without rewinding. False (with a log line, once per name) for an unknown name.
    bool play(const std::string& name);
    /// Stops playing; the pose stays where it is.
    void stop();
    void stop(const std::string& name);
    bool isPlaying() const { return m_playing != nullptr; }
    bool isPlaying(const std::string& name) const;
    AnimationClip* clipNamed(const std::string& name) const;
    /// Adds `c` under `name` (its own name when empty).
    void addClip(std::shared_ptr<AnimationClip> c, const std::string& name = {});

    // Called by the animation system.
    void evaluate(float dt);

private:
    void Play(const std::string& name);  // the scene-callable form: an empty name plays the default
    void Stop() { stop(); }
    std::shared_ptr<AnimationClip> find(const std::string& name, std::string* shownAs = nullptr) const;
    EndMode effectiveEnd() const;

    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> m_added;
    std::shared_ptr<AnimationClip> m_playing;
    std::string m_playingName;
    int m_slot = -1;
    double m_time = 0;      // seconds since the clip started
    double m_previous = 0;  // at the frame before
    bool m_fresh = false;
    PoseMixer m_mixer;
    std::vector<std::string> m_reported;
};

}  // namespace tx

TX_ENUM_NAMES(tx::EndMode, "ClipSetting", "Stop", "Repeat", "Bounce", "Hold");
