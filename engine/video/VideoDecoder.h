#pragma once
// Reads a video file: its pictures one at a time as RGBA images, and its sound whole.
// Used on one thread at a time (the player's worker); knows nothing of scenes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace tx {

/// One decoded picture, rows bottom to top as textures keep them.
struct VideoFrame {
    double time = 0;  // presentation time [seconds from the start]
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;
};

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens a file with a video stream. False, with the reason in `error`, when it cannot.
    bool open(const std::string& fullPath, std::string& error);
    int width() const;
    int height() const;
    /// [seconds] 0 when the file does not say.
    double duration() const;
    /// How long one picture shows [seconds]; 1/25 when the file does not say.
    double frameInterval() const;

    /// Decodes the next picture into `frame` (its pixel buffer is reused). False at the end
    /// of the file or on a broken packet that ends the stream.
    bool next(VideoFrame& frame);
    /// Back to the first picture.
    bool rewind();

    /// The whole sound track as interleaved floats at its own rate, mono or stereo; empty
    /// when the file has none. Call before `next` (it reads the file through once).
    bool readAudio(std::vector<float>& samples, int& channels, int& frequency, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace tx
