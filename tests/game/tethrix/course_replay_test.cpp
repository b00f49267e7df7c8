// The shipped device course played by the shipped recording, headless, as `tethrix run
// DeviceCourse --input` would: a crate pulled, the gate opened with carried power, the player
// pulled up onto the west ledge by the handle, five flares fired and reloaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "game/tethrix/CourseProps.h"
#include "game/tethrix/Tethrixkit.h"
#include "tests/support/Sim.h"

using namespace tx;
using tx::test::Sim;

namespace {
// Plain values copied out of the run, so the tests can check them after the Sim inside
// playCourse() is gone. The extremes start where samples can move them: lowestAmmo at a full 5,
// highestFeet below the ground. reloadingShownAtEnd starts true, so a run that never reads it
// fails.
struct CourseRun {
    std::vector<Vector3> positions;  // the player, every frame
    float crateTravel = 0;           // how far the pulled crate moved
    float highestFeet = -1;
    bool gateOpened = false;
    int flaresSeen = 0;
    float lowestAmmo = 5;
    float endAmmo = 0;
    bool reloadingShownAtEnd = true;
    std::set<std::string> grabbed;  // layers of what the hands held on to
    int errors = 0;
};

// Uses EXPECT_ and ADD_FAILURE throughout because gtest's ASSERT_ macros return void and do not
// compile in a function that returns a value. A failed load is therefore reported and the run goes
// on, so later lines have to cope with missing objects.
CourseRun playCourse() {
    CourseRun run;
    Sim sim;
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    // gtest evaluates the streamed message only when the check fails, so faults[0] is not read
    // while the list is empty.
    EXPECT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    Recording recording;
    std::vector<std::string> errors;
    EXPECT_TRUE(loadRecording("content/recordings/device_course.input", recording, errors))
        << (errors.empty() ? "" : errors[0]);
    // Has to come before the recording is moved into the Replay below, and before the scene loads,
    // so that scene and input both see the recorded screen size.
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    EXPECT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("DeviceCourse")));
    SceneObject* crate = sim.world.find("Crate1");
    EXPECT_NE(crate, nullptr);
    // Without a crate the distance is never measured, crateTravel stays 0 and the caller's check
    // fails as well.
    Vector3 crateStart = crate ? crate->transform().position() : Vector3{};
    // The pointers serve only as identities and are not dereferenced later, so an entry may
    // outlive its flare. A flare seen in many frames is counted once.
    std::set<const SceneObject*> flares;
    bool trace = std::getenv("TX_TRACE_COURSE") != nullptr;
    Replay replay(std::move(recording));
    while (!replay.finished()) {
        double dt = replay.nextFrameTime(0.02);
        // Input goes in before the frame runs, so the game reads it in the same frame as it was
        // recorded for. Swapping the two lines would delay all input by a frame.
        replay.feed(sim.world);
        sim.world.frame(dt);
        // Player and kit are looked up again every frame, and losing either ends the run early. If
        // that happens in the first frame, positions stays empty, which the first test asserts
        // against before it calls back().
        SceneObject* player = sim.world.find("Player");
        auto* kit = sim.world.findFirst<Tethrixkit>();
        if (!player || !kit)
            break;
        Vector3 p = player->transform().position();
        run.positions.push_back(p);
        // The feet are taken as 0.98 below the player's position: a position of y 2.86 gives feet
        // at 1.88.
        run.highestFeet = std::max(run.highestFeet, p.y - 0.98f);
        // Keeps the greatest straight-line distance from the start, so a crate that later slides
        // back does not lower it.
        if (crate)
            run.crateTravel = std::max(run.crateTravel, Vector3::distance(crate->transform().position(), crateStart));
        for (SceneObject* o : sim.world.objects())
            if (o->name() == "Flare copy")
                flares.insert(o);
        run.lowestAmmo = std::min(run.lowestAmmo, kit->flareammo);
        // Goes over the addresses of the two references, left and right, and skips an empty hand.
        // The set keeps one entry per layer name, however many frames the object is held.
        for (const Ref<SceneObject>* held : {&kit->leftGrabbedObject, &kit->rightGrabbedObject})
            if (*held)
                run.grabbed.insert(Project::layerName((*held)->layer()));
        // The trace is switched on by the variable merely being set, even to an empty value, and
        // prints every tenth frame.
        if (trace && Time::frameCount() % 10 == 0) {
            Transform* cam = sim.world.find("Main Camera") ? &sim.world.find("Main Camera")->transform() : nullptr;
            std::cout << Time::frameCount() << " pos " << cat(p) << " fwd " << (cam ? cat(cam->forward()) : "") << "\n";
        }
    }
    // Read once, after the last frame: the gate has to be open at the end, not just at some time
    // during the run. A missing gate counts as closed.
    auto* gate = sim.world.findFirst<ReceiverGate>();
    run.gateOpened = gate && gate->IsOpen();
    run.flaresSeen = static_cast<int>(flares.size());
    // If the kit is gone, endAmmo keeps 0 and reloadingShownAtEnd keeps true, so both of the
    // test's closing checks fail.
    if (auto* kit = sim.world.findFirst<Tethrixkit>()) {
        run.endAmmo = kit->flareammo;
        run.reloadingShownAtEnd = kit->reloading->activeFlag();
    }
    run.errors = sim.errors();
    if (run.errors)
        ADD_FAILURE() << sim.logText();
    return run;
}
}  // namespace

TEST(DeviceCourse, TheRecordedRunPullsClimbsPowersAndFiresEveryFlare) {
    CourseRun run = playCourse();
    ASSERT_FALSE(run.positions.empty());
    EXPECT_GT(run.crateTravel, 1.0f) << "a crate was pulled towards the player";
    EXPECT_TRUE(run.grabbed.count("GreenPowerSupply")) << "power was taken";
    EXPECT_TRUE(run.gateOpened) << "the powered hand opened the gate at its receiver";
    // Pulled up by the handle and left standing on the west ledge (top at 1.8, x -4..-2, z 6..10).
    Vector3 end = run.positions.back();
    // Uses the highest point of the whole run, while the next checks use only the last position:
    // the player has to get above the ledge and also stay on it.
    EXPECT_GT(run.highestFeet, 1.8f);
    // Subtracting 0.98 and 0.08 from the position must leave the ledge top at 1.8, so the player
    // has to end at about y 2.86, give or take 0.1.
    EXPECT_NEAR(end.y - 0.98f - 0.08f, 1.8f, 0.1f) << cat(end);
    EXPECT_LT(end.x, -2.0f) << cat(end);
    EXPECT_GT(end.z, 6.0f) << cat(end);
    EXPECT_EQ(run.flaresSeen, 5);
    // A low of 0 together with 5 at the end shows that the flares were used up and then refilled.
    // The end value alone would also fit a run that never fired.
    EXPECT_FLOAT_EQ(run.lowestAmmo, 0);
    EXPECT_FLOAT_EQ(run.endAmmo, 5) << "reloaded";
    EXPECT_FALSE(run.reloadingShownAtEnd);
}

// Compares with == and no tolerance, so any drift between two runs in one process shows. It stops
// at the first differing frame, since the frames after it would mostly repeat the same difference.
TEST(DeviceCourse, ASecondReplayMatchesBitForBit) {
    CourseRun a = playCourse();
    CourseRun b = playCourse();
    // Must be an ASSERT, because the loop indexes b with the length of a.
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i)
        ASSERT_TRUE(a.positions[i].x == b.positions[i].x && a.positions[i].y == b.positions[i].y &&
                    a.positions[i].z == b.positions[i].z)
            << "frame " << i << ": " << cat(a.positions[i]) << " vs " << cat(b.positions[i]);
}

TEST(DeviceCourse, AClickOnTheTouchControlsFiresNoHandButOneInKeyboardModeDoes) {
    Sim sim;
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    applyProjectSettings(sim.world);
    Screen::setSize(1280, 720);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("DeviceCourse")));
    sim.dt = 0.02f;
    // Five frames of 0.02 s give the scene 0.1 s to start up before the kit is looked up and input
    // arrives.
    sim.steps(5);
    auto* kit = sim.world.findFirst<Tethrixkit>();
    ASSERT_NE(kit, nullptr);
    // A whole click: the press gets one frame to itself, the release comes at the same place, and
    // 30 frames (0.6 s) pass before it returns.
    auto click = [&] {
        InputEvent down{InputEvent::Type::MouseDown};
        down.position = {900, 500};  // on the look area, away from every button
        Input::push(down);
        sim.step();
        InputEvent up{InputEvent::Type::MouseUp};
        up.position = down.position;
        Input::push(up);
        sim.steps(30);
    };
    click();
    EXPECT_FALSE(kit->isDragging) << "the press was the look area's";
    // The tap of this key is all that happens between the two mouse presses, so it is what makes
    // their results differ.
    Input::push({InputEvent::Type::KeyDown, "w"});
    sim.step();
    Input::push({InputEvent::Type::KeyUp, "w"});
    sim.steps(5);
    // Written out instead of calling click(), because isDragging has to be read while the button
    // is still down.
    InputEvent down{InputEvent::Type::MouseDown};
    down.position = {900, 500};
    Input::push(down);
    sim.step();
    EXPECT_TRUE(kit->isDragging) << "with the touch controls hidden the mouse fires the left hand";
}
