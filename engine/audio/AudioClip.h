#pragma once
// A sound decoded into memory: what a source plays.
//
// Clips load from content/ through `Assets` (".wav", ".ogg", ".flac"), decoded once with
// libsndfile into 32-bit float samples and shared by every source that plays them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace tx {

/// A sound a level designer assigns to a source ("audio/step_concrete_1.wav").
class AudioClip final : public Asset {
public:
    /// A clip made in code. `samples` are interleaved, `frames` × `channels` long.
    ///  @param channels  [Limit: 1..8]
    ///  @param frequency [Limit: > 0] Samples per second per channel.
    static std::shared_ptr<AudioClip> create(std::string name, int channels, int frequency, std::vector<float> samples);
    /// Decodes a file; nullptr after writing the reason to `error`.
    static std::shared_ptr<AudioClip> decode(const std::string& fullPath, std::string& error);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    /// Frames (samples per channel).
    int frames() const { return static_cast<int>(m_data.size() / m_channels); }
    /// [seconds]
    float length() const { return static_cast<float>(frames()) / static_cast<float>(m_frequency); }
    /// Interleaved samples in [-1, 1].
    const std::vector<float>& data() const { return m_data; }
    /// Unique within a run; lets an output cache its copy of the clip without keeping it alive.
    uint64_t id() const { return m_id; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

    std::string m_name;
    int m_channels;
    int m_frequency;
    std::vector<float> m_data;
    uint64_t m_id;
};

}  // namespace tx
