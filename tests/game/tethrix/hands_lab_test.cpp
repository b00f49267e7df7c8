// The hands lab scene: both hold controls held, the rope hands on the far wall pull the player
// over the gap; the run is the same to the bit every time.
#include <gtest/gtest.h>

#include "engine/core/Project.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "game/tethrix/ControlMobileHand.h"
#include "game/tethrix/HandsManager.h"
#include "tests/support/PhysicsSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// Three samples of the player's position: before the pull, at the end of the pull, and some time
// after both controls were let go.
struct LabRun {
    Vector3 start, end, later;
    bool pulled = false;
};

LabRun crossTheGap() {
    LabRun run;
    Sim sim;
    useFixedFrames(sim);
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    EXPECT_TRUE(faults.empty());
    applyProjectSettings(sim.world);
    EXPECT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("HandsLab")));
    SceneObject* player = objectNamed(sim, "Player");
    // Returns with pulled still false, so a missing player fails the test at its first check
    // instead of crashing here.
    if (!player)
        return run;
    sim.steps(10);
    run.start = player->transform().position();
    // Sets the flag on the two controls directly instead of sending touches, so this run does not
    // depend on screen size or layout.
    for (const char* name : {"RightHandHold", "LeftHandHold"})
        objectNamed(sim, name)->component<ControlMobileHand>()->UsingControl = true;
    for (int i = 0; i < 240; ++i) {
        sim.step();
        // Latched over all 240 frames, because the pull may already be over when the loop ends.
        run.pulled = run.pulled || HandsManager::instance->Pulling();
    }
    run.end = player->transform().position();
    for (const char* name : {"RightHandHold", "LeftHandHold"})
        objectNamed(sim, name)->component<ControlMobileHand>()->UsingControl = false;
    // Another 150 frames with both controls released give a player left inside the floor time to
    // sink or be pushed out, which comparing later with end would show.
    sim.steps(150);
    run.later = player->transform().position();
    return run;
}
}  // namespace

TEST(HandsLab, BothHandsOnTheFarWallPullThePlayerOverTheGapTheSameEveryTime) {
    LabRun a = crossTheGap();
    EXPECT_TRUE(a.pulled);
    EXPECT_LT(a.start.z, 5) << "starts before the gap (5 to 6.5)";
    EXPECT_GT(a.end.z, 6.9f) << "ends over the far floor";
    EXPECT_NEAR(a.later.y, a.end.y, 0.01f) << "stays where the pull left it, not sinking through the floor";
    // The second run builds its own Sim and loads the scene again, so state left over from the
    // first run would show up as a different end position.
    LabRun b = crossTheGap();
    EXPECT_EQ(a.end, b.end) << "bit-identical on a second run";
}
