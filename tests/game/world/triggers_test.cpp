// Trigger volumes: who sets each one off, what it changes, and what happens only once.
#include "game/world/Triggers.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "tests/game/world/WorldSim.h"
#include "tests/support/AudioSim.h"
#include "tests/support/InputSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// Checks trigger volumes by walking tagged visitors in and out of one box and looking at what
// changed. A Volume holds the box, and behaviours are added to the same object so that they
// receive its enter, stay and leave events. Visitors start at the outside point, a few frames run
// so that everything has started, and only then do they move in. Props start in the state opposite
// to the one the behaviour should produce, or are reset by hand between entries, so that a
// repeated effect can be told from a leftover one.
constexpr Vector3 kOutside{0, 1, -10};
constexpr Vector3 kInside{0, 1, 0};

/// A 3-unit trigger volume at the origin carrying one behaviour, and a hidden or shown prop.
struct Volume {
    Sim& sim;
    BoxCollider& box;
    // The box is centred at height 1 with sides of 3, so it reaches 1.5 each way: the inside point
    // is its centre and the outside point, at z = -10, is well clear. The constructor also
    // switches the Sim to fixed frames, so tests using a Volume needn't do so themselves.
    explicit Volume(Sim& s) : sim(s), box(spawnTrigger(s, {0, 1, 0}, {3, 3, 3}, "Volume")) { useFixedFrames(s); }
    template <class T>
    T& add() {
        // The behaviour must sit on the collider's own object. Several can be added to one volume,
        // and they then react to the same visitor.
        return sim.add<T>(box.sceneObject());
    }
    SceneObject& prop(const char* name, bool active) {
        // Props stand at x = 5 and z = 5, outside the box, so they don't set off the trigger
        // themselves.
        SceneObject& o = sim.spawn(name, {5, 0, 5});
        o.setActive(active);
        return o;
    }
};

/// Walks in, steps `frames` frames inside, walks out and steps two more.
void crossing(Sim& sim, const Visitor& v, int frames = 2) {
    // Frames have to run after each move, because entering and leaving are noticed while the world
    // steps; a check made straight after a move would still see the old state.
    v.moveTo(kInside);
    sim.steps(frames);
    v.moveTo(kOutside);
    sim.steps(2);
}
}  // namespace

// ---- family 1: object activators ------------------------------------------------------------

struct ActivatorCase {
    const char* member;
    const char* visitorTag;
    std::function<SceneObject*(Volume&)> build;  // returns the prop whose state changes
    // The prop's state after the visit, whoever came. For a visitor that should be ignored this
    // equals the state the prop was built with.
    bool propActiveAfter;
};

TEST(ObjectActivators, OnlyTheirOwnVisitorChangesTheirProp) {
    auto activate1 = [](Volume& v) {
        SceneObject& p = v.prop("Prop", false);
        v.add<Activate1>().objectsToActivate = {Ref<SceneObject>(p)};
        return &p;
    };
    // Each behaviour appears with a visitor that sets it off and with one that must not. The names
    // in the first column are used only in failure messages.
    const ActivatorCase cases[] = {
        {"Activate1", "Player", activate1, true},
        {"Activate1", "Enemy", activate1, false},
        {"triggerplayerxd", "Player",
         [](Volume& v) {
             SceneObject& p = v.prop("Monster", false);
             auto& t = v.add<triggerplayerxd>();
             t.monstr = p;
             // The second object is filled in as well, so that the behaviour has both of its
             // references, but only the monster's state is checked.
             t.objetoAparecer = v.prop("Extra", false);
             return &p;
         },
         true},
        {"triggerplayerxd", "Untagged",
         [](Volume& v) {
             SceneObject& p = v.prop("Monster", false);
             auto& t = v.add<triggerplayerxd>();
             t.monstr = p;
             t.objetoAparecer = v.prop("Extra", false);
             return &p;
         },
         false},
        {"ScreamerActive", "Player",
         [](Volume& v) {
             SceneObject& p = v.prop("Monster", false);
             v.add<ScreamerActive>().monstr = p;
             return &p;
         },
         true},
        {"ScreamerActive", "Enemy",
         [](Volume& v) {
             SceneObject& p = v.prop("Monster", false);
             v.add<ScreamerActive>().monstr = p;
             return &p;
         },
         false},
        {"TriggerDesactivarObjeto", "ObjetoQueActiva",
         [](Volume& v) {
             // This one works the other way round: the wall starts shown, so false is the sign
             // that the behaviour acted and true that it ignored the visitor.
             SceneObject& p = v.prop("Wall", true);
             v.add<TriggerDesactivarObjeto>().objetoADesactivar = p;
             return &p;
         },
         false},
        {"TriggerDesactivarObjeto", "Player",
         [](Volume& v) {
             SceneObject& p = v.prop("Wall", true);
             v.add<TriggerDesactivarObjeto>().objetoADesactivar = p;
             return &p;
         },
         true},
        {"ATMScript", "Pass",
         [](Volume& v) {
             // Here the visitor's tag has to be "Pass", and an ordinary player is ignored. The
             // hidden prop of the same name is a separate object.
             SceneObject& p = v.prop("Pass", false);
             auto& t = v.add<ATMScript>();
             t.pass = p;
             t.card = v.prop("Card", true);
             return &p;
         },
         true},
        {"ATMScript", "Player",
         [](Volume& v) {
             SceneObject& p = v.prop("Pass", false);
             auto& t = v.add<ATMScript>();
             t.pass = p;
             t.card = v.prop("Card", true);
             return &p;
         },
         false},
    };
    for (const ActivatorCase& c : cases) {
        Sim sim;
        Volume volume(sim);
        SceneObject* prop = c.build(volume);
        // The visitor arrives outside and two frames pass before it walks in, so that entering is
        // a real change and not the starting state.
        Visitor v = spawnVisitor(sim, c.visitorTag, kOutside);
        sim.steps(2);
        crossing(sim, v);
        EXPECT_EQ(prop->activeFlag(), c.propActiveAfter) << c.member << " visited by " << c.visitorTag;
        // Ignoring a visitor must be silent as well: an error in the log fails the case even if
        // the prop is in the right state.
        EXPECT_EQ(sim.errors(), 0) << c.member << "\n" << sim.logText();
    }
}

// Both behaviours share one volume and one visitor, so the difference between acting on the first
// entry and acting on each step inside shows under the same movement.
TEST(ObjectActivators, Activate1ActsOnceAndTheStayTriggersOnEveryStep) {
    Sim sim;
    Volume volume(sim);
    SceneObject& shown = volume.prop("Shown", false);
    auto& once = volume.add<Activate1>();
    once.objectsToActivate = {Ref<SceneObject>(shown)};
    SceneObject& monster = volume.prop("Monster", false);
    volume.add<ScreamerActive>().monstr = monster;
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    crossing(sim, v);
    EXPECT_TRUE(once.UsedUp());
    // Both props are hidden by hand after the first visit, so whatever is shown after the second
    // entry was shown by that entry.
    shown.setActive(false);
    monster.setActive(false);
    v.moveTo(kInside);
    sim.steps(2);
    EXPECT_FALSE(shown.activeFlag()) << "used up: a second entry shows nothing";
    EXPECT_TRUE(monster.activeFlag());
    // The visitor doesn't move between this line and the next check; a single step inside is
    // enough to show the monster again.
    monster.setActive(false);
    sim.step();
    EXPECT_TRUE(monster.activeFlag()) << "staying inside shows it again at the next step";
}

TEST(ObjectActivators, ScreamerDestroyRemovesItsMonsterAtTheFirstStepAndThenDoesNothing) {
    Sim sim;
    Volume volume(sim);
    SceneObject& monster = volume.prop("Monster", true);
    volume.add<ScreamerDestroy>().monstr = monster;
    // The monster is destroyed, so its state is read through the Ref and not through the reference
    // above.
    Ref<SceneObject> watch(monster);
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    v.moveTo(kInside);
    // Ten frames inside give the behaviour repeated chances to act on a monster that is already
    // gone, which must not log an error.
    sim.steps(10);
    EXPECT_FALSE(watch) << "destroyed";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(ObjectActivators, ColliderDetectionReleasesOnceButShowsTheSignEveryTime) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<ColliderDetection>();
    SceneObject& enemy = volume.prop("Enemy", false);
    SceneObject& sign = volume.prop("Sign", false);
    AudioSource& scream = spawnSource(sim, makeClip(1));
    // The source starts switched off because the release is expected to switch it on.
    scream.setEnabled(false);
    t.enemy = enemy;
    t.signObject = sign;
    t.audioSource = scream;
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    v.moveTo(kInside);
    sim.steps(2);
    EXPECT_TRUE(sign.activeFlag());
    EXPECT_TRUE(enemy.activeFlag());
    EXPECT_TRUE(scream.enabled());
    EXPECT_TRUE(sim.logged("I'm the trigger, someone has enter"));
    v.moveTo(kOutside);
    sim.steps(2);
    EXPECT_FALSE(sign.activeFlag()) << "hidden on leaving";
    // Hidden by hand so that a second release would be visible. The sign needs no such reset,
    // since leaving has already hidden it.
    enemy.setActive(false);
    v.moveTo(kInside);
    sim.steps(2);
    EXPECT_TRUE(sign.activeFlag()) << "shown again";
    EXPECT_FALSE(enemy.activeFlag()) << "released only once";
}

TEST(ObjectActivators, DestroyatoySwapsItsObjectForAScareAfterItsTimeOnce) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<destroyatoy>();
    SceneObject& toy = volume.prop("Toy", true);
    SceneObject& scare = volume.prop("Scare", false);
    t.objetoAparecer = toy;
    t.screamerObjeto = scare;
    Ref<SceneObject> watch(toy);
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    v.moveTo(kInside);
    // The swap takes about 3 s: the toy must still exist 2.9 s after the visitor's move and be
    // gone at 3.2 s.
    sim.run(2.9f);
    EXPECT_TRUE(watch) << "not yet";
    sim.run(0.3f);
    EXPECT_FALSE(watch);
    // The scare appears as a new copy, found by its name, and not by showing the original prop.
    EXPECT_NE(objectNamed(sim, "Scare copy"), nullptr);
    // Four more seconds are longer than the delay, so if staying inside restarted the countdown a
    // second copy would have appeared by now.
    sim.run(4);
    int copies = 0;
    // Only living objects are counted, so that a copy already destroyed doesn't add to the total.
    for (SceneObject* o : sim.world.objects())
        copies += o->alive() && o->name() == "Scare copy";
    EXPECT_EQ(copies, 1) << "staying on does not start it again";
}

TEST(ObjectActivators, Casset1ShowsItsVideoObjectForItsTimeThenRemovesIt) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<Casset1>();
    // Built shown, so the check after the first step proves that the behaviour hid it.
    SceneObject& tape = volume.prop("Tape", true);
    t.videoPlayer = tape;
    t.timeToStop = 2;
    Ref<SceneObject> watch(tape);
    sim.step();
    EXPECT_FALSE(tape.activeFlag()) << "hidden before the first frame";
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    v.moveTo(kInside);
    sim.steps(2);
    EXPECT_TRUE(tape.activeFlag());
    // The show time is set to 2 s. The two frames already run plus 2.1 s go past it, and by then
    // the object must be destroyed and not merely hidden.
    sim.run(2.1f);
    EXPECT_FALSE(watch);
    // The visitor is still inside from before, and the object is already gone. Going through the
    // volume again must cope with that without an error.
    crossing(sim, v);
    EXPECT_EQ(sim.errors(), 0) << "a later entry finds nothing to show\n" << sim.logText();
}

TEST(ObjectActivators, TiggeanimShowsForThreeSecondsAndLeavingHidesAtOnce) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<Tiggeanim>();
    SceneObject& ghost = volume.prop("Ghost", false);
    AudioSource& speaker = spawnSource(sim);
    auto on = makeClip(0.5f, "on"), off = makeClip(0.5f, "off");
    t.objectToActivate = ghost;
    t.activationAudioSource = speaker;
    t.activateClip = on;
    t.deactivateClip = off;
    Visitor v = spawnVisitor(sim, "Player", kOutside, "Model");
    // The stranger carries the same "Player" tag as the model, so a check by tag alone would let
    // it through. Only a comparison with the assigned object keeps the ghost hidden.
    Visitor stranger = spawnVisitor(sim, "Player", {6, 1, -10}, "Stranger");
    t.playerModel = v.object();
    sim.steps(2);
    stranger.moveTo(kInside);
    sim.steps(2);
    EXPECT_FALSE(ghost.activeFlag()) << "only playerModel sets it off";
    stranger.moveTo({6, 1, -10});
    v.moveTo(kInside);
    sim.steps(2);
    EXPECT_TRUE(ghost.activeFlag());
    // The speaker's clip tells which of the two sounds was chosen last: "on" when the ghost
    // appears, "off" when it goes.
    EXPECT_EQ(speaker.clip, on);
    // The visitor stays where it is for 3.1 s, so the hiding comes from the timer and not from
    // leaving.
    sim.run(3.1f);
    EXPECT_FALSE(ghost.activeFlag()) << "hidden 3 s later though still inside";
    EXPECT_EQ(speaker.clip, off);
    crossing(sim, v);
    EXPECT_FALSE(ghost.activeFlag()) << "leaving hides at once";
}

TEST(ObjectActivators, TiggeanimWithoutAnObjectDoesNothing) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<Tiggeanim>();
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    t.playerModel = v.object();
    sim.steps(2);
    crossing(sim, v);
    // Waits beyond the three-second show time, so that a delayed hide would also have had its
    // chance to fail on the missing object.
    sim.run(3.5f);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(SceneChangeTriggers, AnUnknownSceneIsOneLineAndTheSceneStays) {
    struct Case {
        const char* member;
        // The visitor is passed in because some of these behaviours compare against a particular
        // object and not a tag. For that reason the visitor is spawned before the behaviour is
        // built, unlike in the activator table.
        std::function<void(Volume&, SceneObject& visitor)> build;
        const char* visitorTag;
        bool asks;
    };
    const Case cases[] = {
        {"DUCS", [](Volume& v, SceneObject& o) { v.add<DUCS>().objetoDeseado = o; }, "Untagged", true},
        {"DUCS", [](Volume& v, SceneObject&) { v.add<DUCS>().objetoDeseado = v.prop("Other", true); }, "Player", false},
        {"SCRIPY", [](Volume& v, SceneObject& o) { v.add<SCRIPY>().objetoDeseado = o; }, "Untagged", true},
        {"NewBehaviourScript1",
         [](Volume& v, SceneObject&) { v.add<NewBehaviourScript1>().nombreDeEscenaDestino = "Nowhere"; }, "Player",
         true},
        {"NewBehaviourScript1",
         [](Volume& v, SceneObject&) { v.add<NewBehaviourScript1>().nombreDeEscenaDestino = "Nowhere"; }, "Enemy",
         false},
    };
    for (const Case& c : cases) {
        Sim sim;
        Volume volume(sim);
        Visitor v = spawnVisitor(sim, c.visitorTag, kOutside);
        c.build(volume, v.object());
        sim.steps(2);
        crossing(sim, v);
        // The test world has no build list: any requested load is refused with its line.
        EXPECT_EQ(sim.errors() > 0 || Log::count(LogLevel::Warning) > 0, c.asks) << c.member << "\n" << sim.logText();
        EXPECT_TRUE(v.object().alive()) << "the scene stays";
    }
}

// ---- family 2: sound triggers ---------------------------------------------------------------

TEST(SoundTriggers, FirstTriggerSoundPlaysForTheFirstColliderOnly) {
    Sim sim;
    Volume volume(sim);
    // Start-up playback is turned off so that the only sound that can be heard comes from the
    // trigger.
    volume.add<AudioSource>().playOnStart = false;
    auto& t = volume.add<FirstTriggerSound>();
    auto clip = makeClip(2, "creak");
    t.SoundToPlay = clip;
    t.Volume = 0.5f;
    Visitor v = spawnVisitor(sim, "Untagged", kOutside);
    sim.steps(2);
    v.moveTo(kInside);
    sim.steps(2);
    ASSERT_EQ(heardGains(sim, clip).size(), 1u) << "any collider sets it off";
    EXPECT_NEAR(heardGains(sim, clip)[0], 0.5f, 1e-4f);
    // The clip lasts 2 s, so 2.5 s let it finish. A voice heard after the second visit would then
    // be a replay and not the tail of the first.
    sim.run(2.5f);
    crossing(sim, v);
    EXPECT_TRUE(heardGains(sim, clip).empty()) << "played once";
}

TEST(SoundTriggers, SoundTriggerPlaysForGrabbedThingsAndWarnsWithoutAClip) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<SoundTrigger>();
    auto clip = makeClip(2, "clank");
    Visitor player = spawnVisitor(sim, "Player", kOutside, "P");
    Visitor crate = spawnVisitor(sim, "Grab", {6, 1, -10}, "Crate");
    sim.steps(2);
    // The sound is still unset here, so an accepted visitor would cause the warning. Its absence
    // shows that the player was filtered out before that check.
    crossing(sim, player);
    EXPECT_FALSE(Log::contains("missing")) << "the player is not a grabbed thing";
    crate.moveTo(kInside);
    sim.steps(2);
    EXPECT_TRUE(Log::contains("the audio source or the sound is missing")) << sim.logText();
    // The crate has to leave first, because the sound is tied to entering; only a fresh entry can
    // play the clip that is assigned next.
    crate.moveTo({6, 1, -10});
    sim.steps(2);
    t.sound = clip;
    crate.moveTo(kInside);
    sim.steps(2);
    // The test never adds an AudioSource to the volume, so hearing the clip shows that the
    // behaviour supplied its own.
    EXPECT_EQ(heardGains(sim, clip).size(), 1u) << "its own source was added before the first frame";
}

TEST(SoundTriggers, TriggerSoundManagerPlaysTheLinesInTurnOnePerEntry) {
    Sim sim;
    Volume volume(sim);
    volume.add<AudioSource>();
    auto& t = volume.add<TriggerSoundManager>();
    std::vector<std::shared_ptr<AudioClip>> lines = {makeClip(0.2f, "one"), makeClip(0.2f, "two"),
                                                     makeClip(0.2f, "three")};
    t.voiceLines = lines;
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    // Four entries over three lines: the fourth must wrap round to the first line again.
    const int expected[] = {0, 1, 2, 0};
    for (int line : expected) {
        v.moveTo(kInside);
        sim.steps(2);
        EXPECT_EQ(heardGains(sim, lines[static_cast<size_t>(line)]).size(), 1u) << "line " << line + 1;
        // The lines last 0.2 s, so after 0.5 s the one just played has ended, and silence means
        // that neither it nor the next one was started.
        sim.run(0.5f);  // staying inside does not replay
        for (auto& l : lines)
            EXPECT_TRUE(heardGains(sim, l).empty()) << l->name();
        v.moveTo(kOutside);
        sim.steps(2);
    }
}

TEST(SoundTriggers, TriggerSoundManagerWithNoLinesStaysSilent) {
    Sim sim;
    Volume volume(sim);
    volume.add<AudioSource>();
    auto& t = volume.add<TriggerSoundManager>();
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    crossing(sim, v);
    // With an empty list the turn counter must stay at 0: there is no line to advance to and no
    // length to wrap by.
    EXPECT_EQ(t.NextLine(), 0);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(SoundTriggers, UniversalTriggerActsOnEveryEntryOrOnceWhenItDestroysItself) {
    for (bool once : {false, true}) {
        Sim sim;
        Volume volume(sim);
        // The box is made solid on purpose, to show that the behaviour turns its own collider into
        // a trigger.
        volume.box.trigger = false;  // made a trigger before the first frame
        SceneObject& hud = sim.spawn("Hud");
        Image& button = sim.add<Image>(hud);
        button.setEnabled(false);
        AudioSource& speaker = spawnSource(sim);
        speaker.playOnStart = false;
        auto clip = makeClip(0.2f, "ding");
        auto& sound = volume.add<UniversalTrigger>();
        sound.triggerType = TriggerType::triggerSound;
        sound.mySource = speaker;
        sound.myClip = clip;
        sound.destroy = once;
        Ref<SceneObject> watch(volume.box.sceneObject());
        Visitor v = spawnVisitor(sim, "Player", kOutside);
        sim.steps(2);
        int plays = 0;
        for (int i = 0; i < 3; ++i) {
            v.moveTo(kInside);
            sim.steps(2);
            // Adds one for each entry at which the clip is heard, however many voices play it. The
            // half second outside outlasts the 0.2 s clip, so one entry's sound isn't counted
            // again at the next.
            plays += !heardGains(sim, clip).empty();
            v.moveTo(kOutside);
            sim.run(0.5f);
        }
        // With destroy set, the volume is gone after the first entry, so the second and third
        // visits find nothing and the count stays at 1. Otherwise it reaches 3.
        EXPECT_EQ(plays, once ? 1 : 3) << "destroy " << once;
        EXPECT_EQ(static_cast<bool>(watch), !once);
    }
}

TEST(SoundTriggers, UniversalTriggerShowsItsButtonInsideAndAnyLeaverHidesIt) {
    Sim sim;
    Volume volume(sim);
    SceneObject& hud = sim.spawn("Hud");
    Image& button = sim.add<Image>(hud);
    button.setEnabled(false);
    volume.add<UniversalTrigger>().button = button;
    Visitor player = spawnVisitor(sim, "Player", kOutside, "P");
    Visitor crate = spawnVisitor(sim, "Untagged", {6, 1, -10}, "Crate");
    sim.steps(2);
    player.moveTo(kInside);
    // The crate is placed 0.5 off centre, still well within the box, so two visitors are inside
    // together and one can leave without the other.
    crate.moveTo({0, 1, 0.5f});
    sim.steps(2);
    EXPECT_TRUE(button.enabled());
    crate.moveTo({6, 1, -10});
    sim.steps(2);
    EXPECT_FALSE(button.enabled()) << "any collider leaving hides it, the player still inside";
}

// ---- family 3: animation triggers -----------------------------------------------------------

TEST(AnimationTriggers, ThePlayerStartsTheirAnimation) {
    Sim sim;
    Volume volume(sim);
    SceneObject& door = sim.spawn("Door", {5, 0, 5});
    AnimationPlayer& player = sim.add<AnimationPlayer>(door);
    player.playOnStart = false;
    auto clip = std::make_shared<AnimationClip>();
    // The clip lasts a full second, so it's still running when playback is checked two frames
    // after the entry.
    clip->length = 1;
    player.addClip(clip, "Swing");
    auto& t = volume.add<triggeranimation>();
    t.Obj = door;
    t.NameAnimation = "Swing";
    Visitor stranger = spawnVisitor(sim, "Enemy", {6, 1, -10}, "Stranger");
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    sim.steps(2);
    // A whole visit by the wrong visitor comes first. If it had started the animation, the
    // one-second clip would still be playing at the check.
    crossing(sim, stranger);
    EXPECT_FALSE(player.isPlaying("Swing"));
    v.moveTo(kInside);
    sim.steps(2);
    EXPECT_TRUE(player.isPlaying("Swing"));
}

// ---- family 4: light flicker ----------------------------------------------------------------

TEST(LightFlicker, FlickersOnTheFirstFiveEntriesOnlyAndGoesDarkASecondLater) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<TriggerLightController>();
    std::vector<Light*> lights;
    for (int i = 0; i < 3; ++i) {
        Light& l = sim.add<Light>(sim.spawn("Bulb" + std::to_string(i)));
        lights.push_back(&l);
        t.lights.push_back(l);
    }
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    // The light controller is given the visitor's own object as the one to react to.
    t.modelToActivate = v.object();
    sim.steps(2);
    auto lit = [&] {
        int n = 0;
        for (Light* l : lights)
            n += l->enabled();
        return n;
    };
    for (int entry = 1; entry <= 7; ++entry) {
        // The lights are put back on before each entry, so a sixth or seventh entry that does
        // nothing shows as all 3 lit.
        for (Light* l : lights)
            l->setEnabled(true);
        v.moveTo(kInside);
        sim.steps(2);
        // During the first five entries a single light of the three is left on, and 1.1 s later
        // that one is off too. From the sixth on, both counts stay at 3.
        EXPECT_EQ(lit(), entry <= 5 ? 1 : 3) << "entry " << entry;
        sim.run(1.1f);
        EXPECT_EQ(lit(), entry <= 5 ? 0 : 3) << "a second later, entry " << entry;
        v.moveTo(kOutside);
        sim.steps(2);
    }
    // Seven entries were made, but the counter stops at 5, the number of times the lights were
    // actually changed.
    EXPECT_EQ(t.LightChanges(), 5);
}

TEST(LightFlicker, WithNoLightsNothingFlickersAndNothingFails) {
    Sim sim;
    Volume volume(sim);
    auto& t = volume.add<TriggerLightController>();
    Visitor v = spawnVisitor(sim, "Player", kOutside);
    t.modelToActivate = v.object();
    sim.steps(2);
    crossing(sim, v);
    sim.run(1.5f);
    EXPECT_EQ(t.LightChanges(), 0);
    // No delayed switch-off may be left waiting either, as there is no light for it to act on.
    EXPECT_FALSE(t.isCallPending("DeactivateLight"));
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// A level's way out: the bindings of the scene file are called when the player walks in,
// with their own argument; other visitors call nothing; `once` holds back a second entry.
TEST(PlayerEnterEvent, TheSceneBindingsRunOnThePlayersEntryOnly) {
    for (bool once : {true, false}) {
        Sim sim;
        useFixedFrames(sim);
        // The scene is written as JSON, with the `once` value spliced in as text. The binding
        // points to the door by its id, "#door", and not by its name, "Door".
        const std::string scene = cat(R"({"objects": [
            {"id": "door", "name": "Door", "transform": {"position": [5, 0, 5]}},
            {"name": "WayOut", "transform": {"position": [0, 1, 0]}, "components": [
                {"type": "BoxCollider", "trigger": true, "size": [3, 3, 3]},
                {"type": "PlayerEnterEvent", "once": )",
                                      once ? "true" : "false", R"(,
                 "onPlayerEnter": [{"target": "#door", "op": "Active", "arg": false}]}]}]})");
        ASSERT_TRUE(loadScene(sim, scene).empty());
        SceneObject* door = objectNamed(sim, "Door");
        ASSERT_TRUE(door);
        Visitor monster = spawnVisitor(sim, "Enemy", kOutside, "Monster");
        Visitor player = spawnVisitor(sim, "Player", kOutside);
        sim.steps(2);
        // The monster walks the same path before the player does, so the door still being shown
        // proves that its entry was ignored and not merely that nobody had come yet.
        crossing(sim, monster);
        EXPECT_TRUE(door->activeFlag()) << "only the player opens the way";
        crossing(sim, player);
        EXPECT_FALSE(door->activeFlag()) << "the player's entry calls the binding with its argument";
        // Shown again by hand, so a second call of the binding is visible: the door stays shown
        // when `once` is true and is hidden again when it's false. That is why the expected flag
        // equals `once`.
        door->setActive(true);
        crossing(sim, player);
        EXPECT_EQ(door->activeFlag(), once) << "a second entry calls it again only when not once";
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}
