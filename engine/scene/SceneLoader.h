#pragma once
// Scene and prefab files: JSON objects with their transforms, components and configured
// fields (the format is documented for level designers in docs/scenes.md).
//
// Loading never throws and never stops at the first fault: each fault becomes one line
// "FILE: /json/path: what is wrong", the object keeps going without the bad value (the field
// at its construction default), and the rest of the file loads.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/World.h"

namespace tx {

/// The faults found while reading files, in the order found, each reported once.
class LoadReport {
public:
    void add(std::string line);
    const std::vector<std::string>& faults() const { return m_faults; }
    bool ok() const { return m_faults.empty(); }
    /// Writes every fault to the engine log as an error.
    void log() const;

private:
    std::vector<std::string> m_faults;
    std::set<std::string> m_seen;
};

struct LoadOptions {
    /// Also report fields a class marks `required` that the file leaves empty (`validate`).
    bool checkRequired = false;
};

/// A template read from a prefab file. Its objects live in a world of their own that never
/// comes to life, so nothing in a template runs; `instantiate(*prefab.root())` makes a live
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

    /// Reads a prefab file (a path on disk, used as the fault prefix) into a new template.
    /// nullptr only when the file cannot be read or is not JSON; other faults go to `report`.
    static std::shared_ptr<Prefab> load(const std::string& file, LoadReport& report, LoadOptions options = {});

private:
    friend class FileReader;
    std::unique_ptr<World> m_world;
    Ref<SceneObject> m_root;
    std::vector<std::pair<std::string, Ref<SceneObject>>> m_ids;
    bool m_isScene = false;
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
