#pragma once
// `play --watch`: a save under content/ reloads the running scene. The scene is validated
// first; a broken save prints its fault lines and the running scene stays. The player keeps
// their place and view where they still fit.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace tx::app {

class LiveReload {
public:
    /// The files looked at: scenes, prefabs, materials and state graphs (.json) under `content`.
    explicit LiveReload(std::string content);
    /// The watched files saved (or added, or removed) since the last call; the first call only
    /// takes note of what is there.
    std::vector<std::string> changed();
    /// Validates the scene `world` shows and, without a fault, loads it again, the player at
    /// their old place and view if they fit there. Returns the fault lines (nothing loaded then).
    /// Call between frames.
    std::vector<std::string> reload(World& world);

private:
    std::string m_content;
    std::map<std::string, std::filesystem::file_time_type> m_seen;
    bool m_first = true;
};

}  // namespace tx::app
