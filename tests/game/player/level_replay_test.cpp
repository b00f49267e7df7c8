// The shipped level walked by the shipped recording, headless, as `tethrix run Level --input`
// would: the player must end in the exit room having switched the lamp on, jumped, crouched
// through the duct and heard the floors change.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "game/player/FP_Controller.h"
#include "game/player/FP_FootSteps.h"
#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {
// What one replay leaves behind for the tests. Surfaces, sounds and crouched add up over the whole
// walk, so something that happens in a single frame is kept, while lampOn is read once after the
// last frame.
struct Walk {
    std::vector<Vector3> positions;  // every frame
    std::set<std::string> surfaces;
    std::set<std::string> sounds;    // clip paths handed to the output
    bool crouched = false;
    bool lampOn = false;
};

// Plays the recording against a fresh world and samples the player after each frame. The checks in
// here are EXPECT because gtest's ASSERT needs a function that returns void, so after a failed
// load the replay still goes on.
Walk replayLevel(const char* recordingFile) {
    Walk walk;
    Sim sim;
    // The same start each time: a checkpoint stored by one walk would start the next one there.
    Preferences::openInMemory();
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    EXPECT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    Recording recording;
    std::vector<std::string> errors;
    EXPECT_TRUE(loadRecording(recordingFile, recording, errors)) << (errors.empty() ? "" : errors[0]);
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    EXPECT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("Level")));
    Replay replay(std::move(recording));
    while (!replay.finished()) {
        // The time step comes from the replay, and the input is fed before the frame that reads
        // it. Fed afterwards, every key or touch would act one frame late and the walk would drift
        // from the recorded one.
        double dt = replay.nextFrameTime(0.02);
        replay.feed(sim.world);
        sim.world.frame(dt);
        // Looked up again each frame, by name. If the player is gone the walk stops early, so
        // positions can be short or even empty.
        SceneObject* player = sim.world.find("Player");
        if (!player)
            break;
        walk.positions.push_back(player->transform().position());
        auto* motor = player->component<FP_Controller>();
        walk.surfaces.insert(motor->GetSurfaceTag());
        walk.crouched |= motor->IsCrouching();
        for (const VoiceOutput& v : sim.world.service<AudioSystem>().voices())
            if (v.clip)
                walk.sounds.insert(v.clip->path());
    }
    // Looked at only now, so a lamp switched on and off again counts as off, and so does a missing
    // bulb.
    SceneObject* lamp = sim.world.find("DarkBulb");
    walk.lampOn = lamp && lamp->activeWithParents();
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
    return walk;
}
}  // namespace

TEST(Level, TheRecordedWalkEndsInTheExitRoomAfterEveryPath) {
    Walk walk = replayLevel("content/recordings/walk_level.input");
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(walk.positions.empty());
    Vector3 end = walk.positions.back();
    std::string trace;
    for (size_t i = 0; i < walk.positions.size(); i += 25)
        trace += std::to_string(i) + ": " + cat(walk.positions[i]) + "\n";
    // The exit room: x 0..7, z 31..37, floor at 1.
    EXPECT_GT(end.z, 31.5f) << trace;
    EXPECT_GT(end.x, 0.5f) << trace;
    EXPECT_LT(end.x, 6.5f) << trace;
    EXPECT_NEAR(end.y, 1.0f + 0.08f + 0.9f, 0.05f) << "on the exit room's floor\n" << trace;
    EXPECT_TRUE(walk.lampOn) << "the lamp switch was pressed";
    EXPECT_TRUE(walk.crouched);
    for (const char* floor : {"Concrete", "Metal", "Water", "Carpet"})
        EXPECT_TRUE(walk.surfaces.count(floor)) << floor;
    for (const char* clip : {"audio/jump.wav", "audio/step_water_1.wav", "audio/step_carpet_1.wav"}) {
        bool heard = false;
        // Cutting six characters drops the variant number and the extension:
        // "audio/step_water_1.wav" becomes "audio/step_water", so any of the numbered water steps
        // will do. Which one plays is not fixed by the test.
        for (const std::string& s : walk.sounds)
            heard |= s.find(std::string(clip).substr(0, std::string(clip).size() - 6)) != std::string::npos;
        EXPECT_TRUE(heard) << clip;
    }
}

TEST(Level, ReplayingTheSameRecordingGivesTheSameWalkBitForBit) {
    Walk a = replayLevel("content/recordings/walk_level.input");
    Walk b = replayLevel("content/recordings/walk_level.input");
    // Must be fatal: the loop indexes b with a's length.
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i)
        ASSERT_TRUE(a.positions[i] == b.positions[i]) << "frame " << i;
}

TEST(Level, TheBulbOverTheDuctStuttersAndGoesOut) {
    Sim sim;
    sim.dt = 0.02f;
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    applyProjectSettings(sim.world);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("Level")));
    SceneObject* bulb = sim.world.find("DuctBulb");
    ASSERT_NE(bulb, nullptr);
    Light* light = bulb->component<Light>();
    std::set<float> seen;
    for (int i = 0; i < 300; ++i) {  // one whole 6 s loop
        sim.step();
        // The set keeps each distinct intensity once, so its size is the number of different
        // levels seen.
        seen.insert(light->intensity);
    }
    EXPECT_TRUE(seen.count(0.0f)) << "it goes out";
    EXPECT_TRUE(seen.count(2.0f));
    // Beyond 0 and 2 there must be at least two other levels. A bulb that merely switched between
    // on and off would give 2 and fail here.
    EXPECT_GE(seen.size(), 4u);
}
