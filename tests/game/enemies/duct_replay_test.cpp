// The two chase levels played from a recorded input, headless: the crawler behind the player
// in the duct catches them and the duct starts again; the shambler in the corridor catches them,
// the scare shows and the next level loads.
#include <gtest/gtest.h>

#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/math/Random.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Sim.h"

using namespace tx;
using namespace tx::test;

namespace {
// The project, the caught-in-the-duct recording and its screen, as `tethrix run --input` sets
// them up; the caller loads the scene.
Recording recordedSetUp(Sim& sim) {
    Random::seed(5);
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    EXPECT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    Recording recording;
    std::vector<std::string> errors;
    EXPECT_TRUE(loadRecording("content/recordings/duct_caught.input", recording, errors));
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    return recording;
}
}  // namespace

TEST(DuctLevel, TheRecordedRunIsCaughtAndTheDuctRestarts) {
    Sim sim;
    Recording recording = recordedSetUp(sim);
    const int duct = Project::buildIndexOf("duct");
    ASSERT_TRUE(SceneManager::loadNow(sim.world, duct));
    Ref<SceneObject> crawler = sim.world.find("Crawler");
    ASSERT_TRUE(crawler);
    Replay replay(std::move(recording));
    bool restarted = false;
    while (!replay.finished() && !restarted) {
        double dt = replay.nextFrameTime(0.02);
        replay.feed(sim.world);
        sim.world.frame(dt);
        restarted = !crawler && sim.world.find("Crawler");
    }
    EXPECT_TRUE(restarted) << "the crawler never reached the player\n" << sim.logText();
    EXPECT_EQ(sim.world.sceneName, "duct");
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// The chase level from the same recording: the shambler behind the player catches them, the
// scare shows, and two seconds later the next level of the build loads.
TEST(ChaseLevel, TheRecordedRunEndsCaughtWithTheScareAndTheNextLevel) {
    Sim sim;
    Recording recording = recordedSetUp(sim);
    const int chase = Project::buildIndexOf("Chase");
    ASSERT_TRUE(SceneManager::loadNow(sim.world, chase));
    Replay replay(std::move(recording));
    double scareAt = -1, loadedAt = -1;
    std::string loaded;
    while (!replay.finished() && loadedAt < 0) {
        double dt = replay.nextFrameTime(0.02);
        replay.feed(sim.world);
        sim.world.frame(dt);
        if (sim.world.sceneBuildIndex != chase) {
            loadedAt = sim.world.time().time;
            loaded = sim.world.sceneName;
            continue;
        }
        if (scareAt >= 0)
            continue;
        for (SceneObject* o : sim.world.objects())
            if (o->name() == "Scare" && o->activeFlag()) {
                scareAt = sim.world.time().time;
                EXPECT_FALSE(sim.world.find("Shambler")) << "the monster that caught the player is gone";
            }
    }
    ASSERT_GT(scareAt, 0) << "the shambler never reached the player\n" << sim.logText();
    EXPECT_EQ(loaded, Project::settings().scenes[static_cast<size_t>(chase + 1)].name);
    EXPECT_NEAR(loadedAt - scareAt, 2.0, 0.05);
}
