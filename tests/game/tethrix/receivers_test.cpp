// Hand receivers: by component, by name, by tag and by a tap; their events and progress.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/tethrix/Agarrable.h"
#include "game/tethrix/DoorPP3Demo.h"
#include "game/tethrix/Grabsystem.h"
#include "game/tethrix/HandReceivers.h"
#include "game/tethrix/HandsGreen.h"
#include "game/tethrix/PillarSwitch.h"
#include "tests/support/AnimationSim.h"
#include "tests/support/AudioSim.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// A kinematic box that moves by its transform, so trigger volumes notice it.
SceneObject& spawnMoving(Sim& sim, const std::string& name, Vector3 at) {
    SceneObject& o = sim.spawn(name, at);
    sim.add<BoxCollider>(o).size = {0.3f, 0.3f, 0.3f};
    sim.add<RigidBody>(o).kinematic = true;
    return o;
}

// Adds GrabHands to the moving box, the component by which ActionerHand recognises a hand and its
// kind. DoorPP3Demo goes by object name instead, so its test uses spawnMoving directly.
SceneObject& spawnHand(Sim& sim, Hands kind, Vector3 at, const std::string& name = "Hand") {
    SceneObject& o = spawnMoving(sim, name, at);
    sim.add<GrabHands>(o).hand = kind;
    return o;
}

// One receiver in a world of its own, with a journal of its events in the order they were raised.
// The listeners hold a pointer to this object, so it must not be copied or moved after
// construction.
struct Receiver {
    Sim sim;
    ActionerHand* r = nullptr;
    Image* bar = nullptr;
    std::vector<std::string> journal;
    explicit Receiver(Hands require = Hands::Right) {
        useFixedFrames(sim);
        // A cube of side 2 around the origin, so it ends at 1 on each axis and hands parked at z
        // -5 are well outside.
        BoxCollider& volume = spawnTrigger(sim, {0, 0, 0}, {2, 2, 2}, "Receiver");
        r = volume.sceneObject().attach<ActionerHand>();
        r->RequireHand = require;
        // At a gain of 5 per second, a maximum of 10 takes two seconds to fill.
        r->MaxProgress = 10;
        bar = sim.spawn("Bar").attach<Image>();
        r->ProgressBar = bar;
        // Makes a listener that ignores the event's value and just writes down the event's name.
        auto note = [this](const char* what) { return [this, what](const Value&) { journal.push_back(what); }; };
        r->m_OnEnter.addListener(note("enter"));
        r->m_OnStayHand.addListener(note("stay"));
        r->m_OnExitHand.addListener(note("exit"));
        r->m_OnComplete.addListener(note("complete"));
    }
    int count(const std::string& what) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), what));
    }
};
}  // namespace

TEST(ActionerHand, AcceptsTheRequiredHandOrEitherForBooth) {
    struct Case {
        Hands require;
        Hands hand;
        bool accepted;
    };
    const Case cases[] = {
        {Hands::Right, Hands::Right, true}, {Hands::Right, Hands::Left, false}, {Hands::Left, Hands::Left, true},
        {Hands::Booth, Hands::Left, true},  {Hands::Booth, Hands::Right, true},
    };
    for (const Case& c : cases) {
        Receiver w(c.require);
        SceneObject& hand = spawnHand(w.sim, c.hand, {0, 0, -5});
        // One frame with the hand outside, so that moving it in afterwards is seen as entering the
        // volume.
        w.sim.step();
        hand.transform().setPosition({0, 0, 0});
        w.sim.steps(3);
        EXPECT_EQ(w.r->handInside, c.accepted) << int(c.require) << " " << int(c.hand);
        // A hand of the wrong kind must not raise the enter event either, not just leave the flag
        // unset.
        EXPECT_EQ(w.count("enter"), c.accepted ? 1 : 0);
    }
    Receiver plain;  // a collider without a GrabHands is ignored
    SceneObject& rock = spawnMoving(plain.sim, "Rock", {0, 0, -5});
    plain.sim.step();
    rock.transform().setPosition({0, 0, 0});
    plain.sim.steps(3);
    EXPECT_FALSE(plain.r->handInside);
}

// Timeline with a maximum of 10 and 5 per second: half full after one second, complete after two,
// then emptied at once when the hand leaves.
TEST(ActionerHand, FillsToCompleteRaisesEachFrameAndEmptiesAfterTheHandLeaves) {
    Receiver w;
    SceneObject& hand = spawnHand(w.sim, Hands::Right, {0, 0, -5});
    w.sim.step();
    hand.transform().setPosition({0, 0, 0});
    w.sim.step();
    ASSERT_EQ(w.journal.front(), "enter");
    w.sim.run(1);
    EXPECT_NEAR(w.r->CurrentMount, 5, 0.2f) << "5 per second";
    EXPECT_NEAR(w.bar->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(w.count("complete"), 0);
    // 2.2 s in all would give 11 without a limit. The clamp holds it to 10 at the physics step and
    // the frame then adds its gain: with frames of 0.02 s, 10.1.
    w.sim.run(1.2f);
    EXPECT_NEAR(w.r->CurrentMount, 10 + 5 * w.sim.dt, 1e-3f)
        << "clamped at each physics step, one frame's gain above after it";
    int completes = w.count("complete");
    EXPECT_GT(completes, 5) << "raised every frame while complete";
    // Each complete follows a stay of the same frame.
    auto first = std::find(w.journal.begin(), w.journal.end(), "complete");
    // Stepping back one entry is valid because the journal begins with "enter", so "complete"
    // cannot be first.
    EXPECT_EQ(*(first - 1), "stay");

    hand.transform().setPosition({0, 0, -5});
    w.sim.steps(2);
    EXPECT_EQ(w.count("exit"), 1);
    EXPECT_EQ(w.r->CurrentMount, 0);
    EXPECT_EQ(w.bar->fillAmount, 0);
    // Same count as before the hand moved out, so neither the leaving frame nor the one after it
    // raised another completion.
    EXPECT_EQ(w.count("complete"), completes + 0) << "nothing after the exit";
}

TEST(ActionerHand, FirstOfTwoHandsLeavingEmptiesTheReceiver) {
    Receiver w(Hands::Booth);
    SceneObject& a = spawnHand(w.sim, Hands::Right, {0, 0, -5}, "A");
    SceneObject& b = spawnHand(w.sim, Hands::Left, {0, 0, -5}, "B");
    w.sim.step();
    // Placed 0.4 above and below the centre, both hands are inside the volume while their 0.3
    // boxes stay clear of each other.
    a.transform().setPosition({0, 0.4f, 0});
    b.transform().setPosition({0, -0.4f, 0});
    w.sim.steps(3);
    ASSERT_TRUE(w.r->handInside);
    a.transform().setPosition({0, 0, -5});
    w.sim.steps(2);
    // Presence is a single flag that the first exit clears, not a count of the hands inside.
    EXPECT_FALSE(w.r->handInside) << "although the other hand is still inside";
}

TEST(TestComplete, LogsItsLinesWithTheirMarkup) {
    Sim sim;
    auto& t = sim.add<TestComplete>(sim.spawn("Log"));
    t.LogEnter();
    t.LogComplete();
    t.LogExit();
    EXPECT_TRUE(sim.logged("<color=red>Hand enter</color>"));
    EXPECT_TRUE(sim.logged("<color=red>complete hand progress</color>"));
    EXPECT_TRUE(sim.logged("<color=red>Hand exit</color>"));
}

TEST(ForceBodyOnHand, DrawsThePlayerWithItsColliderOffUntilReleased) {
    Sim sim;
    SceneObject& player = sim.spawn("Player", {0, 0, -4});
    Collider& c = sim.add<CapsuleCollider>(player);
    auto& pull = sim.add<ForceBodyOnHand>(sim.spawn("Receiver", {0, 0, 0}));
    pull.player = &player.transform();
    sim.step();
    pull.PullPlayer();
    // The move is the distance of 4 times 3 times the frame time: at 0.02 s that is 0.24, which
    // brings the player to z -3.76.
    EXPECT_NEAR(player.transform().position().z, -4 + 4 * 3 * sim.dt, 1e-4f);
    EXPECT_FALSE(c.enabled());
    player.transform().setPosition({0, 0, -0.4f});
    pull.PullPlayer();  // within 0.5: stays
    EXPECT_FLOAT_EQ(player.transform().position().z, -0.4f);
    // The collider stays off even when the player is close enough to stop moving. Only this call
    // turns it back on, so each pull has to be ended with it.
    pull.ReleasePlayer();
    EXPECT_TRUE(c.enabled());
}

// Two separate checks can end the scan: the volume's exit event and a search around the door for
// an object with the right name. Each part below sets up a case that only one of them can notice.
TEST(DoorPP3Demo, ScansWhileTheNamedHandIsInsideAndStopsWhenItVanishes) {
    Sim sim;
    useFixedFrames(sim);
    BoxCollider& volume = spawnTrigger(sim, {0, 0, 0}, {2, 2, 2}, "Door");
    auto* door = volume.sceneObject().attach<DoorPP3Demo>();
    AnimationController& anim = *volume.sceneObject().attach<AnimationController>();
    // The graph has to declare "scan", the bool parameter that the door sets and that the checks
    // read back.
    anim.graph = controllerFromJson(R"({"parameters": [{"name": "scan", "type": "bool"}],
        "states": [{"name": "Closed"}]})");
    door->doorAnimator = &anim;
    SceneObject& other = spawnMoving(sim, "RedHand", {0, 0, -5});
    SceneObject& blue = spawnMoving(sim, "BlueHand", {0, 0, -5});
    sim.step();
    other.transform().setPosition({0, 0, 0});
    sim.steps(2);
    EXPECT_FALSE(door->handPresent) << "only the object named BlueHand";
    EXPECT_FALSE(anim.boolParameter("scan"));
    blue.transform().setPosition({0, 0, 0.3f});
    sim.steps(2);
    EXPECT_TRUE(door->handPresent);
    EXPECT_TRUE(anim.boolParameter("scan"));
    blue.setActive(false);  // switched off inside: it never leaves
    sim.steps(2);
    EXPECT_FALSE(door->handPresent);
    EXPECT_FALSE(anim.boolParameter("scan"));

    // Leaving the volume ends the scan even within the look-around sphere.
    blue.setActive(true);
    // With this radius the hand stays within the search even after it has left the volume, so only
    // the exit event can end the scan.
    door->triggerZoneRadius = 10;
    sim.steps(2);
    ASSERT_TRUE(door->handPresent);
    // The volume ends at z 1, and the hand's box, 0.15 to each side, now begins at 1.45.
    blue.transform().setPosition({0, 0, 1.6f});
    sim.steps(2);
    EXPECT_FALSE(door->handPresent) << "left the volume";
    EXPECT_FALSE(anim.boolParameter("scan"));
    // Inside the volume but no longer the named hand: only the look-around notices.
    blue.transform().setPosition({0, 0, 0.3f});
    sim.steps(2);
    ASSERT_TRUE(door->handPresent);
    // Renamed without being moved, so no exit event comes and the search by name has to notice.
    blue.setName("Gone");
    sim.steps(2);
    EXPECT_FALSE(door->handPresent) << "nothing named BlueHand in the sphere";
    EXPECT_FALSE(anim.boolParameter("scan"));
}

TEST(DoorPP3Demo, TheOpenSoundPlaysOnceAtThirtyTimesTheSourceVolume) {
    Sim sim;
    auto* door = sim.spawn("Door").attach<DoorPP3Demo>();
    AudioSource& source = spawnSource(sim);
    source.volume = 0.01f;  // 30 x 0.01 stays under the mix's clamp
    // Makes the sound non-spatial, so distance to the listener does not change the gain: 30 times
    // 0.01 has to arrive as 0.3.
    source.spatialBlend = 0;
    door->audioSource = &source;
    door->openDoorSound = makeClip(2, "open");
    sim.step();
    door->PlayOpenSound();
    sim.step();
    std::vector<float> gains = heardGains(sim, door->openDoorSound);
    ASSERT_EQ(gains.size(), 1u) << "one one-shot voice";
    EXPECT_NEAR(gains[0], 0.3f, 1e-5f);
    EXPECT_FALSE(heardVoice(sim, door->openDoorSound)->loop);
}

// Press and release each toggle the pillar, so one full tap brings it back to where it began.
TEST(Pillar, ATapTogglesOnTouchDownAndAgainOnTouchUp) {
    Sim sim;
    Screen::setSize(1280, 720);
    SceneObject& eye = sim.spawn("Camera", {0, 0, -10});
    eye.setTag("MainCamera");
    Camera* cam = eye.attach<Camera>();
    cam->orthographic = true;
    SceneObject& target = sim.spawn("Tap", {0, 0, 0});
    target.attach<BoxCollider2D>()->size = {2, 2};
    auto& pillar = sim.add<Pillar>(sim.spawn("Pillar"));
    // The activator sits on the shape being tapped and passes the tap on to a pillar elsewhere.
    // The pillar itself has no collider.
    sim.add<ObjectActivator>(target).targetPillar = &pillar;
    sim.step();
    // The middle of the 1280 by 720 screen, which the camera on the z axis maps to the origin,
    // where the shape is.
    fingerDown(sim, 0, {640, 360});
    sim.step();
    EXPECT_TRUE(pillar.isActivated);
    EXPECT_TRUE(sim.logged("¡Pilar activado!"));
    sim.steps(3);
    EXPECT_TRUE(pillar.isActivated) << "a held finger does nothing more";
    lift(sim, 0);
    sim.step();
    EXPECT_FALSE(pillar.isActivated);
    EXPECT_TRUE(sim.logged("¡Pilar desactivado!"));
    fingerDown(sim, 0, {50, 50});  // off the shape
    sim.step();
    EXPECT_FALSE(pillar.isActivated);
}

TEST(purplehandtethrix, PushTriggerPushesOnlyHorizontallyAndShowsTheHand) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& crate = sim.spawn("Crate", {0, 0, 0});
    sim.add<BoxCollider>(crate).trigger = true;
    RigidBody& rb = sim.add<RigidBody>(crate);
    // Without gravity, any vertical speed could come only from the push.
    rb.affectedByGravity = false;
    auto& push = sim.add<purplehandtethrix>(crate);
    SceneObject& shown = sim.spawn("PurpleHand");
    shown.setActive(false);
    push.tethrixHand = &shown;
    SceneObject& pusher = spawnMoving(sim, "Pusher", {-3, -2, 0});
    pusher.setTag("PushTrigger");
    sim.step();
    // The pusher is now 0.3 to the left of the crate and 0.4 below it. Normalised with its height,
    // the direction would be (0.6, 0.8) and give speeds of 6 and 8. The expected 10 and 0 need the
    // height dropped before normalising.
    pusher.transform().setPosition({-0.3f, -0.4f, 0});
    sim.steps(2);
    EXPECT_NEAR(rb.velocity().x, 10, 0.1f) << "pushForce 10 on 1 kg, away from the pusher";
    EXPECT_NEAR(rb.velocity().y, 0, 1e-4f);
    EXPECT_TRUE(shown.activeFlag());
}

TEST(Agarrable, ShowsTheMonsterOnceForThePlayer) {
    Sim sim;
    useFixedFrames(sim);
    BoxCollider& volume = spawnTrigger(sim, {0, 0, 0}, {2, 2, 2}, "Scare");
    auto* scare = volume.sceneObject().attach<Agarrable>();
    SceneObject& monster = sim.spawn("Monster");
    monster.setActive(false);
    scare->enemigo = &monster;
    scare->sonido = makeClip(3, "scream");
    // Moved away from the origin so that the position check below would catch a scream played at a
    // default place.
    volume.sceneObject().transform().setPosition({4, 1, -2});
    SceneObject& player = spawnMoving(sim, "Player", {4, 1, -7});
    player.setTag("Player");
    sim.step();
    player.transform().setPosition({4, 1, -2});
    sim.steps(2);
    EXPECT_TRUE(scare->triggered);
    EXPECT_TRUE(monster.activeFlag());
    // The scream is played once where the trigger is, by a source of its own.
    auto screams = [&] {
        std::vector<AudioSource*> found;
        // Only sources that are playing right now are counted, so the clip has to be long enough
        // to still be heard at the second check.
        for (AudioSource* a : sim.world.findAll<AudioSource>())
            if (a->isPlaying() && a->clip == scare->sonido)
                found.push_back(a);
        return found;
    };
    ASSERT_EQ(screams().size(), 1u);
    EXPECT_NEAR((screams()[0]->transform().position() - Vector3{4, 1, -2}).length(), 0, 1e-5f);
    EXPECT_EQ(heardGains(sim, scare->sonido).size(), 1u);
    // Hidden by hand, so that the second entry would visibly switch it on again if the trigger
    // were not spent.
    monster.setActive(false);
    player.transform().setPosition({4, 1, -7});
    sim.steps(2);
    player.transform().setPosition({4, 1, -2});
    sim.steps(2);
    EXPECT_FALSE(monster.activeFlag()) << "once per scene";
    EXPECT_EQ(screams().size(), 1u) << "no second scream";
}

TEST(HandsGreen, EachRightClickPlaysTheGreenHandAndItsSound) {
    Sim sim;
    SceneObject& hand = sim.spawn("Green hand");
    AnimationController& anim = *hand.attach<AnimationController>();
    anim.graph = controllerFromJson(R"({"states": [{"name": "Rest"}, {"name": "GreenHand"}]})");
    AudioSource& sound = *hand.attach<AudioSource>();
    sound.clip = makeClip(0.5f, "grab");
    sim.add<HandsGreen>(hand);
    sim.step();
    mouseDown(sim, 0);  // the left button does nothing
    sim.step();
    mouseUp(sim, 0);
    sim.step();
    EXPECT_TRUE(anim.currentState(0).named("Rest"));
    EXPECT_FALSE(sound.isPlaying());
    mouseDown(sim, 1);
    sim.step();
    EXPECT_TRUE(anim.currentState(0).named("GreenHand"));
    EXPECT_TRUE(sound.isPlaying());
    // Held, it plays nothing more: once per press.
    anim.play("Rest");
    // The animation was put back to rest by hand and the button is still down, so a reaction to
    // the held button would show as GreenHand again.
    sim.steps(3);
    EXPECT_TRUE(anim.currentState(0).named("Rest"));
    // The release is needed before the next press can count as a new one.
    mouseUp(sim, 1);
    sim.step();
    mouseDown(sim, 1);
    sim.step();
    EXPECT_TRUE(anim.currentState(0).named("GreenHand"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// Source and clip are both in place, so the silence shows that the sound depends on the animator
// being there.
TEST(HandsGreen, WithoutAnAnimatorARightClickPlaysNoSound) {
    Sim sim;
    SceneObject& hand = sim.spawn("Green hand");
    AudioSource& sound = *hand.attach<AudioSource>();
    sound.clip = makeClip(0.5f, "grab");
    sim.add<HandsGreen>(hand);
    sim.step();
    mouseDown(sim, 1);
    sim.step();
    EXPECT_FALSE(sound.isPlaying());
}

TEST(Grabsystem, CarriesWhatFireReachesAndDropsItOnRelease) {
    Sim sim;
    useFixedFrames(sim);
    RigidBody& crate = spawnBody(sim, {0, 1, 2});
    crate.affectedByGravity = false;
    SceneObject& eye = sim.spawn("Eye", {0, 1, 0});
    auto& grab = sim.add<Grabsystem>(eye);
    // Every layer may be grabbed, so the crate needs no layer of its own.
    grab.grabbableLayer = LayerMask::all();
    sim.step();
    mouseDown(sim);
    sim.step();
    ASSERT_TRUE(grab.carriedObject);
    // Kinematic while carried, so physics does not work against the position set each frame. The
    // release below has to undo it.
    EXPECT_TRUE(crate.kinematic);
    // A yaw of 90 degrees turns forward from +z to +x, so the point 3 ahead of an eye at (0, 1, 0)
    // is (3, 1, 0). The crate was picked up only 2 away, so it is held at a fixed distance, not at
    // the one where it was grabbed.
    eye.transform().setEulerAngles({0, 90, 0});
    sim.step();
    EXPECT_LT(Vector3::distance(crate.transform().position(), {3, 1, 0}), 1e-3f) << "held 3 ahead";
    mouseUp(sim);
    sim.step();
    EXPECT_FALSE(grab.carriedObject);
    EXPECT_FALSE(crate.kinematic);
}
