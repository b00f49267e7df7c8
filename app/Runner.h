#pragma once
// What `run` and `play` share: options every run takes and the steps around the frame loop.
// Engine modules hook in here (scene loading, input replay, screenshots).
#include <string>

#include "app/Command.h"
#include "engine/core/World.h"

namespace tx::app {

struct RunOptions {
    std::string scene;  // name from the build list, a path, or empty for the first scene
    // Screenshot: written after the first frame at or past `screenshotAt` game seconds.
    std::string screenshot;
    double screenshotAt = 1;
    int width = 1280, height = 720;
};

/// "WxH" into width and height; false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

/// --quiet, --log FILE. False (after a message) on a bad value.
bool parseCommonOptions(Args& args, RunOptions& opt);
/// Sets the world up for a run; false (after a message) if it cannot start.
bool startGame(World& world, const RunOptions& opt);
void beforeFrame(World& world, const RunOptions& opt);
void afterFrame(World& world, const RunOptions& opt);
void finishGame(World& world, const RunOptions& opt);

}  // namespace tx::app
