#pragma once
// Writes a short MP4 (MPEG-4 Part 2 picture, AAC sound) from pictures and samples made in
// code: the shipped test video and the benchmark's clips, never downloaded.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tx::videogen {

struct Clip {
    int width = 320, height = 240;
    int fps = 25;
    int frames = 100;
    int bitRate = 600000;
    /// Fills `rgb` (width x height x 3, top row first) with picture `index`.
    std::function<void(int index, std::vector<uint8_t>& rgb)> picture;
    /// Mono samples in [-1, 1] at 44100 Hz for the whole clip; empty for a silent clip.
    std::vector<float> sound;
};

/// False, with the reason in `error`, when the file cannot be written.
bool write(const std::string& path, const Clip& clip, std::string& error);

}  // namespace tx::videogen
