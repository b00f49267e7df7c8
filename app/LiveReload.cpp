/*
 * Watches the content files by their write times and loads the running scene again in place.
 * `changed` compares a fresh listing with the one kept from the call before; `reload` does not use
 * that listing and works from the world alone. A reload drops the cached assets, validates the
 * scene file, notes the player's pose, loads, and puts the pose back if the new scene leaves room
 * for it. An empty result from `reload` means the scene was loaded, even if the player was not put
 * back.
 */
#include "app/LiveReload.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Validate.h"
#include "game/player/FP_CameraLook.h"

namespace tx::app {
namespace fs = std::filesystem;

LiveReload::LiveReload(std::string content) : m_content(std::move(content)) {}

// Lists new and altered files first, then removed ones, each group in path order. With a and b
// seen before, and now a with another time plus a new c, the result is a, c, b.
std::vector<std::string> LiveReload::changed() {
    std::map<std::string, fs::file_time_type> now;
    std::error_code ec;
    for (const char* folder : {"scenes", "prefabs", "materials", "graphs"}) {
        const fs::path root = fs::path(m_content) / folder;
        // A project need not have all four folders.
        if (!fs::is_directory(root, ec))
            continue;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && it->path().extension() == ".json")
                now[it->path().generic_string()] = it->last_write_time(ec);
    }
    std::vector<std::string> out;
    // On the first call `m_seen` is empty, so without this test every file would be reported as
    // new.
    if (!m_first) {
        // Any different time counts, also an older one, as when a file is replaced by an earlier
        // copy.
        for (const auto& [file, time] : now)
            if (auto old = m_seen.find(file); old == m_seen.end() || old->second != time)
                out.push_back(file);
        for (const auto& [file, time] : m_seen)
            if (!now.contains(file))
                out.push_back(file);
    }
    m_first = false;
    // The new listing replaces the old even if the caller does nothing with the result, so a
    // change is reported once.
    m_seen = std::move(now);
    return out;
}

namespace {
struct Pose {
    bool found = false;
    Vector3 position;
    Quaternion rotation;
    bool hasView = false;
    Quaternion view;  // the camera under the player, relative to its parent
    bool hasPitch = false;
    float pitch = 0;  // the look behaviour keeps its own, and turns the head to it every frame
};

SceneObject* playerOf(World& world) {
    return world.findTagged("Player");
}

// Without a player `found` stays false and nothing is restored later. A camera that is not below
// the player is left out, as it does not follow their view.
Pose poseOf(World& world) {
    Pose p;
    SceneObject* player = playerOf(world);
    if (!player)
        return p;
    p.found = true;
    p.position = player->transform().position();
    p.rotation = player->transform().rotation();
    if (SceneObject* cam = world.findTagged("MainCamera"); cam && cam->transform().isBelow(player->transform())) {
        p.hasView = true;
        p.view = cam->transform().localRotation();
    }
    if (auto* look = player->componentBelow<FP_CameraLook>()) {
        p.hasPitch = true;
        p.pitch = look->Pitch();
    }
    return p;
}

// Nothing solid of the new scene, other than the player, where the player's capsule would stand.
bool fits(SceneObject& player, Vector3 at) {
    // Used when the player has no CapsuleMover.
    float radius = 0.4f, height = 1.8f;
    if (auto* mover = player.componentBelow<CapsuleMover>()) {
        radius = mover->radius;
        height = mover->height;
    }
    std::vector<Collider*> hits;
    // Distance from the capsule's middle to the centres of its end spheres: 1.8 * 0.5 - 0.4 = 0.5.
    // A capsule shorter than twice its radius gives 0, so all three tests fall on one point.
    const float half = std::max(0.0f, height * 0.5f - radius);
    for (float dy : {-half, 0.0f, half}) {
        // The radius is cut to 0.9 of its size (0.4 becomes 0.36), so a floor or wall the player
        // merely touches does not count as blocking.
        Physics::overlapSphere(at + Vector3(0, dy, 0), radius * 0.9f, hits, LayerMask::queried(), Triggers::Skip);
        for (Collider* c : hits)
            if (!c->transform().isBelow(player.transform()))
                return false;
    }
    return true;
}
}  // namespace

std::vector<std::string> LiveReload::reload(World& world) {
    const ActiveScene* active = world.findService<ActiveScene>();
    if (!active || active->file.empty())
        return {"live reload: the running scene has no file to load again"};
    const std::string file = active->file;
    const int buildIndex = world.sceneBuildIndex;
    // A save changes what a path holds: read every file afresh. Running objects keep theirs.
    Assets::clear();
    const bool quiet = Log::quiet();
    // The faults go back to the caller as lines. The old setting is restored afterwards, so a run
    // started with --quiet stays quiet.
    Log::setQuiet(true);
    ValidateResult check = validateContent({file});
    Log::setQuiet(quiet);
    if (!check.faults.empty())
        return check.faults;

    // Taken before the load, which brings in a new player; for the same reason the player is
    // looked up again below.
    const Pose before = poseOf(world);
    // A scene from the build list is loaded by its index, one started from a path by its file.
    bool loaded = buildIndex >= 0 ? SceneManager::loadNow(world, buildIndex) : SceneManager::loadFileNow(world, file);
    if (!loaded)
        return {"live reload: " + file + " could not be loaded again"};
    SceneObject* player = playerOf(world);
    if (!before.found || !player)
        return {};
    // The overlap tests in `fits` must see the new scene's colliders where its transforms put
    // them.
    Physics::syncTransforms();
    if (!fits(*player, before.position)) {
        Log::info("live reload: the player no longer fits where they stood; they start where the scene puts them");
        return {};
    }
    player->transform().setPose(before.position, before.rotation);
    if (before.hasView)
        if (SceneObject* cam = world.findTagged("MainCamera"); cam && cam->transform().isBelow(player->transform()))
            cam->transform().setLocalRotation(before.view);
    // Restoring the camera's rotation alone would not last: the look behaviour would turn the head
    // to its own pitch in the next frame.
    if (before.hasPitch)
        if (auto* look = player->componentBelow<FP_CameraLook>())
            look->setPitch(before.pitch);
    Physics::syncTransforms();
    return {};
}

}  // namespace tx::app
