/*
 * Attaches menu, pause, scene-change and selection components to small simulated scenes, triggers
 * them directly or through keys, toggles and physics contacts, and checks what they leave behind:
 * stored keys, time scale, sound volume, active scene and object flags. Components are usually
 * given their fields first and then stepped once, so that their start code sees them. Scene
 * requests are likewise followed by a step before the scene name is read. BuildList provides a
 * world that begins in Level with other scenes to load, and PauseRig adds a wired toggle, pause
 * menu and loader to it. Error counts tell a refused request from a quiet one.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "engine/ui/Controls.h"
#include "game/flow/LevelProgress.h"
#include "game/flow/Runners.h"
#include "game/flow/SceneChangers.h"
#include "game/flow/Selection.h"
#include "tests/game/flow/FlowSim.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"

using namespace tx;
using namespace tx::test;

// ---- the level-unlock store -------------------------------------------------------------------

TEST(LevelComplete, UnlocksAreStoredByIndexAndReappliedWhenTheWindowStartsAgain) {
    struct Case {
        int windowSize;
        int unlock;
        // Chooses UnlockNextLevel, which stores the number after `unlock`: 0 gives UnlockLevel1
        // and opens element 1.
        bool next;
        std::string key;
        int element;  // unlocked at once; -1 for none
    };
    const Case cases[] = {
        {5, 7, false, "UnlockLevel7", -1},  // past the window: only the key
        {5, 0, true, "UnlockLevel1", 1},    // the next level of level 0
        {5, 4, true, "UnlockLevel5", -1},   // the next of the last one has no button
        {13, 12, false, "UnlockLevel12", 12},
        {5, -1, false, "UnlockLevel-1", -1},  // no element -1, and nothing else changes
    };
    for (const Case& c : cases) {
        std::string label = c.key;
        {
            // This scope ends the first scene before the second is built, so the stored key is the
            // one thing that links them.
            Sim sim;
            // Each case needs an empty store: a leftover UnlockLevel7 from the first case would
            // open element 7 in the second case's restart. The restarted scene below does not call
            // this, or the key under test would be gone.
            useMemoryPrefs(sim);
            MenuWindow& w = levelWindow(sim, c.windowSize);
            LevelComplete& lc = sim.add<LevelComplete>(w.sceneObject());
            sim.step();
            if (c.next)
                lc.UnlockNextLevel(c.unlock);
            else
                lc.UnlockLevel(c.unlock);
            EXPECT_EQ(Preferences::readInt(c.key, 0), 1) << label;
            // levelWindow hands out every element locked, the first included, so at most one may
            // be open here. With `element` at -1 the comparison holds for each `i` and all must
            // stay locked.
            for (int i = 0; i < c.windowSize; ++i)
                EXPECT_EQ(w.Elements[i].locked, i != c.element) << label << " element " << i;
            EXPECT_EQ(sim.errors(), 0) << label << sim.logText();
        }
        // The same store, a new scene with a window big enough: the key opens its button.
        Sim again;
        // Fourteen elements leave room for the highest key in the table, 12.
        MenuWindow& w = levelWindow(again, 14);
        again.add<LevelComplete>(w.sceneObject());
        again.step();
        // "UnlockLevel" is 11 characters long, so the rest is the number: "UnlockLevel12" gives
        // 12. "UnlockLevel-1" gives -1, which matches no element, so the whole window stays
        // locked.
        int index = std::stoi(c.key.substr(11));
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(w.Elements[i].locked, i != index) << label << " after a restart, element " << i;
    }
}

TEST(LevelComplete, OnlyTheKeysExistenceCountsAndWithoutAWindowOnlyKeysAreStored) {
    Sim sim;
    useMemoryPrefs(sim);
    Preferences::writeInt("UnlockLevel2", 0);      // any value opens the level
    Preferences::writeString("UnlockLevel3", "");  // of any type
    MenuWindow& w = levelWindow(sim, 4);
    sim.add<LevelComplete>(w.sceneObject());
    LevelComplete& alone = sim.add<LevelComplete>(sim.spawn("No window"));
    // Both components start here, and the one on the window applies the keys stored above. Keys
    // written later do not reach the window by themselves.
    sim.step();
    EXPECT_TRUE(w.Elements[0].locked);
    EXPECT_TRUE(w.Elements[1].locked);
    EXPECT_FALSE(w.Elements[2].locked);
    EXPECT_FALSE(w.Elements[3].locked);
    alone.UnlockLevel(1);
    EXPECT_TRUE(Preferences::has("UnlockLevel1"));
    EXPECT_TRUE(w.Elements[1].locked) << "a LevelComplete without a window touches no other window";
    EXPECT_EQ(sim.errors(), 0);
}

TEST(StoredKeyCaption, TheCaptionShowsOnlyOnceTheKeyIsStoredAndAMissingElementIsOneError) {
    struct Case {
        bool stored;
        // The window has two elements, so 2 is one past the end and -1 is before the start; both
        // must give an error and leave the captions as they were.
        int element;
        const char* caption;  // of element 0 after the start
        int errors;
    };
    const Case cases[] = {{false, 0, "", 0}, {true, 0, "Finished", 0}, {true, 2, "", 1}, {true, -1, "", 1}};
    for (const Case& c : cases) {
        Sim sim;
        useMemoryPrefs(sim);
        if (c.stored)
            Preferences::writeInt("UnlockLevel5", 0);  // only the key's existence counts
        MenuWindow& w = levelWindow(sim, 2);
        // levelWindow gives its elements captions such as "Level 1"; clearing this one makes an
        // unwritten caption tell apart from a written one.
        w.Elements[0].caption = "";
        StoredKeyCaption& line = sim.add<StoredKeyCaption>(w.sceneObject());
        line.element = c.element;
        line.key = "UnlockLevel5";
        line.caption = "Finished";
        sim.step();
        const std::string label = std::to_string(c.stored) + " element " + std::to_string(c.element);
        EXPECT_EQ(w.Elements[0].caption, c.caption) << label;
        EXPECT_EQ(w.Elements[1].caption, "Level 1") << label;
        EXPECT_EQ(sim.errors(), c.errors) << label << sim.logText();
    }
}

// ---- main menu --------------------------------------------------------------------------------

TEST(MainMenuController, StoresTheSaveSlotAndNewGameNeedsASceneName) {
    BuildList b;
    SceneObject& o = b.sim.spawn("Main menu");
    MainMenuController& m = b.sim.add<MainMenuController>(o);
    m.quickSaveSlotID = 4;
    // The slot is stored when the component starts, without a call from the test.
    b.sim.step();
    EXPECT_EQ(Preferences::readInt("quickSaveSlot", 0), 4);
    m.NewGame();
    // A load would take effect by the end of this step, so still being in Level afterwards shows
    // that the empty name asked for none.
    b.sim.step();
    EXPECT_TRUE(b.sim.logged("Please write a scene name in the 'newGameSceneName' field"));
    EXPECT_EQ(b.scene(), "Level");
    m.newGameSceneName = "Annex";
    m.NewGame();
    b.sim.step();
    EXPECT_EQ(b.scene(), "Annex");
}

TEST(MainMenuController, PanelsShowOneAtATime) {
    Sim sim;
    useMemoryPrefs(sim);
    MainMenuController& m = sim.add<MainMenuController>(sim.spawn("Main menu"));
    // Pointers to the component's own Ref fields, so the loop below fills in all six panels before
    // the component starts.
    Ref<SceneObject>* panels[] = {&m.MainOptionsPanel, &m.StartGameOptionsPanel, &m.GamePanel, &m.ControlsPanel,
                                  &m.GfxPanel,         &m.LoadGamePanel};
    const char* names[] = {"Main", "Start", "Game", "Controls", "Gfx", "Load"};
    for (int i = 0; i < 6; ++i)
        *panels[i] = &sim.spawn(names[i]);
    sim.step();
    m.OpenStartGameOptions();
    EXPECT_FALSE(m.MainOptionsPanel->activeFlag());
    EXPECT_TRUE(m.StartGameOptionsPanel->activeFlag());
    // Checks the four panels of this group: the chosen one is on and the other three are off. The
    // start panel's own state is not checked until the main options come back.
    m.OpenGfxPanel();
    EXPECT_TRUE(m.GfxPanel->activeFlag());
    EXPECT_FALSE(m.GamePanel->activeFlag());
    EXPECT_FALSE(m.ControlsPanel->activeFlag());
    EXPECT_FALSE(m.LoadGamePanel->activeFlag());
    m.OpenMainOptions();
    EXPECT_TRUE(m.MainOptionsPanel->activeFlag());
    EXPECT_FALSE(m.StartGameOptionsPanel->activeFlag());
}

// ---- the pause toggle -------------------------------------------------------------------------

namespace {
// A pause menu wired up in code: the loader sits on the root and the toggle and PauseMenu share a
// child object. The pointers do not own anything; the components live in the world of `b`, so they
// are valid as long as their scene is loaded.
struct PauseRig {
    BuildList b;
    Toggle* toggle;
    PauseMenu* pause;
    SceneAndURLLoader* loader;
    PauseRig() {
        SceneObject& root = b.sim.spawn("Pause");
        loader = &b.sim.add<SceneAndURLLoader>(root);
        SceneObject& t = b.sim.spawn("Toggle", {}, &root.transform());
        toggle = &b.sim.add<Toggle>(t);
        // Set without notifying, so that the rig starts resumed and no change event fires during
        // the set-up.
        toggle->setIsOnWithoutNotify(false);
        pause = &b.sim.add<PauseMenu>(t);
        // The listener drops the event's value and calls OnToggleChanged without arguments, so
        // tests can also call it by hand in the same way. It holds a Ref to the menu instead of a
        // plain pointer.
        toggle->onValueChanged.addListener([p = Ref<PauseMenu>(pause)](const Value&) { p->OnToggleChanged(); });
        loader->created();  // the pause menu was added after the loader came to life
        b.sim.step();
    }
};
}  // namespace

TEST(PauseMenu, PausingStopsTimeAndSoundAndResumingGivesBackWhatTheyWere) {
    PauseRig r;
    // Values other than the usual 1 show that resuming brings back what was saved and does not
    // just reset to full speed and volume.
    Time::setScale(0.5f);
    AudioListener::setVolume(0.7f);
    r.toggle->setIsOn(true);
    EXPECT_EQ(Time::scale(), 0);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(r.pause->paused);
    r.toggle->setIsOn(true);  // no change, no second pause over the saved values
    // Called while already paused, when the current scale is 0. Saving again here would replace
    // 0.5 with 0, and resuming would leave time stopped.
    r.pause->OnToggleChanged();
    EXPECT_FLOAT_EQ(r.pause->savedTimeScale, 0.5f);
    r.toggle->setIsOn(false);
    EXPECT_FLOAT_EQ(Time::scale(), 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
    EXPECT_FALSE(r.pause->paused);
}

TEST(SceneAndURLLoader, LoadingFromPauseResumesFirstAndOtherLoadsKeepThePause) {
    {
        PauseRig r;
        AudioListener::setVolume(0.8f);
        r.toggle->setIsOn(true);
        // The loader resumes before it loads, so the new scene runs at the scale of 1 from before
        // the pause and at the volume of 0.8.
        r.loader->LoadSceneUnpaused("Annex");
        r.b.sim.step();
        EXPECT_EQ(r.b.scene(), "Annex");
        EXPECT_EQ(Time::scale(), 1);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    }
    {
        PauseRig r;
        r.toggle->setIsOn(true);
        // This load goes past the loader and PauseMenu. Time scale and listener volume are global
        // and not part of a scene, so both stay at 0 in the new one.
        SceneManager::loadScene("Annex");
        r.b.sim.step();
        EXPECT_EQ(r.b.scene(), "Annex");
        EXPECT_EQ(Time::scale(), 0) << "a plain load keeps the paused time scale";
        EXPECT_EQ(AudioListener::volume(), 0);
    }
}

// ---- scene changers ---------------------------------------------------------------------------

TEST(SceneChangers, EachLoadsItsSceneByNameOrIndex) {
    struct Case {
        // Names the case in messages, and "unknown name" also selects the checks for a refused
        // load further down, so the two strings must agree.
        const char* what;
        // Adds the component to the given world and triggers it in one go; the load itself is seen
        // after the step in the loop.
        std::function<void(Sim&)> fire;
        std::string expected;
    };
    const Case cases[] = {
        {"ChangeScene",
         [](Sim& s) {
             auto& c = s.add<ChangeScene>(s.spawn());
             c.sceneName = "Annex";
             c.GoToScene();
         },
         "Annex"},
        {"Menu", [](Sim& s) { s.add<Menu>(s.spawn()).GoToScene("Menu"); }, "Menu"},
        {"Pendrel", [](Sim& s) { s.add<PendrelChangeSceneByNameWithButton>(s.spawn()).GoToScene("Annex"); }, "Annex"},
        {"LevelManager",
         [](Sim& s) {
             auto& c = s.add<LevelManager>(s.spawn());
             c.sceneName = "Menu";
             c.LoadLevel();
         },
         "Menu"},
        {"next", [](Sim& s) { s.add<SceneSwitcher>(s.spawn()).NextScene(); }, "Annex"},
        {"previous", [](Sim& s) { s.add<SceneSwitcher>(s.spawn()).PreviousScene(); }, "Menu"},
        {"LevelReset",
         [](Sim& s) {
             PointerEvent e;
             s.add<LevelReset>(s.spawn()).pointerClicked(e);
         },
         "Level"},
        {"unknown name", [](Sim& s) { s.add<Menu>(s.spawn()).GoToScene("../../etc/passwd"); }, "Level"},
    };
    // Each case gets its own world that starts in Level, which is why "next" ends in Annex and
    // "previous" in Menu.
    for (const Case& c : cases) {
        BuildList b;
        // By number, not address: a reload may put the new copy where the old one was.
        const uint64_t marker = objectNamed(b.sim, "in Level")->objectId();
        c.fire(b.sim);
        b.sim.step();
        EXPECT_EQ(b.scene(), c.expected) << c.what;
        // Two cases end in Level for opposite reasons, so the scene name is not enough to tell
        // them apart: LevelReset must bring a new object id and no error, the unknown name must
        // keep the id and log one error.
        if (c.expected == "Level") {
            // A reload brings a new copy; a refused name keeps the very same scene.
            bool refused = std::string(c.what) == "unknown name";
            SceneObject* now = objectNamed(b.sim, "in Level");
            ASSERT_NE(now, nullptr) << c.what;
            EXPECT_EQ(now->objectId() == marker, refused) << c.what;
            EXPECT_EQ(b.sim.errors(), refused ? 1 : 0) << c.what;
        }
    }
}

TEST(SceneChangers, TimersLoadAfterTheirDelay) {
    {
        BuildList b;
        auto& c = b.sim.add<cvna>(b.sim.spawn());
        c.sceneToLoad = "Annex";
        // The delay is 2 seconds: nothing has happened after 1.9, and 0.2 more takes the total to
        // 2.1.
        b.sim.run(1.9f);
        EXPECT_EQ(b.scene(), "Level");
        b.sim.run(0.2f);
        EXPECT_EQ(b.scene(), "Annex");
    }
    {
        BuildList b;
        auto& r = b.sim.add<res>(b.sim.spawn());
        b.sim.run(2.05f);
        // The counter goes down in whole seconds: after 2.05 seconds it reads exactly 1, not 0.95.
        // One more second brings it to its end and loads the scene.
        EXPECT_FLOAT_EQ(r.remainingSeconds, 1);
        EXPECT_EQ(b.scene(), "Level");
        b.sim.run(1.0f);
        EXPECT_EQ(b.scene(), "SampleScene");
    }
}

TEST(SceneChangers, ContactChangersFireOnlyForTheirTag) {
    struct Case {
        std::string tag;
        std::string expected;
    };
    for (const Case& c : {Case{"Player", "Annex"}, Case{"Untagged", "Level"}}) {
        BuildList b;
        useFixedFrames(b.sim);
        BoxCollider& zone = spawnTrigger(b.sim, {0, 1, 0}, {2, 2, 2});
        b.sim.add<Changeecenedemo>(zone.sceneObject()).nombreDeEscenaDestino = "Annex";
        CapsuleMover& walker = spawnMover(b.sim, {0, 0, -5});
        walker.sceneObject().setTag(c.tag);
        // Half a unit per step takes the walker from z -5 to at most z 5, right through the zone
        // at the origin. The loop must stop at the scene change because `walker` refers to an
        // object of the old scene.
        for (int i = 0; i < 20 && b.scene() == "Level"; ++i) {  // the walker goes with its scene
            walker.move({0, 0, 0.5f});
            b.sim.step();
        }
        EXPECT_EQ(b.scene(), c.expected) << c.tag;
    }
    // Here `expected` is not the scene reached, which is Level both times. A filled string means
    // that a load of Daycare was asked for and refused; an empty one means that the tag did not
    // match and nothing was asked.
    for (const Case& c : {Case{"DaycarePass", "Daycare"}, Case{"Player", ""}}) {
        BuildList b;
        useFixedFrames(b.sim);
        BoxCollider& zone = spawnTrigger(b.sim, {0, 1, 0}, {2, 2, 2});
        b.sim.add<GoToDaycare>(zone.sceneObject());
        CapsuleMover& walker = spawnMover(b.sim, {0, 0, -5});
        walker.sceneObject().setTag(c.tag);
        for (int i = 0; i < 20 && b.scene() == "Level"; ++i) {  // the walker goes with its scene
            walker.move({0, 0, 0.5f});
            b.sim.step();
        }
        // "Daycare" is not in this build list: one clear line and the level stays.
        EXPECT_EQ(b.scene(), "Level");
        EXPECT_EQ(b.sim.logged("cannot load scene 'Daycare'"), !c.expected.empty()) << c.tag;
    }
}

TEST(SceneChangers, CollisionChangersLoadWhenThePlayerHitsThem) {
    for (bool player : {true, false}) {
        BuildList b;
        useFixedFrames(b.sim);
        spawnFloor(b.sim);
        BoxCollider& wall = spawnBox(b.sim, {0, 1, 0}, {4, 2, 1}, "Wall");
        b.sim.add<ChangeLevelOnCollision>(wall.sceneObject()).levelName = "Annex";
        RigidBody& ball = spawnBody(b.sim, {0, 1, -3}, {0.5f, 0.5f, 0.5f}, "Ball");
        // The ball hits the wall in both runs; the tag is the one difference between them.
        if (player)
            ball.sceneObject().setTag("Player");
        // Without gravity the ball flies level at y 1 into the wall. Its centre is 3 units away at
        // 6 units per second, so they touch in under half a second.
        ball.affectedByGravity = false;
        ball.setVelocity({0, 0, 6});
        b.sim.steps(40);
        EXPECT_EQ(b.scene(), player ? "Annex" : "Level");
    }
}

TEST(OpenURLComponents, OpenOnlyWebAddresses) {
    Sim sim;
    auto& link = sim.add<OpenURL>(sim.spawn());
    link.URL = "https://example.org/tethrix";
    link.OpenLink();
    EXPECT_TRUE(sim.logged("would open https://example.org/tethrix"));
    sim.add<PND_Script>(sim.spawn()).OpenAddress("file:///home");
    EXPECT_TRUE(sim.logged("refused to open 'file:///home'"));
    SceneObject& o = sim.spawn();
    sim.add<SceneAndURLLoader>(o).OpenAddress("javascript:alert(1)");
    // One error for each refused address, the file and the script one; the web address adds none.
    EXPECT_EQ(sim.errors(), 2);
}

// ---- selection and props ----------------------------------------------------------------------

TEST(SELECTOR, StepsWrapBothWaysAndShowSkinLeavesTheCurrentIndex) {
    struct Case {
        // The index put into currentSkin before the start. Going past either end wraps to the
        // other: 0 - 1 shows child 3 and 3 + 1 shows child 0. From 9 a step gives 10, which also
        // goes to 0, whereas a remainder by 4 would give 2.
        int start;
        std::vector<int> steps;
        int shown;
    };
    const Case cases[] = {
        {0, {-1}, 3},
        {3, {1}, 0},
        {1, {1, 1}, 3},
        {9, {1}, 0},  // a designer-set index past the children: nothing to hide, wraps to 0
    };
    for (const Case& c : cases) {
        Sim sim;
        SceneObject& box = sim.spawn("Skins");
        for (int i = 0; i < 4; ++i)
            sim.spawn("Skin " + std::to_string(i), {}, &box.transform());
        auto& s = sim.add<SELECTOR>(sim.spawn());
        s.skinsContainer = &box.transform();
        s.currentSkin = c.start;
        sim.step();
        for (int d : c.steps)
            s.StepSkin(d);
        // Exactly one child may be active, so this also covers hiding the children that were not
        // chosen.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box.transform().child(i).sceneObject().activeFlag(), i == c.shown) << c.start << " child " << i;
        EXPECT_EQ(sim.errors(), 0);
    }
    Sim sim;
    SceneObject& box = sim.spawn("Skins");
    for (int i = 0; i < 4; ++i)
        sim.spawn("Skin", {}, &box.transform());
    auto& s = sim.add<SELECTOR>(sim.spawn());
    s.skinsContainer = &box.transform();
    sim.step();
    // Child 2 is now shown while currentSkin is still 0. The next step must hide it all the same,
    // so hiding cannot be limited to the child at currentSkin.
    s.ShowSkin(2);
    s.StepSkin(1);
    EXPECT_TRUE(box.transform().child(1).sceneObject().activeFlag()) << "steps from currentSkin 0, not from 2";
    EXPECT_FALSE(box.transform().child(2).sceneObject().activeFlag());
    EXPECT_FALSE(box.transform().child(3).sceneObject().activeFlag());
}

TEST(SELECTOR, NoChildrenIsQuiet) {
    Sim sim;
    auto& s = sim.add<SELECTOR>(sim.spawn());
    s.skinsContainer = &sim.spawn("Empty").transform();
    sim.step();
    // With no children there is nothing to wrap to: a step in either direction has to leave the
    // index at 0 and must not divide by the count.
    s.StepSkin(-1);
    s.StepSkin(1);
    EXPECT_EQ(s.currentSkin, 0);
    EXPECT_EQ(sim.errors(), 0);
}

TEST(SELECTA, EachClickShowsTheNextObjectAndAnEmptyListIgnoresClicks) {
    Sim sim;
    auto& sel = sim.add<SELECTA>(sim.spawn("Picker"));
    Button& button = sim.add<Button>(sim.spawn("Next"));
    // The button is assigned before the first step, so the component can attach to its clicks when
    // it starts.
    sel.boton = &button;
    for (int i = 0; i < 3; ++i)
        sel.objetos.emplace_back(&sim.spawn("Thing " + std::to_string(i)));
    sim.step();
    button.onClick.fire();
    EXPECT_FALSE(sel.objetos[0]->activeFlag());
    EXPECT_TRUE(sel.objetos[1]->activeFlag());
    // The first click went from 0 to 1; these two go on to 2 and wrap back to 0.
    button.onClick.fire();
    button.onClick.fire();
    EXPECT_EQ(sel.currentIndex, 0);
    EXPECT_TRUE(sel.objetos[0]->activeFlag());
    EXPECT_FALSE(sel.objetos[2]->activeFlag());

    auto& none = sim.add<SELECTA>(sim.spawn("Empty picker"));
    none.boton = &button;
    // Out of range on purpose: if an empty list were wrapped or reset, this 5 would change.
    none.currentIndex = 5;
    sim.step();
    none.ShowNext();
    EXPECT_EQ(none.currentIndex, 5);
    EXPECT_EQ(sim.errors(), 0);
}

TEST(ButtonManager, ShowsOneModelInTheContainer) {
    Sim sim;
    auto& m = sim.add<ButtonManager>(sim.spawn("Models"));
    m.modelContainer = &sim.spawn("Stand", {5, 0, 0});
    for (int i = 0; i < 3; ++i)
        m.models.emplace_back(&sim.spawn("Model " + std::to_string(i), {0, 0, 10.0f * i}));
    // No step comes first, so ShowModel has to work on a component that has not started yet.
    m.ShowModel(2);
    EXPECT_FALSE(m.models[0]->activeFlag());
    EXPECT_TRUE(m.models[2]->activeFlag());
    EXPECT_EQ(m.models[2]->transform().parent(), &m.modelContainer->transform());
    // Model 2 was spawned at z 20, so this position shows that it was moved onto the stand and not
    // merely given a new parent.
    EXPECT_EQ(m.models[2]->transform().position(), Vector3(5, 0, 0));
    m.ShowModel(7);  // past the list: every model hidden
    EXPECT_FALSE(m.models[2]->activeFlag());
    EXPECT_EQ(sim.errors(), 0);
}

TEST(select, SpawnsAtStartAndOnTheFirstEntriesThenSwitchesItsColliderOff) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& pillar = sim.spawn("Pillar");
    // The template itself stays inactive; the copies made from it are found by name below.
    pillar.setActive(false);
    BoxCollider& zone = spawnTrigger(sim, {0, 1, 0}, {2, 2, 2}, "Spawner");
    // `class` is needed because the POSIX function select may be declared under the same name and
    // would hide the type.
    auto& sp = sim.add<class select>(zone.sceneObject());
    sp.pillarPrefabs.emplace_back(&pillar);
    sp.spawnPoints.emplace_back(&sim.spawn("Point A", {3, 0, 0}).transform());
    sp.spawnPoints.emplace_back(&sim.spawn("Point B", {6, 0, 0}).transform());
    CapsuleMover& walker = spawnMover(sim, {0, 0, -4});
    walker.sceneObject().setTag("YourObjectTag");
    auto copies = [&] {
        int n = 0;
        // Each test adds 0 or 1. Checking alive() leaves out objects that are destroyed but still
        // listed.
        for (SceneObject* o : sim.world.objects())
            n += o->alive() && o->name() == "Pillar copy";
        return n;
    };
    // Starting already spawns one pillar at each of the two points.
    sim.step();
    EXPECT_EQ(copies(), 2);
    for (int entry = 1; entry <= 6; ++entry) {
        // Each round first puts the walker outside and steps, so that the zone sees it leave and
        // the next placement counts as a new entry. The positions are set directly, so
        // syncTransforms has to pass them to the physics world before each step.
        walker.transform().setPosition({0, 1.08f, -4});
        Physics::syncTransforms();
        sim.step();
        walker.transform().setPosition({0, 1.08f, 0});
        Physics::syncTransforms();
        sim.step();
        EXPECT_EQ(sp.spawnCount, entry);
        // Two more pillars per entry up to the fifth: 4 after the first, 12 after the fifth, and
        // still 12 after the sixth, which raises spawnCount but spawns nothing.
        EXPECT_EQ(copies(), 2 + 2 * std::min(entry, 5)) << "entry " << entry;
    }
    EXPECT_FALSE(zone.enabled());
    EXPECT_TRUE(sim.logged("Objeto invisible aparecido"));
}

TEST(select, NoTemplatesSpawnsNothingAndSaysSoOnce) {
    Sim sim;
    auto& sp = sim.add<class select>(sim.spawn());
    sp.spawnPoints.emplace_back(&sim.spawn("Point").transform());
    // The missing templates are reported at the start; the contact below must not add a second
    // warning.
    sim.step();
    sp.triggerEntered(sim.add<BoxCollider>(sim.spawn()));  // tagged otherwise: ignored
    EXPECT_EQ(Log::count(LogLevel::Warning), 1);
    EXPECT_EQ(sim.errors(), 0);
}

TEST(timer2, WithoutTargetsItStaysAndWithTargetsItWrapsOnEachTargetTouch) {
    Sim sim;
    SceneObject& runner = sim.spawn("Runner");
    sim.add<NavAgent>(runner);
    sim.add<RigidBody>(runner);
    auto& t = sim.add<timer2>(runner);
    // Several frames with an empty target list must pass without an error; the targets are added
    // to the running component afterwards.
    sim.steps(5);
    EXPECT_EQ(sim.errors(), 0);
    t.targets.emplace_back(&sim.spawn("A", {20, 0, 0}).transform());
    t.targets.emplace_back(&sim.spawn("B", {0, 0, 20}).transform());
    SceneObject& mark = sim.spawn("Mark");
    mark.setTag("Target");
    Collider& c = sim.add<BoxCollider>(mark);
    // Called directly, so no physics contact is needed. With two targets the index goes from 0 to
    // 1, and the second touch wraps it back to 0.
    t.triggerEntered(c);
    EXPECT_EQ(t.CurrentTarget(), 1);
    t.triggerEntered(c);
    EXPECT_EQ(t.CurrentTarget(), 0);
}

TEST(PauseControls, EscapeFlipsThePauseTheWindowFollowsAndTheCursorComesBack) {
    PauseRig r;
    SceneObject& o = r.b.sim.spawn("Pause window");
    MenuWindow& w = r.b.sim.add<MenuWindow>(o);
    // The window starts closed, so finding it enabled later shows that the pause opened it.
    w.setEnabled(false);
    PauseControls& pc = r.b.sim.add<PauseControls>(o);
    pc.menuToggle = r.toggle;
    pc.pauseWindow = &w;
    pc.loader = r.loader;
    pc.menuScene = "Menu";
    // The cursor state of normal play. Pausing has to free and show the cursor, and resuming has
    // to return to this locked state, not to a fixed default.
    Input::setCursorGrab(CursorGrab::Locked);
    Input::setCursorVisible(false);
    r.b.sim.step();
    tapKey(r.b.sim, "escape");
    EXPECT_TRUE(r.pause->paused);
    EXPECT_TRUE(w.enabled());
    EXPECT_EQ(Input::cursorGrab(), CursorGrab::Free);
    EXPECT_TRUE(Input::cursorVisible());
    r.b.sim.step();
    tapKey(r.b.sim, "escape");
    EXPECT_FALSE(r.pause->paused);
    EXPECT_FALSE(w.enabled());
    EXPECT_EQ(Input::cursorGrab(), CursorGrab::Locked);
    // A tap on the on-screen button pauses the same way; the window's button leaves resumed.
    r.toggle->setIsOn(true);
    // No key was pressed this time: the window opens on the next frame because PauseControls
    // follows the toggle's state and not just the key.
    r.b.sim.step();
    EXPECT_TRUE(w.enabled());
    // Called while paused. The scale of 1 in the menu scene shows that the pause was lifted as
    // part of leaving.
    pc.QuitToMenu();
    r.b.sim.step();
    EXPECT_EQ(r.b.scene(), "Menu");
    EXPECT_EQ(Time::scale(), 1);
}
