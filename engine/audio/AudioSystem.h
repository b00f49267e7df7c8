#pragma once
// The world's sound service: advances every playing source on unscaled time at the start of
// the frame, and at its end hands the listener-relative mix to the output (if there is one).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/World.h"

namespace tx {

class AudioMixer;
class AudioSource;
class AudioListener;

class AudioSystem final : public Service {
public:
    const char* name() const override { return "audio"; }
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    /// The output new systems open; a sound-card backend registers itself here when linked in.
    /// Without one (or when it cannot open a device) sound runs silently with the same state.
    static void setBackendFactory(BackendFactory factory);
    /// Replaces this world's output (tests render through an offline one); nullptr for none.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return m_backend.get(); }

    float listenerVolume() const { return m_listenerVolume; }
    void setListenerVolume(float volume);
    bool listenerPaused() const { return m_listenerPaused; }
    void setListenerPaused(bool paused) { m_listenerPaused = paused; }
    /// The app is in the background: every voice holds its place, whatever the listener says,
    /// and the output is told at once (frames may stop coming until the app is back).
    void setAppPaused(bool paused);
    bool appPaused() const { return m_appPaused; }
    /// The listener whose pose 3D sounds are heard from; nullptr hears from the origin.
    AudioListener* listener() const { return m_listeners.empty() ? nullptr : m_listeners.front(); }

    /// What was handed to the output at the end of the last frame.
    const std::vector<VoiceOutput>& voices() const { return m_out; }

    void beginFrame() override;
    void endFrame() override;

    // Used by AudioSource and AudioListener.
    void add(AudioSource& s);
    void remove(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);
    uint64_t nextVoiceId() { return m_nextVoiceId++; }
    long frame() const { return m_world.time().frameCount; }
    void reportOnce(bool& flag, const AudioSource& s, const std::string& text);

private:
    void advance(AudioSource& s, double dt);
    float attenuation(const AudioSource& s, float distance) const;

    World& m_world;
    std::unique_ptr<AudioBackend> m_backend;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
    std::vector<VoiceOutput> m_out;
    float m_listenerVolume = 1;
    // The project's main mixer, looked up again only when project.json names another.
    std::string m_masterPath;
    std::shared_ptr<AudioMixer> m_master;
    bool m_listenerPaused = false;
    bool m_appPaused = false;
    bool m_reportedListeners = false;
    uint64_t m_nextVoiceId = 1;
};

}  // namespace tx
