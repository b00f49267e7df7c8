#pragma once
// Input recordings: every frame's input events and frame time, in a small text format that
// people can also write by hand (docs/input-recording.md). `play --record FILE` writes one
// with a `Recorder`; `run --input FILE` replays one with a `Replay`, frame for frame, so the
// same recording gives the same run bit for bit.
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace tx {

struct RecordedFrame {
    double frameTime = 1.0 / 60.0;  // seconds of real time, as passed to World::frame
    std::vector<InputEvent> events;
};

struct Recording {
    int screenWidth = 0;  // 0: not recorded
    int screenHeight = 0;
    std::vector<RecordedFrame> frames;
};

/// What one recording may ask for; more is refused as a fault, never allocated.
inline constexpr size_t kMaxRecordedFrames = 1'000'000;  // over four hours at 60 frames a second
inline constexpr size_t kMaxEventsPerFrame = 256;
inline constexpr size_t kMaxRecordingBytes = 32u << 20;  // about two hours of recorded play
inline constexpr size_t kMaxRecordingFaults = 100;       // then the file is plainly not a recording

/// Parses a recording. Every fault is appended to `errors` as "name:line: message"; false
/// if there was any (then `out` is not to be used).
bool parseRecording(std::istream& in, const std::string& name, Recording& out, std::vector<std::string>& errors);
bool loadRecording(const std::string& path, Recording& out, std::vector<std::string>& errors);

/// Writes the header (format version, screen size) and frames.
void writeRecordingHeader(std::ostream& out, int screenWidth, int screenHeight);
void writeRecordedFrame(std::ostream& out, const RecordedFrame& frame);
void writeRecording(std::ostream& out, const Recording& recording);

/// Writes a recording while the game runs: open it, then call `recordFrame` after each
/// `World::frame`. Each frame is flushed, so a crash keeps what came before it.
class Recorder {
public:
    /// Starts a recording at `path` (replacing the file), with the current screen size.
    /// False, after a log line, if the file cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return m_out.is_open(); }
    /// Records the frame just run: `frameTime` is what was passed to `world.frame`, the events
    /// are those the world's input step took in.
    void recordFrame(World& world, double frameTime);
    void close();
    long framesWritten() const { return m_frames; }

private:
    std::ofstream m_out;
    std::string m_path;
    long m_frames = 0;
    RecordedFrame m_frame;
};

/// Feeds a recording back into a world, one frame at a time.
class Replay {
public:
    explicit Replay(Recording recording);
    size_t frameCount() const { return m_recording.frames.size(); }
    bool finished() const { return m_next >= m_recording.frames.size(); }
    /// The recorded time of the next frame, or `fallback` once the recording has run out.
    double nextFrameTime(double fallback) const;
    /// Queues the next frame's events in `world`'s input and moves on; nothing once finished.
    void feed(World& world);
    const Recording& recording() const { return m_recording; }

private:
    Recording m_recording;
    size_t m_next = 0;
};

}  // namespace tx
