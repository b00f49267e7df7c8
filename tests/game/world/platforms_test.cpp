// Platforms, jump pads and teleports: the player carried, lifted and moved, and never the
// enemies' "Player" marker in the player's place.
#include "game/world/Platforms.h"

#include <gtest/gtest.h>

#include "tests/game/world/WorldSim.h"

using namespace tx;
using namespace tx::test;

namespace {
/// Keeps a mover on what it stands on, as the player's controller does each physics step.
class Gravity : public Behaviour {
public:
    // No movement is asked for, so what remains is the mover's own downward pull. The object must
    // carry a CapsuleMover, since the result is used without a check.
    void physicsUpdate() override { component<CapsuleMover>()->walk(Vector3::zero); }
};

/// A 3 x 3 platform whose top is its origin, with a 1.5-unit volume above it for riders.
PlataformaMovil& spawnPlatform(Sim& sim, Vector3 at, Transform* control) {
    SceneObject& o = sim.spawn("Platform", at);
    // Two colliders share the object. This solid one has its centre 0.1 below the origin and is
    // 0.2 high, which puts its top at the origin; the trigger above it finds riders without
    // holding them up.
    auto& deck = sim.add<BoxCollider>(o);
    deck.size = {3, 0.2f, 3};
    deck.center = {0, -0.1f, 0};
    auto& volume = sim.add<BoxCollider>(o);
    volume.size = {3, 1.5f, 3};
    volume.center = {0, 0.75f, 0};
    volume.trigger = true;
    auto& p = sim.add<PlataformaMovil>(o);
    // May be null: one test uses that to check a platform with no control point.
    p.puntoDeControl = control;
    // Hands the new colliders' places to physics at once, so a mover spawned right afterwards
    // meets the deck where it really is.
    Physics::syncTransforms();
    return p;
}

/// A player with the enemies' marker under it: a small trigger cube tagged "Player".
SceneObject& addMarker(Sim& sim, SceneObject& player) {
    SceneObject& marker = sim.spawn("playerLookAt", {}, &player.transform());
    // It shares the player's tag, so code that acts on whichever tagged collider it meets could
    // carry or move this child and leave the player behind.
    marker.setTag("Player");
    auto& box = sim.add<BoxCollider>(marker);
    box.size = {0.2f, 0.2f, 0.2f};
    box.trigger = true;
    // The marker sits inside the space the player takes up, so it enters volumes together with its
    // parent.
    marker.transform().setLocalPosition({0, 0.6f, 0});
    return marker;
}
}  // namespace

TX_REGISTER(Gravity);

TEST(PlataformaMovil, RunsItsCycleAndCarriesThePlayerStandingOnIt) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& control = sim.spawn("Control", {0, 4, 0});
    PlataformaMovil& platform = spawnPlatform(sim, {0, 0, 0}, &control.transform());
    CapsuleMover& mover = spawnMover(sim, {0, 0, 0});
    sim.add<Gravity>(mover.sceneObject());
    addMarker(sim, mover.sceneObject());
    // The heights follow from one unit per second. From y 0 the rise starts at 3 s, passes 2 at 5
    // s and ends at 4 at 7 s. At 9 s the platform jumps to -4, leaves at 12 s, and climbs 8 units,
    // passing 0 at 16 s and reaching 4 at 20 s.
    struct Checkpoint {
        float at;  // seconds since the start
        float y;   // the platform's height
    };
    // Waits 3 s, rises 4 s, waits 2 s, jumps to the mirrored start, waits 3 s, rises for 8 s.
    const Checkpoint path[] = {{2.9f, 0}, {5, 2}, {7.1f, 4}, {8.9f, 4}, {9.1f, -4}, {11.9f, -4}, {16, 0}, {20.1f, 4}};
    float now = 0;
    for (const Checkpoint& c : path) {
        // The times in the table count from the start, so only the difference is run: 5 - 2.9 =
        // 2.1 s for the second row.
        sim.run(c.at - now);
        now = c.at;
        float y = platform.transform().position().y;
        EXPECT_NEAR(y, c.y, 0.1f) << "at " << c.at << " s";
        // This also covers the jump from 4 to -4 between 8.9 s and 9.1 s, where the rider has to
        // come along at once.
        EXPECT_NEAR(feetOf(mover), y, 0.15f) << "the rider stays on it at " << c.at << " s";
        EXPECT_EQ(mover.transform().parent(), &platform.transform()) << "the player itself rides, at " << c.at;
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(PlataformaMovil, ARiderLeavingMidTravelIsLetGo) {
    Sim sim;
    useFixedFrames(sim);
    // The travel is along z here, so stepping off along x can be told apart from being carried.
    SceneObject& control = sim.spawn("Control", {0, 0, 20});
    PlataformaMovil& platform = spawnPlatform(sim, {0, 0, 0}, &control.transform());
    // A short wait, so most of the 1.2 s run below is travel: about one unit at one unit per
    // second, comfortably over the 0.5 checked.
    platform.tiempoEnZona = 0.2f;
    // Just below the deck's top, so the player steps off onto ground instead of falling.
    spawnFloor(sim, -0.01f);
    CapsuleMover& mover = spawnMover(sim, {0, 0, 0});
    sim.add<Gravity>(mover.sceneObject());
    sim.run(1.2f);
    ASSERT_EQ(mover.transform().parent(), &platform.transform());
    float riderZ = mover.transform().position().z;
    EXPECT_GT(riderZ, 0.5f) << "carried along";
    // The volume reaches 1.5 units to each side, so 3 units takes the player out of it.
    mover.move({3, 0, 0});  // steps off sideways
    sim.steps(3);
    EXPECT_EQ(mover.transform().parent(), nullptr);
    // Taken after the release, so the second that follows measures only what the platform still
    // does to the player.
    Vector3 left = mover.transform().position();
    sim.run(1);
    EXPECT_NEAR(mover.transform().position().z, left.z, 0.01f) << "no longer moves with the platform";
}

TEST(PlataformaMovil, WithoutAControlPointLogsOnceAndTravelsToTheOrigin) {
    Sim sim;
    useFixedFrames(sim);
    // Starts at y 2, so reaching y 0 takes a real journey: 3 s of waiting and 2 s of travel. The 6
    // s run ends while the platform is waiting there.
    PlataformaMovil& platform = spawnPlatform(sim, {0, 2, 0}, nullptr);
    sim.run(6);
    EXPECT_TRUE(sim.logged("El punto de control no está asignado en la plataforma."));
    // One error over six seconds of steps: the missing point is not reported again on each of
    // them.
    EXPECT_EQ(sim.errors(), 1) << sim.logText();
    EXPECT_NEAR(platform.transform().position().y, 0, 1e-3f);
}

TEST(JumpPadController, LiftsTheCapsuleByItsForceAndStopsAtACeiling) {
    struct Case {
        float ceiling;  // 0: none
        float expectedFeet;
    };
    // With no ceiling the feet rise by the whole force, 3 units. Under a ceiling at 2.5 they stop
    // 2.16 below it, at 0.34.
    const Case cases[] = {{0, 3}, {2.5f, 2.5f - 2.16f}};
    for (const Case& c : cases) {
        Sim sim;
        useFixedFrames(sim);
        spawnFloor(sim);
        // The box is 1 unit high and its centre is set half a unit up, so its underside lies
        // exactly at the given height.
        if (c.ceiling > 0)
            spawnBox(sim, {0, c.ceiling + 0.5f, 0}, {10, 1, 10}, "Ceiling");
        SceneObject& pad = spawnTrigger(sim, {0, 0.25f, 0}, {2, 0.5f, 2}, "Pad").sceneObject();
        sim.add<JumpPadController>(pad).jumpForce = 3;
        // Starts beyond the pad, which reaches 1 unit from its centre, so the move below is a real
        // entry.
        CapsuleMover& mover = spawnMover(sim, {0, 0, -3});
        sim.steps(2);
        mover.move({0, 0, 3});
        // No Gravity is added to this mover, so nothing here pulls it back down before its feet
        // are measured.
        sim.steps(2);
        EXPECT_NEAR(feetOf(mover), c.expectedFeet, 0.1f) << "ceiling " << c.ceiling;
    }
}

TEST(JumpPadController, APlayerWithoutACapsuleIsIgnored) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& pad = spawnTrigger(sim, {0, 0.25f, 0}, {2, 0.5f, 2}, "Pad").sceneObject();
    sim.add<JumpPadController>(pad);
    // Has the player's tag but no CapsuleMover, so the pad has nothing to lift and must neither
    // move it nor log an error.
    Visitor v = spawnVisitor(sim, "Player", {0, 1, -10});
    sim.steps(2);
    visit(sim, v, {0, 0.5f, 0});
    EXPECT_NEAR(v.object().transform().position().y, 0.5f, 1e-4f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(JumpBoost, ABodyLandingOnItIsPushedUp) {
    Sim sim;
    useFixedFrames(sim);
    // Its top is at y 0, so the half-unit ball would rest with its centre at about 0.25.
    BoxCollider& surface = spawnBox(sim, {0, -0.5f, 0}, {4, 1, 4}, "Trampoline");
    sim.add<JumpBoost>(surface.sceneObject());
    RigidBody& ball = spawnBody(sim, {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, "Ball");
    float highestAfterLanding = -1;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        sim.step();
        // The ball also has no downward speed at the moment of its release, at y 1.5. The height
        // limit keeps that from counting as a landing, so the drop itself never enters the highest
        // point.
        if (ball.velocity().y >= 0 && ball.transform().position().y < 0.5f)
            landed = true;
        if (landed)
            highestAfterLanding = std::max(highestAfterLanding, ball.transform().position().y);
    }
    EXPECT_GT(highestAfterLanding, 0.6f) << "bounced up";
}

TEST(LetsJump, PushUpTwiceWithinTheDelayPushesOnce) {
    Sim sim;
    useFixedFrames(sim);
    RigidBody& body = spawnBody(sim, {0, 5, 0});
    // Without gravity the vertical speed shows the pushes alone.
    body.affectedByGravity = false;
    auto& jump = sim.add<LetsJump>(body.sceneObject());
    sim.step();
    // The speed is read after a step, once physics has applied the push.
    jump.PushUp();
    sim.step();
    EXPECT_NEAR(body.velocity().y, 3, 1e-3f);
    sim.run(1);
    jump.PushUp();
    sim.step();
    EXPECT_NEAR(body.velocity().y, 3, 1e-3f) << "not yet";
    // Now about 2.2 s after the first push, while the refused one came after 1 s. The new push
    // adds to the speed still there: 3 + 3 = 6.
    sim.run(1.2f);
    jump.PushUp();
    sim.step();
    EXPECT_NEAR(body.velocity().y, 6, 1e-3f) << "allowed again after the delay";
}

TEST(Teleports, AVolumeMovesThePlayerNotItsMarker) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& destination = sim.spawn("Destination", {30, 2, 30});
    SceneObject& gate = spawnTrigger(sim, {0, 1, 0}, {2, 2, 2}, "Gate").sceneObject();
    sim.add<Chipichipi>(gate).teleportDestination = destination.transform();
    CapsuleMover& mover = spawnMover(sim, {0, 0, -4});
    // The marker enters the gate with the player and carries the same tag, so the gate must tell
    // the two apart.
    SceneObject& marker = addMarker(sim, mover.sceneObject());
    // The destination has no turn of its own, so a teleport that copied its rotation as well would
    // lose these 70 degrees.
    Quaternion turn = Quaternion::fromEuler(0, 70, 0);
    mover.transform().setRotation(turn);
    sim.steps(2);
    mover.move({0, 0, 4});
    sim.steps(2);
    EXPECT_NEAR(Vector3::distance(mover.transform().position(), {30, 2, 30}), 0, 1e-3f);
    EXPECT_EQ(marker.transform().parent(), &mover.transform()) << "the marker stays under the player";
    EXPECT_LT(Quaternion::angle(mover.transform().rotation(), turn), 0.01f) << "the turn is kept";
    EXPECT_TRUE(sim.logged("Player entered teleport trigger"));
    EXPECT_TRUE(sim.logged("Teleporting player"));
}

TEST(Teleports, TheBoundTeleportFindsThePlayerPastItsMarkerOrSaysWhatIsMissing) {
    Sim sim;
    // The marker is made first, so a plain search by tag would find it before the player.
    SceneObject& marker = sim.spawn("playerLookAt");
    marker.setTag("Player");
    SceneObject& player = sim.spawn("Player", {1, 0, 1});
    player.setTag("Player");
    marker.transform().setParent(&player.transform());
    SceneObject& spot = sim.spawn("Spot", {-5, 1, 8});
    auto& bound = sim.add<TeleportFromJoyvault>(sim.spawn("Lever"));
    // Called before a destination is set: this logs what is missing, and the same component works
    // once it has one.
    bound.TeleportPlayer();
    EXPECT_TRUE(sim.logged("No se ha asignado un destino para el teletransporte."));
    bound.destino = spot.transform();
    bound.TeleportPlayer();
    EXPECT_NEAR(Vector3::distance(player.transform().position(), {-5, 1, 8}), 0, 1e-4f);
    EXPECT_EQ(marker.transform().parent(), &player.transform());
    // The player still exists but is inactive, and its marker child is inactive along with it, so
    // the search must report that no player was found.
    player.setActive(false);
    bound.TeleportPlayer();
    EXPECT_TRUE(sim.logged("No se pudo encontrar al jugador en la escena."));
}

TEST(Teleports, ASceneIndexOutsideTheBuildListIsOneLineAndTheSceneStays) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& gate = spawnTrigger(sim, {0, 1, 0}, {2, 2, 2}, "Gate").sceneObject();
    sim.add<Teleport>(gate).sceneIndex = 42;
    Visitor v = spawnVisitor(sim, "Player", {0, 1, -10});
    sim.steps(2);
    // Counted after the settling steps, so lines logged while starting up do not get mixed with
    // the one the entry must add.
    int before = static_cast<int>(Log::lines().size());
    visit(sim, v, {0, 1, 0});
    EXPECT_EQ(static_cast<int>(Log::lines().size()), before + 1) << sim.logText();
    // A scene change would have removed the visitor, so finding it alive shows that the scene was
    // kept.
    EXPECT_TRUE(v.object().alive());
}
