#pragma once
// What the audio system hands to a sound output once a frame: the listener and every sounding
// voice, with gains and listener-relative positions already worked out. The output only follows;
// play state lives in `AudioSystem`, so a run without a device behaves exactly the same.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"

namespace tx {

class AudioClip;

struct VoiceOutput {
    uint64_t id;  // a new id for every start; the output restarts on a new id
    std::shared_ptr<AudioClip> clip;
    double time;  // play position [seconds]
    float gain;   // linear, every factor (listener volume too); may exceed 1
    float pitch;  // [Limit: > 0]
    bool loop;
    bool paused;
    bool seek;          // `time` was set by code this frame
    bool spatial;       // panned by `direction`; otherwise centred (2D)
    Vector3 direction;  // listener space, engine axes (+x right, +y up, +z forward)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Every voice that should be heard now; voices missing from the list stop. While the
    /// listener is paused every voice holds its place.
    virtual void submit(bool listenerPaused, const std::vector<VoiceOutput>& voices) = 0;
};

}  // namespace tx
