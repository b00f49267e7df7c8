// The shipped scripted house walked by the shipped recording, headless, as
// `tethrix run ScriptedHouse --input content/recordings/scripted_house.input` would: every
// scripted event happens, in the order the house is laid out.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "game/world/Platforms.h"
#include "game/world/Triggers.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using tx::test::Sim;
using tx::test::objectNamed;


// Replays a recorded walk through a complete scene and notes the frame at which each expected
// event is first seen. Settings, recording, screen size and scene are set up in that order before
// the first frame. Each pass of the loop then feeds the recorded input, advances the world and
// inspects the player, props and voices. Once the scene has changed, only the last event is
// marked. The final checks require that each event happened, and none before the one listed ahead
// of it.
TEST(ScriptedHouse, TheRecordedWalkSetsOffEveryEventInOrder) {
    Sim sim;
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    // This has to be an ASSERT: with broken settings the scene lookup by name further down would
    // fail for a less obvious reason.
    ASSERT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    Recording recording;
    std::vector<std::string> errors;
    ASSERT_TRUE(loadRecording("content/recordings/scripted_house.input", recording, errors))
        << (errors.empty() ? "" : errors[0]);
    // The screen takes the size stored in the recording, so that the input is replayed at the size
    // it was recorded with.
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("ScriptedHouse")));

    const char* names[] = {"watch shown",    "watch put away",    "monster released", "lights flicker",
                           "scare sound",    "monster removed",   "video plays",      "riding the platform",
                           "across the pit", "lifted by the pad", "teleported away",  "next scene"};
    constexpr int kEvents = sizeof(names) / sizeof(names[0]);
    long at[kEvents];
    // -1 stands for "not seen yet", which is why a later value of 0 or more proves that the event
    // happened.
    std::fill(std::begin(at), std::end(at), -1L);
    // Keeps only the first frame of an event. Conditions such as standing on the platform hold for
    // many frames, and later ones must not move the mark.
    auto mark = [&](int i, bool happened, long frame) {
        if (happened && at[i] < 0)
            at[i] = frame;
    };
    std::string trace;
    Replay replay(std::move(recording));
    long frame = 0;
    bool monsterSeen = false;
    while (!replay.finished()) {
        double dt = replay.nextFrameTime(0.02);
        // Input goes in before the frame runs, so the frame reacts to it; the time step comes from
        // the replay, which is handed 0.02.
        replay.feed(sim.world);
        sim.world.frame(dt);
        ++frame;
        if (sim.world.sceneName != "ScriptedHouse") {
            mark(11, true, frame);
            // Objects of the house can't be expected in the next scene, so the lookups below are
            // skipped while the rest of the recording plays out.
            continue;
        }
        SceneObject* player = sim.world.find("Player");
        ASSERT_NE(player, nullptr) << frame;
        Vector3 p = player->transform().position();
        // The player's position, and what it stands on, is noted every 25 frames and printed only
        // if an event is missing, to show where the walk went astray.
        if (frame % 25 == 0) {
            Transform* on = player->transform().parent();
            trace += cat(frame, ": ", p, on ? " on " + on->sceneObject().name() : std::string(), "\n");
        }
        SceneObject* face = objectNamed(sim, "WatchFace");
        mark(0, face && face->activeFlag(), frame);
        // A hidden watch counts as put away only after it has been seen shown, because it is also
        // hidden before the first key press.
        mark(1, at[0] >= 0 && face && !face->activeFlag(), frame);
        SceneObject* monster = objectNamed(sim, "Monster");
        // Remembers that the monster was once active. Without it, a monster that was missing from
        // the start would pass for one that was removed.
        monsterSeen = monsterSeen || (monster && monster->activeFlag());
        mark(2, monster && monster->activeFlag(), frame);
        auto* flicker = objectNamed(sim, "FlickerTrigger")->component<TriggerLightController>();
        mark(3, flicker->LightChanges() > 0, frame);
        for (const VoiceOutput& v : sim.world.service<AudioSystem>().voices())
            mark(4, v.clip && v.clip->path() == "audio/scare_stinger.wav", frame);
        mark(5, monsterSeen && !monster, frame);
        auto* tv = objectNamed(sim, "TvScreen")->component<VideoPlayer>();
        mark(6, tv->isPlaying() && tv->frame() > 0, frame);
        Transform* parent = player->transform().parent();
        // Riding is recognised by parenting: the player becomes a child of the platform's object
        // while on it.
        mark(7, parent && parent->sceneObject().name() == "Platform", frame);
        // The x limit here and on the next line keeps the area beyond x = 25, where the teleport
        // leads, from counting as the pit or the pad.
        mark(8, p.z > 48.5f && p.x < 10, frame);
        mark(9, p.y > 3.5f && p.x < 10, frame);
        mark(10, p.x > 25, frame);
    }
    for (int i = 0; i < kEvents; ++i) {
        EXPECT_GE(at[i], 0) << names[i] << " never happened\n" << trace;
        if (i > 0) {
            // Equal frames are accepted, since two events may first be seen in the same frame.
            EXPECT_LE(at[i - 1], at[i]) << names[i - 1] << " before " << names[i];
        }
    }
    EXPECT_EQ(sim.world.sceneName, "MainMenu");
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
