#pragma once
// Helpers for tests that play sound in a headless Sim: small clips made in code, sources,
// reading what the audio service handed to the output, and configuring a component from a
// JSON snippet the way a scene file would.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/Sim.h"

namespace tx::test {

inline AudioSystem& audio(Sim& sim) {
    return sim.world.service<AudioSystem>();
}

/// A mono clip of `seconds` at a low rate (the play state only needs its length).
inline std::shared_ptr<AudioClip> makeClip(float seconds, std::string name = "clip", int rate = 1000) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate + 0.5f), 0.25f);
    return AudioClip::create(std::move(name), 1, rate, std::move(samples));
}

/// A source on a new object, not yet playing.
inline AudioSource& spawnSource(Sim& sim, std::shared_ptr<AudioClip> clip = nullptr, Vector3 position = {}) {
    SceneObject& o = sim.spawn("Speaker", position);
    auto& s = sim.add<AudioSource>(o);
    s.clip = std::move(clip);
    return s;
}

/// Gains handed to the output at the end of the last frame for voices playing `clip`.
inline std::vector<float> heardGains(Sim& sim, const std::shared_ptr<AudioClip>& clip) {
    std::vector<float> gains;
    for (const VoiceOutput& v : audio(sim).voices())
        if (v.clip == clip)
            gains.push_back(v.gain);
    return gains;
}
inline const VoiceOutput* heardVoice(Sim& sim, const std::shared_ptr<AudioClip>& clip) {
    for (const VoiceOutput& v : audio(sim).voices())
        if (v.clip == clip)
            return &v;
    return nullptr;
}

/// Reads scene-data fields into a component; assets load from content/, faults are collected.
class SnippetReader : public ReadContext {
public:
    std::vector<std::string> faults;
    void error(const std::string& m) override { faults.push_back(path() + ": " + m); }
    Object* resolve(const std::string& text, const TypeInfo&) override {
        error("no object with id '" + text + "'");
        return nullptr;
    }
    std::shared_ptr<Asset> loadAsset(const std::string& p, std::type_index kind) override {
        std::string why;
        auto a = Assets::load(p, kind, &why);
        if (!a)
            error("asset '" + p + "': " + why);
        return a;
    }
    void configure(Component& c, const Json& fields) {
        const TypeInfo& t = c.typeInfo();
        for (auto& [key, value] : fields.items()) {
            push(key);
            if (const FieldInfo* f = t.findField(key))
                f->type->read(f->address(static_cast<Object*>(&c)), value, *this);
            else
                error("unknown field");
            pop();
        }
    }
};

}  // namespace tx::test
