/*
 * Checks how the text of project.json becomes the project's settings, and how validateContent
 * reports the faults of a whole content folder. content.project() takes the text and returns fault
 * lines; the outcome is then read through static calls on Project and LayerMask, so the settings
 * are shared state that each test sets up with its own TempContent. applyProjectSettings hands
 * them on to a world.
 */
#include <gtest/gtest.h>

#include "engine/scene/Validate.h"
#include "tests/engine/scene/SceneTypes.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

TEST(ProjectSettings, ProjectFileFillsTagsLayersMatrixStepAndBuildList) {
    TempContent content;
    auto faults = content.project(R"({
        "tags": ["Player", "Enemy"],
        "layers": {"Default": 0, "Player": 9, "Enemy": 10, "Handle": 8},
        "notQueried": ["Handle"],
        "collisionMatrix": {"ignore": [["Player", "Enemy"]]},
        "fixedTimestep": 0.01,
        "scenes": [{"name": "Intro", "path": "scenes/intro.json"}, {"name": "Level", "path": "scenes/level.json"}],
        "inputAxes": [{"name": "Horizontal"}],
        "quality": {"default": 3},
        "audio": {"volume": 1}
    })");
    // The message reads faults[0] although the list should be empty; gtest evaluates it only when
    // the check fails, and then there is a line to show.
    EXPECT_TRUE(faults.empty()) << faults[0];
    const ProjectSettings& s = Project::settings();
    // Untagged comes first although the file does not list it, so the file's own tags start at
    // index 1.
    EXPECT_EQ(s.tags, (std::vector<std::string>{"Untagged", "Player", "Enemy"}));
    EXPECT_EQ(Project::layerNamed("Handle"), 8);
    EXPECT_EQ(Project::layerNamed("Water"), -1) << "layers the file does not name are gone";
    EXPECT_FALSE(Project::layersCollide(9, 10));
    // The file names the pair once, as Player and Enemy, and it must hold in both orders.
    EXPECT_FALSE(Project::layersCollide(10, 9));
    EXPECT_TRUE(Project::layersCollide(9, 8));
    EXPECT_EQ(Project::buildIndexOf("Level"), 1);
    EXPECT_FALSE(LayerMask::queried().contains(8)) << "queries without a mask pass Handle by";
    EXPECT_TRUE(LayerMask::queried().contains(9));
    EXPECT_EQ(s.inputAxes.at(0).at("name"), "Horizontal");
    EXPECT_EQ(s.quality.at("default"), 3);
    EXPECT_EQ(s.raw.at("audio").at("volume"), 1) << "modules' own sections stay readable";
    Sim sim;
    applyProjectSettings(sim.world);
    EXPECT_EQ(sim.world.time().physicsDelta, 0.01f);
}

TEST(ProjectSettings, FaultsAreReportedAndTheRestOfTheFileHolds) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Where two entries clash, as with layer 8 or the scene name A, the fault goes to the second
    // one. In the last case the text has 10 characters, so the error is at column 11, just past
    // its end.
    const Case cases[] = {
        {R"({"layers": {"Lava": 40}})", "/layers/Lava: expected a layer index 0..31, got 40"},
        {R"({"layers": {"A": 8, "B": 8}})", "/layers/B: layer 8 is already named 'A'"},
        {R"({"collisionMatrix": {"ignore": [["Default", "Nope"]]}})",
         "/collisionMatrix/ignore/0: expected a pair of layer names from \"layers\""},
        {R"({"fixedTimestep": 0})", "/fixedTimestep: expected seconds between 0.0001 and 1, got 0"},
        {R"({"scenes": [{"name": "Up", "path": "../outside.json"}]})",
         "/scenes/0/path: scene paths are relative to content/ and may not leave it"},
        {R"({"scenes": [{"name": "A", "path": "a.json"}, {"name": "A", "path": "b.json"}]})",
         "/scenes/1/name: the build list already has a scene named \"A\""},
        {R"({"tags": ["Player", 3]})", "/tags/1: expected a tag name, got 3"},
        {R"({"notQueried": ["Lava"]})", "/notQueried/0: expected a layer name from \"layers\", got \"Lava\""},
        {R"({"tags": [)", "line 1, column 11: syntax error"},
    };
    for (const Case& c : cases) {
        TempContent content;
        auto faults = content.project(c.json);
        ASSERT_EQ(faults.size(), 1u) << c.json;
        EXPECT_NE(faults[0].find(content.path("project.json") + ": " + c.fault), std::string::npos) << faults[0];
        // No case gives a usable timestep, so the default must stand, also where the file says 0.
        EXPECT_EQ(Project::settings().fixedTimestep, 0.02f);
    }
}

TEST(Validate, NamesEveryFaultOfBrokenContentWithFileAndPath) {
    TempContent content;
    content.write("project.json", R"({"layers": {"Default": 0, "Player": 9},
        "scenes": [{"name": "Duct", "path": "scenes/duct.json"}, {"name": "Gone", "path": "scenes/gone.json"}]})");
    // The layer Player is known only from project.json above, so Door is free of faults only if
    // the project file is read before the scenes.
    content.write("scenes/duct.json", R"({"objects": [
        {"id": "door", "name": "Door", "layer": "Player"},
        {"name": "Lock", "components": [{"type": "Needy"}, {"type": "Every", "speed": "fast"}]},
        {"name": "Guard", "prefab": "prefabs/guard.json"}
    ]})");
    content.write("prefabs/guard.json",
                  R"({"name": "Guard", "children": [{"name": "Eye", "components": [{"type": "Needy"}]}]})");
    // This scene is not in the build list, yet its fault is expected, so the check goes beyond the
    // listed scenes. The closing brace is character 28, where a key should follow the comma.
    content.write("scenes/broken.json", R"({"objects": [{"name": "A", })");
    ValidateResult r = validateContent();
    const std::string duct = content.path("scenes/duct.json");
    std::string root = content.path("");
    // Drops the trailing slash, since the message gives the folder without it.
    root.pop_back();
    // The order is part of the check. Within duct.json the wrong value of component 1 comes before
    // the unset door of component 0, so required fields are reported after values. The unset door
    // in guard.json is reported at the scene entry that places the prefab, with the path
    // 'Guard/Eye' to the object.
    const std::vector<std::string> expected = {
        content.path("project.json") + ": /scenes/1/path: no scene file 'scenes/gone.json' under " + root,
        content.path("scenes/broken.json") +
            ": line 1, column 28: syntax error while parsing object key - unexpected '}'; expected string literal",
        duct + ": /objects/1/components/1/speed: expected a number, got \"fast\"",
        duct + ": /objects/1/components/0/door: required field 'door' of Needy is not set",
        duct + ": /objects/2: required field 'door' of Needy on 'Guard/Eye' is not set",
    };
    EXPECT_EQ(r.faults, expected);
    // The four files are project.json, two scenes and one prefab; gone.json does not exist and is
    // not counted.
    EXPECT_EQ(r.files, 4);
}
