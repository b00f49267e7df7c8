/*
 * Swaps the contents of a world for those of a scene file. loadScene and reloadActiveScene work on
 * the current world, check what they can at once and queue the swap for the end of the frame;
 * loadNow and loadFileNow do it immediately. Both paths meet in replaceScene, which parses, clears
 * the world, records the new scene's identity and settings, loads the objects and then calls the
 * listeners. The listener list is shared by all worlds.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneLoader.h"

namespace tx {
namespace {

// A function-local static is built on first use, so a listener can be registered even while other
// globals are still being initialised.
std::vector<SceneManager::LoadedListener>& loadedListeners() {
    static std::vector<SceneManager::LoadedListener> listeners;
    return listeners;
}

// With three scenes, 0 to 2 pass and 3 or -1 is logged and refused.
bool inBuildList(int index) {
    int count = SceneManager::buildSceneCount();
    if (index >= 0 && index < count)
        return true;
    Log::error(count == 0 ? cat("cannot load scene ", index, ": the build list in project.json is empty")
                          : cat("cannot load scene ", index, ": the build list has scenes 0 to ", count - 1,
                                "; the current scene stays"));
    return false;
}

World* currentWorld(const char* what) {
    World* w = World::current();
    if (!w)
        Log::error(std::string(what) + ": there is no running world");
    return w;
}

// Parses first: a file that cannot be read leaves the running scene as it is.
bool replaceScene(World& world, const std::string& file, const std::string& name, int index) {
    LoadReport report;
    std::optional<Json> json = SceneLoader::parseFile(file, report);
    if (!json) {
        report.log();
        // On the first load there is no scene to keep showing.
        Log::error("scene '" + name + "' was not loaded" +
                   (world.sceneName.empty() && world.objects().empty() ? std::string() : "; the current scene stays"));
        return false;
    }
    // The old scene is gone from here on. Faults in single objects no longer stop the swap; they
    // are collected in the report and the result is still true.
    world.removeAllObjects(true);
    world.sceneName = name;
    world.sceneBuildIndex = index;
    // Name, index, file and settings are set before the objects load, so code that runs as they
    // come to life already sees the new scene.
    ActiveScene& active = world.service<ActiveScene>();
    active.file = file;
    const Json* settings = json->is_object() && json->contains("settings") ? &(*json)["settings"] : nullptr;
    // Missing settings, or settings that are not an object, become an empty object, so listeners
    // always receive an object.
    active.settings = settings && settings->is_object() ? *settings : Json::object();
    World* previous = World::current();
    world.makeCurrent();  // the new objects' `created` may use Time, find ...
    SceneLoader::load(world, *json, file, report);
    for (const auto& listener : loadedListeners())
        listener(world, active.settings);
    if (Trace::on())
        Trace::note("scene loaded: " + active.file);
    report.log();
    // Without a previous world, this one stays current.
    if (previous)
        previous->makeCurrent();
    return true;
}

}  // namespace

bool SceneManager::addLoadedListener(LoadedListener listener) {
    loadedListeners().push_back(std::move(listener));
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    World* w = currentWorld("loadScene");
    if (!w)
        return false;
    int index = Project::buildIndexOf(name);
    if (index < 0) {
        Log::error("cannot load scene '" + std::string(name) +
                   "': it is not in the build list of project.json; the current scene stays");
        return false;
    }
    return loadScene(index);
}

bool SceneManager::loadScene(int buildIndex) {
    World* w = currentWorld("loadScene");
    if (!w || !inBuildList(buildIndex))
        return false;
    if (Trace::on())
        Trace::note("scene change to '" + Project::settings().scenes[static_cast<size_t>(buildIndex)].name + "'");
    // True means only that the change is queued: the caller goes on in the old scene, and loadNow
    // can still fail later.
    w->requestEndOfFrame([w, buildIndex] { loadNow(*w, buildIndex); });
    return true;
}

bool SceneManager::reloadActiveScene() {
    World* w = currentWorld("reloadActiveScene");
    if (!w)
        return false;
    if (w->sceneBuildIndex >= 0)
        return loadScene(w->sceneBuildIndex);
    const ActiveScene* active = w->findService<ActiveScene>();
    if (!active || active->file.empty()) {
        Log::error("cannot reload the scene: this world was not loaded from a scene file");
        return false;
    }
    // Copied because the request runs later and must not depend on the service's own string.
    std::string file = active->file;
    w->requestEndOfFrame([w, file] { loadFileNow(*w, file); });
    return true;
}

std::string SceneManager::activeSceneName() {
    World* w = World::current();
    return w ? w->sceneName : "";
}
int SceneManager::activeSceneBuildIndex() {
    World* w = World::current();
    return w ? w->sceneBuildIndex : -1;
}
int SceneManager::buildSceneCount() {
    return static_cast<int>(Project::settings().scenes.size());
}

bool SceneManager::loadNow(World& world, int buildIndex) {
    if (!inBuildList(buildIndex))
        return false;
    const SceneEntry& entry = Project::settings().scenes[buildIndex];
    std::string file;
    std::string why;
    // An entry must pass both steps, path resolution and then file lookup, before the running
    // scene is touched.
    if (!Assets::resolvePath(entry.path, file)) {
        Log::error("scene '" + entry.name + "': its path '" + entry.path + "' must lie under content/");
        return false;
    }
    if (!Assets::locateFile(entry.path, file, why)) {
        Log::error("scene '" + entry.name + "': " + entry.path + " " + why);
        return false;
    }
    return replaceScene(world, file, entry.name, buildIndex);
}

bool SceneManager::loadFileNow(World& world, const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Canonical paths make different spellings match, such as "a/../b.json" and "b.json". The
    // error_code overload reports file system errors without throwing.
    fs::path wanted = fs::weakly_canonical(file, ec);
    const auto& scenes = Project::settings().scenes;
    for (size_t i = 0; i < scenes.size(); ++i) {
        std::string full;
        if (Assets::resolvePath(scenes[i].path, full) && fs::weakly_canonical(full, ec) == wanted)
            return replaceScene(world, file, scenes[i].name, static_cast<int>(i));
    }
    // A file outside the build list is named after its stem, "test" for "levels/test.json". Index
    // -1 makes reloadActiveScene go by file instead of by index.
    return replaceScene(world, file, fs::path(file).stem().string(), -1);
}

}  // namespace tx
