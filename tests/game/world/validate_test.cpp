// What `validate` names before play: each slip a designer makes with the level components is
// one line with its file, its JSON path and, where a name is close, what was meant.
#include "engine/scene/Validate.h"

#include <gtest/gtest.h>

#include "game/world/Pickups.h"
#include "game/world/Triggers.h"
#include "tests/game/world/WorldSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Writes small game projects as text into a temporary content folder, runs `validateContent` over
// them and checks the lines it returns. Small string builders make the JSON; a table then pairs
// each broken project with the one line expected for it, and a correct project must give none. The
// last two tests leave the validator aside and walk a visitor into trigger volumes in a simulated
// world, checking which behaviours ran and how many errors were logged.
constexpr const char* kProject = R"({"scenes": [{"name": "Hall", "path": "scenes/hall.json"},
                                              {"name": "Duct", "path": "scenes/duct.json"}]})";
// A sound clip, present in both validator tests at animations/swing.clip.json, so that a graph can
// name it correctly or nearly so.
constexpr const char* kClip =
    R"({"loop": false, "curves": [{"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]})";
// Left without its outer closing brace: the text ends after the brace of "house". Whoever uses it
// must append "}", as `settingsWith` and the faultless level do, or the result is not JSON.
constexpr const char* kSettings = R"({
  "sdkKey": "house-ads-offline-key_0000000000000000000000000000000000000000000000000000000000000000",
  "interstitialAdUnitId": "1a2b3c4d5e6f7081", "rewardedAdUnitId": "2b3c4d5e6f708192",
  "bannerAdUnitId": "3c4d5e6f708192a3", "mrecAdUnitId": "4d5e6f708192a3b4",
  "house": {"fillRate": 1, "loadDelay": 0.8})";
// A keypad with its screen and door, correct: the cases below break one thing about it.
constexpr const char* kPad = R"({"id": "pad", "name": "Pad", "components": [{"type": "Text"},
    {"type": "AnimationController"}, {"type": "Keypad", "Ans": "#pad", "Door": "#pad"}]})";

// One row of the table. A row passes only if validation gives exactly one line, which starts with
// `file` and `at` and contains `says` somewhere, so `says` need hold only the telling part of the
// message.
struct Mistake {
    const char* what;
    // Pasted between the brackets of "objects": several objects need commas between them, and an
    // empty string gives a level with no objects, as the ads rows use.
    std::string objects;                                     // the objects of scenes/hall.json
    std::vector<std::pair<std::string, std::string>> files;  // more files under content/
    std::string file;                                        // the file the line names
    std::string at;                                          // its JSON path ("" for none)
    std::string says;                                        // part of the line
};

// Puts the trigger collider first, so the first component passed in becomes components/1; the rows
// that expect `c1` count on this. `components` must not be empty, because a comma already follows
// the collider.
std::string volume(const std::string& components, const std::string& name = "Volume") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "BoxCollider", "trigger": true}, )" + components +
           "]}";
}

// `moreChildren` lands directly after the Body object, so it must be empty or begin with a comma.
// AIData sits on the root as component 0, which is why faults in the route are expected at `c0`
// and not on the child.
std::string enemy(const std::string& moreChildren) {
    return R"({"name": "Stalker", "components": [{"type": "AIData"}], "children": [
        {"name": "Body", "components": [{"type": "NavAgent"}, {"type": "EnemyAI"}]})" +
           moreChildren + "]}";
}

// A graph with a single state, so a fault in its clip is found at /states/0/clip.
std::string graph(const std::string& clip) {
    return R"({"parameters": [], "states": [{"name": "Swing", "clip": ")" + clip + R"("}]})";
}

// Swaps the first occurrence of `from` and closes the outer object. `from` must occur in
// `kSettings` exactly as spelt there: otherwise `find` gives npos and `replace` throws
// std::out_of_range. For example, swapping `"fillRate": 1` for `"fillRate": 1.5` leaves the comma
// after it in place.
std::string settingsWith(const std::string& from, const std::string& to) {
    std::string s = kSettings;
    s.replace(s.find(from), from.size(), to);
    return s + "}";
}

}  // namespace

TEST(ValidateMistakes, EachSlipIsOneLineWithFilePathAndWhatWasMeant) {
    const std::string hall = "scenes/hall.json", ads = "ads/settings.json";
    // Paths into the first object of the hall. Rows that put the pad or the menu before a volume
    // spell out /objects/1/... instead.
    const std::string c0 = "/objects/0/components/0", c1 = "/objects/0/components/1";
    // ARG stands without quotes so that a row can put in either a JSON string or a bare number.
    const std::string enterDigit = volume(
        R"({"type": "PlayerEnterEvent", "onPlayerEnter": [{"target": "#pad/Keypad", "op": "AddDigit", "arg": ARG}]})");
    // The pad comes first and the volume second, so the faulty argument is at
    // /objects/1/components/1/onPlayerEnter/0/arg. Passing "\"x\"" gives the JSON string "x",
    // passing "12" gives the number 12; the search is case-sensitive, so it skips the "arg" key
    // and finds the placeholder.
    auto digitCase = [&](const std::string& arg) {
        std::string v = enterDigit;
        v.replace(v.find("ARG"), 3, arg);
        return std::string(kPad) + ", " + v;
    };
    // Each row must hold a single slip, since a second fault fails it. A fault inside a state
    // graph is expected at the scene field that names the graph, with the place inside the graph
    // given in the message. When adding a row, count the component index from the JSON: `volume`
    // shifts it by one, the pad puts its Keypad at 2.
    const std::vector<Mistake> mistakes = {
        // The enemy's route.
        {"a patrolling enemy without waypoints", enemy(""), {}, hall, c0, "'Stalker' has no waypoints"},
        {"waypoints one level too deep",
         enemy(R"(, {"name": "Route", "children": [{"name": "wp1", "components": [{"type": "WaypointIdentifier"}]}]})"),
         {},
         hall,
         c0,
         "'Stalker/Route/wp1' is too deep; waypoints must be direct children of 'Stalker'"},
        // The keypad.
        {"a keypad code with a letter",
         R"({"id": "pad", "name": "Pad", "components": [{"type": "Text"}, {"type": "AnimationController"},
            {"type": "Keypad", "Ans": "#pad", "Door": "#pad", "keypadCode": "47O285"}]})",
         {},
         hall,
         "/objects/0/components/2/keypadCode",
         "\"47O285\" can never be entered: a keypad code is digits only"},
        {"AddDigit with a letter",
         digitCase("\"x\""),
         {},
         hall,
         "/objects/1/components/1/onPlayerEnter/0/arg",
         "AddDigit: expected one digit 0 to 9, got x"},
        {"AddDigit with a number",
         digitCase("12"),
         {},
         hall,
         "/objects/1/components/1/onPlayerEnter/0/arg",
         "AddDigit: expected one digit 0 to 9, got 12"},
        // Trigger volumes.
        {"a scare on an object with no collider",
         R"({"name": "Scare", "components": [{"type": "PlayerEnterEvent"}]})",
         {},
         hall,
         c0,
         "PlayerEnterEvent works on a trigger volume, but 'Scare' has no collider"},
        {"a scare on a solid wall",
         R"({"name": "Scare", "components": [{"type": "BoxCollider"}, {"type": "PlayerEnterEvent"}]})",
         {},
         hall,
         c1,
         "the BoxCollider of 'Scare' is solid; set \"trigger\": true on it"},
        {"a key door with no volume",
         R"({"name": "Hinge", "components": [{"type": "DoorScript"}]})",
         {},
         hall,
         c0,
         "DoorScript works on a trigger volume, but 'Hinge' has no collider"},
        // State graphs.
        {"a state graph naming a clip that is not there",
         R"({"name": "Crate", "components": [{"type": "AnimationController", "graph": "graphs/crate.graph.json"}]})",
         {{"graphs/crate.graph.json", graph("animations/swnig.clip.json")}},
         hall,
         c0 + "/graph",
         "\"graphs/crate.graph.json\": /states/0/clip (state \"Swing\"): no animation clip "
         "\"animations/swnig.clip.json\": no such file; did you mean 'animations/swing.clip.json'?"},
        {"a state graph that is not JSON",
         R"({"name": "Crate", "components": [{"type": "AnimationController", "graph": "graphs/crate.graph.json"}]})",
         {{"graphs/crate.graph.json", "{\"states\": ["}},
         hall,
         c0 + "/graph",
         "\"graphs/crate.graph.json\" cannot be used"},
        // Scene changes.
        {"an exit to a misspelt scene",
         volume(R"({"type": "Changeecenedemo", "nombreDeEscenaDestino": "Dcut"})", "Exit"),
         {},
         hall,
         c1 + "/nombreDeEscenaDestino",
         "no scene 'Dcut' in the build list of project.json; did you mean 'Duct'?"},
        {"an exit to a file path",
         volume(R"({"type": "Changeecenedemo", "nombreDeEscenaDestino": "scenes/duct.json"})", "Exit"),
         {},
         hall,
         c1 + "/nombreDeEscenaDestino",
         "is a file path; name the scene as the build list does: 'Duct'"},
        {"a menu button to a misspelt scene",
         R"({"id": "menu", "name": "Menu", "components": [{"type": "Menu"}]}, )" +
             volume(R"({"type": "PlayerEnterEvent", "onPlayerEnter": [{"target": "#menu/Menu", "op": "GoToScene",
                    "arg": "Hal"}]})"),
         {},
         hall,
         "/objects/1/components/1/onPlayerEnter/0/arg",
         "did you mean 'Hall'?"},
        {"a volume's tag no object can have",
         volume(R"({"type": "TriggerEvents", "tag": "Playr"})"),
         {},
         hall,
         c1 + "/tag",
         "no tag \"Playr\" in project.json, so nothing would set this volume off"},
        {"a checkpoint on a solid box",
         R"({"name": "Landing", "components": [{"type": "BoxCollider"}, {"type": "Checkpoint"}]})",
         {},
         hall,
         c1,
         "the BoxCollider of 'Landing' is solid; set \"trigger\": true on it"},
        {"a sound volume without its clip",
         R"({"name": "Bell", "components": [{"type": "BoxCollider"}, {"type": "AudioSource"},
            {"type": "UniversalTrigger", "triggerType": "triggerSound", "mySource": "#bell"}], "id": "bell"})",
         {},
         hall,
         "/objects/0/components/2/myClip",
         "triggerSound plays myClip on mySource, but it is not set"},
        // Video.
        {"a video player with a misspelt file",
         R"({"name": "Screen", "components": [{"type": "VideoPlayer", "file": "streaming/intor.mp4"}]})",
         {{"streaming/intro.mp4", ""}},
         hall,
         c0 + "/file",
         "no video \"streaming/intor.mp4\" under content/: no such file; did you mean 'streaming/intro.mp4'?"},
        {"a video player naming no file",
         R"({"name": "Screen", "components": [{"type": "VideoPlayer", "file": "streaming/intro.mp4"}]})",
         {},
         hall,
         c0 + "/file",
         "no video \"streaming/intro.mp4\" under content/"},
        // The ads settings.
        {"a misspelt ads key",
         "",
         {{ads, settingsWith("\"sdkKey\"", "\"sdkKye\"")}},
         ads,
         "/sdkKye",
         "unknown key; did you mean 'sdkKey'?"},
        {"a misspelt house key",
         "",
         {{ads, settingsWith("\"loadDelay\"", "\"loadDelya\"")}},
         ads,
         "/house/loadDelya",
         "unknown key; did you mean 'loadDelay'?"},
        {"an ad unit in capitals",
         "",
         {{ads, settingsWith("3c4d5e6f708192a3", "3C6A4C76ADB60743")}},
         ads,
         "/bannerAdUnitId",
         "it takes 16 lowercase hexadecimal digits"},
        {"a fill rate above one",
         "",
         {{ads, settingsWith("\"fillRate\": 1", "\"fillRate\": 1.5")}},
         ads,
         "/house/fillRate",
         "expected a number from"},
        // References, names and fields.
        {"a dangling reference in a required field",
         R"({"id": "pad", "name": "Pad", "components": [{"type": "AnimationController"},
            {"type": "Keypad", "Ans": "#screen", "Door": "#pad"}]})",
         {},
         hall,
         "/objects/0/components/1/Ans",
         "no object with id \"screen\" in this file"},
        {"a required field left out",
         R"({"id": "pad", "name": "Pad", "components": [{"type": "Text"}, {"type": "Keypad", "Ans": "#pad"}]})",
         {},
         hall,
         "/objects/0/components/1/Door",
         "required field 'Door' of Keypad is not set"},
        {"a misspelt component",
         volume(R"({"type": "PlayerEnterEvnt"})"),
         {},
         hall,
         c1 + "/type",
         "did you mean 'PlayerEnterEvent'?"},
        {"a misspelt field",
         R"({"id": "pad", "name": "Pad", "components": [{"type": "Text"}, {"type": "AnimationController"},
            {"type": "Keypad", "Ans": "#pad", "Door": "#pad", "keypadCod": "1234"}]})",
         {},
         hall,
         "/objects/0/components/2/keypadCod",
         "did you mean 'keypadCode'?"},
        {"a field of the wrong kind",
         volume(R"({"type": "PlayerEnterEvent", "once": "yes"})"),
         {},
         hall,
         c1 + "/once",
         "expected"},
        {"a misspelt operation",
         std::string(kPad) + ", " +
             volume(R"({"type": "PlayerEnterEvent", "onPlayerEnter": [{"target": "#pad/Keypad", "op": "CheckCdoe"}]})"),
         {},
         hall,
         "/objects/1/components/1/onPlayerEnter/0/op",
         "did you mean 'CheckCode'?"},
        {"a binding to a missing id",
         volume(R"({"type": "PlayerEnterEvent", "onPlayerEnter": [{"target": "#lamp", "op": "Active", "arg": true}]})"),
         {},
         hall,
         c1 + "/onPlayerEnter/0/target",
         "no object with id \"lamp\" in this file"},
        {"a misspelt tag",
         R"({"name": "Crate", "tag": "Playr"})",
         {},
         hall,
         "/objects/0/tag",
         "did you mean 'Player'?"},
        {"a misspelt transform key",
         R"({"name": "Crate", "transform": {"postion": [0, 1, 0]}})",
         {},
         hall,
         "/objects/0/transform/postion",
         "did you mean 'position'?"},
        {"a missing prefab",
         R"({"name": "Door", "prefab": "prefabs/door.json"})",
         {},
         hall,
         "/objects/0/prefab",
         "cannot load prefab \"prefabs/door.json\""},
        {"voice lines without their source",
         volume(R"({"type": "TriggerSoundManager"})"),
         {},
         hall,
         c1,
         "TriggerSoundManager needs a AudioSource on the same object"},
    };
    int named = 0;
    for (const Mistake& m : mistakes) {
        // Made anew for each row, so files do not carry over. The video rows depend on it: one
        // writes streaming/intro.mp4 as the near match for a misspelt name, and the next names
        // that same path and expects it to be missing.
        TempContent content;
        content.write("project.json", kProject);
        // The build list names this scene, so it is given a file, empty of objects so that it adds
        // no fault of its own.
        content.write("scenes/duct.json", R"({"objects": []})");
        // Gives the misspelt "swnig" row a real file close enough to be suggested.
        content.write("animations/swing.clip.json", kClip);
        content.write(hall, R"({"objects": [)" + m.objects + "]}");
        for (const auto& [path, text] : m.files)
            content.write(path, text);
        // Takes no arguments, so all the row's files have to be written before this call.
        ValidateResult r = validateContent();
        std::string all;
        for (const std::string& f : r.faults)
            all += "\n  " + f;
        // For the 'Dcut' row this is the full path of scenes/hall.json, then ":
        // /objects/0/components/1/nombreDeEscenaDestino: ". The closing colon matters: an expected
        // path of /objects/0/components/0 does not match a line about
        // /objects/0/components/0/graph.
        const std::string head = content.path(m.file) + ": " + (m.at.empty() ? "" : m.at + ": ");
        // The size is tested first, so `faults[0]` is read only when it exists. Demanding exactly
        // one also rejects follow-on lines that a single slip might set off.
        bool one =
            r.faults.size() == 1 && r.faults[0].starts_with(head) && r.faults[0].find(m.says) != std::string::npos;
        named += one;
        // EXPECT and not ASSERT, so the remaining rows still run after a failure; the message
        // lists all the lines that came back.
        EXPECT_TRUE(one) << m.what << ": expected one line " << head << "..." << m.says << ", got" << all;
    }
    EXPECT_EQ(named, static_cast<int>(mistakes.size()));
}

// The counterpart of the table: correct versions of what many rows break, to catch a check that
// has become too strict.
TEST(ValidateMistakes, TheShippedSettingsAndAFaultlessLevelGiveNoLine) {
    TempContent content;
    content.write("project.json", kProject);
    content.write("scenes/duct.json", R"({"objects": []})");
    content.write("animations/swing.clip.json", kClip);
    content.write("graphs/crate.graph.json", graph("animations/swing.clip.json"));
    content.write("ads/settings.json", std::string(kSettings) + "}");
    // AddDigit gets the number 7 once and the string "3" once, so both forms must be accepted. The
    // waypoint is a direct child of the enemy, the exit names its scene as the build list does,
    // and the crate's graph names a clip that exists.
    content.write("scenes/hall.json",
                  std::string(R"({"objects": [)") + kPad + ", " +
                      volume(R"({"type": "PlayerEnterEvent", "onPlayerEnter": [{"target": "#pad/Keypad",
                        "op": "AddDigit", "arg": 7}, {"target": "#pad/Keypad", "op": "AddDigit", "arg": "3"}]})") +
                      ", " + volume(R"({"type": "Changeecenedemo", "nombreDeEscenaDestino": "Duct"})", "Exit") + ", " +
                      enemy(R"(, {"name": "wp1", "components": [{"type": "WaypointIdentifier"}]})") +
                      R"(, {"name": "Crate", "components": [{"type": "AnimationController",
                        "graph": "graphs/crate.graph.json"}]}]})");
    ValidateResult r = validateContent();
    std::string all;
    for (const std::string& f : r.faults)
        all += "\n  " + f;
    EXPECT_TRUE(r.faults.empty()) << all;
    // Six files were written, but the graph and the clip are not in this count.
    EXPECT_EQ(r.files, 4) << "project, two scenes and the ads settings";
}

// A pickup that hides its own volume on entry must not keep the volume's other behaviours from
// hearing the same entry, whichever comes first on the object.
TEST(TriggerOrder, APickupHidingItsVolumeDoesNotSilenceTheOthersOnIt) {
    // Components are added in both orders, because the fault guarded against could show in just
    // one of them.
    for (bool pickupFirst : {true, false}) {
        Sim sim;
        useFixedFrames(sim);
        BoxCollider& box = spawnTrigger(sim, {0, 1, 0}, {1, 1, 1}, "Key");
        SceneObject& lamp = sim.spawn("Lamp");
        // Starts off, so finding it on at the end proves that the listener ran.
        lamp.setActive(false);
        Collectable* pickup = nullptr;
        PlayerEnterEvent* enter = nullptr;
        if (pickupFirst)
            pickup = &sim.add<Collectable>(box.sceneObject());
        enter = &sim.add<PlayerEnterEvent>(box.sceneObject());
        if (!pickupFirst)
            pickup = &sim.add<Collectable>(box.sceneObject());
        // Matches the layer 12 given to the visitor below; it must be set before the visit.
        pickup->playerLayer = LayerMask::layer(12);
        enter->onPlayerEnter.addListener([&](const Value&) { lamp.setActive(true); });
        // Starts ten units away from the volume along z, so the move to its centre is a real
        // entry.
        Visitor v = spawnVisitor(sim, "Player", {0, 1, -10}, "Player", 12);
        visit(sim, v, {0, 1, 0});
        // Checked together with the lamp: the pickup must have hidden the object and the event
        // must still have run in the same visit.
        EXPECT_FALSE(box.sceneObject().activeFlag()) << "collected; pickup first: " << pickupFirst;
        EXPECT_TRUE(lamp.activeFlag()) << "the entry event ran; pickup first: " << pickupFirst;
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

// Left unset in a scene, the field a volume's type needs costs one line at entry, not the game.
TEST(UniversalTriggerFields, OneMissingForItsTypeLogsOnceAtEntryAndTheGameGoesOn) {
    for (TriggerType type : {TriggerType::triggerButton, TriggerType::triggerAnimation, TriggerType::triggerSound}) {
        // A new world for each type, so the error count starts from zero.
        Sim sim;
        useFixedFrames(sim);
        BoxCollider& box = spawnTrigger(sim, {0, 1, 0}, {1, 1, 1}, "Bell");
        // Only the type is set; the field that this type needs keeps its default, as in a scene
        // that left it out.
        sim.add<UniversalTrigger>(box.sceneObject()).triggerType = type;
        Visitor v = spawnVisitor(sim, "Player");
        visit(sim, v, {0, 1, 0});
        EXPECT_EQ(sim.errors(), 1) << static_cast<int>(type) << sim.logText();
        // Walks back out and runs two more frames. The count must stay at 1, so neither leaving
        // nor later frames may log the missing field again.
        visit(sim, v, {0, 1, -10});
        sim.steps(2);
        EXPECT_EQ(sim.errors(), 1) << sim.logText();
    }
}
