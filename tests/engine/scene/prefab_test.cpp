/*
 * Checks how a scene builds objects from prefab files: overrides and ids of each copy, prefabs
 * inside prefabs, references that serve as templates, and the lines given for cycles and unusable
 * files. Each test writes its files through a TempContent, loads a scene text into a Sim with
 * loadScene, looks at the fault lines that come back and then at the objects in the world. The
 * TempContent has to be set up before the load, because prefab paths are looked up in its folder.
 * Faults in the scene text itself are reported under the name test.json.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTypes.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// A lamp whose own "#bulb" names its child: a scene's "#bulb" must not reach it.
constexpr const char* kLamp = R"({"name": "Lamp",
    "components": [{"type": "Every", "speed": 2, "target": "#bulb"}],
    "children": [{"id": "bulb", "name": "Bulb", "components": [{"type": "Every", "label": "bulb"}]}]})";

SceneObject* childNamed(SceneObject& o, std::string_view name) {
    Transform* t = o.transform().find(name);
    return t ? &t->sceneObject() : nullptr;
}

// Objects with a parent are left out, so a Lamp placed inside a Room is not found here.
std::vector<SceneObject*> rootsNamed(Sim& sim, std::string_view name) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : sim.world.objects())
        if (o->alive() && !o->transform().parent() && o->name() == name)
            out.push_back(o);
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

}  // namespace

TEST(Prefab, PlacedCopiesTakeTheirOverridesAndKeepTheirOwnIds) {
    TempContent content;
    content.write("prefabs/lamp.json", kLamp);
    Sim sim;
    // An override key says what it changes inside the copy: "Every" is the component on the
    // prefab's root, "#bulb/Every" the component on the child with that id, and "#bulb" the child
    // object itself. The scene has its own object with the id bulb, so a mix-up of the two sets of
    // ids would show in the targets checked below.
    auto faults = loadScene(sim, R"({"objects": [
        {"id": "bulb", "name": "SceneBulb"},
        {"prefab": "prefabs/lamp.json", "name": "Lamp A", "transform": {"position": [5, 0, 0]},
         "overrides": {"Every": {"speed": 7}, "#bulb/Every": {"label": "red"}, "#bulb": {"active": false}}},
        {"prefab": "prefabs/lamp.json", "overrides": {"Every": {"target": "#bulb"}},
         "children": [{"name": "Extra"}]}
    ]})");
    ASSERT_TRUE(faults.empty()) << joined(faults);
    // at(0) throws when no such root exists, so a missing lamp fails the test instead of reading
    // past the end of an empty vector.
    SceneObject& a = *rootsNamed(sim, "Lamp A").at(0);
    SceneObject& b = *rootsNamed(sim, "Lamp").at(0);
    SceneObject& aBulb = *childNamed(a, "Bulb");
    SceneObject& bBulb = *childNamed(b, "Bulb");
    EXPECT_EQ(a.transform().position(), Vector3(5, 0, 0));
    EXPECT_EQ(a.component<Every>()->speed, 7);
    EXPECT_EQ(b.component<Every>()->speed, 2) << "an override changes only its own copy";
    EXPECT_EQ(a.component<Every>()->target.get(), &aBulb) << "the prefab's #bulb is its own child";
    EXPECT_EQ(b.component<Every>()->target.get(), objectNamed(sim, "SceneBulb"))
        << "an override's value is read in the scene, where #bulb is the scene's";
    EXPECT_EQ(aBulb.component<Every>()->label, "red");
    EXPECT_EQ(bBulb.component<Every>()->label, "bulb");
    EXPECT_FALSE(aBulb.activeFlag());
    // Children listed on the entry are added to those of the prefab: this copy has both Bulb and
    // Extra.
    EXPECT_NE(childNamed(b, "Extra"), nullptr);
}

TEST(Prefab, NestedPrefabsBuildWholeTrees) {
    TempContent content;
    content.write("prefabs/lamp.json", kLamp);
    // The id lamp is given by the entry in this file, not by lamp.json, and "#lamp/Every" must
    // reach the component on the root of the nested prefab.
    content.write("prefabs/room.json", R"({"name": "Room",
        "components": [{"type": "Every", "peer": "#lamp/Every"}],
        "children": [{"id": "lamp", "prefab": "prefabs/lamp.json", "transform": {"position": [0, 3, 0]}}]})");
    Sim sim;
    // The room is placed twice so that a reference leading into the other copy would be noticed:
    // each room must point at its own lamp, and each lamp at its own bulb.
    auto faults = loadScene(sim, R"({"objects": [{"prefab": "prefabs/room.json"}, {"prefab": "prefabs/room.json"}]})");
    ASSERT_TRUE(faults.empty()) << joined(faults);
    auto rooms = rootsNamed(sim, "Room");
    ASSERT_EQ(rooms.size(), 2u);
    for (SceneObject* room : rooms) {
        SceneObject* lamp = childNamed(*room, "Lamp");
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(room->component<Every>()->peer.get(), lamp->component<Every>());
        EXPECT_EQ(lamp->component<Every>()->target.get(), childNamed(*lamp, "Bulb"));
        EXPECT_EQ(lamp->transform().position(), Vector3(0, 3, 0));
    }
    EXPECT_NE(childNamed(*rooms[0], "Lamp"), childNamed(*rooms[1], "Lamp"));
}

TEST(Prefab, AReferenceToAPrefabIsATemplateThatNeverRunsAndInstantiatesWithRemappedReferences) {
    TempContent content;
    content.write("prefabs/lamp.json", kLamp);
    Sim sim;
    // The journal is static and keeps the entries of earlier tests in the same process, so it is
    // emptied before the load for the exact comparison below.
    Every::journal().clear();
    auto faults = loadScene(sim, R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Every", "target": "prefabs/lamp.json"}]},
        {"name": "Other", "components": [{"type": "Every", "target": "prefabs/lamp.json"}]}]})");
    ASSERT_TRUE(faults.empty()) << joined(faults);
    Ref<SceneObject> tmpl = objectNamed(sim, "Spawner")->component<Every>()->target;
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl.get(), objectNamed(sim, "Other")->component<Every>()->target.get()) << "loaded once";
    // The template lives in a world of its own, so stepping the Sim's world does not run its
    // components.
    EXPECT_NE(&tmpl->world(), &sim.world);
    EXPECT_FALSE(tmpl->activeWithParents());
    sim.step();
    // Lamp and Bulb both carry an Every, so a template that woke would add its own "created"
    // entries to these two.
    EXPECT_EQ(Every::journal(), (std::vector<std::string>{"created Spawner", "created Other"}))
        << "nothing in a template wakes";

    SceneObject& copy = sim.world.spawn(*tmpl);
    EXPECT_EQ(&copy.world(), &sim.world);
    EXPECT_EQ(copy.name(), "Lamp copy");
    // The copy is active although the template it was made from is not.
    EXPECT_TRUE(copy.activeWithParents());
    SceneObject* bulb = childNamed(copy, "Bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_EQ(copy.component<Every>()->target.get(), bulb) << "points at the copy's bulb, not the template's";
    // 2 is the value in lamp.json; a component left at its default would have 1.5.
    EXPECT_EQ(copy.component<Every>()->speed, 2);
}

TEST(Prefab, ACycleIsReportedAndTheRestLoads) {
    TempContent content;
    content.write("prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})");
    content.write("prefabs/b.json", R"({"name": "B", "children": [{"prefab": "prefabs/a.json"}]})");
    Sim sim;
    auto faults = loadScene(sim, R"({"objects": [{"prefab": "prefabs/a.json"}, {"name": "After"}]})");
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    // The line belongs to the entry that closes the loop, in b.json, and not to the scene that
    // started it. The chain begins and ends with a.json, so the whole loop can be read from it.
    EXPECT_EQ(faults[0], content.path("prefabs/b.json") +
                             ": /children/0/prefab: prefab cycle: " + content.path("prefabs/a.json") + " -> " +
                             content.path("prefabs/b.json") + " -> " + content.path("prefabs/a.json"));
    ASSERT_EQ(rootsNamed(sim, "A").size(), 1u);
    EXPECT_NE(childNamed(*rootsNamed(sim, "A")[0], "B"), nullptr);
    EXPECT_NE(objectNamed(sim, "After"), nullptr);
}

TEST(Prefab, FaultsNameThePrefabFileAndTheUsesThatFailed) {
    TempContent content;
    // The text is 19 characters long and stops after the comma and a space, so the parser fails at
    // column 20, just past the end.
    content.write("prefabs/broken.json", R"({"name": "Broken", )");
    Sim sim;
    auto faults = loadScene(sim, R"({"objects": [{"prefab": "prefabs/broken.json", "name": "X"},
                                                 {"prefab": "prefabs/missing.json", "name": "Y"}]})");
    // The broken file gives two lines, one for the syntax error in the file and one for the entry
    // that uses it. The missing file gives only the entry's line.
    ASSERT_EQ(faults.size(), 3u) << joined(faults);
    // rfind with position 0 tests whether the line starts with this text, which leaves the rest of
    // the parser's wording open.
    EXPECT_EQ(faults[0].rfind(content.path("prefabs/broken.json") + ": line 1, column 20: syntax error", 0), 0u)
        << faults[0];
    EXPECT_EQ(faults[1],
              "test.json: /objects/0/prefab: cannot load prefab \"prefabs/broken.json\": the file could "
              "not be read as JSON");
    EXPECT_EQ(faults[2], "test.json: /objects/1/prefab: cannot load prefab \"prefabs/missing.json\": no such file");
    EXPECT_NE(objectNamed(sim, "X"), nullptr) << "a failed prefab still leaves its object";
}

TEST(Prefab, ASceneFileNamedAsAPrefabIsTheFaultOfTheEntryThatNamedIt) {
    TempContent content;
    content.write("scenes/room.json", R"({"objects": [{"name": "Wall"}]})");
    Sim sim;
    auto faults = loadScene(sim, R"({"objects": [{"prefab": "scenes/room.json", "name": "X"}]})");
    // There is one line, under the scene that named the file and not under scenes/room.json, which
    // is valid as a scene.
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_EQ(faults[0].rfind("test.json: /objects/0/prefab: \"scenes/room.json\" is a scene file", 0), 0u)
        << faults[0];
    EXPECT_EQ(objectNamed(sim, "Wall"), nullptr);
}
