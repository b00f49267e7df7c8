// Items used with E, the look ray that finds them, and items that stick to a rope hand.
#include "game/world/Items.h"

#include <gtest/gtest.h>

#include "tests/game/world/WorldSim.h"
#include "tests/support/InputSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// The graph has a single state and no transitions, so the box does not move: the tests read the
// Open and Close parameters, not a pose.
const char* kBoxGraph = R"({
  "parameters": [{"name": "Open", "type": "bool"}, {"name": "Close", "type": "bool"}],
  "states": [{"name": "Shut", "clip": "animations/box_still.clip.json"}]})";

std::shared_ptr<StateGraph> boxGraph() {
    // The clip comes first because the graph refers to it by its path.
    clipFromJson(R"({"curves": []})", "box_still");
    return controllerFromJson(kBoxGraph, "box");
}

/// A crate with its controller on the root and the usable lid below it.
struct Crate {
    SceneObject* root;
    AnimationController* animator;
    Item* lid;
};
// The controller sits on the root and the Item on the lid, so a use has to find it by going up the
// parents. The "Item" tag is what the look ray asks for.
Crate spawnCrate(Sim& sim, Vector3 at = {}) {
    SceneObject& root = sim.spawn("Crate", at);
    AnimationController& a = addAnimationController(sim, root, boxGraph());
    SceneObject& lid = sim.spawn("Lid", {0, 0.5f, 0}, &root.transform());
    lid.setTag("Item");
    sim.add<BoxCollider>(lid).size = {1, 0.2f, 1};
    Item& item = sim.add<Item>(lid);
    return {&root, &a, &item};
}
}  // namespace

TEST(Item, ABoxOpensAndShutsOnEachUseThroughTheFirstControllerAbove) {
    Sim sim;
    Crate c = spawnCrate(sim);
    const bool expectedOpen[] = {true, false, true, false};
    for (bool open : expectedOpen) {
        c.lid->Interaction();
        EXPECT_EQ(c.lid->IsOpen(), open);
        EXPECT_EQ(c.animator->boolParameter("Open"), open);
        // One use sets both parameters, and they have to be opposites: Open true with Close false,
        // then the reverse.
        EXPECT_EQ(c.animator->boolParameter("Close"), !open);
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Item, EachKindDoesItsOwnThing) {
    struct Case {
        ItemType type;
        bool destroyed;
        const char* shown;  // the message text afterwards
    };
    const Case cases[] = {
        {ItemType::Test, true, ""},
        {ItemType::Message, false, "The code is on the wall"},
        {ItemType::gun, false, ""},
        {ItemType::patron, false, ""},
    };
    for (const Case& c : cases) {
        Sim sim;
        Text& text = sim.add<Text>(sim.spawn("Message"));
        // A Ref rather than a plain pointer: it turns false once the object is destroyed, which
        // the check after the step reads.
        Ref<SceneObject> o = &sim.spawn("Thing");
        Item& item = sim.add<Item>(*o);
        item.type = c.type;
        item.message = &text;
        item.messageText = "The code is on the wall";
        item.Interaction();
        sim.step();
        EXPECT_EQ(bool(o), !c.destroyed) << int(c.type);
        EXPECT_EQ(text.text, c.shown) << int(c.type);
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

TEST(Item, AKeyMakesItsLockedTargetABoxThatOpensAndIsUsedUp) {
    Sim sim;
    Crate c = spawnCrate(sim);
    Text& text = sim.add<Text>(sim.spawn("Message"));
    c.lid->type = ItemType::Message;  // locked: it only says so
    c.lid->message = &text;
    c.lid->messageText = "Locked.";
    Ref<SceneObject> keyObject = &sim.spawn("Key");
    Item& key = sim.add<Item>(*keyObject);
    key.type = ItemType::Key;
    key.obj = &c.lid->sceneObject();

    c.lid->Interaction();
    EXPECT_EQ(text.text, "Locked.");
    EXPECT_FALSE(c.animator->boolParameter("Open"));
    // Using the key changes the target's type from Message to Box but does not open it, so the
    // lid's next use is its first as a box and opens it.
    key.Interaction();
    sim.step();
    EXPECT_FALSE(keyObject) << "the key is used up";
    EXPECT_EQ(c.lid->type, ItemType::Box);
    c.lid->Interaction();
    EXPECT_TRUE(c.animator->boolParameter("Open"));
    c.lid->Interaction();
    EXPECT_FALSE(c.animator->boolParameter("Open")) << "used twice, the box is closed again";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Item, AKeyWhoseTargetIsNoItemIsKept) {
    Sim sim;
    SceneObject& keyObject = sim.spawn("Key");
    Item& key = sim.add<Item>(keyObject);
    key.type = ItemType::Key;
    key.obj = &sim.spawn("Shelf");
    key.Interaction();
    // Gives a pending destruction the frame it would need, so a key still alive after it really
    // was kept.
    sim.step();
    EXPECT_TRUE(keyObject.alive());
    EXPECT_TRUE(sim.logged("has no Item to unlock"));
}

// ---- Interaction --------------------------------------------------------------------------------

namespace {
struct LookAtItems {
    Sim sim;
    SceneObject* view;
    Interaction* interaction;
    Text* indicator;
    Text* message;
    LookAtItems() {
        useFixedFrames(sim);
        indicator = &sim.add<Text>(sim.spawn("Indicator"));
        // Off at the start, so an indicator seen on later was turned on by Interaction.
        indicator->setEnabled(false);
        message = &sim.add<Text>(sim.spawn("Message"));
        view = &sim.spawn("View", {0, 1.5f, 0});
        sim.world.beginLoad();
        interaction = &sim.add<Interaction>(*view);
        interaction->indicator = indicator;
        interaction->messageText = message;
        sim.world.endLoad();
    }
    Item& itemAt(Vector3 p, const char* tag, ItemType type) {
        // The box is 0.5 deep, so its near face is 0.25 closer than its centre: 1.25 units away
        // for a distance of 1.5.
        SceneObject& o = spawnBox(sim, p, {0.5f, 0.5f, 0.5f}, "Thing").sceneObject();
        o.setTag(tag);
        Item& i = sim.add<Item>(o);
        i.type = type;
        // The items write to the same Text that Interaction holds as messageText, so looking away
        // can clear what an item has shown.
        i.message = message;
        i.messageText = "Hello";
        return i;
    }
    void face(float yaw) {
        view->transform().setEulerAngles({0, yaw, 0});
        sim.step();
    }
};
}  // namespace

TEST(Interaction, OnlyAnItemWithinTwoUnitsShowsTheIndicatorAndTakesE) {
    struct Case {
        float distance;
        const char* tag;
        bool shown;
    };
    const Case cases[] = {
        {1.5f, "Item", true},
        {2.5f, "Item", false},  // the box's face at 2.25: out of reach
        {1.5f, "Untagged", false},
    };
    for (const Case& c : cases) {
        LookAtItems s;
        // A Test item destroys itself when used, so its disappearance shows that E got through to
        // it. In the rows where nothing is shown it must still be there.
        Ref<Item> item = &s.itemAt({0, 1.5f, c.distance}, c.tag, ItemType::Test);
        s.face(0);
        EXPECT_EQ(s.indicator->enabled(), c.shown) << c.distance << " " << c.tag;
        tapKey(s.sim, "e");
        s.sim.step();
        EXPECT_EQ(!item, c.shown) << "E used it: " << c.distance << " " << c.tag;
        EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
    }
}

TEST(Interaction, AMessageStaysWhileItsItemIsInViewAndGoesWhenLookingAway) {
    LookAtItems s;
    s.itemAt({0, 1.5f, 1.5f}, "Item", ItemType::Message);
    s.message->setText("left over");
    s.face(90);
    EXPECT_EQ(s.message->text, "") << "nothing in view clears the message";
    s.face(0);
    tapKey(s.sim, "e");
    EXPECT_EQ(s.message->text, "Hello");
    // No further E: the message has to survive frames in which the item is merely looked at. It is
    // cleared once nothing is in view.
    s.sim.steps(10);
    EXPECT_EQ(s.message->text, "Hello") << "kept while in view";
    EXPECT_TRUE(s.indicator->enabled());
    s.face(90);
    EXPECT_EQ(s.message->text, "");
    EXPECT_FALSE(s.indicator->enabled());
}

TEST(Interaction, AnItemTaggedObjectWithoutAnItemIsReportedOnce) {
    LookAtItems s;
    spawnBox(s.sim, {0, 1.5f, 1.5f}, {0.5f, 0.5f, 0.5f}, "Fake").sceneObject().setTag("Item");
    for (int i = 0; i < 5; ++i)
        s.face(0);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << s.sim.logText();
    EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
}

// ---- TakeItem -----------------------------------------------------------------------------------

TEST(TakeItem, AGrabbingHandCarriesTheItemAndDropsItWhereItLetsGo) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& shelf = sim.spawn("Shelf", {0, 1, 0});
    BoxCollider& volume = spawnTrigger(sim, {0, 1, 2}, {0.5f, 0.5f, 0.5f}, "Battery");
    // The item starts below a shelf, so the test can tell three outcomes apart: left on the shelf,
    // carried by the hand, and detached with no parent at all.
    volume.transform().setParent(&shelf.transform());
    TakeItem& take = sim.add<TakeItem>(volume.sceneObject());
    Visitor stone = spawnVisitor(sim, "Untagged", {0, 1, -5}, "Stone");  // no hand: ignored
    Visitor handBody = spawnVisitor(sim, "Untagged", {0, 1, -8}, "RightHand");
    GrabHands& hand = sim.add<GrabHands>(handBody.object());
    hand.Grabbing = true;
    sim.step();

    visit(sim, stone, {0, 1, 2});
    EXPECT_EQ(volume.transform().parent(), &shelf.transform());
    // Moves the stone out again, so that the hand is alone with the item.
    visit(sim, stone, {0, 1, -5});

    visit(sim, handBody, {0, 1, 2});
    EXPECT_EQ(take.Hand(), &hand);
    EXPECT_EQ(volume.transform().parent(), &handBody.object().transform());
    // The hand entered at the item's own position, so the offset between them is zero and the item
    // must follow to (3, 2, 0) itself.
    visit(sim, handBody, {3, 2, 0});
    EXPECT_NEAR((volume.transform().position() - Vector3(3, 2, 0)).length(), 0, 1e-4f) << "carried";
    hand.Grabbing = false;
    // TakeItem gets a frame to see that Grabbing has turned false; the flag is a plain field, so
    // setting it notifies nobody.
    sim.step();
    EXPECT_EQ(volume.transform().parent(), nullptr) << "detached from every parent";
    EXPECT_NEAR((volume.transform().position() - Vector3(3, 2, 0)).length(), 0, 1e-4f) << "dropped in place";
    EXPECT_EQ(take.Hand(), nullptr);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(TakeItem, AHandThatGoesAwayLetsGoToo) {
    Sim sim;
    useFixedFrames(sim);
    BoxCollider& volume = spawnTrigger(sim, {0, 1, 2}, {0.5f, 0.5f, 0.5f}, "Battery");
    sim.add<TakeItem>(volume.sceneObject());
    Visitor handBody = spawnVisitor(sim, "Untagged", {0, 1, -8}, "RightHand");
    GrabHands& hand = sim.add<GrabHands>(handBody.object());
    hand.Grabbing = true;
    visit(sim, handBody, {0, 1, 2});
    ASSERT_EQ(volume.transform().parent(), &handBody.object().transform());
    // Removes just the GrabHands component; the body it was on remains and could otherwise go on
    // carrying the item. The two frames leave time for the removal and for TakeItem to react.
    remove(hand);
    sim.steps(2);
    EXPECT_EQ(volume.transform().parent(), nullptr);
}
