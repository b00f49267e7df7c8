// A level's own wiring: volumes that call operations, the objective line and checkpoints.
#include <gtest/gtest.h>

#include <functional>

#include "engine/prefs/Preferences.h"
#include "engine/ui/Graphics.h"
#include "game/flow/CaughtCard.h"
#include "game/flow/LevelProgress.h"
#include "game/world/Checkpoints.h"
#include "game/world/ObjectiveLine.h"
#include "game/world/TriggerEvents.h"
#include "tests/game/world/WorldSim.h"
#include "tests/support/PrefsSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
constexpr Vector3 kOutside{0, 1, -10};
constexpr Vector3 kInside{0, 1, 0};

// Totals rather than flags, so a repeated call shows up as 2 and a test can subtract an earlier
// reading to look at one stretch of time.
struct Counts {
    int enter = 0, stay = 0, leave = 0;
};

/// A 3-unit volume at the origin with TriggerEvents whose calls are counted.
struct EventVolume {
    // Held by reference: the Sim has to outlive this object, so tests declare it first.
    Sim& sim;
    TriggerEvents& events;
    Counts n;
    // The trigger collider is spawned first and TriggerEvents is then added to the same scene
    // object. The listeners capture this, so a copy of an EventVolume would leave the calls
    // counting into the original; keep it where it was built.
    explicit EventVolume(Sim& s) : sim(s), events(s.add<TriggerEvents>(spawnTrigger(s, {0, 1, 0}, {3, 3, 3}).sceneObject())) {
        events.onEnter.addListener([this](const Value&) { ++n.enter; });
        events.onStay.addListener([this](const Value&) { ++n.stay; });
        events.onLeave.addListener([this](const Value&) { ++n.leave; });
    }
};

/// In for `frames` frames, then out for two.
void cross(Sim& sim, const Visitor& v, int frames = 3) {
    // Moving only places the visitor. The steps that follow are what let the volume notice it, so
    // the number of frames sets how many stays can be counted.
    v.moveTo(kInside);
    sim.steps(frames);
    // The two steps outside give the leave time to be reported before the caller reads the counts.
    v.moveTo(kOutside);
    sim.steps(2);
}
}  // namespace

// ---- TriggerEvents ------------------------------------------------------------------------------

// Who sets the volume off: the tag, the object filter (with what is below the object), both.
TEST(TriggerEvents, OnlyTheFilteredVisitorsCallTheBindings) {
    struct Case {
        const char* what;
        const char* tag;
        bool onlyMonster;
        int playerEnters, monsterEnters;
    };
    const Case cases[] = {
        {"the player tag by default", "Player", false, 1, 0},
        {"no tag lets everyone in", "", false, 1, 1},
        {"an object filter keeps to that object", "", true, 0, 1},
        {"tag and object must both hold", "Player", true, 0, 0},
    };
    // A new Sim and volume for each row, so counts start at zero and a filter set for one row
    // cannot reach the next.
    for (const Case& c : cases) {
        Sim sim;
        useFixedFrames(sim);
        EventVolume v(sim);
        v.events.tag = c.tag;
        Visitor player = spawnVisitor(sim, "Player", kOutside, "Player");
        Visitor monster = spawnVisitor(sim, "Enemy", kOutside, "Monster");
        // Left unset in the other rows, which means no object filter: the first row still lets the
        // player in.
        if (c.onlyMonster)
            v.events.only = Ref<SceneObject>(monster.object());
        // Both visitors are stepped while outside, so the first entry comes from a real crossing
        // and not from the way the scene starts.
        sim.steps(2);
        cross(sim, player);
        EXPECT_EQ(v.n.enter, c.playerEnters) << c.what;
        EXPECT_EQ(v.n.leave, c.playerEnters) << c.what;
        cross(sim, monster);
        // The counts are not reset between the two crossings. A row that admits both visitors
        // reads 1 after the player and 2 after the monster.
        EXPECT_EQ(v.n.enter, c.playerEnters + c.monsterEnters) << c.what;
        EXPECT_EQ(v.n.leave, c.playerEnters + c.monsterEnters) << c.what;
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

// A child collider of the filtered object counts: the player's body is under its rig.
TEST(TriggerEvents, TheObjectFilterTakesWhatIsBelowIt) {
    Sim sim;
    useFixedFrames(sim);
    EventVolume v(sim);
    v.events.tag = "";
    // Nothing here gives the rig a collider. The one that enters belongs to its child, so the
    // filter matches only if it looks at the visitor's parents as well.
    SceneObject& rig = sim.spawn("Rig");
    Visitor body = spawnVisitor(sim, "Player", kOutside, "Body");
    body.object().transform().setParent(&rig.transform(), true);
    v.events.only = Ref<SceneObject>(rig);
    sim.steps(2);
    cross(sim, body);
    EXPECT_EQ(v.n.enter, 1);
}

// Enter and leave once a visit, stay once a step; with once, a second visit calls nothing.
TEST(TriggerEvents, EnterStayLeaveAndOnce) {
    for (bool once : {false, true}) {
        Sim sim;
        useFixedFrames(sim);
        EventVolume v(sim);
        v.events.once = once;
        // The volume's tag is not set in this test, so the visitor gets in by the default filter.
        Visitor player = spawnVisitor(sim, "Player", kOutside, "Player");
        sim.steps(2);
        cross(sim, player, 5);
        EXPECT_EQ(v.n.enter, 1) << once;
        // Five steps inside may give fewer than five stays, because the step that reports the
        // entry need not count as one. The range allows for that and still catches two calls in a
        // step.
        EXPECT_GE(v.n.stay, 3) << once;
        EXPECT_LE(v.n.stay, 5) << "one stay a step, not more: " << once;
        EXPECT_EQ(v.n.leave, 1) << once;
        // The exact number is not fixed above, so the second visit is measured against the first.
        // If five frames gave 4 stays, another five must bring the total to 8, or leave it at 4
        // when the volume works once.
        const int staysFirstVisit = v.n.stay;
        cross(sim, player, 5);
        EXPECT_EQ(v.n.enter, once ? 1 : 2) << once;
        EXPECT_EQ(v.n.leave, once ? 1 : 2) << once;
        EXPECT_EQ(v.n.stay, once ? staysFirstVisit : 2 * staysFirstVisit) << once;
        // Read after two full visits: without once, no number of visits made here uses the volume
        // up.
        EXPECT_EQ(v.events.UsedUp(), once);
    }
}

// Two visitors overlapping make one visit: the volume empties only when both are out.
TEST(TriggerEvents, OverlappingVisitorsAreOneVisit) {
    Sim sim;
    useFixedFrames(sim);
    EventVolume v(sim);
    v.events.tag = "";
    // The two start on opposite sides, at z -10 and z 10, so neither is inside early and they come
    // in one after the other.
    Visitor a = spawnVisitor(sim, "Player", kOutside, "A");
    Visitor b = spawnVisitor(sim, "Enemy", {0, 1, 10}, "B");
    sim.steps(2);
    visit(sim, a, kInside);
    visit(sim, b, {0.5f, 1, 0.5f});
    // B came in while A was already there, so its arrival must not open a second visit.
    EXPECT_EQ(v.n.enter, 1);
    int staysBefore = v.n.stay;
    sim.steps(3);
    // Stays counted per visitor would give 6 over these three steps.
    EXPECT_EQ(v.n.stay - staysBefore, 3) << "one stay a step for both";
    visit(sim, a, kOutside);
    EXPECT_EQ(v.n.leave, 0) << "B is still inside";
    // B is taken out of the world while still inside, without moving out first. The volume has to
    // notice that its last visitor is gone, or it would stay occupied.
    sim.world.remove(b.object());
    sim.steps(2);
    EXPECT_EQ(v.n.leave, 1) << "a visitor removed inside ends the visit";
    EXPECT_FALSE(v.events.Occupied());
}

// The designer's form: the scene file binds an operation of another object to the entry.
TEST(TriggerEvents, SceneBindingsRunWithTheirArgument) {
    Sim sim;
    useFixedFrames(sim);
    // The bindings name their target by id, "#door", while the test finds the same object by its
    // name. An empty result from loadScene is taken as success, and the test stops here otherwise.
    ASSERT_TRUE(loadScene(sim, R"({"objects": [
        {"id": "door", "name": "Door"},
        {"name": "Doorway", "transform": {"position": [0, 1, 0]}, "components": [
            {"type": "BoxCollider", "trigger": true, "size": [3, 3, 3]},
            {"type": "TriggerEvents", "once": true,
             "onEnter": [{"target": "#door", "op": "Active", "arg": false}],
             "onLeave": [{"target": "#door", "op": "Active", "arg": true}]}]}]})")
                    .empty());
    // Looked up once and kept, because the same door is checked both while switched off and after
    // it is switched on again.
    SceneObject* door = objectNamed(sim, "Door");
    ASSERT_TRUE(door);
    Visitor player = spawnVisitor(sim, "Player", kOutside, "Player");
    sim.steps(2);
    visit(sim, player, kInside);
    EXPECT_FALSE(door->activeFlag());
    // The volume is marked once, yet its leave still runs: once ends after the whole first visit,
    // not after the entry.
    visit(sim, player, kOutside);
    EXPECT_TRUE(door->activeFlag());
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// ---- checkpoints and the objective line ---------------------------------------------------------

namespace {
/// A build list "Menu", "Level", "Next": the level has a player, a checkpoint volume whose
/// spawn point faces east, a fall volume that restarts the level, an objective line and the
/// exit's forgetting.
struct CheckpointLevel {
    // Declared before sim, so it is built first and destroyed last: the scene files outlast the
    // world that loads from them.
    TempContent content;
    Sim sim;
    CheckpointLevel() {
        content.write("scenes/menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
        content.write("scenes/next.json", R"({"objects": [{"name": "NextRoot"}]})");
        // The volumes and positions are kept apart on purpose. The checkpoint reaches z -1.5 to
        // 1.5 around y 1, and the fall volume y -11 to -9. The player's start at z -10 and the
        // spawn point at z 20 lie outside both, so starting at either place sets nothing off.
        content.write("scenes/level.json", R"({"objects": [
            {"id": "line", "name": "Objective", "components": [
                {"type": "Text"}, {"type": "ObjectiveLine", "line": "Find the fuse."}]},
            {"id": "restart", "name": "Restart", "components": [{"type": "LevelRestart", "caption": "You fell."}]},
            {"id": "mark", "name": "RestoredMark", "active": false},
            {"id": "reachedMark", "name": "ReachedMark", "active": false},
            {"id": "hallSpawn", "name": "HallSpawn", "transform": {"position": [0, 1, 20], "euler": [0, 90, 0]}},
            {"name": "HallCheckpoint", "transform": {"position": [0, 1, 0]}, "components": [
                {"type": "BoxCollider", "trigger": true, "size": [3, 3, 3]},
                {"type": "Checkpoint", "spawnPoint": "#hallSpawn", "objectiveLine": "#line",
                 "objective": "The fuse box is in the hall.",
                 "onReached": [{"target": "#reachedMark", "op": "Active", "arg": true}],
                 "onRestored": [{"target": "#mark", "op": "Active", "arg": true}]}]},
            {"name": "Fall", "transform": {"position": [0, -10, 0]}, "components": [
                {"type": "BoxCollider", "trigger": true, "size": [10, 2, 10]},
                {"type": "TriggerEvents", "onEnter": [{"target": "#restart/LevelRestart", "op": "Restart"}]}]},
            {"name": "Player", "tag": "Player", "transform": {"position": [0, 1, -10]}, "components": [
                {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}, {"type": "RigidBody", "kinematic": true}]}]})");
        // The order of this list matters. Level is at index 1 and Next at index 2, and those
        // numbers end the preference keys "Checkpoint1" and "Checkpoint2" used by the tests.
        EXPECT_TRUE(content
                        .project(R"({"tags": ["Untagged", "Player", "Enemy"],
            "scenes": [{"name": "Menu", "path": "scenes/menu.json"},
                       {"name": "Level", "path": "scenes/level.json"},
                       {"name": "Next", "path": "scenes/next.json"}]})")
                        .empty());
        // Must come before the level loads, since a stored checkpoint is looked up in the
        // preferences when the level starts.
        useMemoryPrefs(sim);
        useFixedFrames(sim);
        SceneManager::loadNow(sim.world, 1);
        sim.steps(2);
    }
    // Looked up on every call because a restart replaces the scene's objects; a reference kept
    // from before it would point at the old player. The scene must contain a "Player", as the
    // result is not checked.
    SceneObject& player() { return *objectNamed(sim, "Player"); }
    // Sets the position directly, so volumes lying between the old place and the new one are not
    // touched. The two steps let the volume at the new place react.
    void walkTo(Vector3 p) {
        player().transform().setPosition(p);
        sim.steps(2);
    }
    // Reads the Text component, so the tests check what is displayed and not what ObjectiveLine
    // was asked to show.
    std::string line() { return objectNamed(sim, "Objective")->component<Text>()->text; }
    // The marks start inactive in the scene file, so this relies on objectNamed finding inactive
    // objects too.
    bool active(const char* name) { return objectNamed(sim, name)->activeFlag(); }
};
}  // namespace

TEST(Checkpoints, AFallAfterACheckpointRestartsThereWithItsLine) {
    CheckpointLevel l;
    EXPECT_EQ(l.line(), "Find the fuse.") << "the line is up from the start";
    EXPECT_EQ(l.player().transform().position().z, -10);
    l.walkTo(kInside);
    // What is stored is the checkpoint object's name, under a key ending in the level's build
    // index.
    EXPECT_EQ(Preferences::readString("Checkpoint1"), "HallCheckpoint");
    EXPECT_TRUE(l.active("ReachedMark"));
    // Changes the line after the checkpoint was reached. The restart must then show the
    // checkpoint's own objective, neither this later line nor the one from the level's start.
    objectNamed(l.sim, "Objective")->component<ObjectiveLine>()->Show("Take the fuse to the hatch.");
    EXPECT_EQ(l.line(), "Take the fuse to the hatch.");
    EXPECT_EQ(l.sim.errors(), 0) << l.sim.logText();  // the card's own drawing is not this test's

    l.walkTo({0, -10, 0});
    EXPECT_TRUE(objectNamed(l.sim, "Restart")->component<LevelRestart>()->Restarting());
    l.walkTo({0, -10, 0.5f});  // still falling: one restart only
    CaughtCard* card = l.sim.world.findFirst<CaughtCard>();
    ASSERT_TRUE(card) << "the caught card comes first";
    EXPECT_EQ(card->caption, "You fell.");
    // The wait is split in two: after 1.5 s the player has not been moved yet, and by 3 s in all
    // the level has been loaded again.
    l.sim.run(1.5f);
    EXPECT_EQ(l.player().transform().position().y, -10) << "the card is still up";
    l.sim.run(1.5f);
    // The same scene was active before the fall, so its name alone does not show a reload; the
    // player's new place below does.
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    // Fetched again after the restart, as the player from before the fall belonged to the replaced
    // scene.
    Transform& t = l.player().transform();
    EXPECT_NEAR(t.position().x, 0, 1e-4);
    EXPECT_NEAR(t.position().y, 1, 1e-4);
    EXPECT_NEAR(t.position().z, 20, 1e-4) << "the level starts at the checkpoint's spawn point";
    EXPECT_NEAR(t.eulerAngles().y, 90, 0.01) << "facing the spawn point's way";
    EXPECT_EQ(l.line(), "The fuse box is in the hall.");
    EXPECT_TRUE(l.active("RestoredMark")) << "onRestored puts back what was done before it";
    EXPECT_FALSE(l.active("ReachedMark")) << "starting at it is not reaching it anew";
    EXPECT_FALSE(objectNamed(l.sim, "Restart")->component<LevelRestart>()->Restarting());
}

TEST(Checkpoints, WithoutOneTheLevelRestartsAtItsStart) {
    CheckpointLevel l;
    l.walkTo({0, -10, 0});
    // As long as the two waits of the test above together, enough for the card and the reload. The
    // player fell at z 0, so finding it at z -10 shows the level did start over.
    l.sim.run(3.0f);
    EXPECT_EQ(l.player().transform().position().z, -10);
    EXPECT_EQ(l.line(), "Find the fuse.");
    EXPECT_FALSE(l.active("RestoredMark"));
}

// A new game and a finished level forget the checkpoint; another level's stays.
TEST(Checkpoints, ANewGameAndTheExitForgetThem) {
    // The forget step takes the level as an argument because each row builds its own level first
    // and then acts on objects inside it.
    struct Case {
        const char* what;
        std::function<void(CheckpointLevel&)> forget;
        bool otherLevelKept;
    };
    const Case cases[] = {
        {"new game",
         [](CheckpointLevel& l) {
             // The menu's controller is put straight into the level's world, so its NewGame runs
             // against the same preferences the checkpoint was just written to.
             auto& menu = l.sim.add<MainMenuController>(l.sim.spawn("Menu"));
             menu.newGameSceneName = "Level";
             menu.NewGame();
         },
         false},
        {"the exit", [](CheckpointLevel& l) { objectNamed(l.sim, "Restart")->component<LevelRestart>()->ForgetCheckpoint(); },
         true},
    };
    for (const Case& c : cases) {
        CheckpointLevel l;
        // Written after the level is built, because building it sets up the preferences. It stands
        // for progress in the scene at index 2.
        Preferences::writeString("Checkpoint2", "NextCheckpoint");
        l.walkTo(kInside);
        // Without a stored checkpoint the check after forgetting would pass with nothing
        // forgotten, so the row stops here.
        ASSERT_TRUE(Preferences::has("Checkpoint1"));
        c.forget(l);
        EXPECT_FALSE(Preferences::has("Checkpoint1")) << c.what;
        EXPECT_EQ(Preferences::has("Checkpoint2"), c.otherLevelKept) << c.what;
        // The player stands at z 0 by now. A fresh start puts it at z -10, and a checkpoint still
        // remembered would put it at z 20.
        SceneManager::loadScene("Level");
        l.sim.steps(2);
        EXPECT_EQ(l.player().transform().position().z, -10) << c.what;
    }
}

// A stored name no checkpoint has (a level changed since) starts the level at its start.
TEST(Checkpoints, AStaleNameStartsAtTheStart) {
    CheckpointLevel l;
    // The level is already running, so this name is first read by the load that follows.
    Preferences::writeString("Checkpoint1", "GoneCheckpoint");
    SceneManager::loadScene("Level");
    l.sim.steps(2);
    EXPECT_EQ(l.player().transform().position().z, -10);
    // A name that matches nothing is an ordinary case and must not be logged as an error.
    EXPECT_EQ(l.sim.errors(), 0) << l.sim.logText();
}

