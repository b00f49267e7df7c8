#pragma once
#include <functional>
// Scene changes: the build list in project.json names the scenes (name -> build index), and a
// load replaces the running scene at the end of the frame (frame step 8). Every object is
// destroyed, with turnedOff/removed, except those marked by `keepAcrossLoads`; then the
// new scene's objects come to life. Time scale and services (the listener's volume among
// them) belong to the world and carry over.
//
// Game code names scenes only through the build list: a name never becomes a file path.
// Paths are for the command line and tools (`loadFileNow`).
#include <string>
#include <string_view>

#include "engine/scene/World.h"

namespace tx {

/// The scene a world is showing. Rendering reads the scene's raw "settings" section here.
class ActiveScene : public Service {
public:
    explicit ActiveScene(World&) {}
    /// The file it was loaded from (on disk); empty for a world built in code.
    std::string file;
    Json settings = Json::object();
};

class SceneManager {
public:
    /// Called after every scene load, once the new objects are alive, with the scene file's
    /// "settings" object. Modules register one at start-up (the look of the scene, the
    /// navigation bake).
    using LoadedListener = std::function<void(World&, const Json& settings)>;
    static bool addLoadedListener(LoadedListener listener);

    /// Requests a single-scene load at the end of this frame, on the current world. An unknown
    /// name or an index outside the build list logs one line, keeps the current scene and
    /// returns false.
    static bool loadScene(std::string_view name);
    static bool loadScene(int buildIndex);
    /// Loads the active scene again from its file (at the end of this frame).
    static bool reloadActiveScene();
    static std::string activeSceneName();
    /// -1 for a scene outside the build list or a world built in code.
    static int activeSceneBuildIndex();
    static int buildSceneCount();

    // ---- at once, for start-up, tests and tools; not from inside a frame's steps
    /// Replaces the objects of `world` (survivors stay) with build scene `buildIndex`.
    static bool loadNow(World& world, int buildIndex);
    /// The same for a scene file on disk; its build index is found when the build list
    /// holds the same file.
    static bool loadFileNow(World& world, const std::string& file);
};

}  // namespace tx
