// What the device course is built from: the carrier that passes the device's pushes on to the
// player's capsule mover, the receiver gate and the battery socket.
#include <gtest/gtest.h>

#include "game/tethrix/CourseProps.h"
#include "game/tethrix/DeviceCarrier.h"
#include "tests/game/tethrix/DeviceRig.h"

using namespace tx;
using namespace tx::test;

namespace {
struct Carried {
    CapsuleMover* mover;
    RigidBody* body;
    DeviceCarrier* carrier;
    Behaviour* motor;
};
// Does no work of its own; the tests only watch whether it is enabled.
struct Motor : Behaviour {
    void physicsUpdate() override {}
};
Carried spawnCarried(Sim& sim) {
    spawnFloor(sim);
    CapsuleMover& mover = spawnMover(sim, {0, 0, 0});
    // The body is an object apart from the player, so the capsule moves with it only if the
    // carrier passes the motion on.
    SceneObject& bodyObject = sim.spawn("DeviceBody");
    RigidBody& body = sim.add<RigidBody>(bodyObject);
    body.mass = 0.4f;
    Motor& motor = sim.add<Motor>(mover.sceneObject());
    DeviceCarrier& carrier = sim.add<DeviceCarrier>(mover.sceneObject());
    carrier.body = &body;
    carrier.mover = &mover;
    carrier.motor = &motor;
    sim.step();
    return {&mover, &body, &carrier, &motor};
}
}  // namespace

TEST(DeviceCarrier, AnImpulseThrowsThePlayerUpAndHandsBackToTheMotorAtTheTop) {
    Sim sim;
    useFixedFrames(sim);
    Carried c = spawnCarried(sim);
    float start = feetOf(*c.mover);
    c.body->addForce(Vector3::up * 5, ForceMode::Impulse);  // 12.5 units/s on 0.4 kg
    float top = start;
    bool motorWasOff = false;
    for (int i = 0; i < 60; ++i) {
        sim.step();
        top = std::max(top, feetOf(*c.mover));
        // Latched over the whole flight, because the motor is on again by the end and a final
        // check alone would also pass if it had never been switched off.
        motorWasOff |= !c.motor->enabled();
    }
    EXPECT_TRUE(motorWasOff);
    EXPECT_TRUE(c.motor->enabled()) << "back to walking after the top";
    // v^2 / 2g = 12.5^2 / 40, less a step or two of discretisation.
    EXPECT_NEAR(top - start, 12.5f * 12.5f / 40, 0.4f);
    EXPECT_FALSE(c.carrier->Carrying());
}

TEST(DeviceCarrier, AMoveOfTheBodyMovesThePlayerAndWallsStopIt) {
    Sim sim;
    useFixedFrames(sim);
    Carried c = spawnCarried(sim);
    spawnBox(sim, {0, 1, 1.5f}, {4, 2, 0.2f}, "Wall");
    Vector3 start = c.mover->transform().position();
    for (int i = 0; i < 40; ++i) {
        // Each move starts from where the body is now. Forty of them ask for up to 4 units, well
        // beyond the wall.
        c.body->moveTo(c.body->position() + Vector3(0, 0, 0.1f));
        sim.step();
    }
    Vector3 end = c.mover->transform().position();
    EXPECT_GT(end.z, start.z + 0.5f);
    // The wall's near face is at 1.4, and the capsule's centre must stay a radius short of it. The
    // check before this one rules out a player that never moved.
    EXPECT_LT(end.z, 1.5f - 0.1f - c.mover->radius + 0.01f) << "the capsule stops at the wall";
}

TEST(ReceiverGate, OnlyAPoweredGreenHandOpensTheGate) {
    for (bool powered : {true, false}) {
        Sim sim;
        DeviceRig rig(sim);
        // Four units wide and centred on x = 0, the receiver covers the right hand's line at x =
        // 0.3.
        SceneObject& receiver = rig.target("GreenPowerReciever", 2, {4, 4, 0.2f});
        SceneObject& gate = sim.spawn("Gate", {0, 1.5f, 5});
        ReceiverGate& g = sim.add<ReceiverGate>(receiver);
        g.gate = &gate.transform();
        rig.step();
        EXPECT_EQ(g.device.get(), rig.kit) << "found in the scene";
        // Power is set by hand, so no supply has to be visited first; this flag is all that
        // differs between the two passes.
        rig.kit->HasGreenPower = powered;
        rig.kit->greenpowerTime = 5;
        rig.click(1);
        // The first of these frames also delivers the button release that click() left pending.
        rig.run(2);
        EXPECT_EQ(g.IsOpen(), powered);
        EXPECT_NEAR(gate.transform().position().y, powered ? 1.5f + 2.6f : 1.5f, 1e-4f);
    }
}

TEST(BatterySocket, AThrownBatteryIsSeatedForGoodAndACarriedOneIsNot) {
    for (bool carried : {false, true}) {
        Sim sim;
        useFixedFrames(sim);
        SceneObject& socketObject = sim.spawn("Socket", {0, 1, 3});
        BoxCollider& volume = sim.add<BoxCollider>(socketObject);
        volume.size = {1, 1, 1};
        volume.trigger = true;
        SceneObject& seat = sim.spawn("Seat", {0, 0, 0.2f}, &socketObject.transform());
        SceneObject& lamp = sim.spawn("Lamp", {}, &socketObject.transform());
        lamp.setActive(false);
        BatterySocket& socket = sim.add<BatterySocket>(socketObject);
        // Layers are given by number here because this test loads no project settings; the cell
        // below must use the same one.
        socket.batteryLayer = LayerMask::layer(15);
        socket.seat = &seat.transform();
        socket.lamp = &lamp;
        RigidBody& cell = spawnBody(sim, {0, 1, 0}, {0.2f, 0.2f, 0.3f}, "Battery");
        cell.sceneObject().setLayer(15);
        cell.affectedByGravity = false;
        // Kinematic is what marks the cell as carried in this test.
        cell.kinematic = carried;
        sim.step();
        if (carried)
            for (int i = 0; i < 60; ++i) {
                // Sixty moves of 0.1 take the cell from z = 0 to 6, right through the trigger
                // between 2.5 and 3.5, so the socket has its chance and must leave the cell alone.
                cell.transform().setPosition(cell.transform().position() + Vector3(0, 0, 0.1f));
                sim.step();
            }
        else {
            // The cell's front starts at 0.15 and the trigger at 2.5, so at 6 units/s they meet
            // after about 0.4 s, well within the second that is run.
            cell.setVelocity({0, 0, 6});
            sim.run(1);
        }
        EXPECT_EQ(socket.Filled(), !carried);
        EXPECT_EQ(lamp.activeFlag(), !carried);
        if (!carried) {
            EXPECT_EQ(cell.transform().parent(), &seat.transform());
            EXPECT_LT(Vector3::distance(cell.transform().position(), seat.transform().position()), 1e-4f);
            EXPECT_EQ(cell.sceneObject().layer(), 0) << "out of the device's battery ray";
        }
    }
}
