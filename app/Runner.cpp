#include "app/Runner.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"

namespace tx::app {
namespace {
// Primitives made by code get the collider of their shape, as level designers expect.
const bool g_primitiveColliders [[maybe_unused]] = [] {
    setShapeColliderHook([](SceneObject& o, BasicShape type) {
        switch (type) {
            case BasicShape::Sphere: o.attach<SphereCollider>(); break;
            case BasicShape::Capsule:
            case BasicShape::Cylinder: o.attach<CapsuleCollider>(); break;
            case BasicShape::Quad: break;
            default: o.attach<BoxCollider>()->size = type == BasicShape::Plane ? Vector3(10, 0, 10) : Vector3::one;
        }
    });
    return true;
}();
}  // namespace

bool parseCommonOptions(Args& args, RunOptions& opt) {
    if (args.flag("--quiet"))
        Log::setQuiet(true);
    opt.gles = args.flag("--gles");
    std::string logFile = args.option("--log");
    if (!logFile.empty() && !Log::setFile(logFile)) {
        std::cerr << "tethrix: cannot write the log file " << logFile << "\n";
        return false;
    }
    opt.prefsPath = args.option("--prefs");
    // An unusable store still lets the game run (in memory); a path given by hand that cannot
    // be used is a mistake worth stopping for.
    if (!opt.prefsPath.empty() && !Preferences::open(opt.prefsPath)) {
        std::cerr << "tethrix: cannot use the preferences store " << opt.prefsPath << "\n";
        return false;
    }
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w > 0 &&
           h > 0 && w <= 8192 && h <= 8192;
}

bool loadReplay(const std::string& path, RunOptions& opt) {
    Recording recording;
    std::vector<std::string> errors;
    if (!loadRecording(path, recording, errors)) {
        for (const std::string& e : errors)
            std::cerr << "tethrix: " << e << "\n";
        return false;
    }
    opt.replay = std::make_shared<Replay>(std::move(recording));
    return true;
}

double nextFrameTime(const RunOptions& opt, double fallback) {
    return opt.replay ? opt.replay->nextFrameTime(fallback) : fallback;
}

// A scene name from the build list, or (on the command line only) a path to a scene file.
// Without content/project.json and without a scene, the world is whatever code builds.
bool startGame(World& world, const RunOptions& opt) {
    world.service<RenderSystem>();  // draws every frame, also a scene without a camera
    // The recorded screen size, so pixel positions mean what they meant.
    if (opt.replay && opt.replay->recording().screenWidth > 0)
        Screen::setSize(opt.replay->recording().screenWidth, opt.replay->recording().screenHeight);
    namespace fs = std::filesystem;
    const std::string project = Application::contentPath() + "/project.json";
    std::error_code ec;
    if (fs::exists(project, ec)) {
        std::vector<std::string> faults;
        loadProjectSettings(project, faults);
        for (const std::string& f : faults)
            Log::error(f);
        applyProjectSettings(world);
        if (auto* input = world.findService<InputSystem>())  // made before the axes were read
            input->setAxes(Project::settings().inputAxes);
    }
    if (opt.scene.empty()) {
        if (SceneManager::buildSceneCount() == 0)
            return true;
        return SceneManager::loadNow(world, 0);
    }
    if (int index = Project::buildIndexOf(opt.scene); index >= 0)
        return SceneManager::loadNow(world, index);
    if (fs::is_regular_file(opt.scene, ec))
        return SceneManager::loadFileNow(world, opt.scene);
    Log::error("no scene '" + opt.scene + "': it is neither a name in the build list of project.json nor a file");
    return false;
}
void beforeFrame(World& world, const RunOptions& opt) {
    if (opt.replay)
        opt.replay->feed(world);
}
void afterFrame(World&, const RunOptions&) {}
void finishGame(World& world, const RunOptions&) {
    for (SceneObject* o : world.objects())
        for (const auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->takesPart())
                World::guard(b, "appQuitting", [b] { b->appQuitting(); });
}

}  // namespace tx::app
