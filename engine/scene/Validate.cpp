/*
 * Checks content files without running them and gathers faults, hints and counts in one result.
 * The project file comes first, since its build list is needed to judge the scene files. Then each
 * scene, prefab or other named file is parsed and loaded according to its contents, and finally
 * the checks registered by other modules run on their own files. An empty file list means the
 * whole content folder; otherwise only the named files are checked besides the project file.
 */
#include "engine/scene/Validate.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/scene/ProjectFile.h"
#include "engine/scene/SceneLoader.h"

namespace tx {
namespace {
namespace fs = std::filesystem;

// A missing folder gives an empty list. Directory order is unspecified, so the paths are sorted to
// keep reports in the same order from run to run.
std::vector<std::string> jsonFilesUnder(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return out;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(it->path().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// Compares canonical forms, so "a/../b.json" and "b.json" match. The weak form also accepts a path
// whose last parts do not exist.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Counts the object itself and everything below it: a root with two children, one of which has a
// child, gives 4.
int countObjects(const SceneObject& o) {
    int n = 1;
    for (const Transform* c : o.transform().children())
        n += countObjects(c->sceneObject());
    return n;
}

struct ContentCheck {
    std::string relativePath;
    void (*check)(const std::string&, std::vector<std::string>&);
};
// Built on first use, so a check can be registered during static initialisation of another source
// file.
std::vector<ContentCheck>& contentChecks() {
    static std::vector<ContentCheck> checks;
    return checks;
}

}  // namespace

bool registerContentCheck(std::string relativePath,
                          void (*check)(const std::string& file, std::vector<std::string>& faults)) {
    contentChecks().push_back({std::move(relativePath), check});
    return true;
}

ValidateResult validateContent(const std::vector<std::string>& files) {
    ValidateResult result;
    LoadReport report;
    const fs::path content = Application::contentPath();
    const std::string projectFile = (content / "project.json").generic_string();

    std::vector<std::string> projectFaults;
    std::error_code ec;
    bool haveProject = fs::exists(projectFile, ec);
    if (haveProject) {
        loadProjectSettings(projectFile, projectFaults);
        for (std::string& f : projectFaults)
            report.add(std::move(f));
        ++result.files;
        for (size_t i = 0; i < Project::settings().scenes.size(); ++i) {
            const SceneEntry& s = Project::settings().scenes[i];
            std::string full;
            // Only a path that resolves to a missing file is reported here; an empty or
            // unresolvable one is passed over.
            if (!s.path.empty() && Assets::resolvePath(s.path, full) && !fs::exists(full, ec))
                report.add(cat(projectFile, ": /scenes/", i, "/path: no scene file '", s.path, "' under ",
                               content.generic_string()));
        }
    }

    // Named files are taken as given. The folder walk and its build list hints apply only when
    // none are named.
    std::vector<std::string> todo = files;
    if (todo.empty()) {
        for (const std::string& f : jsonFilesUnder(content / "scenes")) {
            todo.push_back(f);
            const auto& list = Project::settings().scenes;
            bool listed = std::any_of(list.begin(), list.end(), [&](const SceneEntry& s) {
                std::string full;
                return Assets::resolvePath(s.path, full) && sameFile(full, f);
            });
            // Without a project file there is no build list to compare with, so no hint is given.
            // An unlisted scene is a hint and not a fault, as it may still be loaded by path.
            if (haveProject && !listed)
                result.hints.push_back(f + ": in no entry of the build list (\"scenes\" in " + projectFile +
                                       "), so no scene change can reach it by name");
        }
        for (const std::string& f : jsonFilesUnder(content / "prefabs"))
            todo.push_back(f);
    }
    for (const std::string& file : todo) {
        // Already checked and counted above.
        if (haveProject && sameFile(file, projectFile))
            continue;
        if (std::any_of(contentChecks().begin(), contentChecks().end(), [&](const ContentCheck& c) {
                return sameFile(file, (content / c.relativePath).generic_string());
            }))
            continue;  // read by its own check below
        // Counted before it is opened, so a file that cannot be read or parsed still shows in the
        // total.
        ++result.files;
        // Found under content/ rather than named: a link out of it is not followed.
        if (std::string why; files.empty() && !Assets::isOpenableContentFile(file, why)) {
            report.add(file + ": cannot be read: " + why);
            continue;
        }
        std::optional<Json> json = SceneLoader::parseFile(file, report);
        if (!json)
            continue;
        // The kind is decided in this order: the file name project.json, then an "objects" member
        // for a scene, and anything else is tried as a prefab.
        if (fs::path(file).filename() == "project.json") {
            std::vector<std::string> faults;
            loadProjectSettings(file, faults);
            for (std::string& f : faults)
                report.add(std::move(f));
        } else if (json->is_object() && json->contains("objects")) {
            // A world that never comes to life: nothing in the scene runs while it is checked.
            World scratch;
            scratch.beginLoad();
            SceneLoader::load(scratch, *json, file, report, {.checkRequired = true});
            // Scenes add the objects created in the scratch world, prefabs the size of their tree,
            // so both end in one total.
            result.objects += static_cast<int>(scratch.objects().size());
        } else if (auto prefab = Prefab::load(file, report); prefab && prefab->root()) {
            result.objects += countObjects(*prefab->root());
        }
    }
    // Other modules' files, when the whole folder is checked or one of them is named.
    for (const ContentCheck& c : contentChecks()) {
        const std::string file = (content / c.relativePath).generic_string();
        bool named = std::any_of(files.begin(), files.end(), [&](const std::string& f) { return sameFile(f, file); });
        // In a full check an absent file is simply skipped, since a project need not have it. A
        // file named by the caller goes to its check even when it does not exist, so the check can
        // report that.
        if (!(files.empty() ? fs::exists(file, ec) : named))
            continue;
        ++result.files;
        std::vector<std::string> faults;
        c.check(file, faults);
        for (std::string& f : faults)
            report.add(std::move(f));
    }
    result.faults = report.faults();
    result.faultCount = report.total();
    return result;
}

}  // namespace tx
