/*
 * Plays a video by letting a worker thread decode pictures into a ring of slots while update shows
 * the latest one due on its own clock. The worker fills the slot behind the counted ones and
 * update takes from the head; m_mutex guards the counters and flags, and m_changed wakes whichever
 * side waits. The decoder belongs to the worker while it runs, so it is opened before startWorker
 * and rewound or replaced only after stopWorker. The sound is decoded whole before the first
 * picture and handed over once as a clip.
 */
#include "engine/video/VideoPlayer.h"

#include <time.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTexture.h"

namespace tx {

TX_REGISTER(VideoPlayer);

void VideoPlayer::describe(Schema<VideoPlayer>& s) {
    s.field("file", &VideoPlayer::file, "a video file under content/ (streaming/video.mp4)")
        .field("playOnStart", &VideoPlayer::playOnStart)
        .field("loop", &VideoPlayer::loop)
        .field("screenRenderer", &VideoPlayer::screenRenderer, "a renderer whose material shows the picture")
        .field("screenImage", &VideoPlayer::screenImage, "a canvas picture that shows it")
        .field("soundSource", &VideoPlayer::soundSource, "the source that plays its sound")
        .field("finished", &VideoPlayer::finished, "called at the end (each wrap when looping)")
        .help("Plays a video file on a screen in the level or over the view, with its sound.");
    // Reports a bad file name when the data is checked, before anything plays. An empty name is an
    // error only with playOnStart, since code may set the file later.
    s.check([](const VideoPlayer& v) -> std::string {
        std::string path = v.file;
        const std::string root = Application::contentPath() + "/";
        if (path.rfind(root, 0) == 0)
            path = path.substr(root.size());
        if (path.empty())
            return v.playOnStart ? "file: the VideoPlayer plays on start but names no video file" : "";
        std::string full, why;
        if (!Assets::locateFile(path, full, why))
            return "file: no video \"" + v.file + "\" under content/: " + why + didYouMeanFile(path);
        return "";
    });
    s.op("Play", &VideoPlayer::Play).op("Stop", &VideoPlayer::Stop).op("Pause", &VideoPlayer::Pause);
}

VideoPlayer::~VideoPlayer() { stopWorker(); }

void VideoPlayer::start() {
    if (playOnStart && !m_playing)
        Play();
}

void VideoPlayer::turnedOff() { Stop(); }

void VideoPlayer::fail(const std::string& why) {
    logError("cannot play video \"" + file + "\": " + why);
    m_failed = true;  // the end is sent at the next frame step, not inside the caller's Play
    // The frame step returns early unless m_playing is set, so a failed start counts as playing
    // until `finished` has fired.
    m_playing = true;
}

void VideoPlayer::Play() {
    // Play on a paused video resumes it; on a running one it falls through and starts over from
    // the beginning.
    if (m_playing && m_paused) {
        m_paused = false;
        if (soundSource)
            soundSource->resume();
        return;
    }
    // Must come before the decoder is replaced below, because a running worker is still using the
    // old one.
    Stop();
    m_clock = 0;
    m_frame = 0;
    m_shownTime = -1;
    m_clip.reset();

    std::string path = file;
    const std::string root = Application::contentPath() + "/";
    // A full path inside the content folder is cut to the part below it, so both forms name the
    // same file.
    if (path.rfind(root, 0) == 0)
        path = path.substr(root.size());
    std::string full, error;
    if (path.empty())
        return fail("no file is set");
    if (!Assets::resolvePath(path, full))
        return fail("videos are read from files under content/");
    auto decoder = std::make_unique<VideoDecoder>();
    if (!decoder->open(full, error))
        return fail(error);
    m_decoder = std::move(decoder);
    m_duration = m_decoder->duration();
    m_frameInterval = m_decoder->frameInterval();

    int w = m_decoder->width(), h = m_decoder->height();
    // A texture of the right size is reused, so replaying does not allocate another.
    if (!m_texture || m_texture->width() != w || m_texture->height() != h)
        m_texture = std::make_shared<Texture>(w, h, false);
    if (screenRenderer)
        screenRenderer->material()->setBaseTexture(m_texture);
    if (screenImage)
        screenImage->texture = std::make_shared<UiTexture>(m_texture);
    m_playing = true;
    startWorker(static_cast<bool>(soundSource));
}

void VideoPlayer::Stop() {
    stopWorker();
    // The source is stopped only while it still holds this video's clip; if other code has given
    // it another sound, that one plays on.
    if (m_playing && soundSource && m_clip && soundSource->clip == m_clip)
        soundSource->stop();
    m_playing = m_paused = m_failed = false;
}

void VideoPlayer::Pause() {
    if (!m_playing || m_paused)
        return;
    // Only the clock stops. The worker goes on decoding until the ring is full and then sleeps.
    m_paused = true;
    if (soundSource)
        soundSource->pause();
}

// ---- the worker -----------------------------------------------------------------------------
void VideoPlayer::startWorker(bool readAudio) {
    m_head = m_count = 0;
    m_quit = m_workerDone = m_audioReady = false;
    m_worker = std::thread([this, readAudio] { work(readAudio); });
}

// Ends the worker and empties the ring. A worker that has finished by itself is still joinable and
// must be joined too, as assigning to or destroying a joinable std::thread terminates the program.
void VideoPlayer::stopWorker() {
    if (!m_worker.joinable())
        return;
    {
        // Set under the lock so that the worker cannot miss it between testing its wait condition
        // and going to sleep.
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_worker.join();
    m_head = m_count = 0;
}

namespace {
int64_t threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

void VideoPlayer::work(bool readAudio) {
    // Only one worker runs at a time (stopWorker joins it): it adds its own time to the total.
    const int64_t before = m_workerCpuNs.load(std::memory_order_relaxed) - threadCpuNs();
    auto account = [&] { m_workerCpuNs.store(before + threadCpuNs(), std::memory_order_relaxed); };
    if (readAudio) {
        std::vector<float> samples;
        int channels = 1, frequency = 0;
        std::string error;
        bool ok = m_decoder->readAudio(samples, channels, frequency, error);
        std::lock_guard lock(m_mutex);
        if (ok) {
            m_audio = std::move(samples);
            m_audioChannels = channels;
            m_audioFrequency = frequency;
        }
        // Set on failure too, with m_audio left as it was; update tests this flag before it
        // touches the sound.
        m_audioReady = true;
    }
    for (;;) {
        size_t slot;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_quit || m_count < kQueue; });
            if (m_quit)
                return;
            // The first free slot, wrapping round: in a ring of 4, head 3 with 2 counted gives (3
            // + 2) % 4 = 1.
            slot = (m_head + m_count) % kQueue;
        }
        // Decoding runs without the lock, so the main thread can show queued pictures meanwhile.
        // The slot becomes visible to it only when m_count grows.
        bool ok = m_decoder->next(m_ring[slot]);  // an uncounted slot: the main thread leaves it alone
        account();
        {
            std::lock_guard lock(m_mutex);
            if (ok)
                ++m_count;
            else
                m_workerDone = true;
        }
        m_changed.notify_all();
        if (!ok)
            return;
    }
}

// ---- the frame step -------------------------------------------------------------------------
void VideoPlayer::update() {
    if (!m_playing || m_paused)
        return;
    if (m_failed) {
        // Cleared before the event, so that a handler calling Play does not have its new state
        // wiped.
        m_failed = m_playing = false;
        finished.fire();
        return;
    }
    m_clock += world().time().delta;
    // Headless runs wait for the worker so each frame shows the same picture every run.
    const bool wait = Application::isHeadless();
    bool shown = false, ended = false;
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_count > 0) {
                VideoFrame& f = m_ring[m_head];
                if (f.time > m_clock)
                    break;
                // With pictures at 0.04, 0.08 and 0.12 and the clock at 0.09, the first is
                // dropped, the second shown and the third stays queued.
                bool nextDue = m_count > 1 && m_ring[(m_head + 1) % kQueue].time <= m_clock;
                if (!nextDue) {  // only the latest due picture is shown
                    m_texture->swapPixels(f.pixels);
                    m_shownTime = f.time;
                    shown = true;
                }
                m_head = (m_head + 1) % kQueue;
                --m_count;
                m_changed.notify_all();
                continue;
            }
            if (m_workerDone) {
                // Waits for the longer of the stated duration and the last picture's full
                // interval, so a file without a duration still shows its last picture long enough.
                // The small margin absorbs rounding in the summed clock.
                ended = m_clock >= std::max(m_duration, m_shownTime + m_frameInterval) - 1e-6;
                break;
            }
            if (!wait)
                break;
            // The wait releases the lock while asleep, and the loop tests everything again after
            // waking.
            m_changed.wait(lock);
        }
    }
    if (shown) {
        m_texture->apply(false);
        ++m_frame;
    }
    // Comes before reachEnd, since restarting the worker there clears m_audioReady and a very
    // short video would lose its sound.
    startSound();
    if (ended)
        reachEnd();
}

void VideoPlayer::startSound() {
    // The clip doubles as the mark that the sound has started, so this acts once per Play and not
    // again on each loop.
    if (m_clip || !soundSource)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_audioReady || m_audio.empty() || m_audioFrequency <= 0)
            return;
    }
    // The worker is done with m_audio once m_audioReady is set.
    m_clip = AudioClip::create(file, m_audioChannels, m_audioFrequency, std::move(m_audio));
    soundSource->clip = m_clip;
    soundSource->play();
}

void VideoPlayer::reachEnd() {
    // The worker has already left its loop here, but it must be joined before the decoder is
    // rewound and a new thread started.
    stopWorker();
    if (loop && m_decoder && m_decoder->rewind()) {
        m_clock = 0;
        m_frame = 0;
        m_shownTime = -1;
        m_playing = true;
        startWorker(false);  // the sound was read on the first pass
        if (soundSource && m_clip)
            soundSource->play();
    } else {
        m_playing = false;
    }
    // Fired last, when the next pass is running or playback has ended, so a handler may call Play
    // or Stop without being overridden.
    finished.fire();
}

}  // namespace tx
