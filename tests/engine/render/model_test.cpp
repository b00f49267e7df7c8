// Models: skins, their clips and the posed box, worked out by hand on a two-joint arm.
#include "engine/render/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/animation/AnimationPlayer.h"
#include "engine/render/Material.h"
#include "tests/support/AnimationSim.h"
#include "tests/support/GameStart.h"
#include "tests/support/ModelSim.h"
#include "tests/support/RenderSim.h"

using namespace tx;
using namespace tx::test;

namespace {

::testing::AssertionResult near(Vector3 got, Vector3 want, float eps = 1e-4f) {
    if (Vector3::distance(got, want) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not (" << want.x
                                         << ", " << want.y << ", " << want.z << ")";
}

struct Arm {
    SceneObject& object;
    ModelRenderer& renderer;
    AnimationPlayer& player;
};

Arm spawnArm(Sim& sim, const char* clip = "models/arm.gltf#bend") {
    SceneObject& o = sim.spawn("Arm");
    auto& r = sim.add<ModelRenderer>(o);
    r.model = Assets::load<Model>("models/arm.gltf");
    auto& p = sim.add<AnimationPlayer>(o);
    p.clip = Assets::load<AnimationClip>(clip);
    p.playOnStart = false;
    r.created();  // the model was set after the component came to life, as code does
    return {o, r, p};
}

}  // namespace

// The clip turns Tip about glTF's +Z; our space mirrors X, so the bend lands at x > 0 and
// vertex 2, (1,1,0) in the file, rests at (-1,1,0). Tip's vertex (0,2,0) sits 1 above the
// joint at (0,1,0); turned by a it goes to (sin a, 1 + cos a). Vertex 2 is half on Base (stays)
// and half on Tip: (-1,0) from the joint turned by a, averaged with (-1,1).
TEST(Model, AJointTurnedByAClipMovesItsVerticesWhereWorkedOutByHand) {
    struct Case {
        const char* interpolation;
        float time;
        float degrees;  // Tip's turn at that time
    };
    // Cubic spline with zero tangents at a quarter: weights 27/32 and 5/32 of the two keys'
    // quaternions, normalized: half angle atan(5/32 sin 45 / (27/32 + 5/32 cos 45)).
    const float cubicQuarter =
        2 * std::atan2(5.0f / 32 * 0.70710678f, 27.0f / 32 + 5.0f / 32 * 0.70710678f) * 180 / 3.14159265f;
    const Case cases[] = {
        {"LINEAR", 0.0f, 0},
        {"LINEAR", 0.5f, 45},
        {"LINEAR", 0.25f, 22.5f},
        {"LINEAR", 1.0f, 90},
        {"STEP", 0.75f, 0},
        {"STEP", 1.0f, 90},
        {"CUBICSPLINE", 0.25f, cubicQuarter},
        {"CUBICSPLINE", 0.5f, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.interpolation) + " at " + std::to_string(c.time));
        Sim sim;
        ContentFolder content("tx_model_arm");
        content.write("models/arm.gltf", armGltf(c.interpolation));
        Arm arm = spawnArm(sim);
        ASSERT_TRUE(arm.renderer.model) << sim.logText();
        ASSERT_TRUE(arm.player.clip) << sim.logText();
        EXPECT_FALSE(arm.player.clip->loop) << "the bend ends away from where it starts";
        ASSERT_TRUE(arm.player.play());
        // Frames of 1/20 s: a single long frame would be held to the world's longest step.
        for (int i = 0; i < static_cast<int>(std::lround(c.time * 20)); ++i)
            sim.step(0.05f);
        arm.renderer.pose();
        const float a = c.degrees * 3.14159265f / 180;
        EXPECT_TRUE(near(arm.renderer.skinnedVertex(0, 0), {0, 0, 0}));
        EXPECT_TRUE(near(arm.renderer.skinnedVertex(0, 1), {std::sin(a), 1 + std::cos(a), 0}));
        EXPECT_TRUE(near(arm.renderer.skinnedVertex(0, 2), {-(1 + std::cos(a)) / 2, (1 + 1 + std::sin(a)) / 2, 0}));
        EXPECT_EQ(sim.errors(), 0) << sim.logText();
    }
}

// Culling uses the posed box: the arm rests over x from -1 to 0 and y from 0 to 2; bent 90
// degrees about our +Z, Tip's vertices (0,1) and (-1,0) above the joint go to (-1,0) and
// (0,-1) from it, so the arm reaches only y = 1 and a box kept from the rest pose would be
// twice too tall.
TEST(Model, TheBoxAroundAModelFollowsItsPose) {
    Sim sim;
    ContentFolder content("tx_model_box");
    content.write("models/arm.gltf", armGltf());
    Arm arm = spawnArm(sim);
    ASSERT_TRUE(arm.renderer.model) << sim.logText();
    arm.object.transform().setPosition({10, 0, 0});
    arm.renderer.pose();
    Bounds rest = arm.renderer.bounds();
    EXPECT_TRUE(near(rest.min(), {9, 0, 0})) << "at rest";
    EXPECT_TRUE(near(rest.max(), {10, 2, 0})) << "at rest";
    arm.renderer.joint("Tip")->setLocalRotation(Quaternion::aroundAxis(90, Vector3::forward));
    arm.renderer.pose();
    Bounds bent = arm.renderer.bounds();
    EXPECT_TRUE(near(bent.min(), {9, 0, 0})) << "bent";
    EXPECT_TRUE(near(bent.max(), {10, 1, 0})) << "bent";
    EXPECT_TRUE(near(arm.renderer.skinnedVertex(0, 1) + Vector3{10, 0, 0}, {9, 1, 0}));
}

// The nodes become child objects named as in the file, the material comes from the file
// (its linear colour encoded as seen on screen), and a copy of the object reuses its joints.
TEST(Model, NodesBecomeObjectsAndAPlacedCopyKeepsOneSet) {
    Sim sim;
    ContentFolder content("tx_model_nodes");
    content.write("models/arm.gltf", armGltf());
    Arm arm = spawnArm(sim);
    ASSERT_TRUE(arm.renderer.model) << sim.logText();
    Transform* tip = arm.object.transform().find("Base/Tip");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip, arm.renderer.joint("Tip"));
    EXPECT_TRUE(near(tip->localPosition(), {0, 1, 0}));
    EXPECT_TRUE(arm.object.transform().find("Arm"));
    ASSERT_EQ(arm.renderer.partCount(), 1);
    Color c = arm.renderer.partMaterial(0)->color();
    EXPECT_NEAR(c.g, std::pow(0.5f, 1 / 2.2f), 1e-4f);
    EXPECT_NEAR(c.b, std::pow(0.25f, 1 / 2.2f), 1e-4f);

    SceneObject& copy = sim.world.spawn(arm.object);
    EXPECT_EQ(copy.transform().childCount(), 2) << "Arm and Base, not a second set";
    ModelRenderer* r = copy.component<ModelRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->joint("Tip"), copy.transform().find("Base/Tip"));
}

// An object held by a joint follows it: a torch 0.5 out along the tip turns with the arm.
TEST(Model, AnObjectAttachedToAJointMovesWithIt) {
    Sim sim;
    ContentFolder content("tx_model_attach");
    content.write("models/arm.gltf", armGltf());
    Arm arm = spawnArm(sim);
    SceneObject& torch = sim.spawn("Torch", {0.5f, 0, 0});
    auto& a = sim.add<JointAttachment>(torch);
    a.model = arm.renderer;
    a.joint = "Tip";
    sim.step();
    arm.renderer.joint("Tip")->setLocalRotation(Quaternion::aroundAxis(90, Vector3::forward));
    EXPECT_TRUE(near(torch.transform().position(), {0, 1.5f, 0}));

    SceneObject& lost = sim.spawn("Lost");
    auto& b = sim.add<JointAttachment>(lost);
    b.model = arm.renderer;
    b.joint = "Elbow";
    sim.step();
    EXPECT_TRUE(sim.logged("no joint 'Elbow'")) << sim.logText();
    EXPECT_EQ(lost.transform().parent(), nullptr);
}

// Broken files are refused with one line naming the fault; nothing is drawn from them.
TEST(Model, MalformedModelsAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::string from, to;  // a piece of the arm's JSON and what replaces it
        const char* says;
    };
    const Case cases[] = {
        {"a joint past the skin", "\"joints\":[1,2]", "\"joints\":[1]", "a vertex names a joint"},
        {"a node cycle", "{\"name\":\"Tip\",", "{\"name\":\"Tip\",\"children\":[1],", "two parents"},
        {"a missing node", "\"nodes\":[0,1]", "\"nodes\":[0,1,9]", "not in the file"},
        {"a skin joint outside", "\"joints\":[1,2]", "\"joints\":[1,7]", "not a node"},
        {"a clip on no node", "\"node\":2,", "\"node\":5,", "clip 'bend'"},
        {"key times past their buffer", ",\"min\":[0],\"max\":[1]", ",\"min\":[0],\"max\":[1],\"byteOffset\":999999",
         "broken keys"},
        // The reader reports this on two lines of its own; they are joined into one.
        {"a sampler without output", ",\"output\":6", "", "is missing.; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        ContentFolder content("tx_model_broken");
        std::string text = armGltf();
        size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        content.write("models/arm.gltf", text);
        EXPECT_FALSE(Assets::load<Model>("models/arm.gltf"));
        EXPECT_TRUE(sim.logged(c.says)) << sim.logText();
        EXPECT_EQ(sim.errors(), 1) << sim.logText();
    }
    Sim sim;
    ContentFolder content("tx_model_clips");
    content.write("models/arm.gltf", armGltf());
    EXPECT_FALSE(Assets::load<AnimationClip>("models/arm.gltf#wave"));
    EXPECT_TRUE(sim.logged("no clip 'wave'; it has bend")) << sim.logText();
}

// Every committed model reads, with its nodes, parts and clips; a skinned creature's clips
// move its joints (they name paths that exist below the model's object).
TEST(Model, EveryCommittedModelLoadsAndItsClipsFindTheirJoints) {
    namespace fs = std::filesystem;
    Sim sim;
    int models = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(Application::contentPath()) / "models")) {
        if (entry.path().extension() != ".glb")
            continue;
        std::string path = "models/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        ++models;
        auto model = Assets::load<Model>(path);
        ASSERT_TRUE(model) << sim.logText();
        EXPECT_FALSE(model->parts.empty());
        SceneObject& o = sim.spawn(path);
        auto& r = sim.add<ModelRenderer>(o);
        r.model = model;
        r.created();
        for (const auto& clip : model->clips)
            for (const Curve& c : clip->curves)
                EXPECT_TRUE(o.transform().find(c.path)) << clip->name << " moves " << c.path;
        r.pose();
        Bounds b = r.bounds();
        EXPECT_GT(b.size().x + b.size().y + b.size().z, 0.05f) << "the posed box holds the model";
    }
    EXPECT_GT(models, 0);
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// One point that moves whenever a joint moves, turns or grows (a shutter rolls up by scale).
Vector3 poseMark(const Transform& t) {
    return t.localPosition() + t.localRotation() * Vector3{0.1f, 0.2f, 0.3f} + t.localScale();
}

// The Models room shows every committed model, each on a turning table, and each with clips
// playing them: over 5 s (a change of clip for each) their joints move.
TEST(Model, TheModelsRoomShowsEveryModelAnimated) {
    namespace fs = std::filesystem;
    Sim sim;
    ASSERT_TRUE(startBuildListScene(sim.world, "Models")) << sim.logText();
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(Application::contentPath()) / "models"))
        if (entry.path().extension() == ".glb")
            files.insert("models/" + entry.path().filename().string());
    std::map<const ModelRenderer*, std::vector<Vector3>> restPoses;
    std::vector<ModelRenderer*> shown;
    // The exhibits are the models on the turntables; the player walking among them carries
    // models of its own (the device's hands).
    for (SceneObject* o : sim.world.objects())
        if (auto* r = o->component<ModelRenderer>();
            r && r->transform().parent() && r->transform().parent()->sceneObject().name().ends_with("Turntable")) {
            shown.push_back(r);
            for (int j = 0; j < static_cast<int>(r->model->nodes.size()); ++j)
                restPoses[r].push_back(poseMark(*r->joint(r->model->nodes[j].name)));
        }
    std::set<std::string> placed;
    for (ModelRenderer* r : shown)
        placed.insert(r->model->path());
    EXPECT_EQ(placed, files);
    const Quaternion tableAtStart = shown.front()->transform().parent()->rotation();
    // How far each model's joints got from their rest pose, looked at every half second.
    std::map<const ModelRenderer*, float> farthest;
    for (int i = 0; i < 300; ++i) {
        sim.step();
        if (i % 30 != 29)
            continue;
        for (ModelRenderer* r : shown) {
            float moved = 0;
            for (int j = 0; j < static_cast<int>(r->model->nodes.size()); ++j) {
                Transform* t = r->joint(r->model->nodes[j].name);
                moved += Vector3::distance(restPoses[r][j], poseMark(*t));
            }
            farthest[r] = std::max(farthest[r], moved);
        }
    }
    EXPECT_GT(Quaternion::angle(tableAtStart, shown.front()->transform().parent()->rotation()), 30.0f)
        << "the turntable turns";
    for (ModelRenderer* r : shown) {
        if (r->model->clips.empty())
            continue;
        SCOPED_TRACE(r->model->path());
        auto* player = r->sceneObject().component<AnimationPlayer>();
        ASSERT_TRUE(player);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_GT(farthest[r], 1e-3f) << "its clips move its joints";
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// A state graph drives a model's clips as it drives any other: from a still pose it fades into
// the bend over 0.5 s. Half way through the fade (0.25 s) the bend's own clip is at 22.5
// degrees and the two poses weigh the same, so Tip stands at 11.25 degrees; after the fade,
// at 0.75 s into the bend, the clip alone: 67.5 degrees.
TEST(Model, AStateGraphCrossFadesBetweenAModelsClips) {
    Sim sim;
    ContentFolder content("tx_model_graph");
    content.write("models/arm.gltf", armGltf());
    clipFromJson(R"({"curves": [{"path": "Base/Tip", "property": "rotation", "keys": [[0, [0, 0, 0]]]}]})", "still");
    auto graph = controllerFromJson(R"({"states": [
        {"name": "still", "clip": "animations/still.clip.json"},
        {"name": "bend", "clip": "models/arm.gltf#bend"}]})");
    Arm arm = spawnArm(sim);
    AnimationController& a = addAnimationController(sim, arm.object, graph);
    sim.step(0.05f);
    a.fadeTo("bend", 0.5f);
    struct Check {
        int frames;  // of 1/20 s after the fade began
        float degrees;
    };
    int done = 0;
    for (const Check& c : {Check{5, 11.25f}, Check{15, 67.5f}}) {
        for (; done < c.frames; ++done)
            sim.step(0.05f);
        arm.renderer.pose();
        const float r = c.degrees * 3.14159265f / 180;
        EXPECT_TRUE(near(arm.renderer.skinnedVertex(0, 1), {std::sin(r), 1 + std::cos(r), 0}))
            << c.frames << " frames into the fade";
    }
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

// The daycare figures' clips carry their root across the floor: read as root motion (0.5
// forward a walk cycle, a quarter turn a turn), with the root itself held in place, so a
// controller with root motion walks the object and the figure does not run off its object.
TEST(Model, AClipThatCarriesTheRootBecomesRootMotion) {
    Sim sim;
    auto model = Assets::load<Model>("models/figure_doll.glb");
    ASSERT_TRUE(model) << sim.logText();
    auto walk = model->clipNamed("walk");
    auto turn = model->clipNamed("turn");
    ASSERT_TRUE(walk && turn);
    ASSERT_FALSE(walk->rootMotion.empty());
    Vector3 end = walk->rootMotion.back().position;
    // About 0.5: the file's last key is one frame (1/30 s) short of the whole cycle.
    EXPECT_NEAR(end.z, 0.5f * walk->length / (walk->length + 1.0f / 30), 0.002f);
    EXPECT_NEAR(end.x, 0, 0.01f);
    ASSERT_FALSE(turn->rootMotion.empty());
    EXPECT_NEAR(std::fabs(turn->rootMotion.back().yaw), 90, 1);
    const std::string root = model->nodePath(model->nodeNamed("root"));
    for (const Curve& c : walk->curves)
        if (c.path == root && c.property == CurveProperty::Position)
            EXPECT_NEAR(c.sample(walk->length).z, c.sample(0).z, 1e-5f) << "the root stays over its object";
    EXPECT_TRUE(model->clipNamed("idle") == nullptr || model->clipNamed("idle")->rootMotion.empty());
}
