#pragma once
// Sound output through OpenAL Soft. It only follows what `AudioSystem` decides each frame:
// a new voice id starts a source, a missing one stops it, and gains, pitches and positions are
// refreshed every frame. Distance attenuation is already in each voice's gain, so OpenAL only
// pans (listener-relative positions, no distance model).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace tx {

class OpenALBackend final : public AudioBackend {
public:
    /// The system's default output; nullptr (after one log line) when there is none.
    static std::unique_ptr<OpenALBackend> open();
    /// An output that mixes only when asked (`render`), for tests and capturing sound.
    ///  @param sampleRate [Limit: > 0] frames per second.
    static std::unique_ptr<OpenALBackend> openLoopback(int sampleRate);
    ~OpenALBackend() override;

    void submit(bool listenerPaused, const std::vector<VoiceOutput>& voices) override;
    /// Loopback outputs: mixes `frames` frames of interleaved stereo 16-bit samples into `out`.
    void render(int16_t* out, int frames);
    size_t sourceCount() const { return m_voices.size(); }

private:
    struct Voice {
        unsigned source;
        uint64_t seen;
        bool paused;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned buffer;
    };
    OpenALBackend(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback);
    unsigned bufferFor(const std::shared_ptr<AudioClip>& clip);
    void start(const VoiceOutput& v, bool paused);

    ALCdevice_struct* m_device;
    ALCcontext_struct* m_context;
    bool m_loopback;
    uint64_t m_frame = 0;
    bool m_reportedNoSources = false;
    std::unordered_map<uint64_t, Voice> m_voices;    // by voice id
    std::unordered_map<uint64_t, Buffer> m_buffers;  // by clip id
};

}  // namespace tx
