// The doors: what opens each one, what it does to the door, and what it ignores.
#include "game/world/Doors.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/player/FP_Input.h"
#include "game/player/Prompt.h"
#include "game/world/DoorCreak.h"
#include "tests/game/world/WorldSim.h"
#include "tests/support/AudioSim.h"
#include "tests/support/InputSim.h"
#include "tests/support/SceneSim.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// An empty tag that carries a class as a value: a lambda receives `As<Door>{}` and reads the class
// back with `typename decltype(as)::type`, without a door being constructed.
template <class T>
struct As {
    using type = T;
};

/// Calls `fn(As<T>{}, "T")` for each of a pair of twins.
template <class A, class B, class Fn>
void forTwins(const char* a, const char* b, Fn&& fn) {
    // `fn` is a generic lambda, so its body is compiled once per class. A member that one twin
    // lacks is a compile error, and the name lets a failed check say which twin it was.
    fn(As<A>{}, a);
    fn(As<B>{}, b);
}
}  // namespace

// ---- Door, Door1 ----------------------------------------------------------------------------

TEST(AnimatedDoors, EachToggleSwingsTheDoorTheOtherWayAndTwoReturnIt) {
    forTwins<Door, Door1>("Door", "Door1", [](auto as, const char* name) {
        using D = typename decltype(as)::type;
        Sim sim;
        SceneObject& door = spawnDoor(sim);
        Transform& hinge = *door.transform().find("Hinge");
        // The controller goes on before the door component: the next test finds the
        // missing-controller report right after `add<Door>`, with no frame in between, so a
        // controller added later would come after that lookup.
        AnimationController& animator = addAnimationController(sim, door, doorGraph());
        D& d = sim.add<D>(door);
        sim.step();
        struct Step {
            float hingeYaw;
            const char* state;
            bool open;
        };
        const Step steps[] = {{90, "Open", true}, {0, "Close", false}, {90, "Open", true}, {0, "Close", false}};
        for (const Step& s : steps) {
            // By name, as a scene's button binding calls it.
            d.typeInfo().findOp("ToggleDoor")->call(static_cast<Object*>(&d), {});
            // Long enough for the clip to reach its end pose. The keypad tests use the same graph
            // and find the hinge between 40 and 70 degrees after about half a second.
            sim.run(1.5f);
            EXPECT_EQ(animator.currentState(0).name, s.state) << name;
            EXPECT_NEAR(localYaw(hinge), s.hingeYaw, 1e-3f) << name;
            EXPECT_EQ(d.IsOpen(), s.open) << name;
        }
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    });
}

TEST(AnimatedDoors, WithoutAControllerTheDoorIsReportedAndKeepsItsState) {
    Sim sim;
    SceneObject& door = spawnDoor(sim);
    Door& d = sim.add<Door>(door);
    EXPECT_TRUE(sim.logged("no AnimationController on this object"));
    // A binding's call is guarded by the engine, which logs the fault in one line.
    EXPECT_THROW(d.ToggleDoor(), MissingReference);
    // The failed call must leave the flag alone, or IsOpen() would claim an open door that has not
    // moved.
    EXPECT_FALSE(d.IsOpen());
}

TEST(AnimatedDoors, EveryTwinKeepsItsRegisteredNameAndOperation) {
    const std::pair<const char*, const char*> entries[] = {
        {"Door", "ToggleDoor"}, {"Door1", "ToggleDoor"}, {"DoorRaycast", "Door"}, {"DoorRaycast1", "Door"}};
    for (auto [type, op] : entries) {
        const TypeInfo* t = Registry::find(type);
        // ASSERT because `t` is dereferenced next. It leaves the whole test, so entries after a
        // missing one are not looked at.
        ASSERT_NE(t, nullptr) << type;
        EXPECT_TRUE(t->create) << type;
        EXPECT_NE(t->findOp(op), nullptr) << type << "." << op;
    }
    for (const char* field : {"rayLength", "layerMaskInteract", "excludelayerName", "doorButton", "Crosshair"})
        EXPECT_NE(Registry::find("DoorRaycast1")->findField(field), nullptr) << field;
}

// ---- DoorRaycast, DoorRaycast1 ----------------------------------------------------------------

namespace {
/// A view at head height with a door ahead, a wall to the right, a second door to the left,
/// empty space behind and a door beyond the ray's reach half right.
struct LookScene {
    Sim sim;
    SceneObject* view;
    SceneObject* button;
    Image* crosshair;
    Door* doorA;
    Door* doorB;

    // The tag and the collider serve the look ray; the Door component is what gets captured and
    // opened. The panel is 1.2 wide and 0.2 deep, so `yaw` turns its broad side to the view: door
    // B, off to the side, needs 90.
    Door& doorAt(Vector3 p, float yaw, const char* name) {
        SceneObject& o = spawnDoor(sim, name, p);
        o.transform().setEulerAngles({0, yaw, 0});
        o.setTag("Door");
        sim.add<BoxCollider>(o).size = {1.2f, 2.2f, 0.2f};
        addAnimationController(sim, o, doorGraph());
        return sim.add<Door>(o);
    }

    template <class R>
    R& build() {
        useFixedFrames(sim);
        doorA = &doorAt({0, 1.5f, 3}, 0, "DoorA");
        spawnBox(sim, {3, 1.5f, 0}, {0.2f, 3, 3}, "Wall");
        doorB = &doorAt({-3, 1.5f, 0}, 90, "DoorB");
        // The distance is 4.24 * sqrt(2), about 6, with the near face at about 5.9; doors A and B
        // have theirs at 2.9. The tests leave rayLength at its default, which must lie between the
        // two figures.
        doorAt({4.24f, 1.5f, 4.24f}, 45, "FarDoor");
        button = &sim.spawn("DoorButton");
        button->setActive(false);
        crosshair = &sim.add<Image>(sim.spawn("Crosshair"));
        view = &sim.spawn("View", {0, 1.5f, 0});
        // The references are filled in between beginLoad and endLoad, as for a component read from
        // a scene file, so it is fully wired when the load ends.
        sim.world.beginLoad();
        R& r = sim.add<R>(*view);
        r.doorButton = button;
        r.Crosshair = crosshair;
        sim.world.endLoad();
        // Pushes the placed and turned objects into the physics scene, so that the first look hits
        // the colliders where they now stand.
        Physics::syncTransforms();
        return r;
    }
    // Yaw counts from +z towards +x: 0 faces door A, 90 the wall, -90 door B, 45 the far door and
    // 180 nothing. One call is one frame of looking.
    void look(float yaw) {
        view->transform().setEulerAngles({0, yaw, 0});
        sim.step();
    }
};
}  // namespace

TEST(DoorRaycasts, TheButtonFollowsDoorsInViewAndTheFirstDoorStaysCaptured) {
    forTwins<DoorRaycast, DoorRaycast1>("DoorRaycast", "DoorRaycast1", [](auto as, const char* name) {
        using R = typename decltype(as)::type;
        LookScene s;
        R& ray = s.build<R>();
        struct Step {
            float yaw;
            const char* what;
            bool buttonShown;
            bool red;
            Door* current;
        };
        // Rows share one scene and build on each other. Hitting nothing whitens the crosshair and
        // frees the capture, yet leaves the button up and CurrentDoor() as it was. Hitting the
        // wall hides the button and changes neither of the others. So going from A to B across the
        // wall keeps A, while going by way of empty space lets B in.
        const Step steps[] = {
            {180, "nothing before any door", false, false, nullptr},
            {0, "door A", true, true, s.doorA},
            {180, "nothing: the button stays, the crosshair whitens", true, false, s.doorA},
            {90, "the wall hides the button", false, false, s.doorA},
            {0, "door A again", true, true, s.doorA},
            {90, "the wall: hidden, still red and captured", false, true, s.doorA},
            {-90, "door B across the wall: door A is kept", true, true, s.doorA},
            {180, "nothing releases the capture", true, false, s.doorA},
            {-90, "door B is captured now", true, true, s.doorB},
            {45, "a door beyond rayLength counts as nothing", true, false, s.doorB},
        };
        for (const Step& st : steps) {
            s.look(st.yaw);
            EXPECT_EQ(s.button->activeFlag(), st.buttonShown) << name << ": " << st.what;
            EXPECT_EQ(s.crosshair->color, st.red ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1)) << name << ": " << st.what;
            EXPECT_EQ(ray.CurrentDoor(), st.current) << name << ": " << st.what;
        }
        // The view still points at yaw 45, where the ray finds nothing within reach, so the
        // operation has to act on the remembered door B.
        ray.typeInfo().findOp("Door")->call(static_cast<Object*>(&ray), {});
        EXPECT_TRUE(s.doorB->IsOpen()) << name;
        EXPECT_FALSE(s.doorA->IsOpen()) << name;
        EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
    });
}

TEST(DoorRaycasts, TheButtonBeforeAnyDoorWasSeenDoesNothing) {
    LookScene s;
    DoorRaycast& ray = s.build<DoorRaycast>();
    // Nothing lies at 180, so no door has been captured and CurrentDoor() is still null when
    // Door() is called.
    s.look(180);
    ray.Door();
    s.sim.step();
    EXPECT_FALSE(s.doorA->IsOpen());
    EXPECT_FALSE(s.doorB->IsOpen());
    EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
}

TEST(DoorRaycasts, TheNamedLayerIsAddedToTheMaskAndAnUnknownNameAddsLayer31) {
    struct Case {
        // One bit per layer: `1u << 0` is layer 0. The component adds the named layer's bit, so 0
        // with "Doors" searches layer 8 alone, and 0 with an unknown name layer 31 alone.
        uint32_t mask;
        const char* layerName;
        int doorLayer;
        bool seen;
    };
    const Case cases[] = {
        {1u << 0, "", 0, true},  // Default in the mask
        {0, "", 0, false},       // nothing in the mask; "" is no layer, so only 31
        {0, "Doors", 8, true},   // the named layer joins the mask
        {0, "Doors", 0, false},
        {0, "NoSuchLayer", 31, true},  // an unknown name adds layer 31
        {0, "NoSuchLayer", 0, false},
    };
    // The settings are global, so a copy is kept and put back after the loop. A failed EXPECT
    // carries on and still reaches the restore; an ASSERT in the loop would return and leave layer
    // 8 named for later tests.
    const ProjectSettings saved = Project::settings();
    Project::settings().layers[8] = "Doors";
    for (const Case& c : cases) {
        // A new scene per case, because the button stays shown when the ray finds nothing: one
        // seen door would spoil the "not seen" rows after it.
        LookScene s;
        DoorRaycast& ray = s.build<DoorRaycast>();
        ray.layerMaskInteract = LayerMask(c.mask);
        ray.excludelayerName = c.layerName;
        s.doorA->sceneObject().setLayer(c.doorLayer);
        s.look(0);
        EXPECT_EQ(s.button->activeFlag(), c.seen) << c.layerName << " door on layer " << c.doorLayer;
    }
    Project::settings() = saved;
}

TEST(DoorRaycasts, ADoorTaggedObjectWithoutADoorIsReportedOnce) {
    LookScene s;
    DoorRaycast& ray = s.build<DoorRaycast>();
    SceneObject& fake = s.sim.spawn("FakeDoor", {0, 1.5f, -3});
    fake.setTag("Door");
    s.sim.add<BoxCollider>(fake).size = {1.2f, 2.2f, 0.2f};
    // The fake door was spawned after build() had synced, so physics has to be told again before
    // the ray can hit it.
    Physics::syncTransforms();
    for (int i = 0; i < 5; ++i)
        s.look(180);
    // The tag alone brings up the button. The warning comes once although the ray hits the object
    // in five frames running, and Door() must then do nothing, without a fault.
    EXPECT_TRUE(s.button->activeFlag());
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << s.sim.logText();
    ray.Door();
    EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
}

// ---- AbrirPuerta, OpenDoorOnCollision, Doorbeta -----------------------------------------------

namespace {
enum class Turning { AbrirPuerta, OpenDoorOnCollision, Doorbeta };

/// A door hinge at the origin with its panel, and a 2-unit trigger volume in front of it
/// carrying the door behaviour.
struct TurningDoor {
    Sim sim;
    SceneObject* hinge;
    Behaviour* door;
    explicit TurningDoor(Turning kind) {
        useFixedFrames(sim);
        hinge = &sim.spawn("Hinge");
        SceneObject& panel = sim.spawn("Panel", {0.6f, 1.1f, 0}, &hinge->transform());
        sim.add<BoxCollider>(panel).size = {1.2f, 2.2f, 0.1f};
        // Spans z -3 to -1: visits go to its centre and leave to z -10, well clear of it. The
        // component sits here and not on the hinge, so the trigger stays put while the hinge
        // turns.
        BoxCollider& volume = spawnTrigger(sim, {0, 1, -2}, {2, 2, 2}, "DoorVolume");
        sim.world.beginLoad();
        // The classes take their target under different names and types: `puerta` and Doorbeta's
        // `door` are the scene object, OpenDoorOnCollision's `door` is the transform. The struct's
        // own `door` is the component as a base pointer, cast back by `kind`.
        switch (kind) {
            case Turning::AbrirPuerta:
                door = &sim.add<AbrirPuerta>(volume.sceneObject());
                static_cast<AbrirPuerta*>(door)->puerta = hinge;
                break;
            case Turning::OpenDoorOnCollision:
                door = &sim.add<OpenDoorOnCollision>(volume.sceneObject());
                static_cast<OpenDoorOnCollision*>(door)->door = &hinge->transform();
                break;
            case Turning::Doorbeta:
                door = &sim.add<Doorbeta>(volume.sceneObject());
                static_cast<Doorbeta*>(door)->door = hinge;
                break;
        }
        sim.world.endLoad();
        sim.step();
    }
};
}  // namespace

TEST(TurningDoors, ThePlayerOpensEachOnceOthersAndSecondVisitsChangeNothing) {
    struct Case {
        Turning kind;
        const char* name;
        const char* tag;
        int visits;
        float yaw;  // world yaw of the hinge once it has settled
    };
    const Case cases[] = {
        // The visitor leaves at once: the smooth doors go on opening without it.
        {Turning::AbrirPuerta, "AbrirPuerta", "Player", 1, 90},
        {Turning::AbrirPuerta, "AbrirPuerta", "Player", 2, 90},
        {Turning::AbrirPuerta, "AbrirPuerta", "Enemy", 1, 0},
        {Turning::OpenDoorOnCollision, "OpenDoorOnCollision", "Player", 1, -90},
        {Turning::OpenDoorOnCollision, "OpenDoorOnCollision", "Player", 2, -90},
        {Turning::OpenDoorOnCollision, "OpenDoorOnCollision", "Untagged", 1, 0},
        {Turning::Doorbeta, "Doorbeta", "Player", 1, 90},
        {Turning::Doorbeta, "Doorbeta", "Player", 2, 90},  // not 180
        {Turning::Doorbeta, "Doorbeta", "Enemy", 1, 0},
    };
    for (const Case& c : cases) {
        TurningDoor d(c.kind);
        Visitor v = spawnVisitor(d.sim, c.tag);
        for (int i = 0; i < c.visits; ++i) {
            visit(d.sim, v, {0, 1, -2});
            visit(d.sim, v, {0, 1, -10});
        }
        // The smooth door only nears its target. With a tenth of the rest covered per 0.02 s
        // frame, 90 * 0.9^n falls below 0.1 after 65 frames, 1.3 s, so 8 s leaves ample room.
        d.sim.run(8);
        std::string what = cat(c.name, " visited ", c.visits, "x by ", c.tag);
        EXPECT_NEAR(worldYaw(d.hinge->transform()), c.yaw, 0.1f) << what;
        if (c.kind == Turning::OpenDoorOnCollision && c.yaw != 0) {
            auto* o = static_cast<OpenDoorOnCollision*>(d.door);
            EXPECT_TRUE(o->IsOpen()) << what;
            EXPECT_FALSE(o->IsOpening()) << what;
            EXPECT_NEAR(worldYaw(d.hinge->transform()), c.yaw, 0.01f) << "stops within 0.01 degree";
        }
        if (c.kind == Turning::AbrirPuerta) {
            EXPECT_FALSE(static_cast<AbrirPuerta*>(d.door)->Abriendo()) << what;
        }
        EXPECT_EQ(d.sim.errors(), 0) << d.sim.logText();
    }
}

TEST(TurningDoors, TheSmoothDoorsEaseOutAndTheCollisionDoorMovesOnlyInPhysicsSteps) {
    TurningDoor smooth(Turning::AbrirPuerta);
    Visitor v = spawnVisitor(smooth.sim, "Player");
    visit(smooth.sim, v, {0, 1, -2});
    // velocidadApertura 5: a tenth of the way left per 0.02 s frame, so fast first, slow last.
    float early = worldYaw(smooth.hinge->transform());
    // At a tenth of the rest per frame the door goes 9, 17.1, 24.4 and so on. From 17.1, five more
    // frames bring it to 90 - 72.9 * 0.9^5, about 47: well over 10 further, and still short of 90.
    smooth.sim.steps(5);
    float later = worldYaw(smooth.hinge->transform());
    EXPECT_GT(early, 10);
    EXPECT_GT(later - early, 10);
    EXPECT_LT(later, 90);

    TurningDoor stepped(Turning::OpenDoorOnCollision);
    Visitor w = spawnVisitor(stepped.sim, "Player");
    visit(stepped.sim, w, {0, 1, -2});
    float before = worldYaw(stepped.hinge->transform());
    // Frames still run at time scale 0, so a door turned in the per-frame update could show here.
    // The comparison below is exact because the angle must not change at all.
    stepped.sim.world.setTimeScale(0);  // no physics steps
    stepped.sim.steps(10);
    EXPECT_EQ(worldYaw(stepped.hinge->transform()), before);
}

// ---- ballisticsLabDoorScript_qvt ----------------------------------------------------------------

TEST(LabDoor, AnyColliderOpensItAndLeavingShutsIt) {
    const char* tags[] = {"Player", "Enemy", "Untagged"};  // a player, a monster, a thrown crate
    for (const char* tag : tags) {
        Sim sim;
        useFixedFrames(sim);
        SceneObject& door = spawnDoor(sim, "LabDoor");
        AnimationController& animator = addAnimationController(sim, door, doorGraph());
        BoxCollider& volume = spawnTrigger(sim, {0, 1, -1.5f}, {2, 2, 2}, "LabVolume");
        // The component looks for its controller on the parent object, so the volume has to hang
        // below the door. The next test leaves the parent out and gets the report.
        volume.transform().setParent(&door.transform());
        sim.add<ballisticsLabDoorScript_qvt>(volume.sceneObject());
        Visitor v = spawnVisitor(sim, tag);
        sim.step();
        visit(sim, v, {0, 1, -1.5f});
        EXPECT_TRUE(animator.boolParameter("isOpening")) << tag;
        sim.run(1.5f);
        EXPECT_NEAR(localYaw(*door.transform().find("Hinge")), 90, 1e-3f) << tag;
        // The parameter drops on leaving. The swing back is not waited for, so the hinge angle is
        // left unchecked here.
        visit(sim, v, {0, 1, -10});
        EXPECT_FALSE(animator.boolParameter("isOpening")) << tag;
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

TEST(LabDoor, WithoutAParentControllerItIsReportedAndEntriesAreHarmless) {
    Sim sim;
    useFixedFrames(sim);
    BoxCollider& volume = spawnTrigger(sim, {0, 1, 0}, {2, 2, 2}, "LabVolume");
    sim.add<ballisticsLabDoorScript_qvt>(volume.sceneObject());
    Visitor v = spawnVisitor(sim, "Player");
    sim.step();
    // The report does not count towards sim.errors(), which is still expected to be 0 after the
    // visits below.
    EXPECT_TRUE(sim.logged("no AnimationController on the parent object"));
    visit(sim, v, {0, 1, 0});
    visit(sim, v, {0, 1, -10});
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// ---- DoorScript ---------------------------------------------------------------------------------

namespace {
struct KeyDoor {
    Sim sim;
    DoorScript* door;
    Visitor visitor;
    KeyDoor() {
        // The key is a static member, so it outlives both door and test. It is cleared before the
        // door is built and again in the destructor, so a test may set it and still leave the next
        // one without a key.
        DoorScript::doorKey = false;
        useFixedFrames(sim);
        uiScreen(sim);  // the prompt is drawn in the GUI pass
        SceneObject& o = sim.spawn("KeyDoor");
        SphereCollider& volume = sim.add<SphereCollider>(o);
        volume.radius = 2;
        volume.trigger = true;
        door = &sim.add<DoorScript>(o);
        visitor = spawnVisitor(sim, "Player");
        sim.step();
    }
    ~KeyDoor() { DoorScript::doorKey = false; }
};
}  // namespace

TEST(KeyDoor, ELatchesItAndOnlyTheKeyOpensIt) {
    KeyDoor d;
    struct Step {
        const char* action;  // "E", "enter", "leave", "key"
        // The two flags give three states: both false for an untouched door, `close` alone once it
        // is latched shut, `open` alone while it is open.
        bool open, close;
        const char* prompt;
        float yaw;  // world yaw once it has turned
    };
    // Rows build on each other. The first accepted E moves the door from untouched to latched, so
    // opening takes the key and one more E. Getting the key changes the prompt at once but neither
    // flag, and leaving the volume does not shut an open door.
    const Step steps[] = {
        {"E", false, false, "Locked: it needs a key", 0},  // outside the volume: ignored
        {"enter", false, false, "Locked: it needs a key", 0},
        {"E", false, true, "Locked: it needs a key", 0},  // the first E only latches
        {"E", false, true, "Locked: it needs a key", 0},  // no key: stays shut
        {"key", false, true, "Open the door", 0},
        {"E", true, false, "Close the door", -90},
        {"E", false, true, "Open the door", 0},
        {"E", true, false, "Close the door", -90},
        {"leave", true, false, "Close the door", -90},
        {"E", true, false, "Close the door", -90},  // outside again: ignored
    };
    for (const Step& s : steps) {
        std::string a = s.action;
        if (a == "E")
            tapKey(d.sim, "e");
        else if (a == "enter")
            visit(d.sim, d.visitor, {0, 1, 0});
        else if (a == "leave")
            visit(d.sim, d.visitor, {0, 1, -10});
        else
            d.door->typeInfo().findOp("GiveKey")->call(static_cast<Object*>(d.door), {});
        EXPECT_EQ(d.door->Open(), s.open) << s.action;
        EXPECT_EQ(d.door->Close(), s.close) << s.action;
        EXPECT_STREQ(d.door->Prompt(), s.prompt) << s.action;
        // A quarter turn at 200 degrees a second takes 0.45 s, so one second covers it.
        d.sim.run(1);
        EXPECT_NEAR(worldYaw(d.door->transform()), s.yaw, 1e-3f) << s.action;
    }
    EXPECT_EQ(d.sim.errors(), 0) << d.sim.logText();
}

// On touch there is no E: the prompt is the button, with the hand icon and no key named.
TEST(KeyDoor, OnTouchATapOnThePromptDoesWhatEDoes) {
    KeyDoor d;
    SceneObject& rig = d.sim.spawn("Rig");
    FP_Input& input = d.sim.add<FP_Input>(rig);
    input.UseMobileInput = false;  // no stick in this fixture; the rig's start would ask for one
    d.sim.step();
    input.UseMobileInput = true;
    DoorScript::doorKey = true;
    visit(d.sim, d.visitor, {0, 1, 0});
    // With the key held the text is "Open the door" both before and after latching, so the centre
    // worked out here serves for both taps.
    prompt::Placement p = prompt::place(d.door->Prompt(), true, Screen::width(), Screen::height());
    Vector2 centre{p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2};
    guiClick(d.sim, centre);  // latch; it acts in the next frame's update, as a key would
    d.sim.step();
    EXPECT_TRUE(d.door->Close());
    guiClick(d.sim, centre);
    d.sim.step();
    EXPECT_TRUE(d.door->Open()) << "the second tap opens it, as a second E would";
    guiClick(d.sim, {5, 5});  // off the prompt: nothing
    d.sim.step();
    EXPECT_TRUE(d.door->Open());
    EXPECT_EQ(d.sim.errors(), 0) << d.sim.logText();
}

TEST(KeyDoor, TurnsAtMost200DegreesASecondToAbsoluteYaw) {
    KeyDoor d;
    d.door->transform().setEulerAngles({0, 30, 0});  // placed turned: it swings back to 0
    DoorScript::doorKey = true;
    visit(d.sim, d.visitor, {0, 1, 0});
    // 30 degrees at 200 a second take 0.15 s. No E has been pressed: an untouched door already
    // turns towards yaw 0.
    d.sim.run(0.5f);
    EXPECT_NEAR(worldYaw(d.door->transform()), 0, 1e-3f);
    tapKey(d.sim, "e");  // latch
    tapKey(d.sim, "e");  // open
    // Gets the swing under way, so that the 0.2 s measured next lies inside it: about 20 degrees,
    // then 40 more, make 60, short of the stop at 90.
    d.sim.run(0.1f);
    float before = worldYaw(d.door->transform());
    d.sim.run(0.2f);
    EXPECT_NEAR(before - worldYaw(d.door->transform()), 40, 1e-3f) << "200 degrees a second";
    d.sim.run(1);
    EXPECT_NEAR(worldYaw(d.door->transform()), -90, 1e-3f);
}

TEST(KeyDoor, TheKeyIsSharedByEveryDoorAndClearedWhenASceneLoads) {
    TempContent content;
    content.write("scenes/a.json", R"({"objects": [{"name": "Lonely"}]})");
    Sim sim;
    SceneObject& a = sim.spawn("DoorA");
    SceneObject& b = sim.spawn("DoorB");
    DoorScript& da = sim.add<DoorScript>(a);
    DoorScript& db = sim.add<DoorScript>(b);
    da.GiveKey();
    EXPECT_STREQ(db.Prompt(), "Open the door");
    // This test has no KeyDoor fixture to clear the key, so the scene load has to do it. The flag
    // is then read through the class, which needs neither door.
    ASSERT_TRUE(SceneManager::loadFileNow(sim.world, content.path("scenes/a.json")));
    EXPECT_FALSE(DoorScript::doorKey);
}

// ---- DoorCreak ----------------------------------------------------------------------------------

TEST(DoorCreak, CreaksOnceAsTheHingeStartsAndThudsOnceItRests) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& hinge = sim.spawn("Hinge");
    DoorCreak& voice = sim.add<DoorCreak>(hinge);
    // Two-second clips outlast the whole test, which is 20 frames of 0.02 s plus 0.3 s. A creak
    // started twice would still be sounding beside the first and give a second entry.
    auto creak = makeClip(2, "creak"), thud = makeClip(2, "thud");
    voice.creakSound = creak;
    voice.restSound = thud;
    sim.step();
    EXPECT_TRUE(heardGains(sim, creak).empty()) << "a hinge at rest is silent";
    for (int i = 0; i < 20; ++i) {  // a swing of 40 degrees
        hinge.transform().rotate(Vector3::up * 2.0f);
        sim.step();
    }
    EXPECT_EQ(heardGains(sim, creak).size(), 1u) << "one creak for the whole swing";
    EXPECT_TRUE(heardGains(sim, thud).empty()) << "still moving";
    sim.run(0.3f);
    EXPECT_EQ(heardGains(sim, thud).size(), 1u);
    EXPECT_FALSE(voice.Moving());
}
