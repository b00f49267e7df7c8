/*
 * Exercises reflection from description to use: describe() ties names to members, TestReader walks
 * a JSON object and writes each value through the type of the field it names, and the tests
 * inspect the component that results. Wrong input has to leave a fault with its path and keep the
 * field's default. The last test copies an object tree, where references and event bindings into
 * the tree must move to the copies. Fill TestReader::ids before calling readAll, since references
 * are resolved during the read.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {

enum class Mode { Walk, Run, Crawl };

// Has its own describe(), so a list of these is read field by field, and faults inside it get
// paths such as /steps/0/volume.
struct Step {
    float volume = 1;
    Ref<SceneObject> marker;
    static void describe(Schema<Step>& s) { s.field("volume", &Step::volume).field("marker", &Step::marker); }
};

// Carries the field kinds under test. The defaults differ from the values in the JSON below, so a
// field that was never written can be told from one that was read.
class Configured : public Behaviour {
public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Vector3 offset{0, 1, 0};
    Color tint = Color::white;
    Mode mode = Mode::Walk;
    Ref<SceneObject> target;
    Ref<Transform> head;
    std::vector<float> weights;
    // std::vector<bool> packs its elements into bits that have no address, so it cannot be read
    // through element pointers as the other lists can.
    std::vector<bool> switches;
    std::vector<Step> steps;
    Event onDone;

    int opens = 0;
    bool lastActive = false;
    void Open() { ++opens; }
    void SetLit(bool on) { lastActive = on; }

    static void describe(Schema<Configured>& s) {
        // required() marks the field added just before it, here `target`.
        s.field("flag", &Configured::flag)
            .field("count", &Configured::count)
            .field("speed", &Configured::speed)
            .field("label", &Configured::label)
            .field("offset", &Configured::offset)
            .field("tint", &Configured::tint)
            .field("mode", &Configured::mode)
            .field("target", &Configured::target)
            .required()
            .field("head", &Configured::head)
            .field("weights", &Configured::weights)
            .field("switches", &Configured::switches)
            .field("steps", &Configured::steps)
            .field("onDone", &Configured::onDone);
        // These names are what "op" in an event binding refers to. One operation takes no argument
        // and the other a bool, so both forms are described.
        s.op("Open", &Configured::Open).op("SetLit", &Configured::SetLit);
    }
};

/// Resolves "#name" against objects of a test world; records faults with their paths.
class TestReader : public ReadContext {
public:
    // Borrowed pointers; the objects belong to the test's world and must outlive the reads.
    std::map<std::string, Object*> ids;
    std::vector<std::string> faults;
    void error(const std::string& m) override { faults.push_back(path() + ": " + m); }
    // Accepts "#id" and "#id/Type". A named type picks that component; without one, `wanted`
    // decides. "#head" for a Ref<Transform> therefore yields the transform of that object, and for
    // a Ref<SceneObject> the object itself.
    Object* resolve(const std::string& text, const TypeInfo& wanted) override {
        std::string id = text.substr(1), type;
        if (auto slash = id.find('/'); slash != std::string::npos) {
            type = id.substr(slash + 1);
            id = id.substr(0, slash);
        }
        auto it = ids.find(id);
        if (text[0] != '#' || it == ids.end()) {
            error("no object with id '" + text + "'");
            return nullptr;
        }
        // The cast is unchecked: `ids` is declared with Object*, but only SceneObjects may be put
        // in it.
        auto* go = static_cast<SceneObject*>(it->second);
        if (!type.empty()) {
            const TypeInfo* t = Registry::find(type);
            return t ? go->component(*t) : nullptr;
        }
        if (wanted.isInstance(go))
            return go;
        return go->component(wanted);
    }
    std::shared_ptr<Asset> loadAsset(const std::string&, std::type_index) override { return nullptr; }

    void readAll(Object& owner, const Json& fields) {
        const TypeInfo& t = owner.typeInfo();
        for (auto& [k, v] : fields.items()) {
            // Each push needs its pop, on the unknown-field branch too, or later faults would be
            // reported under the wrong path.
            push(k);
            if (const FieldInfo* f = t.findField(k))
                f->type->read(f->address(&owner), v, *this);
            else
                error("unknown field");
            pop();
        }
    }
};

}  // namespace

// Names pair with the enumerators by position, so "Run", the second, reads as Mode::Run. Keep both
// lists in the same order.
TX_ENUM_NAMES(Mode, "Walk", "Run", "Crawl");

TEST(Registry, EveryFieldKindReadsFromSceneData) {
    Sim sim;
    SceneObject& o = sim.spawn("holder");
    SceneObject& t = sim.spawn("door");
    SceneObject& h = sim.spawn("head");
    auto& c = sim.add<Configured>(o);
    TestReader r;
    r.ids = {{"door", &t}, {"head", &h}, {"holder", &o}};
    // The first binding names the component because Open belongs to Configured. The second stops
    // at the object, whose own "Active" operation is called with the stored argument false.
    r.readAll(c, Json::parse(R"({
        "flag": true, "count": 7, "speed": 2.5, "label": "hi", "offset": [1, 2, 3],
        "tint": "#ff000080", "mode": "Run", "target": "#door", "head": "#head",
        "weights": [0.5, 1], "switches": [true, false, true], "steps": [{"volume": 0.3, "marker": "#door"}],
        "onDone": [{"target": "#holder/Configured", "op": "Open"},
                   {"target": "#door", "op": "Active", "arg": false}]
    })"));
    // The streamed part runs only on failure, so faults[0] is not touched while the list is empty.
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.count, 7);
    EXPECT_EQ(c.speed, 2.5f);
    EXPECT_EQ(c.label, "hi");
    EXPECT_EQ(c.offset, Vector3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(c.tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(c.mode, Mode::Run);
    EXPECT_EQ(c.target.get(), &t);
    EXPECT_EQ(c.head.get(), &h.transform()) << "an object reference where a component is wanted";
    EXPECT_EQ(c.weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(c.switches, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(c.steps.size(), 1u);
    EXPECT_EQ(c.steps[0].marker.get(), &t);
    // Reading only binds the targets; firing makes both calls, which raises `opens` to 1 and
    // switches the door off.
    c.onDone.fire();
    EXPECT_EQ(c.opens, 1);
    EXPECT_FALSE(t.activeFlag());
}

TEST(Registry, WrongValuesAreReportedWithTheirPathAndKeepTheDefault) {
    Sim sim;
    auto& c = sim.add<Configured>(sim.spawn());
    TestReader r;
    // `ids` is left empty, so both references fail to resolve. The other values have a wrong type,
    // a fraction for an integer, an unlisted enum name, or two numbers where a vector needs three.
    r.readAll(c, Json::parse(R"({"speed": "fast", "count": 1.5, "mode": "Fly", "offset": [1, 2],
                                 "steps": [{"volume": true}], "target": "#nowhere",
                                 "onDone": [{"target": "#x", "op": "Open"}]})"));
    EXPECT_EQ(c.speed, 1.5f);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.mode, Mode::Walk);
    EXPECT_EQ(c.offset, Vector3(0, 1, 0));
    // Joined into one text, so the checks do not depend on the order in which the faults were
    // recorded.
    std::string all;
    for (auto& f : r.faults)
        all += f + "\n";
    EXPECT_NE(all.find("/speed: expected a number, got \"fast\""), std::string::npos) << all;
    EXPECT_NE(all.find("/count: expected a whole number"), std::string::npos) << all;
    EXPECT_NE(all.find("/mode: unknown value \"Fly\""), std::string::npos) << all;
    EXPECT_NE(all.find("/steps/0/volume: expected a number"), std::string::npos) << all;
    EXPECT_NE(all.find("/target: no object"), std::string::npos) << all;
    EXPECT_NE(all.find("/onDone/0/target"), std::string::npos) << all;
    const FieldInfo* target = c.typeInfo().findField("target");
    // A reference that fails to resolve stays null. The required flag and empty() together let a
    // caller find such a field through its FieldInfo.
    EXPECT_TRUE(target->required && target->type->empty(target->address(&c)));
}

TEST(Registry, UnknownOperationIsAnErrorAtBindTime) {
    Sim sim;
    SceneObject& o = sim.spawn("holder");
    auto& c = sim.add<Configured>(o);
    TestReader r;
    r.ids = {{"holder", &o}};
    r.readAll(c, Json::parse(R"({"onDone": [{"target": "#holder", "op": "Opne"}]})"));
    // The misspelt name is caught during the read, before the event ever fires, and gives exactly
    // one fault.
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_NE(r.faults[0].find("/onDone/0/op: unknown operation 'Opne'"), std::string::npos) << r.faults[0];
}

namespace first {
class Twin : public Behaviour {
public:
    static void describe(Schema<Twin>&) {}
};
}  // namespace first
namespace second {
class Twin : public Behaviour {
public:
    int mark = 2;
    // registerAs replaces the class name in the registry. Without it both classes would claim
    // "Twin", and a lookup could reach only one of them.
    static void describe(Schema<Twin>& s) { s.field("mark", &Twin::mark).registerAs("OtherTwin"); }
};
}  // namespace second

TEST(Registry, TwoClassesOfOneNameAreBothCreatableWhenOneIsRegisteredUnderAnother) {
    const TypeInfo& a = typeInfo<first::Twin>();
    const TypeInfo& b = typeInfo<second::Twin>();
    EXPECT_EQ(a.name, "Twin");
    EXPECT_EQ(b.name, "OtherTwin");
    // Compared by address: find() must return the very TypeInfo that typeInfo<>() gives, not an
    // equal one.
    EXPECT_EQ(Registry::find("Twin"), &a);
    EXPECT_EQ(Registry::find("OtherTwin"), &b);
    Sim sim;
    SceneObject& o = sim.spawn("holder");
    // attach() gets only a TypeInfo here, so the cast is what proves that the class from `second`
    // was built.
    EXPECT_NE(dynamic_cast<second::Twin*>(o.attach(*Registry::find("OtherTwin"))), nullptr);
}

TEST(Instantiate, CopiesTheTreeAndPointsInternalReferencesAtTheCopies) {
    Sim sim;
    SceneObject& outside = sim.spawn("outside");
    SceneObject& root = sim.spawn("Enemy", {1, 0, 0});
    root.setTag("Enemy");
    SceneObject& eye = sim.spawn("Eye", {0, 2, 0}, &root.transform());
    auto& c = sim.add<Configured>(root);
    c.speed = 9;
    // The references are mixed on purpose: `target` and the step's marker point inside the tree,
    // `head` points outside it.
    c.target = &eye;
    c.head = &outside.transform();
    c.steps = {{0.5f, &eye}};
    TestReader r;
    r.ids = {{"root", &root}};
    r.readAll(c, Json::parse(R"({"onDone": [{"target": "#root/Configured", "op": "Open"}]})"));

    SceneObject& copy = sim.world.spawn(root, {5, 0, 0}, Quaternion::identity);
    auto* cc = copy.component<Configured>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(copy.name(), "Enemy copy");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(cc->speed, 9);
    Transform* copiedEye = copy.transform().find("Eye");
    ASSERT_NE(copiedEye, nullptr);
    EXPECT_EQ(cc->target.get(), &copiedEye->sceneObject());
    // References nested in a list of structs have to be redirected too, not only the direct
    // fields.
    EXPECT_EQ(cc->steps[0].marker.get(), &copiedEye->sceneObject());
    EXPECT_EQ(cc->head.get(), &outside.transform()) << "references outside the tree stay";
    // The eye has x = 0 relative to its parent, so under the copy at 5 it stands at 5; under the
    // original it stands at 1.
    EXPECT_NEAR(copiedEye->position().x, 5, 1e-5f);
    cc->onDone.fire();
    EXPECT_EQ(cc->opens, 1) << "the copied binding calls the copy";
    // Had the binding kept its old target, this count would have risen instead of the copy's.
    EXPECT_EQ(c.opens, 0);
}
