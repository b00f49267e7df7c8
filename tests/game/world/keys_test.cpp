// Keys, keycards and the code keypad.
#include "game/world/Keys.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Controls.h"
#include "tests/game/world/WorldSim.h"
#include "tests/support/AudioSim.h"
#include "tests/support/UiSim.h"

using namespace tx;
using namespace tx::test;

namespace {
/// A 1280 x 720 overlay canvas at scale 1.
SceneObject& makeCanvas(Sim& sim) {
    uiScreen(sim, 1280, 720);
    SceneObject& c = sim.spawn("Canvas");
    c.attach<RectTransform>();
    c.attach<Canvas>();
    return c;
}

/// A 100 x 100 button whose lower-left corner is at `corner`; its click calls `op` on `target`.
SceneObject& button(Sim& sim, SceneObject& canvas, const std::string& name, Vector2 corner, Object& target,
                    const std::string& op, Value arg = {}) {
    SceneObject& o = sim.world.createObject(name, &canvas.transform());
    auto* r = o.attach<RectTransform>();
    // With both anchors and the pivot at the lower-left corner, the anchored position is that
    // corner itself, and at canvas scale 1 it is in screen pixels. A button at (100, 0) covers x
    // 100 to 200 and is tapped at (150, 50).
    r->lowerAnchor = r->upperAnchor = r->pivot = {0, 0};
    r->extraSize = {100, 100};
    r->setAnchoredPosition(corner);
    o.attach<Image>();
    EventBinding b;
    b.target = Ref<Object>(&target);
    b.op = op;
    b.arg = std::move(arg);
    // Looks the operation up by name, so a misspelt one fails here and not later as a tap that
    // does nothing.
    EXPECT_TRUE(bindOperation(b)) << op;
    o.attach<Button>()->onClick.bindings.push_back(b);
    return o;
}

/// A key on a trigger volume, its pick-up button on screen, a label and an inventory icon.
struct KeyScene {
    Sim sim;
    PickKey* pick;
    SceneObject* key;
    SceneObject* keyButton;
    SceneObject* label;
    SceneObject* icon;
    KeyScene() {
        useFixedFrames(sim);
        SceneObject& canvas = makeCanvas(sim);
        key = &spawnTrigger(sim, {0, 1, 0}, {1.5f, 1.5f, 1.5f}, "Key").sceneObject();
        sim.world.beginLoad();
        pick = &sim.add<PickKey>(*key);
        keyButton = &button(sim, canvas, "KeyButton", {100, 100}, *pick, "PickUpKey");
        // Button and label start hidden, as the first row of the steps needs. The icon is left
        // active: hiding it is the component's job, which the test checks.
        keyButton->setActive(false);
        label = &sim.spawn("KeyText", {}, &canvas.transform());
        label->setActive(false);
        icon = &sim.spawn("KeyIcon", {}, &canvas.transform());
        // The key object is the one PickKey itself sits on, so taking the key switches off its own
        // trigger volume too.
        pick->keyObject = key;
        pick->keyInventory = icon;
        pick->keyButton = keyButton;
        pick->keyText = label;
        sim.world.endLoad();
        sim.step();
    }
    // The middle of the key button, whose lower-left corner is at (100, 100).
    void press() { tap(sim, 0, {150, 150}); }
};
}  // namespace

TEST(PickKey, OnlyTheReachShowsTheButtonAndOnlyTheButtonTakesTheKey) {
    KeyScene s;
    Visitor body = spawnVisitor(s.sim, "Player", {0, 1, -10}, "Body");
    // The two visitors differ in their tag: the key answers to "Reach" and not to "Player".
    Visitor reach = spawnVisitor(s.sim, "Reach", {0, 1, -10}, "Reach");
    EXPECT_FALSE(s.icon->activeFlag()) << "the inventory icon starts hidden";
    struct Step {
        const char* action;  // "body in", "reach in", "reach out", "press"
        bool buttonShown, inReach, taken;
    };
    // Rows build on each other. The body stays in the volume from the second row on, so it is the
    // reach coming and going that moves the button. A press counts while the button is shown, so
    // the ones before "reach in" and after "reach out" change nothing.
    const Step steps[] = {
        {"press", false, false, false},    // a hidden button cannot be pressed
        {"body in", false, false, false},  // the player's body is not its reach
        {"reach in", true, true, false},  {"reach out", false, false, false}, {"press", false, false, false},
        {"reach in", true, true, false},  {"press", false, true, true},  // taken; the flag is not the key's business
                                                                         // any more
    };
    for (const Step& st : steps) {
        std::string a = st.action;
        if (a == "body in")
            visit(s.sim, body, {0, 1, 0});
        else if (a == "reach in")
            visit(s.sim, reach, {0, 1, 0});
        else if (a == "reach out")
            visit(s.sim, reach, {0, 1, -10});
        else
            s.press();
        EXPECT_EQ(s.keyButton->activeFlag(), st.buttonShown) << st.action;
        EXPECT_EQ(s.label->activeFlag(), st.buttonShown) << st.action;
        EXPECT_EQ(s.pick->IsReach(), st.inReach) << st.action;
        EXPECT_EQ(!s.key->activeFlag(), st.taken) << st.action;
        EXPECT_EQ(s.icon->activeFlag(), st.taken) << st.action;
    }
    EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
}

TEST(GetCard, ThePlayerRevealsTheCardOnEveryTouchAndNothingElseDoes) {
    Sim sim;
    useFixedFrames(sim);
    BoxCollider& volume = spawnTrigger(sim, {0, 1, 0}, {2, 2, 2}, "CardTable");
    SceneObject& card = sim.spawn("CardIcon");
    card.setActive(false);
    SceneObject& prize = sim.spawn("CardOnTable");
    GetCard& g = sim.add<GetCard>(volume.sceneObject());
    g.card = &card;
    g.prize = &prize;
    Visitor monster = spawnVisitor(sim, "Enemy", {0, 1, -10}, "Monster");
    Visitor player = spawnVisitor(sim, "Player", {0, 1, -10}, "Player");
    visit(sim, monster, {0, 1, 0});
    EXPECT_FALSE(card.activeFlag());
    EXPECT_TRUE(prize.activeFlag());
    visit(sim, player, {0, 1, 0});
    EXPECT_TRUE(card.activeFlag());
    EXPECT_FALSE(prize.activeFlag());
    // Put back by the level, the prize goes again on the next touch.
    prize.setActive(true);
    card.setActive(false);
    // Out and in again, because the card is revealed on entry and the player was still standing
    // inside.
    visit(sim, player, {0, 1, -10});
    visit(sim, player, {0, 1, 0});
    EXPECT_TRUE(card.activeFlag());
    EXPECT_FALSE(prize.activeFlag());
}

// ---- Keypad -------------------------------------------------------------------------------------

namespace {
struct KeypadScene {
    Sim sim;
    Keypad* keypad;
    Text* ans;
    AnimationController* door;
    Transform* hinge;
    KeypadScene() {
        SceneObject& d = spawnDoor(sim, "VaultDoor");
        hinge = d.transform().find("Hinge");
        door = &addAnimationController(sim, d, doorGraph());
        ans = &sim.add<Text>(sim.spawn("Display"));
        keypad = &sim.add<Keypad>(sim.spawn("Keypad"));
        // The display is also the input buffer: digits are appended to its text, and CheckCode()
        // compares that text with the code and then overwrites it with the verdict.
        keypad->Ans = ans;
        keypad->Door = door;
        sim.step();
    }
    // `c - '0'` turns the character into the number AddDigit takes: '7' becomes 7.
    void type(const std::string& digits) {
        for (char c : digits)
            keypad->AddDigit(c - '0');
    }
};
}  // namespace

TEST(Keypad, OnlyTheWholeCodeOpensTheDoorAndTheTextKeepsWhatWasThere) {
    struct Case {
        std::vector<std::string> entries;  // each typed, then confirmed; "C" clears instead
        std::string shown;                 // after the last confirmation
        bool opens;
    };
    const Case cases[] = {
        {{"470285"}, "Correct", true},
        {{"47028"}, "Invalid", false},
        {{"4702851"}, "Invalid", false},  // over-long
        {{""}, "Invalid", false},
        {{"123", "470285"}, "Invalid", false},  // typed after "Invalid": "Invalid470285"
        {{"470285", "1"}, "Invalid", false},    // "Correct1" never matches
        {{"123", "C", "470285"}, "Correct", true},
    };
    for (const Case& c : cases) {
        KeypadScene s;
        bool opened = false;
        for (const std::string& e : c.entries) {
            // Clearing empties the text, so the next digits start from nothing: "123", C, "470285"
            // matches, whereas without the C the text would be "Invalid470285".
            if (e == "C") {
                s.keypad->ClearCode();
                continue;
            }
            s.type(e);
            opened = false;
            s.keypad->CheckCode();
            // Read at once, because Open falls back to false after about half a second and the run
            // below would miss it. With `opened` reset before each confirmation, the last entry
            // alone decides the result.
            opened = s.door->boolParameter("Open");
            // A full second lets the door's half second run out, so an earlier success cannot
            // leave Open set when the next entry is judged.
            s.sim.run(1);
        }
        std::string what = c.entries.back() + " after " + std::to_string(c.entries.size() - 1) + " entries";
        EXPECT_EQ(s.ans->text, c.shown) << what;
        EXPECT_EQ(opened, c.opens) << what;
    }
}

TEST(Keypad, AfterCorrectTheDigitsGoBehindTheVerdict) {
    KeypadScene s;
    s.type("470285");
    s.keypad->CheckCode();
    s.keypad->AddDigit(7);
    EXPECT_EQ(s.ans->text, "Correct7");
}

TEST(Keypad, TheDoorOpensForHalfASecondThenFreezesWhereItGot) {
    KeypadScene s;
    s.keypad->keypadCode = "12";
    s.type("12");
    s.keypad->CheckCode();
    EXPECT_TRUE(s.door->boolParameter("Open"));
    // This run and the next put the two readings at 0.45 s and 0.55 s, on either side of the half
    // second.
    s.sim.run(0.45f);
    EXPECT_TRUE(s.door->enabled()) << "still opening";
    s.sim.run(0.1f);
    // Disabling the controller is what holds the pose: an enabled one could go on moving the
    // hinge.
    EXPECT_FALSE(s.door->enabled());
    EXPECT_FALSE(s.door->boolParameter("Open"));
    float frozen = localYaw(*s.hinge);
    // The full swing is 90, so an angle between 40 and 70 shows the door was stopped on the way.
    EXPECT_GT(frozen, 40);
    EXPECT_LT(frozen, 70);
    s.sim.run(2);
    EXPECT_NEAR(localYaw(*s.hinge), frozen, 1e-4f) << "left in the pose it reached";
    EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
}

TEST(Keypad, ThePauseHoldsTheFreezeBack) {
    KeypadScene s;
    s.type("470285");
    s.keypad->CheckCode();
    s.sim.world.setTimeScale(0);
    // Four times the half second, but at time scale 0 none of it counts. Once time runs again, 0.6
    // s is enough for the freeze.
    s.sim.run(2);
    EXPECT_TRUE(s.door->enabled()) << "the half second is game time";
    s.sim.world.setTimeScale(1);
    s.sim.run(0.6f);
    EXPECT_FALSE(s.door->enabled());
}

TEST(Keypad, OnScreenButtonsTypeConfirmAndBeep) {
    KeypadScene s;
    SceneObject& canvas = makeCanvas(s.sim);
    // The source sits on the keypad's own object. It does not play by itself, so the sounds heard
    // below come from the taps.
    AudioSource& speaker = s.sim.add<AudioSource>(s.keypad->sceneObject());
    speaker.playOnStart = false;
    auto beep = makeClip(0.1f, "beep"), yes = makeClip(0.3f, "yes"), no = makeClip(0.3f, "no");
    s.keypad->digitSound = beep;
    s.keypad->correctSound = yes;
    s.keypad->invalidSound = no;
    s.keypad->keypadCode = "47";
    button(s.sim, canvas, "Four", {0, 0}, *s.keypad, "AddDigit", 4);
    button(s.sim, canvas, "Seven", {100, 0}, *s.keypad, "AddDigit", 7);
    button(s.sim, canvas, "Enter", {200, 0}, *s.keypad, "CheckCode");
    button(s.sim, canvas, "Clear", {300, 0}, *s.keypad, "ClearCode");
    s.sim.step();
    tap(s.sim, 0, {50, 50});
    EXPECT_EQ(s.ans->text, "4");
    EXPECT_NE(heardVoice(s.sim, beep), nullptr) << "each digit beeps";
    // Taps Enter, whose left edge is at x 200. The text is "4" and the code "47", so the entry is
    // refused.
    tap(s.sim, 0, {250, 50});
    EXPECT_EQ(s.ans->text, "Invalid");
    EXPECT_NE(heardVoice(s.sim, no), nullptr);
    // Without this the next digits would go behind the verdict, and "Invalid47" would not match.
    tap(s.sim, 0, {350, 50});
    tap(s.sim, 0, {50, 50});
    tap(s.sim, 0, {150, 50});
    tap(s.sim, 0, {250, 50});
    EXPECT_EQ(s.ans->text, "Correct");
    EXPECT_NE(heardVoice(s.sim, yes), nullptr);
    EXPECT_EQ(s.sim.errors(), 0) << s.sim.logText();
}
