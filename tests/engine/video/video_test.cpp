/*
 * Plays clips through a VideoPlayer in a simulated world with a fixed 0.02 s step and checks its
 * picture number, clock, pixels, end event, sound and log. Each test builds a Screen, which spawns
 * the player and counts its finished events, then steps the simulation and reads the player back.
 * At 25 pictures a second a picture lasts two steps and the 4 s clip 200, and the step counts
 * below follow from that.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// The shipped clip: 320 x 240, 25 pictures a second for 4 seconds, with sound.
constexpr const char* kClip = "streaming/video.mp4";

// The finished listener captures this, so a Screen must stay where it was built while its player
// can still send the event; copying or moving one would count into the wrong object.
struct Screen {
    Sim sim;
    VideoPlayer* player;
    int ends = 0;
    explicit Screen(const std::string& url, bool loop = false) {
        Application::setHeadless(true);
        sim.dt = 0.02f;
        SceneObject& o = sim.spawn("TV");
        player = &sim.add<VideoPlayer>(o);
        player->file = url;
        player->loop = loop;
        player->finished.addListener([this](const Value&) { ++ends; });
    }
    // Folds the red, green and blue of the pixels in order into one number, so two pictures can be
    // compared cheaply. Alpha is left out. The texture is used unchecked, so at least one step
    // must have produced it.
    uint64_t pictureHash() const {
        uint64_t h = 1469598103934665603ull;
        for (const Rgba8& p : player->texture()->pixels())
            h = (h ^ (p.r | p.g << 8 | p.b << 16)) * 1099511628211ull;
        return h;
    }
};

}  // namespace

TEST(VideoPlayer, PicturesFollowGameTimeAndEveryRunShowsTheSame) {
    std::vector<std::pair<int, uint64_t>> runs[2];
    for (auto& run : runs) {
        Screen s(kClip);
        for (int i = 0; i < 50; ++i) {  // one second
            s.sim.step();
            run.emplace_back(s.player->frame(), s.pictureHash());
        }
        ASSERT_TRUE(s.player->texture());
        EXPECT_EQ(s.player->texture()->width(), 320);
        EXPECT_NEAR(s.player->time(), 1.0, 1e-4);
        EXPECT_TRUE(s.player->isPlaying());
    }
    EXPECT_EQ(runs[0], runs[1]) << "headless runs wait for the decoder: the same picture on the same frame";
    // 25 pictures a second, two frames each at 50 frames a second.
    EXPECT_NEAR(runs[0].back().first, 25, 1);
    EXPECT_NE(runs[0][0].second, runs[0].back().second) << "the picture changes";
}

TEST(VideoPlayer, PausedTimeStandsStill) {
    Screen s(kClip);
    s.sim.steps(10);
    s.player->Pause();
    int shown = s.player->frame();
    s.sim.steps(20);
    EXPECT_EQ(s.player->frame(), shown);
    s.player->Play();  // resumes where it was
    s.sim.steps(5);
    EXPECT_GT(s.player->frame(), shown);
    // 10 steps before the pause and 5 after it make 15 x 0.02 = 0.3 s; the 20 paused steps add
    // nothing.
    EXPECT_NEAR(s.player->time(), 0.3, 1e-4);
}

TEST(VideoPlayer, TheEndIsSentOnceOrAtEachWrapWhenLooping) {
    for (bool loop : {false, true}) {
        Screen s(kClip, loop);
        s.sim.steps(199);  // 3.98 s
        EXPECT_EQ(s.ends, 0) << loop;
        s.sim.steps(3);
        EXPECT_EQ(s.ends, 1) << loop;
        EXPECT_EQ(s.player->isPlaying(), loop);
        // 199 + 3 + 200 = 402 steps, or 8.04 s: a looping player has just wrapped for the second
        // time and its clock reads about 0.04 s.
        s.sim.steps(200);
        EXPECT_EQ(s.ends, loop ? 2 : 1);
        if (loop) {
            EXPECT_LT(s.player->time(), 1.0) << "a wrap starts the clock again";
        }
    }
}

TEST(VideoPlayer, TheSoundTrackPlaysThroughTheAudioOutput) {
    Screen s(kClip);
    auto& source = s.sim.add<AudioSource>(s.player->sceneObject());
    // The source must not start by itself, or isPlaying() below would not prove that the player
    // started it.
    source.playOnStart = false;
    s.player->soundSource = &source;
    s.player->Play();
    s.sim.steps(2);
    ASSERT_TRUE(source.clip);
    EXPECT_NEAR(source.clip->length(), 4.0f, 0.1f);
    EXPECT_TRUE(source.isPlaying());
}

TEST(VideoPlayer, AFileThatCannotPlayLogsOneLineAndSendsTheEnd) {
    TempContent content;
    content.write("streaming/broken.mp4", "this is not a video");
    struct Case {
        const char* url;
        const char* line;
    };
    const Case cases[] = {
        {"streaming/missing.mp4", "cannot play video \"streaming/missing.mp4\""},
        {"streaming/broken.mp4", "cannot play video \"streaming/broken.mp4\""},
        {"../outside.mp4", "videos are read from files under content/"},
        {"", "no file is set"},
    };
    for (const Case& c : cases) {
        // The log outlives a Screen, so it is emptied first; otherwise a line from the previous
        // case could satisfy this one.
        Log::clear();
        Screen s(c.url);
        s.sim.steps(2);
        EXPECT_TRUE(s.sim.logged(c.line)) << c.url;
        EXPECT_EQ(s.ends, 1) << c.url;
        EXPECT_FALSE(s.player->isPlaying()) << c.url;
    }
}

TEST(VideoPlayer, AFullPathInsideTheContentFolderIsAccepted) {
    Screen s(Application::readOnlyDataPath() + "/video.mp4");
    s.sim.steps(3);
    EXPECT_GT(s.player->frame(), 0);
    EXPECT_EQ(s.ends, 0);
}

TEST(VideoPlayer, ShowsOnARenderersMaterial) {
    Screen s(kClip);
    SceneObject& tv = s.sim.spawn("Screen");
    auto& r = s.sim.add<MeshRenderer>(tv);
    r.sharedMaterials = {std::make_shared<Material>("Unlit")};
    s.player->screenRenderer = &r;
    s.player->Play();
    s.sim.step();
    EXPECT_EQ(r.material()->baseTexture(), s.player->texture());
}
