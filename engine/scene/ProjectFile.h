#pragma once
// content/project.json: tags, layers and their collision matrix, the physics step, the build
// list of scenes, and the raw sections other modules read (inputAxes, quality, navigation).
// The format is in docs/scenes.md.
#include <string>
#include <vector>

#include "engine/core/Project.h"

namespace tx {

class World;

/// Replaces `Project::settings()` with the file's. Faults are added as "FILE: /path: what"
/// lines and the value at fault keeps its default; false if the file is unreadable or not
/// JSON (the defaults then stay).
bool loadProjectSettings(const std::string& file, std::vector<std::string>& faults);
/// Gives `world` the project's fixed timestep.
void applyProjectSettings(World& world);

}  // namespace tx
