// Input recordings from anywhere (`run --input FILE`): any bytes must give fault lines or a
// recording that replays, never a crash, a hang, an exception or unbounded memory.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Recording.h"
#include "engine/scene/World.h"

using namespace tx;

namespace {

/// Reads what a behaviour would, so every touch, key and axis path runs.
struct Reader : Behaviour {
    float sum = 0;
    void update() override {
        sum += Input::axis("Horizontal") + Input::axis("Mouse X");
        for (const Touch& t : Input::touches())
            sum += t.delta.x;
        sum += Input::held("space") ? 1.0f : 0.0f;
        sum += static_cast<float>(Input::typedText().size());
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxRecordingBytes)
        return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Recording recording;
    std::vector<std::string> errors;
    bool ok = parseRecording(in, "fuzz.input", recording, errors);
    if (ok != errors.empty() || errors.size() > kMaxRecordingFaults + 1 || recording.frames.size() > kMaxRecordedFrames)
        __builtin_trap();
    if (ok) {
        // A replay of the first frames; a long wait costs parsing only.
        World world;
        world.makeCurrent();
        world.createObject("Reader").attach<Reader>();
        world.service<InputSystem>().setMobileMode(recording.screenWidth % 2 == 1);
        Replay replay(std::move(recording));
        for (int i = 0; i < 120 && !replay.finished(); ++i) {
            double dt = replay.nextFrameTime(1.0 / 60.0);
            replay.feed(world);
            world.frame(dt);
            if (Input::fingersDown() > kMaxFingers + 1)  // ten fingers and the mouse's
                __builtin_trap();
        }
    }
    Log::clear();  // the log keeps lines in memory for tests
    return 0;
}
