#pragma once
// Starts a scene of the build list the way `tethrix run SCENE` does (app/Runner.cpp's
// startGame): the render service, the project settings, the input axes, then the scene.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneManager.h"

namespace tx::test {

/// False (with the reason in the log) if the project or the scene cannot be loaded.
inline bool startBuildListScene(World& world, const std::string& scene) {
    Application::setHeadless(true);
    world.service<RenderSystem>();
    std::vector<std::string> faults;
    loadProjectSettings(Application::contentPath() + "/project.json", faults);
    for (const std::string& f : faults)
        Log::error(f);
    applyProjectSettings(world);
    if (auto* input = world.findService<InputSystem>())
        input->setAxes(Project::settings().inputAxes);
    int index = Project::buildIndexOf(scene);
    if (index < 0) {
        Log::error("no scene '" + scene + "' in the build list");
        return false;
    }
    return faults.empty() && SceneManager::loadNow(world, index);
}

}  // namespace tx::test
