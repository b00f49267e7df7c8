/*
 * Reads the project's JSON file into fresh settings and then moves them over the global ones. A
 * reader walks the known sections in turn; bad input found on the way becomes a fault line in the
 * caller's list, and reading goes on. The layer table has to be filled before the collision and
 * query masks, because those sections name layers and the table turns the names into bit
 * positions. A separate call hands the timestep to a world.
 */
#include "engine/scene/ProjectFile.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace tx {
namespace {

class ProjectReader {
public:
    ProjectReader(std::string file, std::vector<std::string>& faults) : m_file(std::move(file)), m_faults(faults) {}

    void fault(const std::string& at, const std::string& message) {
        m_faults.push_back(m_file + ": " + at + ": " + message);
    }

    void read(const Json& j, ProjectSettings& s) {
        if (!j.is_object()) {
            fault("/", "expected an object of project settings, got " + detail::jsonKind(j));
            return;
        }
        if (j.contains("tags"))
            readTags(j["tags"], s);
        if (j.contains("layers"))
            readLayers(j["layers"], s);
        // Must come after readLayers: the names in the pairs are looked up in the table just
        // filled, or in the defaults if the file has no "layers".
        if (j.contains("collisionMatrix"))
            readCollisions(j["collisionMatrix"], s);
        if (j.contains("notQueried"))
            readNotQueried(j["notQueried"], s);
        if (j.contains("fixedTimestep")) {
            const Json& v = j["fixedTimestep"];
            float step = 0;
            // A number out of range is refused like a wrong type: 0.02 is taken, while 0 or 5
            // leaves the default step.
            if (detail::toFloat(v, step) && step >= 1e-4f && step <= 1)
                s.fixedTimestep = step;
            else
                fault("/fixedTimestep", "expected seconds between 0.0001 and 1, got " + detail::jsonKind(v));
        }
        if (j.contains("scenes"))
            readScenes(j["scenes"], s);
        // A slot is written only when its key is present, so a missing section keeps its default.
        for (auto [key, slot] :
             {std::pair{"inputAxes", &s.inputAxes}, {"quality", &s.quality}, {"navigation", &s.navigation}})
            if (j.contains(key))
                *slot = j[key];
        if (j.contains("inputAxes") && !s.inputAxes.is_array())
            fault("/inputAxes", "expected a list of axes, got " + detail::jsonKind(s.inputAxes));
        // The whole document is kept as well, including keys that nothing above looks at.
        s.raw = j;
    }

private:
    void readTags(const Json& j, ProjectSettings& s) {
        if (!j.is_array()) {
            fault("/tags", "expected a list of tag names, got " + detail::jsonKind(j));
            return;
        }
        // A "tags" list replaces the default tags instead of adding to them. The file's ["Enemy",
        // "Untagged", "Enemy"] gives Untagged, Enemy: duplicates are dropped without a fault.
        s.tags = {"Untagged"};  // every object starts with it
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string() || j[i].get<std::string>().empty()) {
                fault(cat("/tags/", i), "expected a tag name, got " + detail::jsonKind(j[i]));
                continue;
            }
            std::string tag = j[i].get<std::string>();
            if (std::find(s.tags.begin(), s.tags.end(), tag) == s.tags.end())
                s.tags.push_back(tag);
        }
    }

    void readLayers(const Json& j, ProjectSettings& s) {
        if (!j.is_object()) {
            fault("/layers", "expected {\"LayerName\": index 0..31}, got " + detail::jsonKind(j));
            return;
        }
        // Default names are cleared too; an empty string marks an unused slot.
        s.layers.fill("");
        s.layers[0] = "Default";
        for (auto& [name, index] : j.items()) {
            std::string at = "/layers/" + name;
            // Only JSON integers count, so 2.0 or "2" becomes -1 and fails the range check before
            // it could index the array.
            int64_t i = index.is_number_integer() ? index.get<int64_t>() : -1;
            if (name.empty() || i < 0 || i > 31) {
                fault(at, "expected a layer index 0..31, got " + detail::jsonKind(index));
            } else if (!s.layers[i].empty() && s.layers[i] != name && !(i == 0 && s.layers[0] == "Default")) {
                // The first name to claim a slot keeps it. Slot 0 is the exception while it still
                // holds the built-in Default, so {"World": 0} renames it.
                fault(at, cat("layer ", i, " is already named '", s.layers[i], "'"));
            } else {
                // A name may stand for one slot only, since lookups go by name. With {"Default":
                // 5} the built-in entry at 0 is blanked and slot 5 takes the name.
                auto same = std::find(s.layers.begin(), s.layers.end(), name);
                if (same != s.layers.end() && same - s.layers.begin() != i)
                    *same = "";
                s.layers[i] = name;
            }
        }
    }

    // Gives -1 for a non-string, an unknown name and the empty string; without the last test ""
    // would match the first unused slot.
    int layerIndex(const Json& name, ProjectSettings& s) {
        if (!name.is_string())
            return -1;
        auto it = std::find(s.layers.begin(), s.layers.end(), name.get<std::string>());
        return it == s.layers.end() || name.get<std::string>().empty() ? -1 : static_cast<int>(it - s.layers.begin());
    }

    void readCollisions(const Json& j, ProjectSettings& s) {
        if (!j.is_object() || !j.contains("ignore") || !j["ignore"].is_array()) {
            fault("/collisionMatrix",
                  "expected {\"ignore\": [[\"LayerA\", \"LayerB\"], ...]}, got " + detail::jsonKind(j));
            return;
        }
        const Json& pairs = j["ignore"];
        for (size_t i = 0; i < pairs.size(); ++i) {
            const Json& p = pairs[i];
            // -1 also stands for a malformed pair, so one test covers a wrong shape and an unknown
            // layer.
            int a = p.is_array() && p.size() == 2 ? layerIndex(p[0], s) : -1;
            int b = p.is_array() && p.size() == 2 ? layerIndex(p[1], s) : -1;
            if (a < 0 || b < 0) {
                fault(cat("/collisionMatrix/ignore/", i),
                      "expected a pair of layer names from \"layers\", got " + p.dump());
                continue;
            }
            // Both rows are cleared to keep the matrix symmetric: ignoring layers 3 and 5 drops
            // bit 5 from row 3 and bit 3 from row 5. The unsigned 1u keeps a shift by 31 well
            // defined.
            s.collides[a] &= ~(1u << b);
            s.collides[b] &= ~(1u << a);
        }
    }

    void readNotQueried(const Json& j, ProjectSettings& s) {
        if (!j.is_array()) {
            fault("/notQueried", "expected a list of layer names, got " + detail::jsonKind(j));
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            int layer = layerIndex(j[i], s);
            if (layer < 0)
                fault(cat("/notQueried/", i), "expected a layer name from \"layers\", got " + j[i].dump());
            else
                s.queriedLayers &= ~(1u << layer);
        }
    }

    void readScenes(const Json& j, ProjectSettings& s) {
        if (!j.is_array()) {
            fault("/scenes", "expected a list of {\"name\", \"path\"}, got " + detail::jsonKind(j));
            return;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& e = j[i];
            std::string at = cat("/scenes/", i);
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("path") ||
                !e["path"].is_string()) {
                fault(at,
                      "expected {\"name\": \"Level\", \"path\": \"scenes/level.json\"}, got " + detail::jsonKind(e));
                continue;
            }
            SceneEntry entry{e["name"].get<std::string>(), e["path"].get<std::string>()};
            std::string full;
            // The empty name is refused first, so the duplicate test further down cannot match a
            // placeholder, whose name is empty.
            if (entry.name.empty()) {
                fault(at + "/name", "a scene needs a name");
            } else if (!Assets::resolvePath(entry.path, full)) {
                fault(at + "/path",
                      "scene paths are relative to content/ and may not leave it, got \"" + entry.path + "\"");
            } else if (std::any_of(s.scenes.begin(), s.scenes.end(), [&](auto& o) { return o.name == entry.name; })) {
                fault(at + "/name", "the build list already has a scene named \"" + entry.name + "\"");
            } else {
                // Build indices are positions in this list; a dropped entry would shift the rest,
                // so faulty entries are reported and the others keep their place.
                s.scenes.push_back(std::move(entry));
                continue;
            }
            // With scenes named A, A and B, the second A becomes an empty entry at index 1 and B
            // stays at index 2.
            s.scenes.push_back({"", ""});
        }
        // Placeholders for faulty entries keep indices stable but can never be loaded by name.
    }

    std::string m_file;
    std::vector<std::string>& m_faults;
};

}  // namespace

bool loadProjectSettings(const std::string& file, std::vector<std::string>& faults) {
    LoadReport report;
    std::optional<Json> json = SceneLoader::parseFile(file, report);
    for (const std::string& f : report.faults())
        faults.push_back(f);
    if (!json)
        return false;
    // Reading starts from default settings, not the current ones, so nothing of an earlier project
    // survives in a section the new file leaves out.
    ProjectSettings s;
    ProjectReader(file, faults).read(*json, s);
    // Faults inside the file do not stop the replacement or change the result; callers learn of
    // them from the list alone.
    Project::settings() = std::move(s);
    return true;
}

void applyProjectSettings(World& world) {
    // Copies the value as it is now; a later change of the settings needs another call to reach
    // the world.
    world.time().physicsDelta = Project::settings().fixedTimestep;
}

}  // namespace tx
