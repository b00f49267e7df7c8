// The shipped game played from the shipped recordings, headless, as two runs of
// `tethrix run --input content/recordings/progress_N.input --prefs FILE` would: the first run
// starts a new game, pauses, inverts the look, resumes and leaves the level; the second run,
// on the same stored preferences, finds the next level open and starts it.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/LevelProgress.h"
#include "tests/support/PrefsSim.h"

using namespace tx;
using namespace tx::test;

namespace {

struct ProgramRun {
    std::vector<std::string> scenes;  // in the order they were shown
    bool pausedInLevel = false;       // time and sound stopped together
    bool lockedAtStart = true;        // the annex button when the level list was first seen
    int errors = 0;
};

// One run of the program: a fresh world from the first build-list scene, the store on disk.
ProgramRun play(const std::string& recordingFile, const std::string& store) {
    ProgramRun run;
    Sim sim;
    EXPECT_TRUE(Preferences::open(store));
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    EXPECT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    Recording recording;
    std::vector<std::string> errors;
    EXPECT_TRUE(loadRecording(recordingFile, recording, errors)) << (errors.empty() ? "" : errors[0]);
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    EXPECT_TRUE(SceneManager::loadNow(sim.world, 0));
    bool sawList = false;
    Replay replay(std::move(recording));
    while (!replay.finished()) {
        double dt = replay.nextFrameTime(1.0 / 60);
        replay.feed(sim.world);
        sim.world.frame(dt);
        const std::string scene = SceneManager::activeSceneName();
        if (run.scenes.empty() || run.scenes.back() != scene)
            run.scenes.push_back(scene);
        if (scene == "Level" && Time::timeScale() == 0 && AudioListener::volume() == 0)
            run.pausedInLevel = true;
        if (!sawList)
            if (SceneObject* list = sim.world.find("Level window"))
                if (auto* w = list->getComponent<MenuWindow>(); w && w->enabled()) {
                    sawList = true;
                    run.lockedAtStart = w->Elements.at(1).locked;
                }
    }
    run.errors = sim.errors();
    Preferences::openInMemory();  // the program ends; only the file remains
    return run;
}

}  // namespace

TEST(Progress, AFinishedLevelOpensTheNextOneForTheNextRun) {
    TempFolder folder;
    const std::string store = folder / "prefs.db";

    ProgramRun first = play("content/recordings/progress_1.input", store);
    EXPECT_EQ(first.scenes, (std::vector<std::string>{"MainMenu", "Level", "Exit"}));
    EXPECT_TRUE(first.pausedInLevel);
    EXPECT_EQ(first.errors, 0);

    ProgramRun second = play("content/recordings/progress_2.input", store);
    EXPECT_EQ(second.scenes, (std::vector<std::string>{"MainMenu", "Annex"}));
    EXPECT_FALSE(second.lockedAtStart) << "the annex button opens from the stored key";
    EXPECT_EQ(second.errors, 0);

    ASSERT_TRUE(Preferences::open(store));
    EXPECT_TRUE(Preferences::hasKey("UnlockLevel1"));
    EXPECT_EQ(Preferences::getInt("MouseInverted", 0), -1) << "the setting changed in the pause menu";
    Preferences::openInMemory();
}

TEST(Progress, TheMainMenuComesFirstAndItsLevelButtonsLoadTheLevelsOfTheList) {
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    ASSERT_TRUE(faults.empty());
    ASSERT_FALSE(Project::settings().scenes.empty());
    EXPECT_EQ(Project::settings().scenes[0].name, "MainMenu");
    Sim sim;
    useMemoryPrefs(sim);
    applyProjectSettings(sim.world);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, 0));
    // Level i of the list loads the i-th level: a build list reordered by a merge shows here.
    const char* levels[] = {"Level", "Annex"};
    MenuWindow* list = sim.world.find("Level window")->getComponent<MenuWindow>();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<int>(list->Elements[i].parameterFloat), Project::buildIndexOf(levels[i])) << levels[i];
    MenuWindow* main = sim.world.find("Main window")->getComponent<MenuWindow>();
    EXPECT_EQ(static_cast<int>(main->Elements[1].parameterFloat), Project::buildIndexOf("Level")) << "New game";
}
