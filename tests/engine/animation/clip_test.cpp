/*
 * Exercises AnimationClip from JSON text to sampled values, then the Assets loading path around
 * it. The first tests build clips in memory with clipFromJson and check curve sampling and root
 * motion at chosen times. The middle ones feed faulty input to AnimationClip::fromJson and to
 * Assets::load, expecting a null result plus a reason that contains a given phrase. The last one
 * relies on state that Assets keeps between calls, so it clears that first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/AnimationSim.h"

#include "tests/support/SceneSim.h"
#include "engine/animation/StateGraph.h"
#include "engine/core/Application.h"

using namespace tx;
using namespace tx::test;

TEST(AnimationClip, CurvesInterpolateLinearlyOrStepAndHoldPastTheirEnds) {
    auto clip = clipFromJson(R"({"curves": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, 0]], [2, [2, 4, 10]]]},
        {"property": "scale", "interpolation": "step", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]},
        {"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]})");
    // One sample time with the value expected from each of the three curves. At 0.25 the position
    // is a quarter of the way from (0, 0, 0) to (2, 4, 0), so (0.5, 1, 0), and the yaw is a
    // quarter of 90, so 22.5. At 1.5 only z is moving, half way to 10.
    struct Case {
        float time;
        Vector3 position;
        float scale;
        float yaw;
    };
    const Case cases[] = {
        {-1, {0, 0, 0}, 1, 0},  // before the first key: held
        {0.25f, {0.5f, 1, 0}, 1, 22.5f},
        {1, {2, 4, 0}, 3, 90},                 // exactly on a key; step takes the new value
        {0.99f, {1.98f, 3.96f, 0}, 1, 89.1f},  // step keeps the old one until the key
        {1.5f, {2, 4, 5}, 3, 90},
        {7, {2, 4, 10}, 3, 90},  // after the last: held
    };
    for (const Case& c : cases) {
        Vector4 p = clip->curves[0].sample(c.time);
        EXPECT_NEAR(p.x, c.position.x, 1e-4f) << c.time;
        EXPECT_NEAR(p.y, c.position.y, 1e-4f) << c.time;
        EXPECT_NEAR(p.z, c.position.z, 1e-4f) << c.time;
        // Compared exactly, since a step curve returns a key's value unchanged and does no
        // arithmetic on it.
        EXPECT_EQ(clip->curves[1].sample(c.time).x, c.scale) << c.time;
        Vector4 q = clip->curves[2].sample(c.time);
        // Rotation keys are written as Euler degrees but sampled as a quaternion in x, y, z, w
        // order, so the sample is turned back into angles before the yaw is compared.
        EXPECT_NEAR(Quaternion(q.x, q.y, q.z, q.w).eulerAngles().y, c.yaw, 1e-2f) << c.time;
    }
    // The JSON gives no length, so it comes from the last key of the longest curve: position ends
    // at 2, the other two at 1.
    EXPECT_EQ(clip->length, 2);
}

TEST(AnimationClip, RootMotionCountsWholeLoops) {
    auto clip = clipFromJson(R"({"loop": true,
        "rootMotion": [[0, [0, 0, 0], 0], [0.5, [0, 0, 1], 10], [1, [0, 0, 1.5], 30]]})");
    Vector3 p;
    float yaw;
    // Forward: 2 * 1.5 + 1 = 4. Yaw: 2 * 30 + 10 = 70. The yaw is a running total and does not
    // wrap.
    clip->rootAt(2.5, p, yaw);  // two loops of 1.5 forward and 30 degrees, then half a loop
    EXPECT_NEAR(p.z, 4, 1e-5f);
    EXPECT_NEAR(yaw, 70, 1e-4f);
    clip->loop = false;
    clip->rootAt(2.5, p, yaw);  // a clip that does not loop stops at its end
    EXPECT_NEAR(p.z, 1.5f, 1e-5f);
}

TEST(AnimationClip, BrokenFilesNameTheFaultAndItsPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"([])", "/: expected a clip object"},
        {R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})",
         "/curves/0/property: unknown property \"colour\""},
        {R"({"curves": [{"property": "position", "keys": []}]})", "/curves/0/keys: a curve needs at least one key"},
        {R"({"curves": [{"property": "position", "keys": [[1, [0,0,0]], [0, [0,0,0]]]}]})",
         "/curves/0/keys/1: keys must be in time order"},
        {R"({"curves": [{"property": "position", "keys": [[0, [0, 0]]]}]})", "/curves/0/keys/0: expected [x, y, z]"},
        {R"({"curves": [{"property": "active", "keys": [[0, 1]]}]})", "/curves/0/keys/0: expected true or false"},
        {R"({"curves": [{"component": "Light", "keys": [[0, 1]]}]})", "/curves/0/field: missing"},
        {R"({"events": [{"time": "soon", "op": "Step"}]})", "/events/0/time: expected a number"},
        {R"({"rootMotion": [[0, [0, 0, 0]]]})", "/rootMotion/0: expected a key [time, [x, y, z], yaw]"},
        {R"({"length": -1})", "/length: a length cannot be negative"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::fromJson(Json::parse(c.json), error), nullptr) << c.json;
        // Only part of the message is matched, so text around the path and reason may change
        // without breaking the test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST(AnimationClip, HostileGraphAndClipFilesAreRefusedAsTheirOwnFault) {
    struct Case {
        const char* path;
        std::string text;  // empty: a folder of that name
        // A reference is enough here, because the object that typeid yields lives until the
        // program ends.
        const std::type_info& type;
        const char* why;
    };
    // 1e999 is beyond the range of a double, so the number itself cannot be read. The padded graph
    // holds 17 MiB of text, just over the stated limit of 16.
    const Case cases[] = {
        {"animations/huge.clip.json", R"({"length": 1e999})", typeid(AnimationClip), "number overflow"},
        {"graphs/huge.graph.json", R"({"parameters": [{"name": "x", "default": 1e999}]})", typeid(StateGraph),
         "number overflow"},
        {"graphs/big.graph.json", "{\"pad\": \"" + std::string(17u << 20, 'a') + "\"}", typeid(StateGraph),
         "at most 16.0 MB"},
        {"animations/folder.clip.json", "", typeid(AnimationClip), "folder"},
    };
    for (const Case& c : cases) {
        // Each case gets its own content folder, created before the path below is asked for, so no
        // file from one case is there for the next.
        TempContent content;
        if (c.text.empty())
            std::filesystem::create_directories(std::filesystem::path(Application::contentPath()) / c.path);
        else
            content.write(c.path, c.text);
        std::string why;
        EXPECT_EQ(Assets::load(c.path, c.type, &why), nullptr) << c.path;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.path << "\n  gave: " << why;
    }
}

TEST(AnimationClip, MissingAndMisnamedFilesAreReportedOnceAndReadAsEmpty) {
    Sim sim;
    // Assets is shared by the whole process, so entries left by an earlier test could change how
    // many errors are counted here.
    Assets::clear();
    EXPECT_EQ(Assets::load<AnimationClip>("animations/nothing_here.clip.json"), nullptr);
    EXPECT_EQ(Assets::load<AnimationClip>("animations/nothing_here.clip.json"), nullptr);
    // Two failed loads of the same path add a single error. The count is taken before the next
    // load, which is also meant to fail.
    EXPECT_EQ(sim.errors(), 1) << sim.logText();
    // A controller file named where a clip is expected is refused, not misread.
    std::string why;
    EXPECT_EQ(Assets::load("graphs/door.graph.json", typeid(AnimationClip), &why), nullptr);
    EXPECT_NE(why.find("must end in .clip.json"), std::string::npos) << why;
    auto walk = Assets::load<AnimationClip>("animations/enemy_walk.clip.json");
    ASSERT_NE(walk, nullptr);
    // The name matches the file name without its folder and without .clip.json.
    EXPECT_EQ(walk->name, "enemy_walk");
    EXPECT_TRUE(walk->loop);
}
