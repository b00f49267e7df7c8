// Keys, mouse buttons and touches as game code reads them frame by frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "tests/support/InputSim.h"

using namespace tx;
using namespace tx::test;

namespace {

/// What a behaviour sees of one key during `update` and again during `afterUpdate`.
struct KeyWatcher : Behaviour {
    std::string key = "space";
    std::string seen;  // per frame: "H" held, "D" down, "U" up, "." nothing; then "|"
    void sample() {
        std::string s;
        if (Input::held(key))
            s += 'H';
        if (Input::pressed(key))
            s += 'D';
        if (Input::released(key))
            s += 'U';
        seen += s.empty() ? "." : s;
    }
    void update() override { sample(); }
    void afterUpdate() override {
        sample();
        seen += '|';
    }
};

std::string phases(const std::vector<Touch>& touches) {
    std::string s;
    for (const Touch& t : touches) {
        const char* names[] = {"Down", "Still", "Moved", "Up", "Cancelled"};
        s += std::to_string(t.finger) + ":" + names[static_cast<int>(t.phase)] + " ";
    }
    return s;
}

}  // namespace

TEST(Keys, DownAndUpArePulsesOfExactlyOneFrameSeenThroughTheWholeFrame) {
    Sim sim;
    auto& w = sim.add<KeyWatcher>(sim.spawn());
    sim.step();
    holdKey(sim, "space", 3);
    sim.steps(2);
    // Both readers of a frame agree; down on the first held frame, up on the first free one.
    EXPECT_EQ(w.seen, "..|HDHD|HH|HH|UU|..|");
}

TEST(Keys, APressAndReleaseBetweenTwoFramesIsNotLost) {
    Sim sim;
    auto& w = sim.add<KeyWatcher>(sim.spawn());
    tapKey(sim, "space");
    sim.steps(2);
    EXPECT_EQ(w.seen, "HDHD|UU|..|");
}

TEST(Keys, RepeatedDownsAndStrayUpsChangeNothing) {
    Sim sim;
    auto& w = sim.add<KeyWatcher>(sim.spawn());
    keyUp(sim, "space");  // never pressed
    sim.step();
    keyDown(sim, "space");
    sim.step();
    keyDown(sim, "space");  // auto-repeat of a held key
    sim.step();
    keyUp(sim, "space");
    sim.step();
    EXPECT_EQ(w.seen, "..|HDHD|HH|UU|");
}

TEST(Keys, NamesIgnoreCaseAndAnUnknownNameIsReportedOnce) {
    Sim sim;
    keyDown(sim, "Left Shift");
    sim.step();
    EXPECT_TRUE(Input::held("left shift"));
    EXPECT_TRUE(Input::held("LEFT SHIFT"));
    EXPECT_TRUE(Input::anyHeld());
    EXPECT_TRUE(Input::anyPressed());

    EXPECT_FALSE(Input::held("spacebar"));
    EXPECT_FALSE(Input::pressed("spacebar"));
    EXPECT_EQ(sim.errors(), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("'spacebar'"));
    EXPECT_TRUE(isKnownKeyName("space") && isKnownKeyName("[5]") && isKnownKeyName("mouse 2"));
}

TEST(Mouse, ButtonsPulseAndPositionFollowsTheLastEvent) {
    Sim sim;
    moveMouse(sim, {100, 50});
    mouseDown(sim, 1);
    sim.step();
    EXPECT_TRUE(Input::mouseHeld(1));
    EXPECT_TRUE(Input::mousePressed(1));
    EXPECT_FALSE(Input::mouseHeld(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 50));
    EXPECT_TRUE(Input::anyPressed());
    scroll(sim, {0, 2});
    sim.step();
    EXPECT_TRUE(Input::mouseHeld(1));
    EXPECT_FALSE(Input::mousePressed(1));
    EXPECT_EQ(Input::wheel(), Vector2(0, 2));
    mouseUp(sim, 1);
    sim.step();
    EXPECT_TRUE(Input::mouseReleased(1));
    EXPECT_EQ(Input::wheel(), Vector2(0, 0));
    EXPECT_FALSE(Input::anyHeld());
    EXPECT_FALSE(Input::mouseHeld(7));  // no such button: simply not held
}

TEST(Touch, TheLeftMouseButtonActsAsFingerZeroOnDesktop) {
    Sim sim;
    input(sim).setMobileMode(false);
    moveMouse(sim, {10, 20});
    mouseDown(sim, 0);
    sim.step();
    ASSERT_EQ(Input::fingersDown(), 1);
    Touch t = Input::touch(0);
    EXPECT_EQ(t.finger, 0);
    EXPECT_EQ(t.phase, FingerState::Down);
    EXPECT_EQ(t.position, Vector2(10, 20));

    moveMouse(sim, {15, 30});
    sim.step();
    t = Input::touch(0);
    EXPECT_EQ(t.phase, FingerState::Moved);
    EXPECT_EQ(t.delta, Vector2(5, 10));

    sim.step();
    EXPECT_EQ(Input::touch(0).phase, FingerState::Still);
    EXPECT_EQ(Input::touch(0).delta, Vector2(0, 0));

    mouseUp(sim, 0);
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "0:Up ");
    sim.step();
    EXPECT_EQ(Input::fingersDown(), 0);

    // Switched off, the mouse is only a mouse.
    Input::setMouseActsAsTouch(false);
    mouseDown(sim, 0);
    sim.step();
    EXPECT_EQ(Input::fingersDown(), 0);
    EXPECT_TRUE(Input::mouseHeld(0));
}

TEST(Touch, FingerZeroActsAsTheLeftMouseButtonOnPhones) {
    Sim sim;
    input(sim).setMobileMode(true);
    fingerDown(sim, 0, {300, 400});
    sim.step();
    EXPECT_TRUE(Input::mousePressed(0));
    EXPECT_TRUE(Input::mouseHeld(0));
    EXPECT_TRUE(Input::held("mouse 0"));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
    drag(sim, 0, {320, 390});
    EXPECT_FALSE(Input::mousePressed(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(320, 390));
    EXPECT_EQ(input(sim).mouseDelta(), Vector2(20, -10));
    EXPECT_NEAR(Input::axis("Mouse X"), 2.0f, 1e-6f);
    fingerDown(sim, 1, {10, 10});  // a second finger is not the mouse
    lift(sim, 0);
    sim.step();
    EXPECT_TRUE(Input::mouseReleased(0));
    EXPECT_FALSE(Input::mouseHeld(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(320, 390));
    EXPECT_EQ(Input::fingersDown(), 2);  // finger 0 ending, finger 1 beginning
}

TEST(Touch, TwoFingersAtOnceKeepTheirOwnPhasesAndDeltas) {
    Sim sim;
    input(sim).setMobileMode(true);
    fingerDown(sim, 0, {100, 100});
    fingerDown(sim, 1, {900, 100});
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "0:Down 1:Down ");

    fingerMove(sim, 1, {880, 130});
    fingerMove(sim, 1, {870, 140});  // two moves in one frame add up
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "0:Still 1:Moved ");
    EXPECT_EQ(Input::touch(1).delta, Vector2(-30, 40));
    EXPECT_EQ(Input::touch(0).delta, Vector2(0, 0));

    lift(sim, 0);
    fingerMove(sim, 1, {860, 140});
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "0:Up 1:Moved ");
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "1:Still ");
    EXPECT_EQ(Input::touch(0).position, Vector2(860, 140));

    // Out of range: reported, and an empty touch comes back.
    Touch none = Input::touch(3);
    EXPECT_EQ(none.finger, 0);
    EXPECT_TRUE(sim.logged("touch(3)"));
}

TEST(Touch, QuickTapsAndLostLiftsStillGiveWholeTouches) {
    Sim sim;
    input(sim).setMobileMode(true);
    // Down and up between two frames: the touch begins, then ends the frame after.
    fingerDown(sim, 2, {50, 50});
    lift(sim, 2);
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "2:Down ");
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "2:Up ");
    EXPECT_EQ(Input::touch(0).position, Vector2(50, 50));
    sim.step();
    EXPECT_EQ(Input::fingersDown(), 0);

    // A finger reported down again without a lift: the old touch is cancelled first.
    fingerDown(sim, 3, {10, 10});
    sim.step();
    fingerDown(sim, 3, {20, 20});
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "3:Cancelled ");
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "3:Down ");
    EXPECT_EQ(Input::touch(0).position, Vector2(20, 20));

    // Moves and lifts of a finger that never went down are ignored.
    fingerMove(sim, 9, {1, 1});
    lift(sim, 9);
    sim.step();
    EXPECT_EQ(phases(Input::touches()), "3:Still ");
}

TEST(Touch, NoMoreThanTenFingersAreDownAtOnceAndTheRestAreRefusedWithOneLine) {
    auto linesWith = [](std::string_view fragment) {
        return std::count_if(Log::lines().begin(), Log::lines().end(),
                             [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
    };
    Sim sim;
    input(sim).setMobileMode(true);
    for (int f = 0; f < 300; ++f)  // a flood in one frame
        fingerDown(sim, f, {10.0f + f, 10});
    sim.step();
    ASSERT_EQ(Input::fingersDown(), kMaxFingers);
    EXPECT_EQ(Input::touch(kMaxFingers - 1).finger, kMaxFingers - 1) << "the first ten keep their ids";
    EXPECT_EQ(linesWith("more than 10 fingers"), 1);
    // One new finger a frame, never lifted: still ten, and a lifted one makes room again.
    for (int f = 300; f < 400; ++f) {
        fingerDown(sim, f, {5, 5});
        sim.step();
    }
    EXPECT_EQ(Input::fingersDown(), kMaxFingers);
    lift(sim, 3);
    sim.step();
    sim.step();
    fingerDown(sim, 500, {7, 7});
    sim.step();
    EXPECT_EQ(Input::fingersDown(), kMaxFingers);
    EXPECT_EQ(Input::touch(kMaxFingers - 1).finger, 500);
    EXPECT_EQ(linesWith("more than 10 fingers"), 1);
}

TEST(Text, TypedCharactersLastOneFrame) {
    Sim sim;
    push(sim, {InputEvent::Type::Text, "h"});
    push(sim, {InputEvent::Type::Text, "\xC3\xA9"});
    sim.step();
    EXPECT_EQ(Input::typedText(), "h\xC3\xA9");
    sim.step();
    EXPECT_EQ(Input::typedText(), "");
}
