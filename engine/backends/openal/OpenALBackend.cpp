/*
 * Keeps one OpenAL source per voice id and one buffer per clip id, and brings them into line with
 * the voice list passed in each frame. submit starts unknown voices through start, which gets its
 * samples from bufferFor, then refreshes the known ones and drops those missing from the list.
 * Voices are stamped with a frame counter, which is how missing ones are found. Two ways of
 * opening give either the system's device, or a loopback device that mixes only when render is
 * called. The methods that touch sources or buffers rely on this backend's context being current.
 */
#include "engine/backends/openal/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace tx {
namespace {
// OpenAL caps a source at its max gain (1 by default); ours may be louder on purpose. The mix
// itself is clamped when it is converted to the device's 16-bit output, never wrapped.
constexpr float kMaxSourceGain = 1000;

// Runs while globals are being set up, so the backend is registered without a call from elsewhere.
// The order of globals between source files is not fixed, so setBackendFactory must not depend on
// another file's globals being ready.
const bool g_registered = [] {
    AudioSystem::setBackendFactory([]() -> std::unique_ptr<AudioBackend> { return OpenALBackend::open(); });
    return true;
}();

// Opening the default device tries every system driver, and the sound libraries under it print
// each failure on stderr (ALSA's "cannot find card", ...). Unless a log level was asked for
// (ALSOFT_LOGLEVEL above 0), those lines are hidden: the game says in one line when it runs silent.
ALCdevice* openDefaultDevice() {
    const char* level = std::getenv("ALSOFT_LOGLEVEL");
    if (level && std::atoi(level) > 0)
        return alcOpenDevice(nullptr);
    // Text already waiting must reach the real stderr before it is redirected.
    std::fflush(stderr);
    // A copy of the descriptor, needed to put stderr back. Redirection happens only if both
    // descriptors are valid. It holds for the whole process, so other threads' stderr output is
    // lost meanwhile too.
    int saved = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        ::dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    // Flushed while still redirected, or buffered library text would appear after the restore.
    std::fflush(stderr);
    if (saved >= 0 && null >= 0)
        ::dup2(saved, STDERR_FILENO);
    if (null >= 0)
        ::close(null);
    if (saved >= 0)
        ::close(saved);
    return device;
}

// Accepts a null device and then returns null, so callers check only the context. On failure the
// device stays the caller's to close.
ALCcontext* makeContext(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context)
        return nullptr;
    // The distance model belongs to the current context, so this has to come first.
    alcMakeContextCurrent(context);
    alDistanceModel(AL_NONE);
    return context;
}
}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::open() {
    (void)g_registered;
    ALCdevice* device = openDefaultDevice();
    ALCcontext* context = makeContext(device, nullptr);
    if (!context) {
        // No backend object owns the device yet, so it is closed here.
        if (device)
            alcCloseDevice(device);
        Log::info("no sound device could be opened; the game runs silent");
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context, false));
}

// Fails with nullptr and no log line when the rate is not positive, or when the library lacks the
// loopback extension.
std::unique_ptr<OpenALBackend> OpenALBackend::openLoopback(int sampleRate) {
    if (sampleRate <= 0 || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    auto openLoop =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openLoop ? openLoop(nullptr) : nullptr;
    // Stereo 16-bit must match what render's callers allocate; the final 0 ends the list.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = makeContext(device, attributes);
    if (!context) {
        if (device)
            alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context, true));
}

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : m_device(device), m_context(context), m_loopback(loopback) {}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
// The context has to be released before it can be destroyed, and the device closes last.
OpenALBackend::~OpenALBackend() {
    alcMakeContextCurrent(m_context);
    for (auto& [id, v] : m_voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [id, b] : m_buffers)
        alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

// Converts a clip once and caches it by clip id. The cache holds only a weak pointer, so it does
// not keep the clip alive; submit removes the entry later. Folding takes the average: four
// channels of 0.8, 0.4, 0 and 0 give 0.3.
unsigned OpenALBackend::bufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = m_buffers.find(clip->id()); it != m_buffers.end())
        return it->second.buffer;
    // Two channels stay stereo (and are not panned); more are folded to mono.
    int in = clip->channels(), out = in == 2 ? 2 : 1;
    const std::vector<float>& data = clip->data();
    std::vector<int16_t> pcm(static_cast<size_t>(clip->frames()) * out);
    for (size_t f = 0; f < static_cast<size_t>(clip->frames()); ++f)
        for (int c = 0; c < out; ++c) {
            float x = 0;
            if (out == in)
                x = data[f * in + c];
            else
                for (int k = 0; k < in; ++k)
                    x += data[f * in + k] / in;
            // Clamped first, so 1.2 becomes 32767 where it would otherwise overflow 16 bits; -1
            // becomes -32767.
            pcm[f * out + c] = static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767));
        }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so pcm may go out of scope afterwards.
    alBufferData(buffer, out == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    m_buffers[clip->id()] = {clip, buffer};
    return buffer;
}

// On success the voice is in m_voices; on failure it is not, and submit tries again in later
// frames that still list it. Such a late start uses that frame's v.time as its offset.
void OpenALBackend::start(const VoiceOutput& v, bool paused) {
    // Clears any older error, so the check below speaks only for alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!m_reportedNoSources)
            Log::warning("the sound device has no free voices; some sounds are not heard");
        m_reportedNoSources = true;
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(v.clip)));
    // Positions are then offsets from the listener, so the listener itself is not moved.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_MAX_GAIN, kMaxSourceGain);
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(v.time));
    if (!paused)  // a held source starts from its offset once it is played
        alSourcePlay(source);
    m_voices[v.id] = {source, m_frame, paused};
}

// The voice list must be complete: a voice left out is stopped and its source deleted. Sources are
// removed before buffers, so that an expired clip's buffer is no longer attached to one.
void OpenALBackend::submit(bool listenerPaused, const std::vector<VoiceOutput>& voices) {
    alcMakeContextCurrent(m_context);
    ++m_frame;
    for (const VoiceOutput& v : voices) {
        bool paused = listenerPaused || v.paused;
        auto it = m_voices.find(v.id);
        if (it == m_voices.end()) {
            start(v, paused);
            it = m_voices.find(v.id);
            if (it == m_voices.end())
                continue;
        } else if (v.seek) {
            alSourcef(it->second.source, AL_SEC_OFFSET, static_cast<float>(v.time));
        }
        Voice& voice = it->second;
        voice.seen = m_frame;
        alSourcef(voice.source, AL_GAIN, v.gain);
        alSourcef(voice.source, AL_PITCH, v.pitch);
        alSourcei(voice.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        // Engine space is left-handed with +z forward; OpenAL's listener looks down -z.
        float length = v.direction.length();
        // The direction is scaled to length 1, as distance is already in the gain: (0, 0, 5)
        // becomes (0, 0, -1), straight ahead. A direction near zero cannot be divided by its
        // length, so the sound sits at the listener.
        if (v.spatial && length > 1e-6f)
            alSource3f(voice.source, AL_POSITION, v.direction.x / length, v.direction.y / length,
                       -v.direction.z / length);
        else
            alSource3f(voice.source, AL_POSITION, 0, 0, 0);
        // Acts only on a change, because alSourcePlay on a source already playing starts it again
        // from the beginning.
        if (paused != voice.paused) {
            paused ? alSourcePause(voice.source) : alSourcePlay(voice.source);
            voice.paused = paused;
        }
    }
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (it->second.seen == m_frame) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        it = m_voices.erase(it);
    }
    // A clip nobody holds any more has no voice left either: its buffer can go.
    for (auto it = m_buffers.begin(); it != m_buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = m_buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Leaves out untouched unless this is a loopback backend and frames is positive. out needs room
// for 2 * frames values.
void OpenALBackend::render(int16_t* out, int frames) {
    if (!m_loopback || frames <= 0)
        return;
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m_device, "alcRenderSamplesSOFT"));
    alcMakeContextCurrent(m_context);
    renderSamples(m_device, out, frames);
}

}  // namespace tx
