/*
 * Loads small JSON scenes, mostly inline, and checks two results: the objects, components and
 * references that were built, and the exact text of the fault lines. A fault does not stop a load;
 * the loader skips the bad value and goes on, so one test can look at both the report and the
 * world. Only text that does not parse leaves the world empty. Tests that expect a clean load
 * assert an empty fault list before they look up objects, and print the faults through `joined`
 * when that fails. The journal of `Every` is static and outlives a test, so it is cleared before
 * it is compared.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneSettings.h"
#include "tests/engine/scene/SceneTypes.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Precondition: the named object exists and carries an `Every`. The result is a reference, so
// absence cannot be returned to the caller.
Every& every(Sim& sim, std::string_view name) {
    SceneObject* o = objectNamed(sim, name);
    EXPECT_NE(o, nullptr) << "no object " << name;
    return *o->component<Every>();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

}  // namespace

TEST(SceneLoader, EveryPlainFieldTypeReadsBackAsWritten) {
    Sim sim;
    // The keys must match the field names of `Every`, since the loop below finds each field by its
    // key. All numbers here are exact in binary floating point, so a value that has passed through
    // a float field still equals the JSON it came from.
    const Json fields = Json::parse(R"({
        "flag": true, "count": 7, "speed": 2.5, "label": "hi", "size": [3, 4], "offset": [1, 2, 3],
        "plane": [0, 1, 0, -2], "tint": [1, 0, 0, 0.5], "gait": "Crawl", "mask": 5,
        "weights": [0.5, 1, 2]
    })");
    Json scene = {{"objects", {{{"name", "A"}, {"components", Json::array()}}}}};
    Json component = fields;
    // "type" and "turn" go into the copy only, which keeps them out of the loop over `fields`.
    // "type" chooses the component and is not read back, and "turn" is given as three Euler angles
    // but held as a quaternion, so it is compared separately.
    component["type"] = "Every";
    component["turn"] = {10, 20, 30};
    scene["objects"][0]["components"].push_back(component);

    LoadReport report;
    SceneLoader::load(sim.world, scene, "test.json", report);
    ASSERT_TRUE(report.ok()) << joined(report.faults());
    Every& e = every(sim, "A");
    for (auto& [key, value] : fields.items()) {
        // The value is read back through the type information: the field's type turns the stored
        // value into JSON again. Reading and writing must therefore agree on one form; the enum
        // "Crawl", for example, has to come back as its name and not as a number.
        const FieldInfo* f = e.typeInfo().findField(key);
        EXPECT_EQ(f->type->write(f->address(static_cast<Object*>(&e))), value) << key;
    }
    EXPECT_EQ(e.turn, Quaternion::fromEuler(10, 20, 30));
    // Fields the scene leaves out keep their construction defaults.
    LoadReport again;
    SceneLoader::load(sim.world, Json::parse(R"({"objects": [{"name": "B", "components": [{"type": "Every"}]}]})"),
                      "test.json", again);
    EXPECT_EQ(every(sim, "B").speed, 1.5f);
    EXPECT_EQ(every(sim, "B").label, "none");
    EXPECT_EQ(every(sim, "B").offset, Vector3(0, 1, 0));
}

TEST(SceneLoader, ObjectKeysSetPoseHierarchyTagLayerAndActivity) {
    TempContent content;
    // The project file is written before the scene loads, because the tag "Player" and the layer
    // "Water" are looked up in it. That lookup is why `root.layer()` is 4 below.
    content.project(R"({"tags": ["Player"], "layers": {"Default": 0, "Water": 4}})");
    Sim sim;
    // Both ways to state a hierarchy are used: "Kid" is nested under "children", while "Adopted"
    // stands at the top level and points to its parent by id, "root", not by its name.
    auto faults = loadScene(sim, R"({"objects": [
        {"id": "root", "name": "Root", "tag": "Player", "layer": "Water", "static": true,
         "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [{"name": "Kid", "transform": {"position": [0, 0, 1]}}]},
        {"name": "Adopted", "parent": "root", "active": false,
         "transform": {"rotation": [0, 0.7071068, 0, 0.7071068]}}
    ]})");
    ASSERT_TRUE(faults.empty()) << joined(faults);
    SceneObject& root = *objectNamed(sim, "Root");
    SceneObject& kid = *objectNamed(sim, "Kid");
    SceneObject& adopted = *objectNamed(sim, "Adopted");
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.layer(), 4);
    EXPECT_TRUE(root.isStatic());
    EXPECT_EQ(kid.transform().parent(), &root.transform());
    // The child's position is local: scaled by 2, then turned right by the parent's yaw.
    Vector3 p = kid.transform().position();
    // Traced: (0, 0, 1) scaled by 2 is (0, 0, 2), a yaw of 90 degrees makes it (2, 0, 0), and the
    // parent's position (1, 2, 3) moves it to (3, 2, 3).
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
    EXPECT_EQ(adopted.transform().parent(), &root.transform());
    EXPECT_FALSE(adopted.activeWithParents());
    // The quaternion is listed as x, y, z, w. 0.7071068 is both the sine and the cosine of 45
    // degrees, which gives a turn of 90 degrees about y. The local rotation is compared, so the
    // parent's own 90 degrees do not add to it.
    EXPECT_EQ(adopted.transform().localRotation(), Quaternion::fromEuler(0, 90, 0));
}

TEST(SceneLoader, ReferencesResolveBeforeAnyObjectWakesInFileOrder) {
    Sim sim;
    Every::journal().clear();
    // "Switch" comes first and refers to a door defined after it, so its references cannot be
    // resolved while it is being read. "#door" names an object by id and "#door/Every" a component
    // on it; the same forms work inside the list "stops" and in the event bindings.
    auto faults = loadScene(sim, R"({"objects": [
        {"name": "Switch", "components": [{"type": "Every",
            "target": "#door", "head": "#door", "peer": "#door/Every",
            "stops": [{"wait": 2, "marker": "#door"}],
            "onDone": [{"target": "#door", "op": "Open"}, {"target": "#door", "op": "Active", "arg": false}]}]},
        {"id": "door", "name": "Door", "components": [{"type": "Every", "enabled": false}]}
    ]})");
    ASSERT_TRUE(faults.empty()) << joined(faults);
    Every& sw = every(sim, "Switch");
    Every& door = every(sim, "Door");
    EXPECT_TRUE(sw.targetSetAtCreation) << "a reference further down the file is set before `created`";
    EXPECT_EQ(sw.head.get(), &door.transform()) << "an object reference where a component is wanted";
    EXPECT_EQ(sw.peer.get(), &door);
    EXPECT_EQ(sw.stops.at(0).marker.get(), &door.sceneObject());
    EXPECT_FALSE(door.enabled());
    // Creation follows file order, and the door's component is created even though it is disabled.
    EXPECT_EQ(Every::journal(), (std::vector<std::string>{"created Switch", "created Door"}));
    // Runs both bindings: "Open" raises the counter on the door, and "Active" with the argument
    // false clears the object's own active flag.
    sw.onDone.fire();
    EXPECT_EQ(door.opens, 1);
    EXPECT_FALSE(door.sceneObject().activeFlag());
}

struct FaultCase {
    // Printed when a case fails, and also compared by text in the loop to pick out the two cases
    // that do not parse. Renaming "syntax error" or "truncated" here means changing that
    // comparison too.
    const char* what;
    const char* scene;
    const char* expected;  // the whole line, or its start for parser messages
};

TEST(SceneLoader, EachFaultIsOneLineWithFileAndPathAndTheRestLoads) {
    const FaultCase cases[] = {
        {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Every", "speed": "fast"}]}]})",
         R"(test.json: /objects/0/components/0/speed: expected a number, got "fast")"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Every", "sped": 2}]}]})",
         "test.json: /objects/0/components/0/sped: unknown field 'sped' of Every; did you mean 'speed'?"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Evrey"}]}]})",
         "test.json: /objects/0/components/0/type: unknown component type \"Evrey\"; did you mean 'Every'? "
         "(`tethrix components` lists them)"},
        {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Every", "target": "#gone"}]}]})",
         "test.json: /objects/0/components/0/target: no object with id \"gone\" in this file"},
        {"missing component",
         R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "Every", "peer": "#a/Needy"}]}]})",
         "test.json: /objects/0/components/0/peer: 'A' has no Needy"},
        {"duplicate id", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
         "test.json: /objects/1/id: duplicate id \"a\"; it is already used at /objects/0/id"},
        {"missing asset",
         R"({"objects": [{"name": "A", "components": [{"type": "Every", "clip": "audio/none.txt"}]}]})",
         "test.json: /objects/0/components/0/clip: missing asset \"audio/none.txt\": no such file"},
        {"asset outside content",
         R"({"objects": [{"name": "A", "components": [{"type": "Every", "clip": "../etc/passwd"}]}]})",
         "test.json: /objects/0/components/0/clip: missing asset \"../etc/passwd\": asset paths are relative to "
         "content/ and may not leave it"},
        {"number out of range", R"({"objects": [{"name": "A", "components": [{"type": "Every", "speed": 1e300}]}]})",
         "test.json: /objects/0/components/0/speed: number out of range: 1e+300"},
        {"unknown tag", R"({"objects": [{"name": "A", "tag": "Enemyy"}]})",
         "test.json: /objects/0/tag: unknown tag \"Enemyy\"; tags are listed in project.json"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Lava"}]})",
         "test.json: /objects/0/layer: unknown layer \"Lava\"; layers are named in project.json"},
        {"parent loop", R"({"objects": [{"id": "a", "name": "A", "parent": "a"}]})",
         "test.json: /objects/0/parent: \"a\" is this object or one of its children; parents may not form a loop"},
        {"bad override target", R"({"objects": [{"name": "A", "overrides": {}}]})",
         "test.json: /objects/0/overrides: \"overrides\" only applies to an object made from a \"prefab\""},
        {"syntax error", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "test.json: line 2, column 16: syntax error"},
        {"truncated", R"({"objects": [{"name": "A")", "test.json: line 1, column 26: syntax error"},
    };
    for (const FaultCase& c : cases) {
        // Each case gets its own content and world, so ids and objects of one case cannot turn up
        // in the next.
        TempContent content;
        Sim sim;
        auto faults = loadScene(sim, c.scene);
        // One mistake must give one line with no follow-on faults. The assertion also guards the
        // access to `faults[0]`.
        ASSERT_EQ(faults.size(), 1u) << c.what << "\n" << joined(faults);
        // Compares only as much of the line as the case spells out, which leaves the rest of a
        // parser message open. A fault shorter than expected is taken whole and fails to match.
        EXPECT_EQ(faults[0].substr(0, std::string(c.expected).size()), c.expected) << c.what;
        bool parsed = std::string(c.what) != "syntax error" && std::string(c.what) != "truncated";
        if (parsed) {
            SceneObject* a = objectNamed(sim, "A");
            ASSERT_NE(a, nullptr) << c.what << ": the object loads without the bad value";
            // Some cases give "A" no component, and the unknown type creates none, so its absence
            // is allowed here.
            if (Every* e = a->component<Every>()) {
                EXPECT_EQ(e->speed, 1.5f) << c.what << ": the field keeps its default";
            }
        } else {
            EXPECT_TRUE(sim.world.objects().empty()) << c.what;
        }
    }
}

TEST(SceneLoader, AssetsLoadOncePerPath) {
    TempContent content;
    content.write("audio/step.txt", "tap");
    Sim sim;
    auto faults = loadScene(sim, R"({"objects": [
        {"name": "A", "components": [{"type": "Every", "clip": "audio/step.txt"}]},
        {"name": "B", "components": [{"type": "Every", "clip": "audio/step.txt"}]}]})");
    ASSERT_TRUE(faults.empty()) << joined(faults);
    ASSERT_TRUE(every(sim, "A").clip);
    EXPECT_EQ(every(sim, "A").clip->text, "tap");
    // Equal text would not prove sharing, since two separate loads would read the same word; the
    // two handles themselves are compared.
    EXPECT_EQ(every(sim, "A").clip, every(sim, "B").clip);
}

// A misspelt or mistyped scene setting is named with the file and its path, as any other fault.
TEST(SceneLoader, UnknownAndWronglyTypedSceneSettingsAreFaults) {
    // The keys are registered outside any world, and the static makes that happen once even if the
    // test is repeated in one process. A checker returns an empty string to accept a value, or the
    // message alone; the loader puts the file and path in front.
    static const bool registered [[maybe_unused]] =
        addSceneSettingKey("fogDensity",
                           [](const Json& v) -> std::string {
                               return v.is_number() ? "" : "expected a number >= 0, got " + v.dump();
                           }) &&
        addSceneSettingKey("ambient", [](const Json& v) -> std::string {
            return v.is_array() ? "" : "expected a colour [r, g, b], got " + v.dump();
        });
    Sim sim;
    auto faults = loadScene(sim, R"({"settings": {"fogDensty": 0.1, "ambient": "dark", "fogDensity": 0.2},
                                     "objects": [{"name": "A"}]})");
    // Three settings give two faults, as "fogDensity" is valid. "ambient" is reported first
    // although the misspelt key precedes it in the text, so the faults do not follow the order of
    // writing.
    ASSERT_EQ(faults.size(), 2u) << joined(faults);
    EXPECT_EQ(faults[0], "test.json: /settings/ambient: expected a colour [r, g, b], got \"dark\"");
    EXPECT_EQ(faults[1],
              "test.json: /settings/fogDensty: unknown scene setting 'fogDensty'; did you mean 'fogDensity'?");
    EXPECT_NE(objectNamed(sim, "A"), nullptr) << "the rest loads";
}
