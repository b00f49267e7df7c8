// Props driven by keys, the clock, buttons and bound events.
#include "game/world/Props.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "tests/game/world/WorldSim.h"
#include "tests/support/AudioSim.h"
#include "tests/support/InputSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

// Checks scene props by building a small scene in a Sim, wiring a behaviour's public fields by
// hand, and driving it with key taps, button events, direct calls or elapsed time. The usual order
// is to spawn objects, assign references, then step, so that the behaviour starts with its
// references already in place. Input is then given, and the checks read active flags, sounding
// voices, positions or log lines. A Sim is built anew for each test, and for each case inside the
// looped ones, so a case can't lean on what an earlier one left behind.
TEST(ZembWatch, TabShowsTheWatchAndTabAgainPutsItAway) {
    Sim sim;
    SceneObject& watch = sim.spawn("Watch");
    // Hidden by hand, so the first tap has something to show; the three taps must then give shown,
    // hidden, shown.
    watch.setActive(false);
    sim.add<ZembWatch>(sim.spawn("Player")).watch = watch;
    sim.step();
    const bool shownAfter[] = {true, false, true};
    for (bool shown : shownAfter) {
        tapKey(sim, "tab");
        sim.step();
        EXPECT_EQ(watch.activeFlag(), shown);
    }
    tapKey(sim, "space");
    EXPECT_TRUE(watch.activeFlag()) << "other keys do nothing";
}

TEST(ObjectController, FourPressesChangeNothingAndTheFifthShowsTheNewObjects) {
    Sim sim;
    SceneObject& holder = sim.spawn("Holder");
    // The source must not start by itself, or its playback could be confused with the sounds the
    // controller makes when it shows its objects.
    sim.add<AudioSource>(holder).playOnStart = false;
    auto& c = sim.add<ObjectController>(holder);
    SceneObject& old = sim.spawn("Old");
    SceneObject& a = sim.spawn("A");
    SceneObject& b = sim.spawn("B");
    a.setActive(false);
    b.setActive(false);
    auto chime = makeClip(1, "chime");
    c.objetoActivo = old;
    c.objetosNuevos = {Ref<SceneObject>(a), Ref<SceneObject>(b)};
    c.sonidoActivacion = chime;
    sim.step();
    // Each tap is followed by its own frame so that the presses are counted separately. After four
    // of them the old object must still be shown and the new ones hidden.
    for (int i = 0; i < 4; ++i) {
        tapKey(sim, "space");
        sim.step();
    }
    EXPECT_TRUE(old.activeFlag());
    EXPECT_FALSE(a.activeFlag());
    // The fifth press is held down during the checks and released only afterwards, before the
    // sixth press.
    keyDown(sim, "space");
    sim.step();
    EXPECT_FALSE(old.activeFlag());
    EXPECT_TRUE(a.activeFlag() && b.activeFlag());
    // One clip is expected in two voices at the same time because the list of new objects holds
    // two entries, A and B.
    EXPECT_EQ(heardGains(sim, chime).size(), 2u) << "one sound per object shown";
    keyUp(sim, "space");
    sim.step();
    // The old object is shown again by hand, since a sixth press that repeated the swap would
    // otherwise go unseen: the object would already be hidden.
    old.setActive(true);
    tapKey(sim, "space");
    sim.step();
    EXPECT_TRUE(old.activeFlag()) << "later presses change nothing";
}

TEST(MaterialChanger, CyclesItsMaterialsRoundAndRound) {
    Sim sim;
    SceneObject& o = sim.spawn("Sofa");
    sim.add<MeshFilter>(o);
    MeshRenderer& r = sim.add<MeshRenderer>(o);
    auto& c = sim.add<MaterialChanger>(o);
    std::vector<std::shared_ptr<Material>> mats = {std::make_shared<Material>(), std::make_shared<Material>(),
                                                   std::make_shared<Material>()};
    c.targetRenderer = r;
    c.materials = mats;
    sim.step();
    // The first step alone must have applied material 0. Three taps over three materials then give
    // 1, 2 and back to 0, which is the sequence compared at the end.
    std::vector<int> seen = {c.CurrentIndex()};
    EXPECT_EQ(r.sharedMaterial(), mats[0]);
    for (int i = 0; i < 3; ++i) {
        tapKey(sim, "space");
        sim.step();
        seen.push_back(c.CurrentIndex());
        EXPECT_EQ(r.sharedMaterial(), mats[static_cast<size_t>(c.CurrentIndex())]);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
}

// The case with neither reference expects the renderer's line and an error count of 1, so the
// renderer is checked first and the check stops there.
TEST(MaterialChanger, AMissingRendererOrAnEmptyListIsItsErrorLineAndItStaysOff) {
    struct Case {
        bool renderer;
        bool materials;
        const char* line;
    };
    const Case cases[] = {{false, true, "No se ha asignado un Renderer al MaterialChanger."},
                          {true, false, "No se han asignado Materiales al MaterialChanger."},
                          {false, false, "No se ha asignado un Renderer al MaterialChanger."}};
    for (const Case& k : cases) {
        Sim sim;
        SceneObject& o = sim.spawn("Sofa");
        sim.add<MeshFilter>(o);
        MeshRenderer& r = sim.add<MeshRenderer>(o);
        auto& c = sim.add<MaterialChanger>(o);
        if (k.renderer)
            c.targetRenderer = r;
        if (k.materials)
            c.materials = {std::make_shared<Material>()};
        sim.step();
        // The tap comes after the behaviour has switched itself off; the error count must still be
        // 1, so the key adds no further line.
        tapKey(sim, "space");
        EXPECT_TRUE(sim.logged(k.line)) << k.line;
        EXPECT_EQ(sim.errors(), 1) << sim.logText();
        EXPECT_FALSE(c.enabled());
    }
}

TEST(ActivarObjetoYSonido, AppearsWithItsSoundOnceTheGameClockComes) {
    Sim sim;
    // Fixed frames keep the elapsed time predictable, which the narrow margins around the
    // one-second mark depend on.
    useFixedFrames(sim);
    SceneObject& ghost = sim.spawn("Ghost");
    auto clip = makeClip(5, "moan");
    AudioSource& moan = spawnSource(sim, clip);
    moan.playOnStart = false;
    auto& a = sim.add<ActivarObjetoYSonido>(sim.spawn("Timer"));
    a.objetoAActivar = ghost;
    a.audioSource = moan;
    a.tiempoParaActivar = 1;
    sim.step();
    EXPECT_FALSE(ghost.activeFlag());
    // With a delay of 1 s, 0.9 s after the first step is still too early, and the further 0.2 s
    // brings the total past 1.1 s, beyond the mark.
    sim.run(0.9f);
    EXPECT_FALSE(ghost.activeFlag());
    sim.run(0.2f);
    EXPECT_TRUE(ghost.activeFlag());
    EXPECT_TRUE(moan.isPlaying());
}

TEST(ObjectGenerator, TheButtonRestsOneToFiveSecondsAndAnEmptyListMakesNothing) {
    // Both cases go through the same rests and clicks. An empty list changes only the outcome: no
    // copy appears and a log line says so.
    for (bool empty : {false, true}) {
        Sim sim;
        useFixedFrames(sim);
        SceneObject& crate = sim.spawn("Crate");
        crate.setActive(false);  // a template kept out of the level
        SceneObject& spot = sim.spawn("Spot", {2, 0, 3});
        Button& button = sim.add<Button>(sim.spawn("GenerateButton"));
        auto& g = sim.add<ObjectGenerator>(sim.spawn("Generator"));
        if (!empty)
            g.objectPrefabs = {Ref<SceneObject>(crate)};
        g.spawnPoint = spot.transform();
        g.generateButton = button;
        sim.step();
        // The button is already resting after the first step. The time is read close to the start
        // of the clock, so it can be checked against the 1 to 5 second range, with 0.03 s of slack
        // for the frame already run.
        float rest = g.NextAllowedTime();
        EXPECT_GE(rest, 1 - 0.03f);
        EXPECT_LE(rest, 5 + 0.03f);
        EXPECT_FALSE(button.interactable);
        // The extra 0.05 s carries the clock past the allowed time, so the button must be
        // clickable again before it is fired.
        sim.run(rest + 0.05f);
        EXPECT_TRUE(button.interactable);
        button.onClick.fire();
        sim.step();
        EXPECT_FALSE(button.interactable) << "resting again";
        // The copy is looked up by its name, which is the template's name with " copy" added; the
        // template itself stays in the scene as "Crate".
        SceneObject* copy = objectNamed(sim, "Crate copy");
        EXPECT_EQ(copy != nullptr, !empty);
        if (copy) {
            EXPECT_NEAR(Vector3::distance(copy->transform().position(), {2, 0, 3}), 0, 1e-4f);
        }
        EXPECT_EQ(Log::contains("objectPrefabs is empty"), empty);
    }
}

TEST(tvnB, AClickShowsForItsTimeAndASecondClickHidesAtOnce) {
    Sim sim;
    useFixedFrames(sim);
    SceneObject& tv = sim.spawn("Picture");
    Button& button = sim.add<Button>(sim.spawn("TvButton"));
    auto& t = sim.add<tvnB>(sim.spawn("Toggle"));
    t.objeto = tv;
    t.botonActivacion = button;
    t.tiempoEspera = 2;
    sim.step();
    // The picture was spawned shown, so this proves that the behaviour hides it when it starts.
    EXPECT_FALSE(tv.activeFlag());
    button.onClick.fire();
    // The wait is 2 s: at 1.9 s the picture is still up, and at 2.1 s it has hidden itself.
    sim.run(1.9f);
    EXPECT_TRUE(tv.activeFlag());
    sim.run(0.2f);
    EXPECT_FALSE(tv.activeFlag()) << "left alone it hides";
    button.onClick.fire();
    sim.step();
    // No frame runs between this click and the check, so the hiding has to happen inside the click
    // handler and not in a later update.
    button.onClick.fire();
    EXPECT_FALSE(tv.activeFlag()) << "clicked while shown hides at once";
}

TEST(AudioManager, PlaysTheFirstSoundOfThatNameAndNothingForAnUnknownOne) {
    Sim sim;
    SceneObject& o = sim.spawn("Sounds");
    auto& m = sim.add<AudioManager>(o);
    auto door = makeClip(1, "door"), bell = makeClip(1, "bell");
    m.sounds = {Sound{"door", door, 0.5f, 1, {}}, Sound{"bell", bell, 1, 1, {}}};
    // Configured before creation, as a scene file would.
    SceneObject& live = spawn(o);
    // The manager under test is the one on the spawned copy. The original only carries the
    // settings, so calls must go to the copy.
    AudioManager& copy = *live.component<AudioManager>();
    sim.step();
    copy.Play("nothing");
    sim.step();
    EXPECT_TRUE(heardGains(sim, door).empty() && heardGains(sim, bell).empty());
    copy.Play("door");
    sim.step();
    ASSERT_EQ(heardGains(sim, door).size(), 1u);
    // The gain heard is the 0.5 set as the sound's volume, while the bell, also in the list, stays
    // silent.
    EXPECT_NEAR(heardGains(sim, door)[0], 0.5f, 1e-4f);
    EXPECT_TRUE(heardGains(sim, bell).empty());
}

TEST(VideoPlayerScript, PlaysTheShippedVideoByGameTimeAndGoesWhenItEnds) {
    Application::setHeadless(true);
    Sim sim;
    sim.dt = 0.02f;
    SceneObject& tv = sim.spawn("TV");
    auto& player = sim.add<VideoPlayer>(tv);
    player.playOnStart = false;
    sim.add<VideoPlayerScript>(tv).videoPlayer = player;
    // The script removes the whole object at the end, so the test watches it through a Ref, which
    // reads false once the object is gone.
    Ref<SceneObject> watch(tv);
    // 50 steps of 0.02 s make one second, hence picture 25. The next 145 bring the total to 195
    // steps, or 3.9 s, and the last 10 to 4.1 s, so the end must fall between those two.
    sim.steps(50);
    EXPECT_EQ(player.file, Application::readOnlyDataPath() + "/video.mp4");
    EXPECT_NEAR(player.frame(), 25, 1) << "one second of a 25-picture-a-second clip";
    sim.steps(145);
    EXPECT_TRUE(watch) << "still playing at 3.9 s";
    sim.steps(10);
    EXPECT_FALSE(watch) << "removed at the end";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(PRO, FollowsOnTheGroundAndStopsShortKeepingItsHeading) {
    Sim sim;
    useFixedFrames(sim);
    // The target is 5 units up and 10 ahead. With height dropped, only the 10 along z count, and
    // stopping at z = 7 leaves a gap of 3.
    SceneObject& target = sim.spawn("Target", {0, 5, 10});
    SceneObject& f = sim.spawn("Follower");
    auto& pro = sim.add<PRO>(f);
    pro.target = target.transform();
    sim.run(3);
    Vector3 p = f.transform().position();
    EXPECT_NEAR(p.y, 0, 1e-4f) << "the height difference is dropped";
    EXPECT_NEAR(p.z, 7, 0.11f) << "stops minDistance short";
    Quaternion heading = f.transform().rotation();
    EXPECT_NEAR(f.transform().forward().z, 1, 0.01f);
    // From z = 7 the target is now 2 across and 1 ahead, about 2.24 away on the ground and so
    // inside the gap of 3. Counting the height of 5 would make it about 5.5 and start the follower
    // moving again.
    target.transform().setPosition({2, 5, 8});  // within reach: it neither moves nor turns
    sim.run(0.5f);
    EXPECT_NEAR(Vector3::distance(f.transform().position(), p), 0, 1e-5f);
    EXPECT_LT(Quaternion::angle(f.transform().rotation(), heading), 1e-3f);
}

TEST(Escapespa, FleesTheSeenPlayerButNotThroughAWall) {
    // The two cases differ only by a thin box at z = 2, halfway between the player at z = 0 and
    // the creature at z = 4, which blocks the line between them.
    for (bool wall : {false, true}) {
        Sim sim;
        useFixedFrames(sim);
        CapsuleMover& player = spawnMover(sim, {0, 0, 0});
        SceneObject& creature = sim.spawn("Creature", {0, 1, 4});
        if (wall)
            spawnBox(sim, {0, 1, 2}, {4, 3, 0.2f}, "Wall");
        auto& e = sim.add<Escapespa>(creature);
        e.player = player.transform();
        sim.run(1);
        EXPECT_EQ(e.IsFleeing(), !wall) << "wall " << wall;
        float z = creature.transform().position().z;
        if (wall)
            EXPECT_NEAR(z, 4, 1e-4f);
        else
            EXPECT_NEAR(z, 4 + 3.5f, 0.1f) << "runs away at runSpeed";
    }
}

TEST(potato, ShrinksTheMainTexturesUnderItsObjectForEveryUser) {
    Sim sim;
    auto big = std::make_shared<Texture>(64, 64);
    auto shared = std::make_shared<Material>();
    shared->setBaseTexture(big);
    SceneObject& root = sim.spawn("Room");
    SceneObject& child = sim.spawn("Chair", {}, &root.transform());
    child.setActive(false);  // inactive renderers are included
    sim.add<MeshFilter>(child);
    sim.add<MeshRenderer>(child).sharedMaterials = {shared};
    // This object lies outside the room but uses the same Material instance, so it must end up
    // with the 16-pixel texture too. The change is made to the material and not to the renderer.
    SceneObject& elsewhere = sim.spawn("Elsewhere");
    sim.add<MeshFilter>(elsewhere);
    sim.add<MeshRenderer>(elsewhere).sharedMaterials = {shared};
    sim.add<potato>(root).targetResolution = 16;
    sim.step();
    ASSERT_TRUE(shared->baseTexture());
    EXPECT_EQ(shared->baseTexture()->width(), 16);
    EXPECT_EQ(shared->baseTexture()->height(), 16);
    EXPECT_EQ(elsewhere.component<MeshRenderer>()->sharedMaterial()->baseTexture()->width(), 16)
        << "shared materials change for every user";
}
