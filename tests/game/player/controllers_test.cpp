// The alternative controllers, each on flat ground, driven through their own inputs.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/player/AxisMovers.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerController.h"
#include "game/player/SimpleCharacterMotor.h"
#include "game/player/TouchLook.h"
#include "tests/game/player/ControllersSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// Drives each movement or look component through simulated sticks, fingers, keys or mouse and
// compares the resulting position, velocity or rotation with worked values. A test wires the
// component first, steps until bodies and input axes have settled, and only then takes the reading
// that later frames are measured against. Tests with a table of cases build a new Sim for each
// row, so no held key or finger carries over. The camera helper below makes a child of the body at
// eye height; its callers tag it as the main camera before adding the controller.
Camera& spawnHead(Sim& sim, Transform& body, Vector3 local = {0, 0.8f, 0}) {
    SceneObject& head = sim.spawn("Head", local, &body);
    return *head.attach<Camera>();
}
}  // namespace

TEST(PlayerController, StickReadingsPastHalfMoveAtFullSpeedPerDirection) {
    struct Case {
        Vector2 reading;
        Vector3 perSecond;
    };
    // Each direction is tested against 0.5 by itself and the sum is not normalised, so (0.6, 0.6)
    // gives 7 on both axes, about 9.9 along the diagonal.
    const Case cases[] = {
        {{0, 0.49f}, {0, 0, 0}},    // below the threshold: no move
        {{0, 0.5f}, {0, 0, 7}},     // exactly on it: forward at full speed
        {{0, -0.8f}, {0, 0, -7}},   // back
        {{-0.6f, 0}, {-7, 0, 0}},   // left
        {{0.6f, 0.6f}, {7, 0, 7}},  // two directions: full speed in each
    };
    for (const Case& c : cases) {
        Sim sim;
        UiStick stick = spawnUiStick(sim);
        SceneObject& player = sim.spawn("Player");
        auto& pc = sim.add<PlayerController>(player);
        pc.joystick = stick.stick;
        stick.hold(sim, c.reading);
        // Confirms that the simulated finger really produced the wanted reading, so a failure
        // further down points to the controller and not to the stick.
        ASSERT_NEAR(stick.stick->vertical(), c.reading.y, 1e-3f) << c.reading;
        Vector3 before = player.transform().position();
        // Sixty default frames make one second, so the distance moved can be compared directly
        // with units per second.
        sim.steps(60);
        Vector3 moved = player.transform().position() - before;
        EXPECT_NEAR(moved.x, c.perSecond.x, 0.01f) << c.reading;
        EXPECT_NEAR(moved.z, c.perSecond.z, 0.01f) << c.reading;
    }
}

TEST(PlayerController, JumpNeedsGroundAndReArmsAfterOneSecondEvenInTheAir) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    SceneObject& player = sim.spawn("Player", {0, 0.6f, 0});
    sim.add<BoxCollider>(player);
    RigidBody& body = sim.add<RigidBody>(player);
    auto& pc = sim.add<PlayerController>(player);
    sim.steps(5);
    pc.Jump();  // the floor is not tagged "Ground": nothing
    sim.steps(5);
    EXPECT_LT(body.velocity().y, 0.5f);

    body.mass = 2;  // a force, not an acceleration: the mass divides it
    // Set by hand in place of a contact with a tagged floor; without it this jump would be refused
    // like the first.
    pc.ground = true;
    pc.Jump();
    EXPECT_FALSE(pc.ground);
    sim.step();
    // 200 newtons for one fixed step on 2 kg: 2 m/s up less a step of gravity (the resting
    // contact gives back a few hundredths). An impulse of 200 would be 100 m/s.
    const float dt = sim.world.time().physicsDelta;
    // With a step of 0.02 s this is 2 - 0.196, about 1.8 m/s.
    EXPECT_NEAR(body.velocity().y, 200 * dt / 2 - 9.81f * dt, 0.1f);
    pc.Jump();                           // mid-air: refused
    sim.run(0.9f);
    // A jump at 1.8 m/s lasts only about 0.37 s, so the box is back on the untagged floor by now.
    // Landing there does not re-arm the jump; only the one-second timer does, and the next 0.15 s
    // carry the clock past it.
    EXPECT_FALSE(pc.ground);
    sim.run(0.15f);
    EXPECT_TRUE(pc.ground) << "Jumpstop re-arms after 1 s whatever the contacts";
}

TEST(MyTouchSet, TouchpadLeavesTheStickFingerAloneAndFollowsTheSecond) {
    Sim sim;
    RectTransform& canvas = canvasRect(sim);
    // Pivot at the right-bottom corner: local x from -200 to 0, y from 0 to 200.
    RectTransform& bg = uiRect(sim, canvas, "Stick", {300, 100}, {200, 200}, {1, 0});
    // The knob lies over the middle of the stick, so it must let pointers through for a press
    // there to reach the stick's own rectangle.
    uiRect(sim, bg, "Knob", {0, 0}, {60, 60}).sceneObject().component<Image>()->takesPointers = false;
    auto* stick = bg.sceneObject().attach<MyJoystick>();
    SceneObject& body = sim.spawn("Body");
    SceneObject& head = sim.spawn("Head", {0, 1, 0}, &body.transform());
    auto& pad = sim.add<MyRotationTouchpad>(sim.spawn("Pad"));
    pad.RotatableH = &body.transform();
    pad.RotatableV = &head.transform();
    auto& walker = sim.add<MyPlayer>(body);
    walker.speed = 4;
    walker.joystick = stick;
    sim.step();
    EXPECT_EQ(MyJoystick::js.get(), stick);
    EXPECT_EQ(MyRotationTouchpad::mrt.get(), &pad);

    // The stick's centre is at screen (200, 200); push it fully forward.
    fingerDown(sim, 0, {200, 200});
    sim.step();
    // The rectangle is 200 pixels wide, so 100 pixels from its centre is full deflection and reads
    // 1.
    fingerMove(sim, 0, {200, 300});
    sim.step();
    EXPECT_TRUE(stick->started);
    EXPECT_NEAR(stick->Vertical(), 1, 1e-3f);
    pad.ActivateTouchpad();
    // 90 of 100 pixels reads 0.9, and at speed 4 that is 3.6 units in a second. The tolerance
    // covers the frame already walked at full deflection.
    fingerMove(sim, 0, {200, 290});
    sim.steps(60);
    EXPECT_NEAR(body.transform().position().z, 4 * 0.9f, 0.15f) << "one second at about 0.9 forward";
    EXPECT_NEAR(body.transform().eulerAngles().y, 0, 1e-3f) << "the stick's finger does not turn the view";

    fingerDown(sim, 1, {900, 400});
    sim.step();
    // Called after the step that registers finger 1, and while finger 0 still holds the stick, so
    // the pad has to pick the newer finger.
    pad.ActivateTouchpad();  // the touch area's pointer-down, as the scene binds it
    float yaw = body.transform().eulerAngles().y;
    fingerMove(sim, 1, {950, 400});
    sim.step();
    EXPECT_NEAR(body.transform().eulerAngles().y - yaw, 5, 0.01f) << "50 pixels x 0.1 degrees";
}

TEST(MyTouchSet, ClampedPitchKeepsFortyFiveDownAndFortyUp) {
    struct Case {
        float pitch, expected;
    };
    // Positive pitch looks down, and angles above 180 stand for negative ones. 300 is -60 and is
    // cut to -40, which reads 320; 330 is -30 and stays as it is.
    const Case cases[] = {{60, 45}, {300, 320}, {30, 30}, {330, 330}};
    for (const Case& c : cases) {
        Sim sim;
        SceneObject& head = sim.spawn("Head");
        head.transform().setLocalEulerAngles({c.pitch, 0, 0});
        auto& pad = sim.add<MyRotationTouchpad>(sim.spawn("Pad"));
        pad.RotatableV = &head.transform();
        sim.step();
        // No finger is down and RotatableH is unset, yet the next step must still clamp the pitch.
        pad.ActivateTouchpad();
        sim.step();
        // Wrapping into 0 to 360 lets a pitch stored as -40 match the expected 320.
        float p = math::wrap(head.transform().localEulerAngles().x, 360);
        EXPECT_NEAR(p, c.expected, 0.01f) << c.pitch;
    }
}

TEST(MyTouchSet, StickReadsKeyboardAxesWhileUntouched) {
    Sim sim;
    RectTransform& canvas = canvasRect(sim);
    RectTransform& bg = uiRect(sim, canvas, "Stick", {300, 100}, {200, 200}, {1, 0});
    auto* stick = bg.sceneObject().attach<MyJoystick>();
    keyDown(sim, "d");
    // The axis climbs at 3 per second, so it reaches 1 after a third of this second.
    sim.steps(60);
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-3f);
}

TEST(TouchLook, EachFingerOnTheLeftHalfAddsAStickMove) {
    struct Case {
        std::vector<Vector2> fingers;
        float perSecond;
    };
    // The stick's own finger lies on the left half too and counts once.
    const Case cases[] = {
        {{}, 5},
        {{{100, 400}}, 10},  // a second finger on the left half: twice as fast
        {{{640, 400}}, 5},   // exactly half the width: nothing more
    };
    for (const Case& c : cases) {
        Sim sim;
        useFixedFrames(sim);
        spawnFloor(sim);
        UiStick stick = spawnUiStick(sim);
        CapsuleMover& mover = spawnMover(sim, {0, 0, 0});
        auto& look = sim.add<TouchLook>(mover.sceneObject());
        look.joy = stick.stick;
        stick.hold(sim, {0, 1});
        for (size_t i = 0; i < c.fingers.size(); ++i)
            fingerDown(sim, static_cast<int>(i), c.fingers[i]);
        // The new fingers are taken in before the starting position is read, so the 50 frames of
        // 0.02 s that follow measure exactly one second at the final speed.
        sim.step();
        float z = mover.transform().position().z;
        sim.steps(50);
        EXPECT_NEAR(mover.transform().position().z - z, c.perSecond, 0.05f) << c.fingers.size();
    }
}

TEST(TouchLook, RightHalfFingerTurnsTheBodyAndPitchesTheCamera) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    UiStick stick = spawnUiStick(sim);
    CapsuleMover& mover = spawnMover(sim, {0, 0, 0});
    Camera& cam = spawnHead(sim, mover.transform());
    cam.sceneObject().setTag("MainCamera");
    auto& look = sim.add<TouchLook>(mover.sceneObject());
    look.joy = stick.stick;
    sim.step();
    fingerDown(sim, 0, {1000, 300});
    sim.step();
    // At 100 degrees per second for each pixel, and 0.02 s a frame, 3 pixels right turn the body 6
    // degrees and 2 pixels up pitch the camera by -4. The signed difference below reads that as -4
    // and not 356.
    fingerMove(sim, 0, {1003, 302});
    sim.step();
    EXPECT_NEAR(mover.transform().eulerAngles().y, 3 * 100 * sim.dt, 0.01f);
    EXPECT_NEAR(math::angleDifference(0, cam.transform().localEulerAngles().x), -2 * 100 * sim.dt, 0.01f);
}

TEST(SimpleMotors, KeyboardAxesMoveAlongTheWorldAxes) {
    struct Case {
        const char* key;
        Vector3 perSecond;  // at speed 5
    };
    const Case cases[] = {{"d", {5, 0, 0}}, {"w", {0, 0, 5}}, {"a", {-5, 0, 0}}};
    for (const Case& c : cases) {
        Sim sim;
        useFixedFrames(sim);
        spawnFloor(sim);
        CapsuleMover& mover = spawnMover(sim, {0, 0, 0});
        // With the body facing +x, a motor that used its own axes would send "w" along x instead
        // of z.
        mover.transform().setEulerAngles({0, 90, 0});  // world axes, not the body's
        sim.add<PlayerMotor>(mover.sceneObject()).speed = 5;
        RigidBody& body = spawnBody(sim, {10, 5, 0});
        body.affectedByGravity = false;  // no floor friction: the velocity is exactly what it sets
        sim.add<PlayerControl>(body.sceneObject()).speed = 5;
        keyDown(sim, c.key);
        // Full deflection takes about 17 frames of 0.02 s, so 40 leave the axis steady at 1 before
        // the distance is measured.
        sim.steps(40);  // the axis ramps up at 3 per second
        Vector3 a = mover.transform().position();
        sim.steps(50);
        Vector3 moved = mover.transform().position() - a;
        EXPECT_NEAR(moved.x, c.perSecond.x, 0.02f) << c.key;
        EXPECT_NEAR(moved.z, c.perSecond.z, 0.02f) << c.key;
        EXPECT_NEAR(body.velocity().x, c.perSecond.x, 0.02f) << c.key;
        EXPECT_NEAR(body.velocity().z, 0, 1e-4f) << "sideways only: " << c.key;
    }
}

TEST(SimpleMotors, PlayerControlLogsEveryTriggerItEnters) {
    Sim sim;
    useFixedFrames(sim);
    RigidBody& body = spawnBody(sim, {0, 5, 0});
    body.affectedByGravity = false;
    sim.add<PlayerControl>(body.sceneObject());
    // The trigger appears around a body that is already there and, without gravity, stays there;
    // that first overlap has to count as entering.
    spawnTrigger(sim, {0, 5, 0}, {2, 2, 2});
    sim.steps(2);
    EXPECT_TRUE(sim.logged("I'm the Player, I enter to a trigger"));
}

TEST(SimpleCharacterMotor, EasesTowardsWalkOrRunSpeed) {
    struct Case {
        bool run;
        float target;
    };
    for (Case c : {Case{false, 2}, Case{true, 4}}) {
        Sim sim;
        useFixedFrames(sim);
        spawnFloor(sim);
        CapsuleMover& mover = spawnMover(sim, {0, 0, 0});
        SceneObject& pivot = sim.spawn("Pivot", {0, 0.8f, 0}, &mover.transform());
        auto& motor = sim.add<SimpleCharacterMotor>(mover.sceneObject());
        motor.cameraPivot = &pivot.transform();
        motor.movementAcceleration = 5;
        sim.steps(10);
        keyDown(sim, "w");
        if (c.run)
            keyDown(sim, "left shift");
        // Both keys went down before this first step, so the run case never walks first. Six
        // seconds are ample for the speed to settle.
        sim.steps(300);
        EXPECT_NEAR(motor.CurrentVelocity().z, c.target, 0.05f) << c.run;
        // At full speed throughout, six seconds would cover six times the target, so asking for
        // twice leaves wide room for the easing.
        EXPECT_GT(mover.transform().position().z, c.target * 2) << c.run;
    }
}

TEST(FirstPersonController, WalksLeansAndReturnsTheCameraToRestWhenStill) {
    Sim sim;
    useFixedFrames(sim);
    spawnFloor(sim);
    SceneObject& player = sim.spawn("Player", {0, 1.1f, 0});
    sim.add<CapsuleCollider>(player);
    sim.add<RigidBody>(player);
    Camera& cam = spawnHead(sim, player.transform());
    cam.sceneObject().setTag("MainCamera");
    auto& fpc = sim.add<FirstPersonController>(player);
    sim.steps(20);
    keyDown(sim, "d");
    sim.steps(90);
    EXPECT_TRUE(fpc.IsMoving());
    EXPECT_NEAR(player.component<RigidBody>()->velocity().x, 5, 0.1f);
    EXPECT_NEAR(fpc.Lean(), 0.5f, 0.02f);
    EXPECT_NEAR(math::angleDifference(0, player.transform().localEulerAngles().z), -5, 0.2f) << "rolls 5 degrees";
    // Measured as a distance from rest because the bob may be at any point of its swing on this
    // frame.
    EXPECT_GT(Vector3::distance(cam.transform().localPosition(), {0, 0.8f, 0}), 0.001f) << "head bob";

    keyUp(sim, "d");
    sim.steps(30);  // the axis falls back to 0 and the body stops
    EXPECT_FALSE(fpc.IsMoving());
    // The camera gets extra time after the body stops, since it has to come back to rest almost
    // exactly.
    sim.run(0.5f);
    EXPECT_NEAR(Vector3::distance(cam.transform().localPosition(), {0, 0.8f, 0}), 0, 1e-4f);
}

TEST(MouseLook, OrbitsItsTargetWithTheMouse) {
    Sim sim;
    SceneObject& target = sim.spawn("Target", {0, 0, 0});
    SceneObject& eye = sim.spawn("Eye", {0, 0, -4});
    sim.add<MouseLook>(eye).target = &target;
    sim.step();
    EXPECT_EQ(eye.transform().parent(), &target.transform());
    moveMouseBy(sim, {90, 0});  // Mouse X reads 9 at 0.1 per pixel: 45 degrees
    sim.step();
    Vector3 p = eye.transform().position();
    // The distance of 4 must survive the turn: the eye swings round the target and does not merely
    // rotate on the spot.
    EXPECT_NEAR(p.length(), 4, 1e-3f);
    EXPECT_NEAR(Vector3::angle(p, {0, 0, -4}), 45, 0.05f);
}
