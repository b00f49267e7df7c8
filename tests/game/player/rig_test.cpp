// The shipped player rig (content/prefabs/player.json, written by tools/levelgen) placed in a
// small world and driven through its own touch canvas, as a level places it.
#include <gtest/gtest.h>

#include "engine/scene/ProjectFile.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/player/PlayerSim.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {
struct ShippedRig {
    Sim sim;
    SceneObject* body = nullptr;
    // The project settings go onto the world before the prefab is loaded into it. The body is
    // looked up by name afterwards and is null if no object called Player arrived, so a test has
    // to assert it before use.
    explicit ShippedRig(Vector3 at) {
        useFixedFrames(sim);
        std::vector<std::string> faults;
        loadProjectSettings("content/project.json", faults);
        EXPECT_TRUE(faults.empty());
        applyProjectSettings(sim.world);
        Screen::setSize(1280, 720);
        auto loaded =
            loadScene(sim, cat(R"({"objects": [{"prefab": "prefabs/player.json", "transform": {"position": [)", at.x,
                               ",", at.y, ",", at.z, "]}}]}"));
        EXPECT_TRUE(loaded.empty()) << loaded[0];
        body = objectNamed(sim, "Player");
    }
    // Averaging the opposite corners 0 and 2 gives the middle of the rectangle whatever its pivot.
    // The object must exist and carry a RectTransform, because the reference cast throws
    // otherwise.
    Vector2 screenCentreOf(const char* name) {
        auto& r = dynamic_cast<RectTransform&>(objectNamed(sim, name)->transform());
        Vector3 c[4];
        r.worldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
};
}  // namespace

TEST(PlayerRig, WalkingOffAThreeUnitLedgeWithTheStickPlaysTheLandingClip) {
    ShippedRig rig({0, 3, 0});
    ASSERT_NE(rig.body, nullptr);
    spawnFloor(rig.sim);
    // Centred at 1.5 and 3 high, the box has its top at y 3, where the rig is placed, and its
    // front edge 1 unit ahead of the player.
    spawnBox(rig.sim, {0, 1.5f, 0}, {2, 3, 2}, "Ledge");
    auto* steps = rig.body->component<FP_FootSteps>();
    auto* motor = rig.body->component<FP_Controller>();
    ASSERT_TRUE(steps && steps->landSound && motor);
    // Waits for firm ground before the stick moves. The limit keeps a player that never lands from
    // hanging the loop.
    for (int i = 0; i < 60 && !motor->IsGrounded(); ++i)
        rig.sim.step();
    Vector2 stick = rig.screenCentreOf("Stick");
    fingerDown(rig.sim, 1, stick);
    rig.sim.step();
    drag(rig.sim, 1, stick + Vector2(0, 80), 3);  // stick pushed forward, held
    bool landed = false;
    for (int i = 0; i < 180 && !landed; ++i) {
        rig.sim.step();
        landed = heardVoiceOf(rig.sim, steps->landSound);
    }
    EXPECT_TRUE(landed) << "body at " << rig.body->transform().position();
    // Standing on the ledge would leave the body near y 3, so this rules out a clip heard without
    // a fall.
    EXPECT_LT(rig.body->transform().position().y, 2) << "the player walked off the ledge";
}
