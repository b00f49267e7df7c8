#pragma once
// One level of the campaign played from its recorded input, headless, as
// `tethrix run SCENE --input FILE` would play it: the project settings, a fixed random seed,
// the recording's screen size, then frame after frame until the recording ends. Every scene
// shown is noted in order, so a test can check that the level was left for the next one.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/math/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/GameStart.h"
#include "tests/support/Sim.h"

namespace tx::test {

struct CampaignRun {
    std::vector<std::string> scenes;  // in the order they were shown, the first one included
    int frames = 0;
    int levelFrames = 0;        // of those, the frames the level itself was shown
    Vector3 lastInLevel;        // where "Player" stood on the level's last frame
    int errors = 0;
    std::string log;
};

/// Called before each frame while the level is shown, to watch it.
using LevelWatcher = std::function<void(World&)>;

/// True when two positions are the same bit for bit.
inline bool sameBits(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Plays `scene` from `recordingFile` in a fresh world, on whatever store is open (open an
/// empty one first to start as a new player). Stops when the recording ends.
inline CampaignRun playCampaignLevel(const std::string& scene, const std::string& recordingFile,
                                     const LevelWatcher& watch = {}, unsigned seed = 5) {
    CampaignRun run;
    Sim sim;
    Random::seed(seed);
    Recording recording;
    std::vector<std::string> faults;
    if (!loadRecording(recordingFile, recording, faults)) {
        run.errors = 1;
        run.log = faults.empty() ? recordingFile + ": cannot be read" : faults[0];
        return run;
    }
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    if (!startBuildListScene(sim.world, scene)) {
        run.errors = 1;
        run.log = sim.logText();
        return run;
    }
    run.scenes.push_back(SceneManager::activeSceneName());
    Replay replay(std::move(recording));
    while (!replay.finished()) {
        if (run.scenes.size() == 1) {
            if (SceneObject* player = sim.world.find("Player"))
                run.lastInLevel = player->transform().position();
            if (watch)
                watch(sim.world);
            ++run.levelFrames;
        }
        double dt = replay.nextFrameTime(1.0 / 60);
        replay.feed(sim.world);
        sim.world.frame(dt);
        ++run.frames;
        const std::string shown = SceneManager::activeSceneName();
        if (run.scenes.back() != shown)
            run.scenes.push_back(shown);
    }
    run.errors = sim.errors();
    run.log = sim.logText();
    return run;
}

/// True once level list entry `index` (0 is the first level) is open in the stored preferences.
inline bool levelOpen(int index) {
    return index == 0 || Preferences::readInt("UnlockLevel" + std::to_string(index), 0) == 1;
}

}  // namespace tx::test
