// The shipped doors-and-keys level walked by the shipped recording, headless, as
// `tethrix run DoorsAndKeys --input content/recordings/doors_keys.input` would: every door
// opens its own way, the key, keycard and keypad do their work and the counters add up.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "game/world/Doors.h"
#include "game/world/Items.h"
#include "game/world/Keys.h"
#include "game/world/Pickups.h"
#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {
// Keeps what the final state of the level can no longer show: sounds that have ended, a door that
// has closed again and a text that may have been cleared.
struct Walk {
    std::vector<Vector3> positions;  // every frame
    std::set<std::string> sounds;    // clip paths handed to the output
    float labDoorWidest = 0;         // the lab door shuts again behind the player
    std::string keypadShown;         // the keypad's text once the code was confirmed
};

template <class T>
T* componentOn(Sim& sim, const char* object) {
    // The first live object with the name decides. If it lacks the component the result is null,
    // just as when no object has the name, so a lookup needs a name that is unique in the level.
    for (SceneObject* o : sim.world.objects())
        if (o->alive() && o->name() == object)
            return o->component<T>();
    return nullptr;
}

bool objectActive(Sim& sim, const char* object) {
    for (SceneObject* o : sim.world.objects())
        if (o->alive() && o->name() == object)
            return o->activeWithParents();
    // A missing object reads the same as an inactive one, so a false result alone does not prove
    // that the object exists.
    return false;
}

float hingeYaw(Sim& sim, const char* object) {
    for (SceneObject* o : sim.world.objects())
        if (o->alive() && o->name() == object) {
            // Angles above 180 are turned into negative ones, so a door swung to 270 reads as -90
            // and can be compared directly.
            float y = o->transform().localEulerAngles().y;
            return y > 180 ? y - 360 : y;
        }
    return 0;
}
}  // namespace

TEST(DoorsAndKeys, TheRecordedWalkOpensEveryDoorAndCountsEveryPickup) {
    Sim sim;
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    ASSERT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    Recording recording;
    std::vector<std::string> errors;
    ASSERT_TRUE(loadRecording("content/recordings/doors_keys.input", recording, errors))
        << (errors.empty() ? "" : errors[0]);
    // The size has to be read before the recording is moved into the replay below.
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    // This flag is static and outlives a scene, so a key picked up by an earlier test in the same
    // process would otherwise still count.
    DoorScript::doorKey = false;
    ASSERT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("DoorsAndKeys")));
    Walk run;
    Replay replay(std::move(recording));
    while (!replay.finished()) {
        // The order matters: the replay sets the length of the frame, then hands over its input,
        // and only then does the world run with both.
        double dt = replay.nextFrameTime(0.02);
        replay.feed(sim.world);
        sim.world.frame(dt);
        SceneObject* player = sim.world.find("Player");
        ASSERT_NE(player, nullptr);
        run.positions.push_back(player->transform().position());
        // Voices are sampled after every frame because a short clip may be gone by the end of the
        // walk. The set keeps each path once.
        for (const VoiceOutput& v : sim.world.service<AudioSystem>().voices())
            if (v.clip)
                run.sounds.insert(v.clip->path());
        run.labDoorWidest = std::max(run.labDoorWidest, [&] {
            // The name Hinge alone is not taken as enough, so the parent's name picks out the lab
            // door's hinge. A frame without a match gives 0 and leaves the maximum as it was.
            for (SceneObject* o : sim.world.objects())
                if (o->alive() && o->name() == "Hinge" && o->transform().parent() &&
                    o->transform().parent()->sceneObject().name() == "labDoor")
                    return o->transform().localEulerAngles().y;
            return 0.0f;
        }());
        // Only a text that is not empty is stored, so the last message survives if the display is
        // cleared later.
        if (auto* t = componentOn<Text>(sim, "keypadDisplay"); t && !t->text.empty())
            run.keypadShown = t->text;
    }
    std::string trace;
    // Every 25th position goes into the trace, which is printed only when an expectation fails and
    // shows how far the player got.
    for (size_t i = 0; i < run.positions.size(); i += 25)
        trace += std::to_string(i) + ": " + cat(run.positions[i]) + "\n";

    // Each door, in the order the player meets them.
    EXPECT_TRUE(componentOn<Doorbeta>(sim, "SnapVolume")->IsOpen()) << trace;
    EXPECT_NEAR(hingeYaw(sim, "swingHinge"), -90, 0.2f) << "AbrirPuerta\n" << trace;
    EXPECT_TRUE(componentOn<OpenDoorOnCollision>(sim, "HeavyVolume")->IsOpen()) << trace;
    EXPECT_GT(run.labDoorWidest, 80) << "the lab door opened\n" << trace;
    EXPECT_TRUE(componentOn<Door>(sim, "lookDoor")->IsOpen()) << "the look door\n" << trace;
    EXPECT_TRUE(componentOn<DoorScript>(sim, "lockedHinge")->Open()) << "the locked door\n" << trace;
    EXPECT_TRUE(componentOn<Door1>(sim, "cardDoor")->IsOpen()) << "the keycard door\n" << trace;
    EXPECT_EQ(run.keypadShown, "Correct") << trace;
    EXPECT_FALSE(componentOn<AnimationController>(sim, "vaultDoor")->enabled()) << "frozen by the keypad";

    // The pickups and the counter.
    SceneObject* player = sim.world.find("Player");
    PlayerXP* xp = player->component<PlayerXP>();
    EXPECT_EQ(xp->CurrentXP(), 50) << "five coins of 10\n" << trace;
    EXPECT_EQ(componentOn<Text>(sim, "xpText")->text, "XP: 50");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(componentOn<Coins>(sim, ("Coin" + std::to_string(i)).c_str())->Recogido()) << i;
    EXPECT_TRUE(objectActive(sim, "KeyIcon")) << "the key is in the inventory";
    EXPECT_TRUE(objectActive(sim, "CardHud")) << "the keycard is shown";
    EXPECT_FALSE(objectActive(sim, "Gem")) << "the gem was collected";
    // The lookup gives null both when the object is gone and when only its Item is, and either one
    // counts as used up here.
    EXPECT_EQ(componentOn<Item>(sim, "CrateKey"), nullptr) << "the crate's key was used up";
    Item* crate = componentOn<Item>(sim, "CrateBody");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->type, ItemType::Box);
    EXPECT_TRUE(crate->IsOpen()) << trace;
    EXPECT_GT(run.positions.back().z, 48) << "in the last room\n" << trace;

    for (const char* clip : {"audio/pickup_chime.wav", "audio/keypad_beep.wav", "audio/keypad_accept.wav",
                             "audio/door_open.wav", "audio/door_close.wav"})
        EXPECT_TRUE(run.sounds.count(clip)) << clip;
    // Checked last, so an error logged at any point of the walk fails the test even if every door
    // opened.
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}
