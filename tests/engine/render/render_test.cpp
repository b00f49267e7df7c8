/*
 * Checks cameras, draw lists, materials, settings, textures, meshes, lines, text and gizmos by the
 * values they hand back: projected points, sort keys, vertex and pixel arrays, and log lines.
 * Tests that need a world build a Sim, spawn objects into it and, where a change must be taken in
 * first, step it before asking. Quality, SceneLook, Assets and the content path are reached
 * through static calls and outlive a test, so tests that change the look or the content path put
 * it back at their end. Files that a test needs are written to a temporary folder, which then
 * serves as the content folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Settings.h"
#include "tests/support/RenderSim.h"

using namespace tx;
using namespace tx::test;

namespace {

// The distance must be strictly below eps. The camera tests pass 1e-2 because they compare values
// of several hundred pixels, where float rounding is coarser.
bool near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    return Vector3::distance(a, b) < eps;
}

// ---- cameras --------------------------------------------------------------------------------
TEST(Camera, ScreenPointsRoundTripAndLandWhereTheyShould) {
    Sim sim;
    // The expected points below are pixels of this 800 by 600 screen, so the size has to be set
    // before anything is projected.
    Screen::setSize(800, 600);
    struct Case {
        bool ortho;
        Vector3 world;
        Vector3 screen;  // expected, z = distance in front
    };
    // With an orthographic size of 5, half the height is 5 units over 300 pixels, or 60 pixels a
    // unit. A point 5 up lands at 300 + 300 = 600, and one 6.67 to the left lands at 400 - 400 =
    // 0. Screen y grows upwards.
    const Case cases[] = {
        {false, {0, 0, 10}, {400, 300, 10}},             // straight ahead: the centre
        {true, {0, 5, 3}, {400, 600, 3}},                // orthographic size 5: top edge
        {true, {-5 * 800.0f / 600, 0, 2}, {0, 300, 2}},  // and the left edge
    };
    for (const Case& c : cases) {
        Camera& cam = spawnCamera(sim, {0, 0, 0});
        cam.orthographic = c.ortho;
        Vector3 s = cam.worldToScreen(c.world);
        EXPECT_TRUE(near(s, c.screen, 1e-2f)) << s << " for " << c.world;
        // Goes back from the computed point rather than the expected one, so this checks that the
        // two conversions undo each other even if the first one is slightly off.
        EXPECT_TRUE(near(cam.screenToWorld(s), c.world, 1e-2f)) << c.world;
    }
    // A turned camera: yaw 90 looks along +X, so a point there is in the centre.
    Camera& turned = spawnCamera(sim, {1, 2, 3}, {0, 90, 0});
    // The point is 10 units from the camera along +X. The third component is the distance in
    // front, so it reads 10 although the world z of both is 3.
    Vector3 s = turned.worldToScreen({11, 2, 3});
    EXPECT_TRUE(near(s, {400, 300, 10}, 1e-2f)) << s;
    // Behind the camera: negative distance.
    EXPECT_LT(turned.worldToScreen({-5, 2, 3}).z, 0);
}

// A tall screen widens the vertical angle until the view is as wide as asked; a wide one keeps
// the vertical angle as set.
TEST(Camera, ATallScreenKeepsTheViewAtLeastAsWideAsAsked) {
    Sim sim;
    Camera& cam = spawnCamera(sim, {0, 0, 0});
    cam.fieldOfView = 65;
    cam.minHorizontalFieldOfView = 75;
    // Half of the 75 degrees asked for, since the tangent relation between the two angles holds
    // for half angles measured from the view's axis.
    const float tan75 = std::tan(37.5f * math::kDegToRad);
    struct Case {
        int w, h;
        float vertical;  // expected [degrees]
    };
    // For the upright screen, tan(37.5) is about 0.767; times 2400 / 1080 that gives 1.705, whose
    // arctangent is 59.6 degrees, so the vertical angle grows from 65 to about 119. At 4:3 the 65
    // degrees already span more than 75 across, so nothing changes.
    const Case cases[] = {
        {1280, 720, 65},                                                           // wide: as set
        {1024, 768, 65},                                                           // 4:3 is 80.7 across
        {1080, 2400, 2 * std::atan(tan75 * 2400 / 1080.0f) * math::kRadToDeg},     // upright: 75 across
    };
    for (const Case& c : cases) {
        // The same camera serves every case: its aspect follows the screen size at the time of the
        // call, so no new camera or step is needed.
        Screen::setSize(c.w, c.h);
        EXPECT_NEAR(cam.verticalFieldOfView(cam.aspect()), c.vertical, 1e-3f) << c.w << "x" << c.h;
        // Turns the vertical angle back into the horizontal one, so the promise itself is checked
        // and not just the formula used for the expected value.
        float across = 2 * std::atan(std::tan(cam.verticalFieldOfView(cam.aspect()) * 0.5f * math::kDegToRad) *
                                     cam.aspect()) * math::kRadToDeg;
        EXPECT_GE(across, 75 - 1e-3f) << c.w << "x" << c.h;
    }
    // A point 37 degrees to the right lands inside an upright screen, as the hands do.
    Screen::setSize(1080, 2400);
    // Viewport x runs from 0 to 1 with 0.5 in the middle. Here it is 0.5 + 0.5 * 0.754 / 0.767,
    // about 0.99: just inside the right edge.
    Vector3 v = cam.worldToViewport({std::tan(37 * math::kDegToRad), 0, 1});
    EXPECT_GT(v.x, 0.5f);
    EXPECT_LT(v.x, 1.0f);
    cam.minHorizontalFieldOfView = 0;  // none asked: the vertical angle as set at every shape
    EXPECT_NEAR(cam.verticalFieldOfView(cam.aspect()), 65, 1e-4f);
}

TEST(Camera, MainIsTheEnabledOneTaggedMainCamera) {
    Sim sim;
    // Spawned first and left enabled throughout, so a lookup that took the first camera, or fell
    // back to any enabled one, would fail the checks below.
    spawnCamera(sim, {}, {}, "Untagged");
    Camera& main = spawnCamera(sim);
    sim.step();
    EXPECT_EQ(Camera::main(), &main);
    main.setEnabled(false);
    // Disabling and enabling show at once, without a step; the removal further down is checked
    // only after one.
    EXPECT_EQ(Camera::main(), nullptr);
    main.setEnabled(true);
    sim.world.remove(main.sceneObject());
    sim.step();
    EXPECT_EQ(Camera::main(), nullptr);
}

// ---- draw lists -----------------------------------------------------------------------------
TEST(RenderSystem, DrawListKeepsOnlyWhatTheCameraSees) {
    Sim sim;
    Camera& cam = spawnCamera(sim);
    SceneObject& ahead = spawnBox(sim, {0, 0, 5}, Color::red);
    SceneObject& behind = spawnBox(sim, {0, 0, -5}, Color::red);
    SceneObject& hiddenLayer = spawnBox(sim, {1, 0, 5}, Color::red);
    hiddenLayer.setLayer(8);
    SceneObject& shadowOnly = spawnBox(sim, {-1, 0, 5}, Color::red);
    shadowOnly.component<MeshRenderer>()->castShadows = ShadowCast::CastOnly;
    SceneObject& inactive = spawnBox(sim, {0, 1, 5}, Color::red);
    inactive.setActive(false);
    // Clears bit 8 alone, so the box on layer 8 drops out while the other boxes stay visible to
    // the mask.
    cam.cullingMask = LayerMask(~(1u << 8));
    sim.step();

    auto& rs = sim.world.service<RenderSystem>();
    const auto& items = rs.buildDrawList(cam, 1.5f);
    // Four of the five boxes are left out, each for a different reason: behind the camera, on a
    // masked layer, casting shadows only, or inactive. One count therefore covers all four rules.
    ASSERT_EQ(items.size(), 1u);
    // Row 2, column 3 of the model matrix is the z translation. It tells the box ahead from the
    // one at -5, which a count alone could not.
    EXPECT_NEAR(items[0].model.at(2, 3), 5, 1e-5f);  // the box ahead
    (void)ahead, (void)behind;

    // With every layer allowed, the box on layer 8 joins the one ahead. The shadow-only and
    // inactive boxes stay out, as no mask brings them back.
    cam.cullingMask = LayerMask::all();
    EXPECT_EQ(rs.buildDrawList(cam, 1.5f).size(), 2u);
    sim.world.remove(ahead);
    sim.step();
    EXPECT_EQ(rs.buildDrawList(cam, 1.5f).size(), 1u);
}

TEST(RenderSystem, ALoadedSceneWithoutACameraSaysSoOnce) {
    Sim sim;
    auto& rs = sim.world.service<RenderSystem>();
    (void)rs;
    sim.world.sceneName = "Dark";
    // Five frames without a camera must give one warning, not five.
    sim.steps(5);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("scene 'Dark' has no camera, so nothing is drawn")) << sim.logText();
    spawnCamera(sim);
    sim.steps(2);
    EXPECT_EQ(Log::count(LogLevel::Warning), 1) << "a scene with a camera says nothing";
}

TEST(RenderSystem, DrawsOfOneMaterialAndMeshSortTogether) {
    Sim sim;
    Camera& cam = spawnCamera(sim);
    auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
    // The two remainders mix the order on purpose: sphere b, cube a, sphere a, cube b, sphere a,
    // cube a. No two neighbours match, so unsorted draws would give six runs.
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = createShape(i % 2 ? BasicShape::Cube : BasicShape::Sphere, &sim.world);
        o.transform().setPosition({float(i) - 3, 0, 8});
        o.component<MeshRenderer>()->setSharedMaterial(i % 3 ? a : b);
    }
    sim.step();
    const auto& items = sim.world.service<RenderSystem>().buildDrawList(cam, 1);
    ASSERT_EQ(items.size(), 6u);
    // Starts at 1 because the first item opens a run without a change of key; each later change
    // opens another. Four runs for four pairs means that equal keys are adjacent and that
    // different pairs have different keys.
    int runs = 1;
    for (size_t i = 1; i < items.size(); ++i)
        runs += items[i].sortKey != items[i - 1].sortKey;
    EXPECT_EQ(runs, 4);  // (a|b) x (cube|sphere), each run contiguous
}

// ---- materials ------------------------------------------------------------------------------
TEST(Material, PropertiesByNameAndMissingOnesReadEmpty) {
    Material m;
    m.setFloat("blurAmount", 0.2f);
    m.setColor("emission", Color::green);
    EXPECT_FLOAT_EQ(m.getFloat("blurAmount"), 0.2f);
    EXPECT_EQ(m.getColor("emission"), Color::green);
    EXPECT_EQ(m.color(), Color::white);
    // Reading a name that was never set gives zero or null instead of failing, so hasProperty is
    // the way to tell a missing value from a stored 0.
    EXPECT_FLOAT_EQ(m.getFloat("missing"), 0);
    EXPECT_FALSE(m.hasProperty("missing"));
    EXPECT_EQ(m.baseTexture(), nullptr);
    // A copy takes the values but gets an id of its own, so code that tells materials apart by id
    // sees two.
    Material copy(m);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_FLOAT_EQ(copy.getFloat("blurAmount"), 0.2f);
}

TEST(Material, InstanceCopiesChangeOneRendererSharedChangesEveryUser) {
    Sim sim;
    auto shared = std::make_shared<Material>();
    SceneObject& a = spawnBox(sim, {}, Color::white);
    SceneObject& b = spawnBox(sim, {}, Color::white);
    auto* ra = a.component<MeshRenderer>();
    auto* rb = b.component<MeshRenderer>();
    ra->setSharedMaterial(shared);
    rb->setSharedMaterial(shared);

    // Changed after both renderers were given the material, so the new colour arrives only if they
    // hold the same object rather than a copy taken at assignment.
    shared->setColor(Color::blue);
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::blue);

    // The first call to material() gives this renderer its own copy and later calls return that
    // copy, so a caller may ask repeatedly without piling up materials. The shared one and the
    // other renderer keep their blue.
    std::shared_ptr<Material> own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own);  // made once
    own->setColor(Color::red);
    EXPECT_EQ(shared->color(), Color::blue);
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::blue);

    // Assigning a material hands that very material back, as the material swaps need.
    auto glow = std::make_shared<Material>();
    ra->setMaterial(glow);
    EXPECT_EQ(ra->material(), glow);
    EXPECT_EQ(ra->sharedMaterial(), glow);
}

TEST(Material, FilesReadOrSayWhatIsWrong) {
    std::string error;
    auto m = Material::fromJson(Json::parse(R"({"shader": "Unlit", "color": [1, 0, 0], "emission": [0, 1, 0, 1],
        "floats": {"blurAmount": 0.5}, "colors": {"tint": [0.5, 0.5, 0.5]}})"),
                                error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader(), "Unlit");
    // The file gives three numbers for the colour; the missing alpha reads as 1, which is what
    // makes it equal to red. The tint below relies on the same rule.
    EXPECT_EQ(m->color(), Color::red);
    EXPECT_FLOAT_EQ(m->getFloat("blurAmount"), 0.5f);
    EXPECT_EQ(m->getColor("tint"), Color(0.5f, 0.5f, 0.5f, 1));

    // Each text fails for a different reason: not an object, too few colour components, a value of
    // the wrong type inside a group, and a misspelt key. The fragment must name the place, so that
    // the author of a file can find it.
    const std::pair<const char*, const char*> bad[] = {
        {R"([1, 2])", "one JSON object"},
        {R"({"color": [1, 0]})", "\"color\""},
        {R"({"floats": {"_X": "high"}})", "floats._X"},
        {R"({"colour": [1, 1, 1]})", "unknown key \"colour\""},
    };
    for (const auto& [text, fragment] : bad) {
        // Emptied so that a message left by the previous text can't satisfy the search.
        error.clear();
        EXPECT_FALSE(Material::fromJson(Json::parse(text), error)) << text;
        EXPECT_NE(error.find(fragment), std::string::npos) << text << ": " << error;
    }
}

// ---- quality levels -------------------------------------------------------------------------
TEST(Quality, LevelsFromTheProjectClampAndDeferExpensiveChanges) {
    Sim sim;
    // The fourth entry has no name, so it is left out of the table and reported by its index, 3.
    // The 99 lights of High are cut to 32.
    Quality::load(Json::parse(R"({"default": 1, "levels": [
        {"name": "Low", "antiAliasing": 0, "textureLimit": 2, "shadows": false},
        {"name": "Medium", "antiAliasing": 2},
        {"name": "High", "antiAliasing": 4, "lightsPerPass": 99},
        {"shadows": true}]})"));
    EXPECT_EQ(Quality::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_TRUE(sim.logged("quality.levels[3]"));
    EXPECT_EQ(Quality::levelIndex(), 1);
    EXPECT_EQ(Quality::levels()[2].lightsPerPass, 32);

    // The second argument says whether expensive changes may be made now. With false the level
    // index moves to High, but the sample count stays at Medium's 2; selecting the same level
    // again with true brings it to 4.
    Quality::selectLevel(2, false);
    EXPECT_EQ(Quality::levelIndex(), 2);
    EXPECT_EQ(Quality::antiAliasing(), 2);  // kept until an expensive change
    Quality::selectLevel(2, true);
    EXPECT_EQ(Quality::antiAliasing(), 4);

    // Out-of-range indices clamp to the nearest end: 12 becomes 2, the last of three levels, and
    // -1 becomes 0.
    Quality::selectLevel(12);  // presets name levels the table may not have
    EXPECT_EQ(Quality::levelIndex(), 2);
    Quality::selectLevel(-1);
    EXPECT_EQ(Quality::levelIndex(), 0);
    EXPECT_EQ(Quality::mipSkip(), 2);
    Quality::setMipSkip(3);
    EXPECT_EQ(Quality::mipSkip(), 3);
    // Selecting a level replaces a mip skip set by hand: the 3 gives way to Medium's value, which
    // is 0 as its entry has no textureLimit.
    Quality::selectLevel(1);
    EXPECT_EQ(Quality::mipSkip(), 0);

    Quality::load(Json::object());  // none in the project: the built-in six
    EXPECT_EQ(Quality::levels().size(), 6u);
    EXPECT_EQ(Quality::names().back(), "Ultra");
}

// ---- scene look -----------------------------------------------------------------------------
TEST(SceneLook, SceneSettingsApplyAndFaultsAreNamed) {
    std::vector<std::string> errors;
    SceneLook::apply(Json::parse(R"({"ambient": [0.1, 0.1, 0.2], "fogColor": [0, 0, 1], "fogDensity": 0,
        "sky": "blue", "gravity": [0, -9.8, 0]})"),
                     &errors);
    EXPECT_EQ(SceneLook::ambientLight(), Color(0.1f, 0.1f, 0.2f, 1));
    EXPECT_EQ(SceneLook::fogColor(), Color::blue);
    EXPECT_FALSE(SceneLook::fog());  // density 0: no fog
    // The unusable sky is the single fault, so gravity counts as a known key here, and the values
    // around the bad one still apply.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("settings.sky"), std::string::npos);
    SceneLook::reset();
}

// ---- textures -------------------------------------------------------------------------------
TEST(Texture, PixelsEditScaleAndCopyThroughARenderTextureHeadless) {
    Texture t(4, 4);
    t.setPixel(0, 0, Color::red);
    t.setPixel(9, 9, Color::red);  // outside: ignored
    EXPECT_EQ(t.getPixel(0, 0), Color::red);
    EXPECT_EQ(t.getPixel(-3, -3), Color::red);  // clamped to the edge
    // Three pixels for a 4 by 4 texture: the count must match width times height, or the call is
    // refused.
    EXPECT_FALSE(t.setPixels(std::vector<Rgba8>(3)));

    // Black except for a 2 by 2 block at the origin, which is exactly one pixel of the 2 by 2
    // copy; the last pixel of that copy covers black alone.
    std::vector<Rgba8> px(16, Rgba8{0, 0, 0, 255});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            px[y * 4 + x] = {200, 100, 0, 255};
    ASSERT_TRUE(t.setPixels(px));
    auto half = t.scaledCopy(2, 2);
    EXPECT_EQ(half->pixels()[0], (Rgba8{200, 100, 0, 255}));
    EXPECT_EQ(half->pixels()[3], (Rgba8{0, 0, 0, 255}));

    // The downscalers' path: blit into a temporary target, read it back into a new texture.
    auto rt = RenderTexture::getTemporary(1, 1);
    Graphics::blit(t, rt.get());
    // readPixels takes its pixels from the active target, so the target must be set before the
    // read. After it is cleared, the same read fails.
    RenderTexture::setActive(rt);
    Texture out(1, 1, false);
    EXPECT_TRUE(out.readPixels(0, 0, 1, 1));
    EXPECT_FALSE(out.readPixels(0, 0, 2, 2));  // larger than the target
    // Four of the sixteen pixels are coloured, so the average is 200 / 4 = 50 and 100 / 4 = 25.
    // Picking a single source pixel would give 200 or 0 instead.
    EXPECT_EQ(out.pixels()[0], (Rgba8{50, 25, 0, 255}));
    RenderTexture::setActive(nullptr);
    EXPECT_FALSE(out.readPixels(0, 0, 1, 1));  // nothing active
    RenderTexture::releaseTemporary(rt);
    EXPECT_EQ(RenderTexture::getTemporary(1, 1), rt);  // given back to the pool and reused
    // The check above took the target out of the pool again, so it needs a second release.
    RenderTexture::releaseTemporary(rt);
}

// ---- meshes ---------------------------------------------------------------------------------
TEST(Mesh, PrimitivesFaceOutwardsAndHaveTheirSize) {
    struct Case {
        BasicShape type;
        Vector3 size;
    };
    const Case cases[] = {{BasicShape::Cube, {1, 1, 1}},    {BasicShape::Sphere, {1, 1, 1}},
                          {BasicShape::Capsule, {1, 2, 1}}, {BasicShape::Cylinder, {1, 2, 1}},
                          {BasicShape::Plane, {10, 0, 10}}, {BasicShape::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        auto m = Mesh::primitive(c.type);
        EXPECT_TRUE(near(m->bounds().size(), c.size, 1e-3f)) << int(c.type) << " " << m->bounds().size();
        const auto& v = m->vertices();
        const auto& t = m->triangles();
        int wrong = 0;
        // Every three indices form one triangle; its face direction is compared with the sum of
        // its corner normals, which is enough because only the sign matters. A triangle without
        // area has a zero cross product and passes.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            Vector3 face = Vector3::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            Vector3 n = m->normals()[t[i]] + m->normals()[t[i + 1]] + m->normals()[t[i + 2]];
            // Counter-clockwise on screen from outside: the cross product points inwards.
            wrong += Vector3::dot(face, n) > 1e-6f;
        }
        EXPECT_EQ(wrong, 0) << "primitive " << int(c.type);
    }
}

TEST(Mesh, BrokenIndicesAreDroppedNotDrawn) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The second triangle names vertex 7 of a mesh that has three. It is dropped as a whole,
    // leaving the three indices of the first, because removing a single index would shift every
    // triangle after it.
    m.setTriangles({0, 1, 2, 0, 1, 7});
    EXPECT_EQ(m.triangles().size(), 3u);
}

TEST(Mesh, GltfModelsLoadMirroredIntoOurSpace) {
    Sim sim;
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "tx_render_gltf";
    fs::create_directories(dir / "models");
    // One triangle (0,0,0) (1,0,0) (0,0,1) as a base64 buffer: 3 positions of 3 floats.
    std::ofstream(dir / "models/tri.gltf") << R"({"asset": {"version": "2.0"}, "scene": 0,
      "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "translation": [0, 2, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 0, 1]}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}],
      "buffers": [{"byteLength": 36,
        "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIA/"}]})";
    std::ofstream(dir / "models/broken.gltf") << "{ not json";
    std::string saved = Application::contentPath();
    Application::setContentPath(dir.string());
    auto mesh = Assets::load<Mesh>("models/tri.gltf");
    ASSERT_TRUE(mesh) << sim.logText();
    ASSERT_EQ(mesh->vertices().size(), 3u);
    // The file's third vertex is (0,0,1). The node's translation makes it (0,2,1), and the
    // mirrored Z turns that into (0,2,-1).
    EXPECT_TRUE(near(mesh->vertices()[2], {0, 2, -1}));  // node moved up, Z mirrored
    EXPECT_EQ(mesh->normals().size(), 3u);               // made when the file has none
    EXPECT_FALSE(Assets::load<Mesh>("models/broken.gltf"));
    EXPECT_TRUE(sim.logged("models/broken.gltf"));
    // The path is restored and the loaded assets are dropped before the folder goes, so a later
    // test doesn't look for files in a deleted place.
    Application::setContentPath(saved);
    Assets::clear();
    fs::remove_all(dir);
}

TEST(Material, ATextureOrASoundGivenAsAMaterialIsNamedForWhatItIs) {
    Sim sim;
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from writing into, or
    // deleting, each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tx-material-" + std::to_string(::getpid()));
    fs::create_directories(dir / "textures");
    // These hold little more than the opening bytes of their formats, so the answers below can't
    // come from decoding a whole picture or sound. Each unnamed stream closes at the end of its
    // statement, so the files are complete before they are loaded.
    std::ofstream(dir / "textures/wall.png", std::ios::binary) << "\x89PNG\r\n\x1a\n....";
    std::ofstream(dir / "textures/step.wav", std::ios::binary) << "RIFF....WAVEfmt ";
    std::ofstream(dir / "textures/bad.mat.json") << "{ not json";
    std::string saved = Application::contentPath();
    Application::setContentPath(dir.string());
    const std::pair<const char*, const char*> cases[] = {
        {"textures/wall.png", "it is an image (a texture), not a material"},
        {"textures/step.wav", "it is a sound, not a material"},
        {"textures/bad.mat.json", "not valid JSON"},
    };
    for (auto [path, expected] : cases) {
        // Declared inside the loop, so each case starts with an empty reason.
        std::string why;
        EXPECT_FALSE(Assets::load(path, typeid(Material), &why)) << path;
        EXPECT_NE(why.find(expected), std::string::npos) << path << ": " << why;
    }
    Application::setContentPath(saved);
    Assets::clear();
    fs::remove_all(dir);
}

TEST(Mesh, AGltfModelReadsOnlyBuffersAndImagesInsideContent) {
    Sim sim;
    namespace fs = std::filesystem;
    fs::path outside = fs::temp_directory_path() / ("tx_render_outside_" + std::to_string(::getpid()));
    // The content folder sits one level below the temporary one, so "../../secret.bin", taken from
    // content/models, leads exactly to the file outside.
    fs::path dir = outside / "content";
    fs::create_directories(dir / "models");
    // The triangle's 36 bytes: (0,0,0) (1,0,0) (0,0,1).
    const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Both files hold the same valid triangle, so a refusal can only be due to where the file
    // lies, not to what is in it.
    for (const fs::path& p : {dir / "models/tri.bin", outside / "secret.bin"})
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(tri), sizeof tri);
    // The link's own path is inside content/ and has no dots; only following it shows that the
    // data lies outside.
    fs::create_symlink(outside / "secret.bin", dir / "models/link.bin");
    // Builds the same one-triangle model around a given buffer path; extra is inserted after the
    // buffers array, so it must start with its own comma.
    auto model = [](const std::string& uri, const std::string& extra) {
        return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
          "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                         "min": [0, 0, 0], "max": [1, 0, 1]}],
          "bufferViews": [{"buffer": 0, "byteLength": 36}],
          "buffers": [{"byteLength": 36, "uri": ")" +
               uri + "\"}]" + extra + "}";
    };
    std::ofstream(dir / "models/inside.gltf") << model("tri.bin", "");
    std::ofstream(dir / "models/dots.gltf") << model("../../secret.bin", "");
    std::ofstream(dir / "models/link.gltf") << model("link.bin", "");
    // An image outside content/ that the glTF reader's own file access would block on.
    ASSERT_EQ(::mkfifo((outside / "pipe.png").c_str(), 0600), 0);
    std::ofstream(dir / "models/image.gltf") << model("tri.bin", R"(, "images": [{"uri": "../../pipe.png"}])");
    std::string saved = Application::contentPath();
    Application::setContentPath(dir.string());
    EXPECT_TRUE(Assets::load<Mesh>("models/inside.gltf")) << sim.logText();
    // Nobody writes to the pipe, so opening it for reading would hang the test instead of failing
    // it.
    EXPECT_TRUE(Assets::load<Mesh>("models/image.gltf")) << "a mesh needs no image: " << sim.logText();
    for (const char* refused : {"models/dots.gltf", "models/link.gltf"}) {
        EXPECT_FALSE(Assets::load<Mesh>(refused)) << refused;
        EXPECT_TRUE(sim.logged(std::string("asset '") + refused)) << sim.logText();
    }
    EXPECT_TRUE(sim.logged("leads outside content/")) << sim.logText();
    Application::setContentPath(saved);
    Assets::clear();
    fs::remove_all(outside);
}

// ---- lines and text -------------------------------------------------------------------------
TEST(LineStrip, TwoPointCableFacesTheCameraAndBoundsCoverIt) {
    Sim sim;
    SceneObject& o = sim.spawn("Cable");
    auto& line = sim.add<LineStrip>(o);
    EXPECT_EQ(line.drawMesh(), nullptr);  // fewer than two points: nothing
    line.setPositionCount(2);
    line.setPosition(0, {0, 0, 0});
    line.setPosition(1, {0, 0, 4});
    line.setPosition(5, {9, 9, 9});  // out of range: ignored
    line.setWidth(0.2f, 0.2f);
    // The strip is built for a camera position, so prepare has to run after the points and width
    // are set and before the mesh is read.
    line.prepare({0, 5, 2});  // a camera above
    const Mesh* m = line.drawMesh();
    ASSERT_NE(m, nullptr);
    // Each point becomes two vertices, one on either side of the line, 0.2 apart.
    EXPECT_EQ(m->vertices().size(), 4u);
    // Seen from above, the strip spreads sideways (X), not up.
    EXPECT_NEAR(std::fabs(m->vertices()[0].x - m->vertices()[1].x), 0.2f, 1e-4f);
    EXPECT_NEAR(m->vertices()[0].y, m->vertices()[1].y, 1e-4f);
    EXPECT_GE(line.bounds().max().z, 4.0f);
}

TEST(TextMesh, TextBecomesGlyphQuadsAnchoredAsAsked) {
    Sim sim;
    SceneObject& o = sim.spawn("Label");
    auto& text = sim.add<TextMesh>(o);
    text.setText("12");
    text.anchor = TextMesh::Anchor::Center;
    text.prepare({});
    const Mesh* m = text.drawMesh();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertices().size(), 8u);  // two glyphs
    EXPECT_NEAR(m->bounds().center.x, 0, 0.1f);
    text.anchor = TextMesh::Anchor::TopLeft;
    // A changed anchor shows in the vertices only after another prepare. The mesh pointer fetched
    // earlier is used again, so this also relies on the mesh being rebuilt in place.
    text.prepare({});
    // Anchored at its top left, the text lies to the right of the origin and below it.
    EXPECT_GE(m->bounds().min().x, 0);
    EXPECT_LE(m->bounds().max().y, 1e-4f);
}

// ---- gizmos ---------------------------------------------------------------------------------
TEST(DebugDraw, ShapesAreClosedLineLists) {
    LineBuffer d;
    d.wireBox({0, 0, 0}, {2, 2, 2});
    // A box has 12 edges and each is a separate line of two vertices, hence 24. A size of 2 puts
    // each corner 1 from the centre on x.
    EXPECT_EQ(d.vertices().size(), 24u);
    for (const LineVertex& v : d.vertices())
        EXPECT_NEAR(std::fabs(v.position.x), 1, 1e-5f);
    d.clear();
    // The angle is the full opening, so the end radius is 10 * tan(45) = 10; read as a half angle,
    // 90 would have no finite radius.
    d.cone({0, 0, 0}, {0, 0, 10}, 90);  // radius 10 at the end
    float widest = 0;
    for (const LineVertex& v : d.vertices())
        widest = std::max(widest, std::fabs(v.position.x));
    EXPECT_NEAR(widest, 10, 1e-3f);
    d.clear();
    d.cone({0, 0, 0}, {}, 30);  // no direction: nothing
    EXPECT_TRUE(d.vertices().empty());
}

}  // namespace

namespace {

// Until scene files load, check that the demo room names only types and fields that exist.
TEST(DemoRoom, SceneFileNamesRegisteredTypesAndFields) {
    // The path is relative to the working directory, so the test finds the file only when started
    // from the repository root.
    std::ifstream in("content/scenes/room.json");
    ASSERT_TRUE(in) << "run from the repository root";
    Json scene = Json::parse(in);
    ASSERT_TRUE(scene["settings"].is_object());
    std::vector<std::string> errors;
    SceneLook::apply(scene["settings"], &errors);
    // The text after the check is evaluated only when the check fails, so errors[0] isn't read
    // from an empty list.
    EXPECT_TRUE(errors.empty()) << errors[0];
    SceneLook::reset();
    for (const Json& o : scene["objects"])
        for (const Json& c : o["components"]) {
            const TypeInfo* t = Registry::find(c["type"].get<std::string>());
            // Must be the asserting form: it leaves the test on an unknown type, before the null
            // pointer is used to look up fields.
            ASSERT_NE(t, nullptr) << c["type"];
            // Every key but "type" has to be a field of that type. Names alone are checked here; a
            // value of the wrong kind would pass.
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "type") {
                    EXPECT_NE(t->findField(it.key()), nullptr) << t->name << "." << it.key();
                }
        }
}

}  // namespace
