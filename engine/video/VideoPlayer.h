#pragma once
// The video player: a file under content/ decoded on a worker thread into a small queue of
// pictures, shown on a renderer's material (a TV screen) or a canvas picture (full screen),
// its sound played through an audio source. The picture follows game time: headless runs wait
// for the worker, so every run shows the same picture on the same frame; a window never waits
// and shows the latest picture that is ready.
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/video/VideoDecoder.h"

namespace tx {

/// Plays a video on a screen in the level or over the whole view, with its sound.
class VideoPlayer : public Behaviour {
public:
    /// A file under content/ ("streaming/video.mp4"), or a full path inside the content folder.
    std::string file;
    bool playOnStart = true;
    bool loop = false;
    Ref<Renderer> screenRenderer;   // its own material's main texture shows the picture
    Ref<TextureImage> screenImage;  // a canvas picture shows it
    Ref<AudioSource> soundSource;   // plays the sound track
    /// The end of the video: once when it stops, or at each wrap when looping. A file that
    /// cannot be played sends it too, so whoever waits for the end goes on.
    Event finished;

    static void describe(Schema<VideoPlayer>& s);
    ~VideoPlayer() override;
    void start() override;
    void update() override;
    void turnedOff() override;

    void Play();
    void Stop();
    void Pause();
    bool isPlaying() const { return m_playing; }
    /// Seconds of video played.
    double time() const { return m_clock; }
    /// Pictures shown since the start (or the last wrap); 0 before the first.
    int frame() const { return m_frame; }
    /// CPU time the decoding thread has spent for this player, every run together [seconds].
    double decoderCpuSeconds() const { return static_cast<double>(m_workerCpuNs.load(std::memory_order_relaxed)) * 1e-9; }
    /// What the picture is drawn into; empty before the first `Play`.
    const std::shared_ptr<Texture>& texture() const { return m_texture; }

private:
    static constexpr size_t kQueue = 3;  // pictures decoded ahead

    void fail(const std::string& why);
    void startWorker(bool readAudio);
    void stopWorker();
    void work(bool readAudio);
    void startSound();
    void reachEnd();

    // A ring of decoded pictures: the worker fills the slots after the counted ones, the main
    // thread shows and frees the counted ones from the head. A slot's pixels are only touched
    // by its side, so buffers are traded, never copied, and nothing is allocated once running.
    std::array<VideoFrame, kQueue> m_ring;
    size_t m_head = 0, m_count = 0;  // under m_mutex
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_quit = false;        // under m_mutex
    bool m_workerDone = false;  // under m_mutex
    bool m_audioReady = false;  // under m_mutex; m_audio* are the worker's until it is set
    std::vector<float> m_audio;
    int m_audioChannels = 1, m_audioFrequency = 0;
    std::shared_ptr<AudioClip> m_clip;
    std::atomic<int64_t> m_workerCpuNs{0};  // written by the worker after each picture

    // Main thread only.
    std::thread m_worker;
    std::unique_ptr<VideoDecoder> m_decoder;  // owned by the worker while it runs
    std::shared_ptr<Texture> m_texture;
    double m_clock = 0;
    double m_duration = 0;       // when the last picture has had its time
    double m_frameInterval = 0;
    double m_shownTime = -1;
    int m_frame = 0;
    bool m_playing = false;
    bool m_paused = false;
    bool m_failed = false;
};

}  // namespace tx
