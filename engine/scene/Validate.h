#pragma once
// The level designer's check: every fault of project.json, scenes and prefabs, with its file
// and JSON path, without running any of the content.
#include <string>
#include <vector>

namespace tx {

struct ValidateResult {
    std::vector<std::string> faults;  // a file's past the first hundred end in "and N more"
    size_t faultCount = 0;            // every fault, also those counted in such a line
    /// Not faults, but likely slips (a scene file no build list entry names).
    std::vector<std::string> hints;
    int files = 0;
    int objects = 0;
};

/// Checks `files` (scene, prefab or project files on disk); with none, project.json and every
/// scene and prefab under the content folder. project.json is always read first, so layer and
/// tag names resolve. Scenes are also checked for `required` fields they leave empty.
ValidateResult validateContent(const std::vector<std::string>& files = {});

/// A content file of another module's own format that `validate` reads too, by its path under
/// content/ ("ads/settings.json"): `check` gets the path on disk and adds "FILE: /path: ..."
/// lines. Returns true, for a static registration in the module's .cpp file.
bool registerContentCheck(std::string relativePath,
                          void (*check)(const std::string& file, std::vector<std::string>& faults));

}  // namespace tx
