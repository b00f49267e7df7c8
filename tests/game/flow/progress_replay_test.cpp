// The shipped game played from the shipped recordings, headless, as two runs of
// `tethrix run --input content/recordings/progress_N.input --prefs FILE` would: the first run
// starts a new game, pauses, inverts the look, resumes and leaves the first level for the
// second; the second run, on the same stored preferences, finds the second level open and
// starts it. Then the shipped main menu itself: the campaign list, the test rooms, the line
// of a finished campaign.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

namespace {

struct ProgramRun {
    std::vector<std::string> scenes;  // in the order they were shown
    bool pausedInLevel = false;       // time and sound stopped together
    bool lockedAtStart = true;        // the second level's button when the level list was first seen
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
        if (scene == "Level" && Time::scale() == 0 && AudioListener::volume() == 0)
            run.pausedInLevel = true;
        if (!sawList)
            if (SceneObject* list = sim.world.find("Level window"))
                if (auto* w = list->component<MenuWindow>(); w && w->enabled()) {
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
    EXPECT_EQ(first.scenes, (std::vector<std::string>{"MainMenu", "Level", "duct"}));
    EXPECT_TRUE(first.pausedInLevel);
    EXPECT_EQ(first.errors, 0);

    ProgramRun second = play("content/recordings/progress_2.input", store);
    EXPECT_EQ(second.scenes, (std::vector<std::string>{"MainMenu", "duct"}));
    EXPECT_FALSE(second.lockedAtStart) << "the second level's button opens from the stored key";
    EXPECT_EQ(second.errors, 0);

    ASSERT_TRUE(Preferences::open(store));
    EXPECT_TRUE(Preferences::has("UnlockLevel1"));
    EXPECT_EQ(Preferences::readInt("MouseInverted", 0), -1) << "the setting changed in the pause menu";
    Preferences::openInMemory();
}

namespace {

const std::vector<std::string> kCampaign{"Level", "duct", "chasis", "Daycare", "SampleScene"};

/// The shipped main menu on a fresh store (with `stored` keys set first), on the design screen.
struct ShippedMenu {
    Sim sim;
    explicit ShippedMenu(std::vector<std::string> stored = {}) {
        std::vector<std::string> faults;
        loadProjectSettings("content/project.json", faults);
        EXPECT_TRUE(faults.empty());
        useMemoryPrefs(sim);
        for (const std::string& key : stored)
            Preferences::writeInt(key, 1);
        applyProjectSettings(sim.world);
        uiScreen(sim, 800, 480);
        EXPECT_TRUE(SceneManager::loadNow(sim.world, 0));
        Log::clear();
    }
    MenuWindow& window(const char* name) { return *sim.world.find(name)->component<MenuWindow>(); }
    /// The index of the element with this caption (the element count when there is none).
    static size_t find(const MenuWindow& w, const std::string& caption) {
        size_t i = 0;
        while (i < w.Elements.size() && w.Elements[i].caption != caption)
            ++i;
        return i;
    }
    /// Clicks element `i` of an open window, once the window has slid into place.
    void click(MenuWindow& w, size_t i) {
        sim.run(1.0f);
        const MenuElement& e = w.Elements.at(i);
        guiClick(sim, {w.windowRect.x + e.position.x + e.size.x / 2, w.windowRect.y + e.position.y + e.size.y / 2});
    }
};

}  // namespace

TEST(Progress, TheMainMenuComesFirstAndListsTheCampaignInOrder) {
    ShippedMenu menu;
    ASSERT_EQ(Project::settings().scenes[0].name, "MainMenu");
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    // Level i of the list loads the i-th level of the campaign by name, and only the first is
    // open to a new player; the last element goes back.
    MenuWindow& list = menu.window("Level window");
    ASSERT_EQ(list.Elements.size(), kCampaign.size() + 1);
    for (size_t i = 0; i < kCampaign.size(); ++i) {
        EXPECT_EQ(list.Elements[i].type, MenuElement::ElementTypes::button_LoadLevel) << i;
        EXPECT_EQ(list.Elements[i].parameter, kCampaign[i]) << i;
        EXPECT_EQ(list.Elements[i].locked, i > 0) << kCampaign[i];
    }
    EXPECT_EQ(list.Elements.back().type, MenuElement::ElementTypes::button_CloseGoTo);
    MenuWindow& main = menu.window("Main window");
    const size_t newGame = ShippedMenu::find(main, "New game");
    ASSERT_LT(newGame, main.Elements.size());
    EXPECT_EQ(main.Elements[newGame].parameter, "Level");
}

TEST(Progress, TheTestRoomsAreEveryOtherSceneOfTheBuildList) {
    ShippedMenu menu;
    std::vector<std::string> expected;
    for (const auto& scene : Project::settings().scenes)
        if (scene.name != "MainMenu" && std::find(kCampaign.begin(), kCampaign.end(), scene.name) == kCampaign.end())
            expected.push_back(scene.name);
    MenuWindow& rooms = menu.window("Test rooms window");
    std::vector<std::string> listed;
    for (const MenuElement& e : rooms.Elements)
        if (e.type == MenuElement::ElementTypes::button_LoadLevel) {
            EXPECT_EQ(e.caption, e.parameter);
            listed.push_back(e.parameter);
        }
    EXPECT_EQ(listed, expected) << "the build list changed: rerun tools/levelgen/menugen.py";

    // The main window's "Test rooms" opens the window; a room picked from it loads.
    MenuWindow& main = menu.window("Main window");
    const size_t open = ShippedMenu::find(main, "Test rooms");
    ASSERT_LT(open, main.Elements.size());
    menu.click(main, open);
    menu.sim.steps(3);
    ASSERT_TRUE(rooms.enabled());
    EXPECT_FALSE(main.enabled());
    const size_t pick = static_cast<size_t>(std::find(listed.begin(), listed.end(), "Room") - listed.begin());
    ASSERT_LT(pick, listed.size());
    menu.click(rooms, pick);
    menu.sim.run(0.5f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Room");
    EXPECT_EQ(menu.sim.errors(), 0) << menu.sim.logText();
}

// Levels still being built are named in the list before they are in the build list: picking
// one says so in one line and the menu goes on; once it is there, it loads.
TEST(Progress, EveryOpenCampaignEntryLoadsItsLevelOrSaysItIsMissingAndTheMenuGoesOn) {
    for (size_t i = 0; i < kCampaign.size(); ++i) {
        std::vector<std::string> keys;
        for (size_t k = 1; k <= i; ++k)
            keys.push_back("UnlockLevel" + std::to_string(k));
        ShippedMenu menu(keys);
        MenuWindow& main = menu.window("Main window");
        MenuWindow& list = menu.window("Level window");
        menu.click(main, ShippedMenu::find(main, "Select level"));
        menu.sim.steps(3);
        ASSERT_TRUE(list.enabled()) << kCampaign[i];
        EXPECT_FALSE(list.Elements[i].locked) << kCampaign[i];
        menu.click(list, i);
        menu.sim.run(0.5f);
        if (Project::buildIndexOf(kCampaign[i]) >= 0) {
            EXPECT_EQ(SceneManager::activeSceneName(), kCampaign[i]);
            EXPECT_EQ(menu.sim.errors(), 0) << menu.sim.logText();
            continue;
        }
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu") << kCampaign[i];
        EXPECT_EQ(menu.sim.errors(), 1) << menu.sim.logText();
        EXPECT_NE(menu.sim.logText().find(kCampaign[i]), std::string::npos) << menu.sim.logText();
        menu.click(list, list.Elements.size() - 1);  // "Back" still answers
        menu.sim.steps(3);
        EXPECT_TRUE(main.enabled()) << kCampaign[i];
        EXPECT_FALSE(list.enabled()) << kCampaign[i];
    }
}

TEST(Progress, TheMainMenuSaysSoOnceTheLastLevelIsFinished) {
    struct Case {
        std::vector<std::string> stored;
        bool finished;
    };
    const Case cases[] = {{{}, false}, {{"UnlockLevel1", "UnlockLevel4"}, false}, {{"UnlockLevel5"}, true}};
    for (const Case& c : cases) {
        ShippedMenu menu(c.stored);
        menu.sim.step();
        const MenuElement& line = menu.window("Main window").Elements.at(1);
        EXPECT_EQ(line.type, MenuElement::ElementTypes::label);
        EXPECT_EQ(!line.caption.empty(), c.finished) << c.stored.size() << " keys: '" << line.caption << "'";
        EXPECT_EQ(menu.sim.errors(), 0) << menu.sim.logText();
    }
}
