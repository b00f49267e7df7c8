/*
 * Checks AnimationPlayer, which plays one named clip at a time on its object without a state
 * graph. Each test builds a LegacyFixture, sets options before the first step if it needs them,
 * then advances the simulation in quarter seconds and reads the lever's position. The two clips
 * move along different axes, so the position shows both which clip is playing and how far it has
 * got.
 */
#include <gtest/gtest.h>

#include "tests/support/AnimationSim.h"

using namespace tx;
using namespace tx::test;

namespace {
// The order of the members matters: sim has to exist before lever can be spawned in it, and lever
// before player can be added to it. "pull" runs x from 0 to 1 once, and "hum" loops y from 5 to 6.
struct LegacyFixture {
    Sim sim;
    SceneObject& lever = sim.spawn("Lever");
    AnimationPlayer& player = sim.add<AnimationPlayer>(lever);
    LegacyFixture() {
        // A quarter is exact in binary, so four steps add up to exactly 1 second and the end of a
        // clip falls on a step without rounding.
        sim.dt = 0.25f;
        player.clip =
            clipFromJson(R"({"curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}]})", "pull");
        player.clips.push_back(clipFromJson(
            R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [0, 5, 0]], [1, [0, 6, 0]]]}]})",
            "hum"));
    }
    Vector3 pos() const { return lever.transform().position(); }
};
}  // namespace

TEST(AnimationPlayer, PlaysTheDefaultClipAutomaticallyAndStopsAtTheEndOfAOnceClip) {
    LegacyFixture f;
    f.sim.step();  // starts and plays in the same frame
    EXPECT_TRUE(f.player.isPlaying());
    EXPECT_TRUE(f.player.isPlaying("pull"));
    EXPECT_FALSE(f.player.isPlaying("hum"));
    EXPECT_NEAR(f.pos().x, 0.25f, 1e-5f);
    f.sim.steps(3);
    EXPECT_FALSE(f.player.isPlaying()) << "a clip that does not loop ends";
    EXPECT_NEAR(f.pos().x, 1, 1e-5f) << "and holds its last pose";
    f.sim.steps(2);
    EXPECT_NEAR(f.pos().x, 1, 1e-5f);

    LegacyFixture manual;
    // Has to be set before the first step, since that is when automatic playback begins.
    manual.player.playOnStart = false;
    manual.sim.steps(2);
    EXPECT_FALSE(manual.player.isPlaying());
    EXPECT_EQ(manual.pos(), Vector3::zero);
}

TEST(AnimationPlayer, PlayStopAndIsPlayingByName) {
    LegacyFixture f;
    f.player.playOnStart = false;
    f.sim.step();
    EXPECT_TRUE(f.player.play("hum"));
    f.sim.steps(2);
    EXPECT_NEAR(f.pos().y, 5.5f, 1e-5f);
    EXPECT_TRUE(f.player.play("hum")) << "playing the clip that plays goes on without rewinding";
    // Five steps since play make 1.25 s, which wraps to 0.25 and gives y = 5.25. Had the second
    // play call rewound the clip, these three steps would give 5.75.
    f.sim.steps(3);  // 1.25 s: looped
    EXPECT_TRUE(f.player.isPlaying("hum"));
    EXPECT_NEAR(f.pos().y, 5.25f, 1e-5f);
    f.player.stop("pull");  // not the one playing
    EXPECT_TRUE(f.player.isPlaying());
    f.player.stop();
    EXPECT_FALSE(f.player.isPlaying());
    f.sim.step();
    EXPECT_NEAR(f.pos().y, 5.25f, 1e-5f) << "stopping leaves the pose";
    EXPECT_TRUE(f.player.play("pull"));
    EXPECT_FALSE(f.player.isPlaying("hum")) << "one clip at a time";
    f.sim.step();
    // "pull" begins at its own start, so one step gives 0.25 whatever time "hum" had reached.
    EXPECT_NEAR(f.pos().x, 0.25f, 1e-5f);

    EXPECT_FALSE(f.player.play("push"));
    EXPECT_FALSE(f.player.play("push"));
    // Two failed calls with the same name log one error between them.
    EXPECT_EQ(f.sim.errors(), 1) << f.sim.logText();
    EXPECT_TRUE(f.sim.logged("AnimationPlayer has no clip named 'push'"));
    EXPECT_TRUE(f.player.isPlaying("pull")) << "an unknown name changes nothing";
}

TEST(AnimationPlayer, EndModeOverridesTheClipsOwnLoopFlag) {
    struct Case {
        EndMode mode;
        float x;  // after 1.5 s of the 1 s clip "pull"
        bool playing;
    };
    // Six steps make 1.5 s. Repeat wraps to 1.5 - 1 = 0.5, while Bounce is on its way back at 2 -
    // 1.5 = 0.5. Hold and ClipSetting both rest at 1, but only Hold still counts as playing.
    const Case cases[] = {
        {EndMode::ClipSetting, 1, false},
        {EndMode::Repeat, 0.5f, true},
        {EndMode::Bounce, 0.5f, true},
        {EndMode::Hold, 1, true},
    };
    for (const Case& c : cases) {
        LegacyFixture f;
        f.player.atEnd = c.mode;
        f.sim.steps(6);
        EXPECT_NEAR(f.pos().x, c.x, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_EQ(f.player.isPlaying(), c.playing) << static_cast<int>(c.mode);
    }
}

TEST(AnimationPlayer, DisablingFreezesThePoseAndAddedClipsPlayByTheirName) {
    LegacyFixture f;
    f.sim.step();
    f.player.setEnabled(false);
    f.sim.steps(2);
    EXPECT_NEAR(f.pos().x, 0.25f, 1e-5f);
    f.player.setEnabled(true);
    f.sim.step();
    // Time spent disabled is not counted: one step before and one after make 0.5, and playback
    // resumes without a new play call.
    EXPECT_NEAR(f.pos().x, 0.5f, 1e-5f);
    f.player.addClip(f.player.clip, "yank");
    EXPECT_TRUE(f.player.play("yank"));
    EXPECT_TRUE(f.player.isPlaying("yank"));
    // The new name refers to the same clip object, not to a copy of it.
    EXPECT_EQ(f.player.clipNamed("yank"), f.player.clip.get());
}
