// A save under content/ loads the running scene again: the player keeps their place and view
// where they still fit, and a save with faults is refused with its lines.
#include <gtest/gtest.h>

#include "app/LiveReload.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/FP_CameraLook.h"
#include "tests/support/GameStart.h"
#include "tests/support/PhysicsSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Builds a scene with a floor whose top is at y = 0 and a player with a camera below it. The text
// in `more` is spliced in after the player, inside the objects array, so it must be empty or begin
// with a comma. Floor is object 0 and Player object 1, which makes the first added object number 2
// in fault paths.
std::string room(const std::string& more) {
    return R"({"objects": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Player", "tag": "Player", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "CapsuleMover", "radius": 0.4, "height": 1.8}],
         "children": [{"name": "Eyes", "tag": "MainCamera", "transform": {"position": [0, 0.7, 0]}}]})" +
           more + "]}";
}

// Saved files must differ in time from the last look, whatever the file system's resolution.
void save(TempContent& content, const std::string& relative, const std::string& text) {
    // Static, so it keeps growing across the tests of the process: the first save is stamped one
    // second ahead of now, the next two, and so each save is later than the one before.
    static int tick = 0;
    content.write(relative, text);
    std::filesystem::last_write_time(content.path(relative),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++tick));
}

}  // namespace

TEST(LiveReload, ASaveReloadsKeepingPlaceAndViewAndABrokenOneKeepsTheRunningScene) {
    TempContent content;
    content.write("project.json", R"({"scenes": [{"name": "Room", "path": "scenes/room.json"}]})");
    content.project(R"({"scenes": [{"name": "Room", "path": "scenes/room.json"}]})");
    content.write("scenes/room.json", room(""));
    Sim sim;
    ASSERT_TRUE(SceneManager::loadFileNow(sim.world, content.path("scenes/room.json")));
    // The last character of path("") is cut off, so the folder is given without its trailing
    // separator.
    app::LiveReload live(content.path("").substr(0, content.path("").size() - 1));
    EXPECT_TRUE(live.changed().empty()) << "the first look only takes note";
    EXPECT_TRUE(live.changed().empty()) << "nothing saved";

    SceneObject* player = objectNamed(sim, "Player");
    ASSERT_NE(player, nullptr);
    // Position and turn go on the player and the pitch on the eyes below it, so the checks after
    // the reload cover both objects.
    player->transform().setPose({3, 1, 2}, Quaternion::fromEuler(0, 75, 0));
    objectNamed(sim, "Eyes")->transform().setLocalRotation(Quaternion::fromEuler(20, 0, 0));

    save(content, "scenes/room.json", room(R"(, {"name": "Lamp"})"));
    EXPECT_EQ(live.changed(), std::vector<std::string>{content.path("scenes/room.json")});
    EXPECT_TRUE(live.reload(sim.world).empty());
    ASSERT_NE(objectNamed(sim, "Lamp"), nullptr) << "the saved scene runs";
    // The reload builds new objects, so the pointer from before it must not be used again.
    player = objectNamed(sim, "Player");
    EXPECT_NEAR((player->transform().position() - Vector3(3, 1, 2)).length(), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::angle(player->transform().rotation(), Quaternion::fromEuler(0, 75, 0)), 0, 0.01f);
    EXPECT_NEAR(
        Quaternion::angle(objectNamed(sim, "Eyes")->transform().localRotation(), Quaternion::fromEuler(20, 0, 0)), 0,
        0.01f);

    // A broken save: its lines, and the running scene (with its player's place) stays.
    save(content, "scenes/room.json", room(R"(, {"name": "Lamp", "components": [{"type": "Lmap"}]})"));
    ASSERT_EQ(live.changed().size(), 1u);
    // The misspelt type stands in the first component of the object after Floor and Player, hence
    // /objects/2/components/0 in the fault.
    std::vector<std::string> faults = live.reload(sim.world);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("/objects/2/components/0/type: unknown component type \"Lmap\""), std::string::npos)
        << faults[0];
    ASSERT_NE(objectNamed(sim, "Lamp"), nullptr);
    // Comparing pointers is stricter than comparing positions: a reload that put the player back
    // in the same place would still have made a new object.
    EXPECT_EQ(objectNamed(sim, "Player"), player) << "not loaded again";

    // A wall saved where the player stood: they start where the scene puts them.
    save(content, "scenes/room.json", room(R"(, {"name": "Wall", "transform": {"position": [3, 1, 2]},
        "components": [{"type": "BoxCollider", "size": [2, 3, 2]}]})"));
    ASSERT_EQ(live.changed().size(), 1u);
    EXPECT_TRUE(live.reload(sim.world).empty());
    ASSERT_NE(objectNamed(sim, "Wall"), nullptr);
    // The wall is 2 by 3 by 2 around (3, 1, 2), so it covers x 2 to 4, y -0.5 to 2.5 and z 1 to 3,
    // with the kept place in its middle. The player falls back to the (0, 1, 0) written in room().
    EXPECT_NEAR((objectNamed(sim, "Player")->transform().position() - Vector3(0, 1, 0)).length(), 0, 1e-4f);
}

TEST(LiveReload, PrefabsMaterialsAndGraphsAreWatchedAndOtherFilesAreNot) {
    TempContent content;
    content.write("prefabs/lamp.json", "{}");
    content.write("audio/a.txt", "x");
    app::LiveReload live(content.path("").substr(0, content.path("").size() - 1));
    // The first look records what is there and its result is dropped. Without it the saves below
    // would be taken as the starting state and not reported.
    live.changed();
    save(content, "prefabs/lamp.json", R"({"name": "Lamp"})");
    // This file and the graph did not exist at the first look, so new files count as changes just
    // as rewritten ones do.
    save(content, "materials/stone.json", "{}");
    save(content, "graphs/door.graph.json", "{}");
    save(content, "audio/a.txt", "y");
    std::vector<std::string> seen = live.changed();
    // Sorted so that the test does not depend on the order in which folders are walked.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
              (std::vector<std::string>{content.path("graphs/door.graph.json"), content.path("materials/stone.json"),
                                        content.path("prefabs/lamp.json")}));
    std::filesystem::remove(content.path("prefabs/lamp.json"));
    EXPECT_EQ(live.changed(), std::vector<std::string>{content.path("prefabs/lamp.json")}) << "a removal counts";
}

// The shipped player rig turns its head from a pitch of its own every frame: the view kept
// across a reload is that pitch, not only the camera's pose of the moment.
TEST(LiveReload, TheShippedRigKeepsItsPlaceAndHeadPitchThroughFramesAfterTheReload) {
    Sim sim;
    useFixedFrames(sim);
    ASSERT_TRUE(startBuildListScene(sim.world, "DoorsAndKeys")) << sim.logText();
    sim.steps(5);
    SceneObject* player = sim.world.findTagged("Player");
    ASSERT_NE(player, nullptr);
    // Three units from the start, far beyond the 0.05 allowed below, so a player put back at the
    // start would fail the test.
    const Vector3 place = player->transform().position() + Vector3(0, 0, 3);
    player->transform().setPosition(place);
    player->componentBelow<FP_CameraLook>()->setPitch(25);
    // Hands the moved pose to physics before the next frames, so they start from the new place.
    Physics::syncTransforms();
    sim.steps(2);
    // Measured after two frames and not taken from `place`, because the rig may settle a little
    // once it is moved.
    const Vector3 stood = player->transform().position();
    app::LiveReload live(Application::contentPath());
    // reload() is called here without a changed() before it: it loads the running scene whether or
    // not a file was saved.
    EXPECT_TRUE(live.reload(sim.world).empty());
    // These frames let the rig write its own pitch over the camera, which would undo a view kept
    // merely as a pose.
    sim.steps(3);
    player = sim.world.findTagged("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR((player->transform().position() - stood).length(), 0, 0.05f);
    EXPECT_NEAR(player->componentBelow<FP_CameraLook>()->Pitch(), 25, 1e-3f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
