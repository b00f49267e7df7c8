#pragma once
// What `run` and `play` share: options every run takes and the steps around the frame loop.
// Engine modules hook in here (scene loading, input replay, screenshots).
#include <memory>
#include <string>

#include "app/Command.h"
#include "engine/input/Recording.h"
#include "engine/scene/World.h"

namespace tx::app {

struct RunOptions {
    std::string scene;      // name from the build list, a path, or empty for the first scene
    std::string prefsPath;  // preferences store; empty for the player's own
    /// Recorded input fed in frame by frame (`run --input FILE`); none if empty.
    std::shared_ptr<Replay> replay;
    // Screenshot: written after the first frame at or past `screenshotAt` game seconds.
    std::string screenshot;
    double screenshotAt = 1;
    int width = 1280, height = 720;
    /// Draw through a GLES 3.0 context, as phones do, instead of desktop GL (`--gles`).
    bool gles = false;
};

/// Reads the recording at `path` into `opt.replay`; false after printing every fault.
bool loadReplay(const std::string& path, RunOptions& opt);
/// The next frame's time: the recording's while one is replayed, else `fallback`.
double nextFrameTime(const RunOptions& opt, double fallback);
/// "WxH" into width and height; false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

/// --quiet, --log FILE, --prefs PATH, --gles. False (after a message) on a bad value.
bool parseCommonOptions(Args& args, RunOptions& opt);
/// Sets the world up for a run; false (after a message) if it cannot start.
bool startGame(World& world, const RunOptions& opt);
void beforeFrame(World& world, const RunOptions& opt);
void afterFrame(World& world, const RunOptions& opt);
void finishGame(World& world, const RunOptions& opt);

}  // namespace tx::app
