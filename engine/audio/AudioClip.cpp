/*
 * Decodes .wav, .ogg and .flac files into interleaved float clips and registers that as the asset
 * loader for AudioClip. decode checks the extension, reads the whole file through libsndfile and
 * passes the samples to create, which checks the format and builds the clip. Clips made in code go
 * through create as well, so both kinds obey the same limits and draw their ids from one counter.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

namespace tx {
namespace {
std::atomic<uint64_t> g_nextClipId{1};

bool supportedExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower-casing lets ".WAV" pass; the unsigned char parameter matters because tolower is
    // undefined for most negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav" || ext == ".ogg" || ext == ".flac";
}

const bool g_loader =
    Assets::registerLoader<AudioClip>([](const std::string& fullPath, std::string& error) -> std::shared_ptr<Asset> {
        return AudioClip::decode(fullPath, error);
    });
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : m_name(std::move(name)),
      m_channels(channels),
      m_frequency(frequency),
      m_data(std::move(data)),
      m_id(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if (channels < 1 || channels > 8 || frequency <= 0)
        return nullptr;
    // Drops a trailing partial frame, so the size is a multiple of the channel count: 7 samples in
    // stereo become 6.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::decode(const std::string& fullPath, std::string& error) {
    (void)g_loader;
    if (!supportedExtension(fullPath)) {
        error = "not a sound file this engine reads; use .wav, .ogg or .flac";
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(fullPath.c_str(), SFM_READ, &info);
    if (!file) {
        error = std::string("cannot decode: ") + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 8 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        error = "unsupported channel count or sample rate";
        return nullptr;
    }
    std::vector<float> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    // Fewer frames than the header promised may arrive; the buffer shrinks to what was read, so no
    // zero-filled tail is left as silence.
    data.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0)) * static_cast<size_t>(info.channels));
    std::string name = std::filesystem::path(fullPath).stem().string();
    return create(std::move(name), info.channels, info.samplerate, std::move(data));
}

}  // namespace tx
