#pragma once
// Mixer assets (content/audio/*.mixer.json): a tree of groups that sources are routed to, each
// with a volume in decibels, and named parameters that game code sets at run time.
//
//     { "groups": [ { "name": "Master" },
//                   { "name": "Effects", "parent": "Master", "volume": -3 } ],
//       "parameters": [ { "name": "Volume", "group": "Master" } ] }
//
// The first group is the root. A parameter drives its group's volume [dB]; at -80 dB or below
// the group is silent. A source's gain is multiplied by its group's gain and every ancestor's.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Registry.h"

namespace tx {

struct AudioMixerGroupInfo {
    std::string name;
    int parent = -1;   // index into the mixer's groups; -1 for the root
    float volume = 0;  // [dB]
};

/// Decibels to a linear gain; -80 dB and below is silence.
float decibelsToGain(float decibels);

/// The sound mix a settings screen adjusts ("Volume" in decibels).
class AudioMixer final : public Asset {
public:
    /// Parses mixer JSON; nullptr after writing the reason to `error`.
    static std::shared_ptr<AudioMixer> parse(const Json& json, std::string& error);
    /// The project's main mixer (project.json "audio": {"mixer": "audio/main.mixer.json"}):
    /// sources routed to no group play through its root, so its "Volume" is the master volume.
    /// nullptr when the project names none.
    static std::shared_ptr<AudioMixer> projectMixer();
    /// The path project.json gives for it; nullptr when it names none. No allocation.
    static const std::string* projectMixerPath();
    /// Gain of the root group with its parameter applied.
    float rootGain() const { return groupGain(0); }

    /// Sets an exposed parameter [dB]. False, with one log line per unknown name, if the mixer
    /// has no such parameter; a value that is not a number is ignored.
    bool setParameter(std::string_view name, float value);
    /// False (and `value` untouched) if the mixer has no such parameter.
    bool readParameter(std::string_view name, float& value) const;

    const std::vector<AudioMixerGroupInfo>& groups() const { return m_groups; }
    /// Index of a named group, or -1.
    int findGroup(std::string_view name) const;
    /// Linear gain of a group with its ancestors.
    float groupGain(int group) const;

private:
    friend struct AudioMixerGroup;
    struct Parameter {
        std::string name;
        int group;
    };
    const Parameter* findParameter(std::string_view name) const;

    std::vector<AudioMixerGroupInfo> m_groups;
    std::vector<Parameter> m_parameters;
    mutable std::set<std::string, std::less<>> m_reported;  // unknown names, logged once
};

/// Where a source's sound goes: a group of a mixer. Scene data:
///     "mixerGroup": { "mixer": "audio/main.mixer.json", "group": "Effects" }
/// Without a mixer the source goes straight to the listener.
struct AudioMixerGroup {
    std::shared_ptr<AudioMixer> mixer;
    std::string group = "Master";

    static void describe(Schema<AudioMixerGroup>& s);
    /// Gain of the group with its ancestors; 1 without a mixer. An unknown group name falls back
    /// to the mixer's root, reported once.
    float gain() const;
};

}  // namespace tx
