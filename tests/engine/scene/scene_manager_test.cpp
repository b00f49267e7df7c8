/*
 * Changes scenes in a small project with a build list and checks the order of teardown and
 * creation, what survives, and what is logged when a load fails. `loadScene` and
 * `reloadActiveScene` only record a request, which `step` carries out at the end of the frame,
 * while `loadNow` and `loadFileNow` act at once on the world they are given. A request that is
 * refused, or a file that does not parse, leaves the current scene running. The journal of `Every`
 * supplies the order of events.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/scene/SceneTypes.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

/// Three scenes in the build list, each with two objects named after the scene.
struct ThreeScenes {
    // Members are built in this order and destroyed in reverse, so the content outlasts the `Sim`
    // that loads from it.
    TempContent content;
    Sim sim;
    ThreeScenes() {
        // For "first" this writes an object "first 1", whose label is "from file", and an object
        // "first 2" with default fields. The label lets the reload test tell file data from
        // changes made in play.
        for (const char* name : {"first", "second", "third"})
            content.write(std::string("scenes/") + name + ".json",
                          std::string(R"({"objects": [{"name": ")") + name +
                              R"( 1", "components": [{"type": "Every", "label": "from file"}]},
                                                   {"name": ")" +
                              name + R"( 2", "components": [{"type": "Every"}]}]})");
        // A scene's build index is its position in this list, 0 to 2. Its name is the capitalised
        // one given here, not the path.
        auto faults = content.project(R"({"scenes": [{"name": "First", "path": "scenes/first.json"},
                                                     {"name": "Second", "path": "scenes/second.json"},
                                                     {"name": "Third", "path": "scenes/third.json"}]})");
        EXPECT_TRUE(faults.empty());
        // The first scene is loaded at once so that each test starts with a running scene.
        // Clearing the journal afterwards keeps its two creation lines out of what the tests
        // count.
        EXPECT_TRUE(SceneManager::loadNow(sim.world, 0));
        Every::journal().clear();
    }
};

}  // namespace

TEST(SceneManager, ALoadWaitsForTheFrameEndAndTheOldSceneIsGoneBeforeTheNewWakes) {
    ThreeScenes s;
    EXPECT_TRUE(SceneManager::loadScene("Second"));
    EXPECT_NE(objectNamed(s.sim, "first 1"), nullptr) << "nothing changes before the frame ends";
    s.sim.step();
    // Each old object is switched off before it is destroyed, and all are gone before the new wake.
    const auto& j = Every::journal();
    // Six lines: two objects disabled, two destroyed and two created.
    ASSERT_EQ(j.size(), 6u);
    // Returns a line's position, or 6 when it is absent. A missing line then fails where it stands
    // on the left of a comparison, so absence needs no check of its own.
    auto at = [&](const std::string& line) { return std::find(j.begin(), j.end(), line) - j.begin(); };
    // Only the order within each old object, and of old before new, is fixed; which of the two old
    // objects goes first is left open.
    for (std::string object : {"first 1", "first 2"}) {
        EXPECT_LT(at("disable " + object), at("destroy " + object));
        EXPECT_LT(at("destroy " + object), at("created second 1"));
    }
    EXPECT_EQ(j[4], "created second 1");
    EXPECT_EQ(j[5], "created second 2");
    EXPECT_EQ(objectNamed(s.sim, "first 1"), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_EQ(SceneManager::buildSceneCount(), 3);
}

TEST(SceneManager, SurvivorsAndTimeScaleCarryOverALoad) {
    ThreeScenes s;
    SceneObject& keeper = s.sim.world.createObject("Keeper");
    SceneObject& child = s.sim.world.createObject("Child", &keeper.transform());
    // Called on the child on purpose: "Keeper" must survive as well, or the child would lose its
    // parent.
    s.sim.world.keepAcrossLoads(child);  // marks its root
    s.sim.world.setTimeScale(0.5f);
    // Follows this very object through the load, where a search by name would also accept a new
    // object called "Keeper".
    Ref<SceneObject> kept(keeper);
    SceneManager::loadScene(2);
    s.sim.step();
    EXPECT_TRUE(kept);
    EXPECT_NE(objectNamed(s.sim, "Child"), nullptr);
    EXPECT_NE(objectNamed(s.sim, "third 1"), nullptr);
    EXPECT_EQ(s.sim.world.time().scale, 0.5f);
}

TEST(SceneManager, UnknownNamesAndIndicesOutsideTheBuildListKeepTheScene) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and read the active index when
        // they are called, not when the table is built. With the third scene loaded, the index
        // plus one is 3, just past the end.
        bool (*request)();
        const char* logged;
    };
    const Case cases[] = {
        {"next after the last", [] { return SceneManager::loadScene(SceneManager::activeSceneBuildIndex() + 1); },
         "cannot load scene 3: the build list has scenes 0 to 2"},
        {"negative index", [] { return SceneManager::loadScene(-1); }, "cannot load scene -1"},
        {"unknown name", [] { return SceneManager::loadScene("Daycare"); }, "cannot load scene 'Daycare'"},
        {"a path is not a name", [] { return SceneManager::loadScene("scenes/first.json"); },
         "cannot load scene 'scenes/first.json'"},
        {"a path out of content", [] { return SceneManager::loadScene("../../etc/passwd"); },
         "cannot load scene '../../etc/passwd'"},
    };
    for (const Case& c : cases) {
        ThreeScenes s;
        SceneManager::loadNow(s.sim.world, 2);
        // Clears what the setup logged, so the single error counted below comes from the request.
        Log::clear();
        EXPECT_FALSE(c.request()) << c.what;
        // A refused request must leave nothing queued, so a whole frame is run before the scene is
        // checked.
        s.sim.step();
        EXPECT_EQ(s.sim.errors(), 1) << c.what << "\n" << s.sim.logText();
        EXPECT_TRUE(s.sim.logged(c.logged)) << c.what << "\n" << s.sim.logText();
        EXPECT_EQ(SceneManager::activeSceneName(), "Third") << c.what;
        EXPECT_NE(objectNamed(s.sim, "third 1"), nullptr) << c.what;
    }
}

TEST(SceneManager, ReloadStartsTheSceneAfreshFromItsFile) {
    ThreeScenes s;
    Every* before = objectNamed(s.sim, "first 1")->component<Every>();
    before->label = "changed while playing";
    // Copied before the step, because the reload destroys the component that `before` points to.
    uint64_t oldId = before->objectId();
    EXPECT_TRUE(SceneManager::reloadActiveScene());
    s.sim.step();
    Every* after = objectNamed(s.sim, "first 1")->component<Every>();
    EXPECT_NE(after->objectId(), oldId);
    EXPECT_EQ(after->label, "from file");
    // Exactly two objects: the old pair is gone and not left beside the new one.
    EXPECT_EQ(s.sim.world.objects().size(), 2u);
}

TEST(SceneManager, ABrokenSceneFileIsReportedAndTheCurrentSceneStays) {
    ThreeScenes s;
    // Replaces the file after the fixture has loaded its first scene, so the fault appears only
    // when the requested load reads it. The text is 13 characters long, which puts the error at
    // column 14.
    s.content.write("scenes/second.json", R"({"objects": [)");
    SceneManager::loadScene("Second");
    s.sim.step();
    EXPECT_TRUE(s.sim.logged(s.content.path("scenes/second.json") + ": line 1, column 14: syntax error"))
        << s.sim.logText();
    EXPECT_EQ(SceneManager::activeSceneName(), "First");
    EXPECT_NE(objectNamed(s.sim, "first 1"), nullptr);
    EXPECT_TRUE(s.sim.logged("scene 'Second' was not loaded; the current scene stays")) << s.sim.logText();
}

TEST(SceneManager, ABrokenFirstSceneDoesNotSpeakOfACurrentSceneThatIsNotThere) {
    // The fixture is not used here, since it would already have loaded a scene.
    TempContent content;
    content.write("scenes/first.json", R"({"objects": [)");
    EXPECT_TRUE(content.project(R"({"scenes": [{"name": "First", "path": "scenes/first.json"}]})").empty());
    Sim sim;
    EXPECT_FALSE(SceneManager::loadNow(sim.world, 0));
    EXPECT_TRUE(sim.logged("scene 'First' was not loaded")) << sim.logText();
    EXPECT_FALSE(sim.logged("the current scene stays")) << sim.logText();
}

TEST(SceneManager, AFileFromTheCommandLineFindsItsBuildIndex) {
    ThreeScenes s;
    // The full path on disk is matched to the relative path in the build list, which yields index
    // 2 and the listed name.
    EXPECT_TRUE(SceneManager::loadFileNow(s.sim.world, s.content.path("scenes/third.json")));
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Third");
    s.content.write("elsewhere/test_room.json", R"({"objects": [{"name": "Room"}], "settings": {"fog": 0.1}})");
    EXPECT_TRUE(SceneManager::loadFileNow(s.sim.world, s.content.path("elsewhere/test_room.json")));
    // A file outside the build list still loads, with index -1 and its file name without the
    // extension as the scene name.
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_EQ(SceneManager::activeSceneName(), "test_room");
    EXPECT_EQ(s.sim.world.service<ActiveScene>().settings, Json::parse(R"({"fog": 0.1})"));
}
