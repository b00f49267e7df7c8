// The warehouse walked by a recorded input, headless: the west skulk patrols, notices the
// player, chases and hits, and gives up once the player is out of reach behind the shelves.
#include <gtest/gtest.h>

#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/Recording.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/game/enemies/EnemySim.h"

using namespace tx;
using namespace tx::test;

TEST(Warehouse, TheRecordedRunGoesThroughPatrolChaseAttackAndBackToThePatrol) {
    Sim sim;
    resetSharedHealth();
    Random::seed(3);
    std::vector<std::string> faults;
    loadProjectSettings("content/project.json", faults);
    ASSERT_TRUE(faults.empty()) << faults[0];
    applyProjectSettings(sim.world);
    Recording recording;
    std::vector<std::string> errors;
    ASSERT_TRUE(loadRecording("content/recordings/warehouse_chase.input", recording, errors))
        << (errors.empty() ? "" : errors[0]);
    Screen::setSize(recording.screenWidth, recording.screenHeight);
    ASSERT_TRUE(SceneManager::loadNow(sim.world, Project::buildIndexOf("Warehouse")));
    Replay replay(std::move(recording));
    std::vector<std::string> states;
    float lowest = 100;
    bool lostBehindCover = false;  // gave up a chase while the player was out of its sight
    while (!replay.finished()) {
        double dt = replay.nextFrameTime(0.02);
        replay.feed(sim.world);
        sim.world.frame(dt);
        SceneObject* skulk = sim.world.find("SkulkWest");
        ASSERT_TRUE(skulk);
        auto* brain = skulk->componentBelow<EnemyAI>();
        std::string now = brain->stateName();
        if (!states.empty() && states.back() == "chasing" && now == "walking")
            lostBehindCover |= brain->DistanceToPlayer() > brain->configuration()->sightDistance;
        if (states.empty() || states.back() != now)
            states.push_back(now);
        lowest = std::min(lowest, PlayerHealthManager::currentPlayerHealth);
    }
    std::string trace;
    for (const std::string& s : states)
        trace += s + " > ";
    // In order, with anything between: the first pause and walk, the sighting through the gap,
    // the hits, and the walk back once the player has run round the shelves.
    size_t at = 0;
    for (const char* step : {"pausing", "walking", "chasing", "attacking", "chasing", "walking", "pausing"}) {
        while (at < states.size() && states[at] != step)
            ++at;
        ASSERT_LT(at, states.size()) << "no \"" << step << "\" in order: " << trace;
        ++at;
    }
    EXPECT_TRUE(lostBehindCover) << trace;
    EXPECT_LT(lowest, 100) << "it hit the player";
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
    resetSharedHealth();
}
