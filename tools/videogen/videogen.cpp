// Writes the shipped test video: four seconds of a dead channel on an old television, with a
// pale shape that drifts closer through the snow, and the hiss and hum of the set.
//   videogen [OUT]   (default content/streaming/video.mp4)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/videogen/VideoWriter.h"

namespace {

// A fixed generator, so the file comes out the same on every machine.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "content/streaming/video.mp4";
    tx::videogen::Clip clip;
    clip.width = 320;
    clip.height = 240;
    clip.fps = 25;
    clip.frames = 100;
    clip.bitRate = 250000;
    Noise picNoise;
    std::vector<float> snowRow(static_cast<size_t>(clip.width));
    clip.picture = [&](int i, std::vector<uint8_t>& rgb) {
        float t = static_cast<float>(i) / static_cast<float>(clip.frames);
        float radius = 20 + 70 * t;  // the shape comes closer
        for (int y = 0; y < clip.height; ++y) {
            float roll = 0.5f + 0.5f * std::sin((static_cast<float>(y) + i * 6.0f) * 0.05f);  // rolling bar
            if (y % 3 == 0)  // coarse grains: finer snow only costs bytes
                for (float& v : snowRow)
                    v = picNoise.next();
            for (int x = 0; x < clip.width; ++x) {
                float snow = snowRow[static_cast<size_t>(x / 3 * 3)];
                float dx = (x - clip.width * 0.5f) / radius, dy = (y - clip.height * 0.45f) / (radius * 1.4f);
                float shape = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
                float v = 0.22f + 0.25f * snow * (0.6f + 0.4f * roll) + 0.5f * shape * t;
                uint8_t g = static_cast<uint8_t>(std::min(1.0f, v) * 255);
                uint8_t* p = &rgb[(static_cast<size_t>(y) * clip.width + x) * 3];
                p[0] = static_cast<uint8_t>(g * 0.85f);
                p[1] = g;
                p[2] = static_cast<uint8_t>(std::min(255.0f, g * 1.1f));
            }
        }
    };
    Noise hiss;
    const int rate = 44100;
    clip.sound.resize(static_cast<size_t>(rate) * clip.frames / clip.fps);
    for (size_t k = 0; k < clip.sound.size(); ++k) {
        float s = static_cast<float>(k) / rate;
        clip.sound[k] = 0.18f * (hiss.next() * 2 - 1) + 0.08f * std::sin(2 * 3.14159265f * 50 * s);
    }
    std::string error;
    if (!tx::videogen::write(out, clip, error)) {
        std::fprintf(stderr, "videogen: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}
