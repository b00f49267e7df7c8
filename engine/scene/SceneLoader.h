#pragma once
// Scene and prefab files: JSON objects with their transforms, components and configured
// fields (the format is documented for level designers in docs/scenes.md).
//
// Loading never throws and never stops at the first fault: each fault becomes one line
// "FILE: /json/path: what is wrong", the object keeps going without the bad value (the field
// at its construction default), and the rest of the file loads.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/scene/World.h"

namespace tx {

/// What one load may ask for. A load is a scene or prefab file with every prefab it pulls in;
/// past a limit the rest is left out with one fault line.
inline constexpr size_t kMaxObjectsPerLoad = 100'000;  // the largest real level has a few thousand
inline constexpr size_t kMaxFaultsPerFile = 100;       // then "FILE: and N more fault(s)"
inline constexpr size_t kMaxFaultLine = 1000;          // characters

/// The faults found while reading files, in the order found, each reported once. A file's
/// faults past the first hundred are counted in one last line of that file.
class LoadReport {
public:
    void add(std::string line);
    const std::vector<std::string>& faults() const { return m_faults; }
    /// Every fault, also those counted in an "and N more" line.
    size_t total() const { return m_total; }
    bool ok() const { return m_faults.empty(); }
    /// Writes every fault to the engine log as an error.
    void log() const;

private:
    struct PerFile {
        size_t count = 0;
        size_t moreAt = 0;  // 1 + the index of its "and N more" line, 0 before there is one
    };
    std::vector<std::string> m_faults;
    std::set<std::string> m_seen;
    std::map<std::string, PerFile> m_files;
    size_t m_total = 0;
};

/// "; did you mean 'speed'?" when `wrong` is a near miss of one of `names`, else empty.
std::string didYouMean(std::string_view wrong, const std::vector<std::string>& names);
/// What is wrong with `name` as a scene to load: empty when the build list of project.json
/// has it (or the list is empty, as in a test), else the fault in words with a did-you-mean,
/// or the name a file path stands for.
std::string sceneNameFault(const std::string& name);
/// "; did you mean 'animations/door_open.clip.json'?" for a path under content/ that names no
/// file when a file of a close name lies in the same folder, else empty.
std::string didYouMeanFile(const std::string& path);

struct LoadOptions {
    /// Also report fields a class marks `required` that the file leaves empty (`validate`).
    bool checkRequired = false;
};

/// A template read from a prefab file. Its objects live in a world of their own that never
/// comes to life, so nothing in a template runs; `spawn(*prefab.root())` makes a live
/// copy. Loaded once per path through `Assets` (`Assets::load<Prefab>("prefabs/x.json")`).
class Prefab : public Asset {
public:
    ~Prefab() override;
    /// The template's root; empty if the file held no usable object.
    SceneObject* root() const { return m_root.get(); }
    /// The template object that has `id` in the prefab file, or nullptr.
    SceneObject* findById(std::string_view id) const;
    /// The file is a scene (it has "objects"): the entry that named it is at fault, not the file.
    bool isScene() const { return m_isScene; }
    /// False if a load limit left part of the file out.
    bool complete() const { return m_complete; }

    /// Reads a prefab file (a path on disk, used as the fault prefix) into a new template.
    /// nullptr only when the file cannot be read or is not JSON; other faults go to `report`.
    static std::shared_ptr<Prefab> load(const std::string& file, LoadReport& report, LoadOptions options = {});

private:
    friend class FileReader;
    std::unique_ptr<World> m_world;
    Ref<SceneObject> m_root;
    std::vector<std::pair<std::string, Ref<SceneObject>>> m_ids;
    bool m_isScene = false;
    bool m_complete = true;
    long m_cutInLoad = 0;      // the load in which a limit cut it short
    std::string m_cutReason;   // the limit
    size_t m_objectCount = 0;  // in the template, root included
};

class SceneLoader {
public:
    /// Adds the objects of a scene file to `world`; they come to life together, in file order,
    /// once every field is set. Returns false, adding nothing, when the file cannot be read or
    /// is not JSON.
    static bool loadFile(World& world, const std::string& file, LoadReport& report, LoadOptions options = {});
    /// The same for a parsed scene; `file` prefixes the fault lines.
    static void load(World& world, const Json& scene, const std::string& file, LoadReport& report,
                     LoadOptions options = {});

    /// Reads and parses a JSON file; nullopt after adding the fault (with line and column
    /// for a syntax error).
    static std::optional<Json> parseFile(const std::string& file, LoadReport& report);
    static std::optional<Json> parseText(std::string_view text, const std::string& file, LoadReport& report);
};

}  // namespace tx
