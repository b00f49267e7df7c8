#pragma once
// Scene helpers for tests: a content folder of a test's own, and scenes loaded from snippets.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/Sim.h"

namespace tx::test {

/// A fresh temporary folder that is the content folder while this lives. The asset cache and
/// the project settings start clean and are cleaned again afterwards.
class TempContent {
public:
    TempContent() {
        static std::atomic<int> counter{0};
        m_root = std::filesystem::temp_directory_path() /
                 ("tx-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        m_previous = Application::contentPath();
        Application::setContentPath(m_root.string());
        Assets::clear();
        Project::settings() = ProjectSettings{};
    }
    ~TempContent() {
        Assets::clear();
        Project::settings() = ProjectSettings{};
        Application::setContentPath(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    /// Writes `text` to `relative` under the folder, making folders on the way.
    void write(const std::string& relative, std::string_view text) const {
        std::filesystem::path p = m_root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    /// The path on disk of `relative` (as fault lines name it).
    std::string path(const std::string& relative) const { return (m_root / relative).string(); }

    /// Writes project.json and reads it into the project settings; returns its faults.
    std::vector<std::string> project(std::string_view text) const {
        write("project.json", text);
        std::vector<std::string> faults;
        loadProjectSettings(path("project.json"), faults);
        return faults;
    }

private:
    std::filesystem::path m_root;
    std::string m_previous;
};

/// Loads a scene snippet into the sim's world (its objects come to life at once); the faults.
inline std::vector<std::string> loadScene(Sim& sim, std::string_view json, const std::string& file = "test.json") {
    LoadReport report;
    if (auto scene = SceneLoader::parseText(json, file, report))
        SceneLoader::load(sim.world, *scene, file, report);
    return report.faults();
}

/// The object named `name`, active or not; nullptr if none.
inline SceneObject* objectNamed(Sim& sim, std::string_view name) {
    for (SceneObject* o : sim.world.objects())
        if (o->alive() && o->name() == name)
            return o;
    return nullptr;
}

}  // namespace tx::test
