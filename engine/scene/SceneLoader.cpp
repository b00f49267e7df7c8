/*
 * Turns scene and prefab JSON into objects of a World and collects faults in a LoadReport. A
 * reader per file works in passes: it creates objects and components, links parents, fills in
 * fields, and optionally checks the result. A prefab named on the way goes through the asset
 * cache, whose loader starts another reader on a template world, and the instance is then copied
 * from that template. Nesting depth, object count, the prefab chain and the current report live in
 * file-level globals that scope guards maintain, so loads must not run on several threads at once.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/scene/SceneSettings.h"

namespace tx {

// ---- LoadReport --------------------------------------------------------------------------
void LoadReport::add(std::string line) {
    if (line.size() > kMaxFaultLine)  // the parts were cut already; this is the last guard
        line = clipped(line, kMaxFaultLine);
    // Compared after the cut, so two long lines that differ only past the limit count as one
    // fault.
    if (!m_seen.insert(line).second)
        return;
    ++m_total;
    // The file is what comes before the first ": "; past the cap a file's lines become one.
    std::string file = line.substr(0, line.find(": "));
    // A line without ": " has no file part, and the whole line then serves as the key.
    PerFile& f = m_files[file];
    if (++f.count <= kMaxFaultsPerFile) {
        m_faults.push_back(std::move(line));
        return;
    }
    std::string more = cat(file, ": and ", f.count - kMaxFaultsPerFile, " more fault(s)");
    // moreAt is the index plus one, so 0 can mean "no summary yet". If 20 lines are stored, the
    // summary goes to index 20 and moreAt is 21. Later faults of the file rewrite that line in
    // place, which works only while nothing is removed from or inserted into the middle of
    // m_faults.
    if (f.moreAt == 0) {
        f.moreAt = m_faults.size() + 1;
        m_faults.push_back(std::move(more));
    } else {
        m_faults[f.moreAt - 1] = std::move(more);
    }
}
void LoadReport::log() const {
    for (const std::string& f : m_faults)
        Log::error(f);
}

namespace {

// Objects deeper than this, counting "children" and prefab files alike, are a broken file
// rather than a level (and the reader's recursion stays far from the end of the stack).
constexpr int kMaxNesting = 200;

// Prefab files being read, outermost first: a prefab that names one of them is a cycle.
std::vector<std::string> g_prefabChain;
// One load is a scene or prefab read with every prefab it pulls in. Its objects are counted
// across all of them, so prefabs that place each other twice cannot ask for 2^30 objects.
long g_loadSerial = 0;
// Shared by the readers of one load. The outermost LoadScope resets it, and nested prefab reads
// add to the same counts.
struct LoadState {
    int open = 0;        // loads in progress, the outermost first
    long serial = 0;     // which load this is
    size_t objects = 0;  // made so far, templates and their copies alike
    int depth = 0;       // nesting of the object whose prefab is being read
    bool budgetReported = false;
    long refusals = 0;      // objects left out by a limit: a template that saw one is incomplete
    std::string cutReason;  // the first limit met
};
LoadState g_load;

// Opened by scene and prefab loads, nested ones included. Only the outermost finds open at 0 and
// starts a new state with a new serial; the 1 it assigns stands for the increment that the
// assignment overwrites. Inner scopes just move the counter.
struct LoadScope {
    LoadScope() {
        if (g_load.open++ == 0)
            g_load = LoadState{1, ++g_loadSerial};
    }
    ~LoadScope() { --g_load.open; }
};
// Sets the depth a nested reader takes as its base and puts the old one back, so the next prefab
// named in the same file starts from the right level.
struct DepthScope {
    int saved;
    explicit DepthScope(int depth) : saved(g_load.depth) { g_load.depth = depth; }
    ~DepthScope() { g_load.depth = saved; }
};

/// "a.json -> b.json -> ...": the prefab chain being read, for a limit's fault line; of a
/// long chain, the outermost file and the last few.
std::string chainText() {
    std::string s;
    const size_t n = g_prefabChain.size();
    for (size_t i = 0; i < n; ++i) {
        if (i == 1 && n > 6) {
            s += cat(" -> (", n - 5, " more)");
            i = n - 5;
        }
        s += (i > 0 ? " -> " : "") + clipped(g_prefabChain[i]);
    }
    return s;
}
// Where the faults of prefabs loaded on the way go; outside any load they are logged.
std::vector<LoadReport*> g_reports;

// Keeps a pointer, so the report must outlive the scope. The innermost one receives the faults of
// a prefab that the asset cache loads.
struct ReportScope {
    explicit ReportScope(LoadReport& r) { g_reports.push_back(&r); }
    ~ReportScope() { g_reports.pop_back(); }
};
// Marks a file as being read until the scope ends, by an exception too; loadPrefab searches this
// chain for cycles.
struct ChainScope {
    explicit ChainScope(const std::string& file) { g_prefabChain.push_back(file); }
    ~ChainScope() { g_prefabChain.pop_back(); }
};

/// A key as a JSON pointer segment ("#eyes/Light" -> "#eyes~1Light").
std::string pointerSegment(std::string_view key) {
    // Escaping "/" matters beyond looks: faultedAtOrBelow takes a "/" in a path as the start of a
    // child. The key is clipped first, so an escape is not cut in half.
    std::string s;
    for (char c : clipped(key))
        s += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return s;
}

/// "; did you mean 'speed'?" for a near miss, else empty.
template <class Names>
std::string suggestion(std::string_view wrong, const Names& names) {
    // A name far longer than any known one is no near miss, and measuring it would cost
    // its length times every name's.
    size_t longest = 0;
    for (const auto& n : names)
        longest = std::max(longest, std::string_view(n).size());
    // With a longest known name of 8 characters, anything over 18 is given up on.
    if (wrong.size() > 2 * longest + 2)
        return "";
    std::string best;
    // One more than the distance still accepted, since the test below is strict. A wrong name of 4
    // letters may be 2 edits away, one of 12 letters 4.
    size_t bestDistance = std::max<size_t>(2, wrong.size() / 3) + 1;
    for (const auto& n : names) {
        std::string_view name(n);
        // The difference in length is a lower bound for the edit distance, so a name that cannot
        // win skips the costly call.
        size_t gap = name.size() > wrong.size() ? name.size() - wrong.size() : wrong.size() - name.size();
        if (gap >= bestDistance)
            continue;  // cannot come closer than the best so far
        size_t d = editDistance(wrong, n);
        // Strictly closer, so among equally near names the first one stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best.empty() ? "" : "; did you mean '" + best + "'?";
}

/// The build list's name for a scene given by its file path ("scenes/duct.json" -> "Duct").
std::optional<std::string> scenePathNamed(const std::string& text) {
    // Text with neither a folder nor the extension is taken for a plain name, not a path.
    if (!text.ends_with(".json") && text.find('/') == std::string::npos)
        return std::nullopt;
    // Either path may be the longer one: "duct.json" and "content/scenes/duct.json" both match
    // "scenes/duct.json". The added "/" ties the match to whole folder and file names, so
    // "duct.json" does not match "scenes/airduct.json".
    for (const SceneEntry& e : Project::settings().scenes)
        if (e.path == text || e.path.ends_with("/" + text) || text.ends_with("/" + e.path))
            return e.name;
    return std::nullopt;
}

std::vector<std::string> componentNames() {
    std::vector<std::string> out;
    for (const TypeInfo* t : Registry::all())
        if (t->isComponent)
            out.push_back(t->name);
    return out;
}

using namespace std::string_view_literals;
constexpr std::string_view kObjectKeys[] = {"id"sv,       "name"sv,       "tag"sv,       "layer"sv,
                                            "active"sv,   "static"sv,     "transform"sv, "parent"sv,
                                            "children"sv, "components"sv, "prefab"sv,    "overrides"sv};
constexpr std::string_view kOverrideObjectKeys[] = {"name"sv,   "tag"sv,    "layer"sv,
                                                    "active"sv, "static"sv, "transform"sv};

// Counts the object and everything below it. Prefab::load stores the result as the price of one
// instance.
size_t countObjects(const SceneObject& o) {
    size_t n = 1;
    for (const Transform* c : o.transform().children())
        n += countObjects(c->sceneObject());
    return n;
}

template <class Keys>
bool isOneOf(std::string_view key, const Keys& keys) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace

std::string didYouMean(std::string_view wrong, const std::vector<std::string>& names) {
    return suggestion(wrong, names);
}

std::string didYouMeanFile(const std::string& path) {
    std::string full;
    std::error_code ec;
    // No hint for a path outside content/, and none if the file exists, as the name was not the
    // problem then.
    if (!Assets::resolvePath(path, full) || std::filesystem::exists(full, ec))
        return "";
    const std::filesystem::path folder = std::filesystem::path(full).parent_path();
    std::vector<std::string> names;
    // Opening and stepping through the folder use error codes, so a missing or unreadable folder
    // ends the loop instead of throwing. The cap on names bounds the comparing in huge folders.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (names.size() < 10'000 && it->is_regular_file(ec))
            names.push_back(it->path().filename().string());
    std::string hint = suggestion(std::filesystem::path(path).filename().string(), names);
    if (hint.empty())
        return "";
    const std::string dir = std::filesystem::path(path).parent_path().generic_string();
    // The suggestion holds only a file name, so the folder is put back behind the opening quote:
    // "; did you mean 'duct.json'?" becomes "; did you mean 'scenes/duct.json'?".
    const size_t quote = hint.find('\'') + 1;
    return hint.substr(0, quote) + (dir.empty() ? "" : dir + "/") + hint.substr(quote);
}

// Returns an empty string when the name is fine, and also when the project has no build list to
// check against. The list is asked before the path test, so a scene whose listed name looks like a
// path is accepted.
std::string sceneNameFault(const std::string& name) {
    const auto& scenes = Project::settings().scenes;
    if (scenes.empty())
        return "";
    if (name.empty())
        return "is empty: name a scene of the build list";
    if (Project::buildIndexOf(name) >= 0)
        return "";
    if (std::optional<std::string> named = scenePathNamed(name))
        return "\"" + clipped(name) + "\" is a file path; name the scene as the build list does: '" + *named + "'";
    std::vector<std::string> names;
    for (const SceneEntry& e : scenes)
        names.push_back(e.name);
    return "no scene '" + clipped(name) + "' in the build list of project.json" + suggestion(name, names);
}

// ---- FileReader: one scene or prefab file --------------------------------------------------
/// Reads one file's objects into a world. "#id" references are scoped to the file: a prefab's
/// ids never clash with the scene's. Objects are made first and configured second, so a
/// reference may name an object further down the file.
class FileReader final : public ReadContext {
public:
    // m_baseDepth is taken from the shared state at construction, so the DepthScope of the file
    // that names this one must already be open.
    FileReader(World& world, std::string file, LoadReport& report, LoadOptions options)
        : m_world(world), m_file(std::move(file)), m_report(report), m_options(options), m_baseDepth(g_load.depth) {}

    // Besides reporting, this remembers the current path, which lets checkRequiredOn stay silent
    // about a field that already has a fault.
    void error(const std::string& message) override {
        m_faultedAt.insert(path());
        m_report.add(m_file + ": " + path() + ": " + message);
    }
    Object* resolve(const std::string& text, const TypeInfo& wanted) override;
    std::shared_ptr<Asset> loadAsset(const std::string& path, std::type_index kind) override;

    void readScene(const Json& scene);
    SceneObject* readPrefab(const Json& root);
    // Hands out the ids for a prefab to keep after the reader is gone. They come in hash map
    // order, so their order means nothing.
    std::vector<std::pair<std::string, Ref<SceneObject>>> ids() const {
        std::vector<std::pair<std::string, Ref<SceneObject>>> out;
        for (auto& [id, entry] : m_ids)
            out.emplace_back(id, Ref<SceneObject>(entry.object));
        return out;
    }

private:
    // What create leaves for the later passes. `json` points into the caller's document, which
    // must outlive the reader's work.
    struct Node {
        const Json* json;
        std::vector<std::string> at;  // JSON path of the object
        SceneObject* object;
        std::shared_ptr<Prefab> prefab;                         // the template this object is an instance of
        // The number is the index in the JSON list, kept because refused entries leave gaps.
        std::vector<std::pair<size_t, Component*>> components;  // from its "components" list
        bool nested;                                            // placed under its parent by "children"
    };
    /// Keeps the reader's path and our own copy of it in step.
    struct At {
        FileReader& r;
        At(FileReader& reader, std::string segment) : r(reader) {
            // Pushed first, because the next line moves the segment away. create stores a copy of
            // m_at in each Node, so that withPath can return to it later.
            r.push(segment);
            r.m_at.push_back(std::move(segment));
        }
        ~At() {
            r.pop();
            r.m_at.pop_back();
        }
    };

    void finish();
    bool faultedAtOrBelow(const std::string& at) const {
        // Paths with the same prefix stand together in the sorted set. The check for "/" keeps
        // "/objects/10" from counting as below "/objects/1". The search goes on past such a
        // neighbour, since characters such as "." sort before "/".
        for (auto it = m_faultedAt.lower_bound(at); it != m_faultedAt.end() && it->starts_with(at); ++it)
            if (it->size() == at.size() || (*it)[at.size()] == '/')
                return true;
        return false;
    }
    bool withinBudget(size_t objects);
    void create(const Json& j, Transform* parent, int depth);
    Component* createComponent(const Json& entry, SceneObject& o);
    void linkParent(const Node& n);
    void configure(const Node& n);
    void configureObject(const Json& j, SceneObject& o);
    void readTransform(const Json& j, Transform& t);
    void readFields(Component& c, const Json& fields, bool isOverride);
    void applyOverrides(const Node& n, const Json& overrides);
    void checkRequired(const Node& n, const std::vector<SceneObject*>& nodeObjects);
    void checkRequiredOn(Component& c, const std::string& where);
    void checkTriggerVolume(Component& c, const std::string& where);
    SceneObject* findId(const std::string& id);
    /// `depth`: how much deeper than this file's top objects the prefab's root sits.
    std::shared_ptr<Prefab> loadPrefab(const std::string& path, int depth = 1);
    // Re-enters the path an object was created at, so faults of a later pass point to the right
    // place. `at` is a full path from the file's root, so no other segment may be open.
    void withPath(const std::vector<std::string>& at, auto&& fn) {
        for (const std::string& s : at) {
            push(s);
            m_at.push_back(s);
        }
        fn();
        for (size_t i = 0; i < at.size(); ++i) {
            pop();
            m_at.pop_back();
        }
    }

    World& m_world;
    std::string m_file;
    LoadReport& m_report;
    LoadOptions m_options;
    int m_baseDepth;  // how deep this file's top objects sit, counted from the outermost file
    std::vector<std::string> m_at;
    // In creation order, each object before its children, so the first node is a prefab's root.
    std::vector<Node> m_nodes;
    struct IdEntry {
        SceneObject* object;
        std::string where;  // JSON path of its first use, for a duplicate's fault line
    };
    // Holds the ids of this file alone; those of a prefab placed here stay with that prefab.
    std::unordered_map<std::string, IdEntry> m_ids;
    // JSON paths that already have a fault line: a field whose value was refused is not
    // reported a second time as unset.
    std::set<std::string> m_faultedAt;
};

void FileReader::readScene(const Json& scene) {
    if (!scene.is_object()) {
        error("expected a scene {\"objects\": [...]}, got " + detail::jsonKind(scene));
        return;
    }
    for (auto& [key, value] : scene.items()) {
        At at(*this, pointerSegment(key));
        if (key == "objects") {
            if (!value.is_array()) {
                error("expected a list of objects, got " + detail::jsonKind(value));
                continue;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                At item(*this, std::to_string(i));
                create(value[i], nullptr, 0);
            }
        } else if (key == "settings") {
            if (!value.is_object())
                error("expected an object of scene settings, got " + detail::jsonKind(value));
            // The settings are only checked here, not applied. The callback gives the key at
            // fault, which becomes the last part of the reported path.
            checkSceneSettings(value, [&](const std::string& k, const std::string& fault) {
                At item(*this, k);
                error(fault);
            });
        } else {
            error("unknown key '" + clipped(key) + "' of a scene; a scene has \"objects\" and \"settings\"");
        }
    }
    // Runs after the loop over the keys, with the path back at the root as withPath needs it.
    finish();
}

// Returns null when create refused the root, because it was no JSON object or a limit was met.
SceneObject* FileReader::readPrefab(const Json& root) {
    create(root, nullptr, 0);
    finish();
    return m_nodes.empty() ? nullptr : m_nodes.front().object;
}

// Each pass runs over all nodes before the next begins. Parents are linked before anything is
// configured, and the checks come last, so they judge final values, overrides included.
void FileReader::finish() {
    for (const Node& n : m_nodes)
        linkParent(n);
    for (const Node& n : m_nodes)
        configure(n);
    if (m_options.checkRequired) {
        std::vector<SceneObject*> nodeObjects;
        for (const Node& n : m_nodes)
            nodeObjects.push_back(n.object);
        for (const Node& n : m_nodes)
            checkRequired(n, nodeObjects);
    }
}

// Pass 1: objects and their components, so that every "#id" and "#id/Type" can be found.
void FileReader::create(const Json& j, Transform* parent, int depth) {
    if (!j.is_object()) {
        error("expected an object {\"name\": ..., \"components\": [...]}, got " + detail::jsonKind(j));
        return;
    }
    // Depth adds up over files: a prefab placed by an object at depth 3 of a scene gets base depth
    // 4, so a child of its root counts as 5.
    if (m_baseDepth + depth > kMaxNesting) {
        // This count is how Prefab::load notices that something was left out of a template.
        ++g_load.refusals;
        if (g_load.cutReason.empty())
            g_load.cutReason = cat("objects nested deeper than ", kMaxNesting, " levels");
        error(cat("objects nested deeper than ", kMaxNesting, " levels",
                  g_prefabChain.empty() ? "" : ", counting the prefabs " + chainText(), "; the rest is left out"));
        return;
    }
    // Paid before the prefab is looked at, so the empty object made for a failed prefab is covered
    // too.
    if (!withinBudget(1))
        return;
    for (auto& [key, value] : j.items())
        if (!isOneOf(key, kObjectKeys)) {
            At at(*this, pointerSegment(key));
            error("unknown key '" + clipped(key) + "' of an object" + suggestion(key, kObjectKeys));
        }

    Node n{&j, m_at, nullptr, nullptr, {}, parent != nullptr};
    if (auto it = j.find("prefab"); it != j.end()) {
        At at(*this, "prefab");
        // An instance costs the template's full object count on top of the one already paid: with
        // a template of 5 objects this entry costs 6. If that does not fit, only an empty object
        // is made.
        if (!it->is_string())
            error("expected a prefab path \"prefabs/x.json\", got " + detail::jsonKind(*it));
        else if (auto prefab = loadPrefab(it->get<std::string>(), depth + 1);
                 prefab && prefab->root() && withinBudget(prefab->m_objectCount)) {
            const SceneObject& original = *prefab->root();
            SceneObject& o = m_world.spawn(original);
            o.setName(original.name());
            if (parent)
                o.transform().setParent(parent, false);
            // Set after setParent, so the instance ends up with the template's own local placement
            // whatever reparenting did to it. A "transform" key in this file is applied later, in
            // configureObject.
            o.transform().setLocalPosition(original.transform().localPosition());
            o.transform().setLocalRotation(original.transform().localRotation());
            o.transform().setLocalScale(original.transform().localScale());
            n.object = &o;
            // Overrides and checks need the template later, and its presence is how they tell an
            // instance from a plain object.
            n.prefab = std::move(prefab);
        }
    }
    // A prefab that failed still gets an empty object, so ids and children below it hold.
    if (!n.object)
        n.object = &m_world.createObject("SceneObject", parent);

    if (auto it = j.find("id"); it != j.end()) {
        At at(*this, "id");
        std::string id = it->is_string() ? it->get<std::string>() : "";
        // References are written "#id/Type" and split at the first "/", so an id with a slash in
        // it could not be addressed.
        if (id.empty() || id[0] == '#' || id.find('/') != std::string::npos) {
            error("expected an id: a name without '#' or '/', got " + detail::jsonKind(*it));
        } else if (auto seen = m_ids.find(id); seen != m_ids.end()) {
            // The first object keeps the id. This one is still created and configured, but no
            // reference can reach it by that id.
            error("duplicate id \"" + clipped(id) + "\"; it is already used at " + seen->second.where);
        } else {
            m_ids.emplace(id, IdEntry{n.object, path()});
        }
    }
    if (auto it = j.find("components"); it != j.end()) {
        At at(*this, "components");
        if (!it->is_array()) {
            error("expected a list of components, got " + detail::jsonKind(*it));
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                At item(*this, std::to_string(i));
                if (Component* c = createComponent((*it)[i], *n.object))
                    n.components.emplace_back(i, c);
            }
        }
    }
    // Taken before the move. The calls below push to m_nodes and may reallocate it, so no
    // reference to one of its elements may be held across them.
    SceneObject* object = n.object;
    m_nodes.push_back(std::move(n));
    if (auto it = j.find("children"); it != j.end()) {
        At at(*this, "children");
        if (!it->is_array()) {
            error("expected a list of objects, got " + detail::jsonKind(*it));
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            At item(*this, std::to_string(i));
            create((*it)[i], &object->transform(), depth + 1);
        }
    }
}

// Counts `objects` against the load's limit; false (with one line per load) past it.
bool FileReader::withinBudget(size_t objects) {
    // All or nothing: a request that does not fit adds nothing to the count. With 9 places left,
    // an instance of 12 objects is refused, but a single object after it still gets in.
    if (g_load.objects + objects <= kMaxObjectsPerLoad) {
        g_load.objects += objects;
        return true;
    }
    // Counted at each refusal, although the fault line is written once per load: a template that
    // loses objects after that line must still be marked incomplete.
    ++g_load.refusals;
    if (g_load.cutReason.empty())
        g_load.cutReason = cat("more than ", kMaxObjectsPerLoad, " objects in one load");
    if (!g_load.budgetReported) {
        g_load.budgetReported = true;
        error(cat("more than ", kMaxObjectsPerLoad, " objects in one load",
                  g_prefabChain.empty() ? "" : " (prefabs " + chainText() + ")", "; the rest is left out"));
    }
    return false;
}

// Attaches a component with its initial values and returns it, or reports a fault and returns
// null. Its fields are read later, in configure.
Component* FileReader::createComponent(const Json& entry, SceneObject& o) {
    if (!entry.is_object() || !entry.contains("type")) {
        error("expected a component {\"type\": \"Name\", ...fields}, got " + detail::jsonKind(entry));
        return nullptr;
    }
    // Stays open to the end of the function, so the faults below point at "type".
    At at(*this, "type");
    const Json& type = entry["type"];
    if (!type.is_string()) {
        error("expected a component type name, got " + detail::jsonKind(type));
        return nullptr;
    }
    const std::string name = type.get<std::string>();
    const TypeInfo* info = Registry::find(name);
    if (!info) {
        error("unknown component type \"" + clipped(name) + "\"" + suggestion(name, componentNames()) +
              " (`tethrix components` lists them)");
        return nullptr;
    }
    if (!info->isComponent || !info->create) {
        error("\"" + clipped(name) + "\" is not a component a scene can add");
        return nullptr;
    }
    // Compared by identity, so only the plain Transform is refused and types derived from it pass.
    if (info == &typeInfo<Transform>()) {
        error("every object has a Transform; set it with the object's \"transform\" key");
        return nullptr;
    }
    return o.attach(*info);  // a special transform (RectTransform) replaces the plain one
}

void FileReader::linkParent(const Node& n) {
    auto it = n.json->find("parent");
    if (it == n.json->end())
        return;
    withPath(n.at, [&] {
        At at(*this, "parent");
        // Both "door" and "#door" name the parent. A value that is no string ends as the empty id
        // and gets the same fault.
        std::string id = it->is_string() ? it->get<std::string>() : "";
        if (!id.empty() && id[0] == '#')
            id.erase(0, 1);
        if (id.empty()) {
            error("expected the id of the parent object, got " + detail::jsonKind(*it));
            return;
        }
        if (n.nested) {
            error("an object listed in \"children\" already has its parent");
            return;
        }
        SceneObject* parent = findId(id);
        if (!parent) {
            error("no object with id \"" + clipped(id) + "\" in this file");
            return;
        }
        Transform& t = n.object->transform();
        // Tested against the links made so far. If A names B and B names A, with A first in the
        // file, A is linked and B is then refused, so recursive walks over the tree still end.
        if (parent->transform().isBelow(t)) {
            error("\"" + clipped(id) + "\" is this object or one of its children; parents may not form a loop");
            return;
        }
        t.setParent(&parent->transform(), false);
    });
}

// Pass 2: everything else, now that every object of the file exists.
void FileReader::configure(const Node& n) {
    withPath(n.at, [&] {
        configureObject(*n.json, *n.object);
        // Entries that createComponent refused are not in n.components, so their fields are
        // skipped without a second fault.
        if (auto it = n.json->find("components"); it != n.json->end())
            for (auto& [index, component] : n.components) {
                At list(*this, "components");
                At item(*this, std::to_string(index));
                readFields(*component, (*it)[index], false);
            }
        // Overrides come after the object's own keys and components, so where both set a value,
        // the override wins.
        if (auto it = n.json->find("overrides"); it != n.json->end()) {
            At at(*this, "overrides");
            // An object whose prefab could not be placed has the key but no template. create has
            // dealt with that already, so nothing is reported here.
            if (n.prefab)
                applyOverrides(n, *it);
            else if (!n.json->contains("prefab"))
                error("\"overrides\" only applies to an object made from a \"prefab\"");
        }
    });
}

// Serves both the objects of the file and "#id" overrides. An absent key changes nothing, so an
// instance keeps what its template gave it.
void FileReader::configureObject(const Json& j, SceneObject& o) {
    if (auto it = j.find("name"); it != j.end()) {
        At at(*this, "name");
        if (it->is_string())
            o.setName(it->get<std::string>());
        else
            error("expected a string, got " + detail::jsonKind(*it));
    }
    if (auto it = j.find("tag"); it != j.end()) {
        At at(*this, "tag");
        const auto& tags = Project::settings().tags;
        if (!it->is_string())
            error("expected a tag name, got " + detail::jsonKind(*it));
        else if (std::find(tags.begin(), tags.end(), it->get<std::string>()) == tags.end())
            error("unknown tag \"" + clipped(it->get<std::string>()) + "\"" + suggestion(it->get<std::string>(), tags) +
                  "; tags are listed in project.json");
        else
            o.setTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        At at(*this, "layer");
        int layer = it->is_string() ? Project::layerNamed(it->get<std::string>()) : -1;
        if (layer >= 0)
            o.setLayer(layer);
        else
            error("unknown layer " + detail::jsonKind(*it) + "; layers are named in project.json");
    }
    for (const char* key : {"active", "static"})
        if (auto it = j.find(key); it != j.end()) {
            At at(*this, key);
            if (!it->is_boolean())
                error("expected true or false, got " + detail::jsonKind(*it));
            else if (key[0] == 'a')
                o.setActive(it->get<bool>());
            else
                o.setStatic(it->get<bool>());
        }
    if (auto it = j.find("transform"); it != j.end()) {
        At at(*this, "transform");
        readTransform(*it, o.transform());
    }
}

void FileReader::readTransform(const Json& j, Transform& t) {
    if (!j.is_object()) {
        error("expected {\"position\", \"euler\" or \"rotation\", \"scale\"}, got " + detail::jsonKind(j));
        return;
    }
    static const char* const keys[] = {"position", "euler", "rotation", "scale"};
    for (auto& [key, value] : j.items()) {
        At at(*this, pointerSegment(key));
        if (key == "position") {
            // Starts from the current position, so the old value is written back should the codec
            // leave p alone.
            Vector3 p = t.localPosition();
            Codec<Vector3>::read(p, value, *this);
            t.setLocalPosition(p);
        } else if (key == "euler") {
            Vector3 e;
            Codec<Vector3>::read(e, value, *this);
            t.setLocalRotation(Quaternion::fromEuler(e));
        } else if (key == "rotation") {
            // "euler" wins whichever key comes first, because this looks at the whole object and
            // not at what was read so far.
            if (j.contains("euler")) {
                error("give either \"euler\" or \"rotation\", not both");
                continue;
            }
            // Four floats are written through the address of x, which needs x, y, z and w to lie
            // next to each other in that order.
            Vector4 q;
            if (!detail::readFloats(value, &q.x, 4, *this, "a quaternion [x, y, z, w]"))
                continue;
            // A quaternion need not have length 1 in the file: [0, 0, 0, 2] has length 2 and
            // becomes [0, 0, 0, 1]. The negated comparison also catches NaN, and isfinite catches
            // squares that overflowed.
            float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            if (!(length > 1e-6f) || !std::isfinite(length))
                error("a rotation quaternion may not be zero");
            else
                t.setLocalRotation(Quaternion(q.x / length, q.y / length, q.z / length, q.w / length));
        } else if (key == "scale") {
            Vector3 s = t.localScale();
            Codec<Vector3>::read(s, value, *this);
            t.setLocalScale(s);
        } else {
            error("unknown key '" + clipped(key) + "' of a transform" + suggestion(key, keys));
        }
    }
}

void FileReader::readFields(Component& c, const Json& fields, bool isOverride) {
    const TypeInfo& type = c.typeInfo();
    if (!fields.is_object()) {
        error("expected the fields of " + type.name + ", got " + detail::jsonKind(fields));
        return;
    }
    for (auto& [key, value] : fields.items()) {
        // In a component entry "type" picked the component and is no field. An override names the
        // type in its own key, so there "type" is treated like other keys.
        if (key == "type" && !isOverride)
            continue;
        At at(*this, pointerSegment(key));
        // A field that the type itself calls "enabled" takes precedence; this branch is for the
        // switch of behaviours.
        if (key == "enabled" && !type.findField(key)) {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b)
                error("a " + type.name + " cannot be switched off; only behaviours have \"enabled\"");
            else if (!value.is_boolean())
                error("expected true or false, got " + detail::jsonKind(value));
            else
                b->setEnabled(value.get<bool>());  // not alive yet: no callbacks
        } else if (const FieldInfo* f = type.findField(key)) {
            // The reader passes itself as the context, so references and assets inside the value
            // come back through resolve and loadAsset.
            f->type->read(f->address(static_cast<Object*>(&c)), value, *this);
        } else {
            std::vector<std::string> names;
            for (const FieldInfo& fi : type.fields)
                names.push_back(fi.name);
            error("unknown field '" + clipped(key) + "' of " + type.name + suggestion(key, names));
        }
    }
}

namespace {
/// The object of `instance` at the place `templateObject` has under `templateRoot`.
SceneObject* counterpart(const SceneObject& templateObject, const SceneObject& templateRoot, SceneObject& instance) {
    // Notes the sibling index at each step from the object up to the root, then follows them down
    // the instance in reverse. Child 2 of the root's child 0 gives {2, 0} and is found as
    // child(0), then child(2). The template's children must therefore keep their places in the
    // instance until overrides are applied. Null if the object is not under the root or the
    // instance has too few children.
    std::vector<int> indices;
    for (const Transform* t = &templateObject.transform(); t != &templateRoot.transform(); t = t->parent()) {
        if (!t->parent())
            return nullptr;
        indices.push_back(t->siblingIndex());
    }
    Transform* t = &instance.transform();
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it >= t->childCount())
            return nullptr;
        t = &t->child(*it);
    }
    return &t->sceneObject();
}
}  // namespace

// "overrides": {"Type": {fields}, "#id/Type": {fields}, "#id": {name, tag, layer, active, ...}}
// addressing the instance's root or the prefab's own ids. Values are read in this file, so
// "#id" references in them name this file's objects.
void FileReader::applyOverrides(const Node& n, const Json& overrides) {
    if (!overrides.is_object()) {
        error("expected {\"Type\" or \"#id/Type\": {fields}}, got " + detail::jsonKind(overrides));
        return;
    }
    for (auto& [key, value] : overrides.items()) {
        At at(*this, pointerSegment(key));
        SceneObject* target = n.object;
        std::string typeName = key;
        if (!key.empty() && key[0] == '#') {
            // "#eyes/Light" splits into the id "eyes" and the type "Light"; "#eyes" leaves the
            // type empty, which means the object itself.
            std::string id = key.substr(1, key.find('/') == std::string::npos ? std::string::npos : key.find('/') - 1);
            typeName = key.find('/') == std::string::npos ? "" : key.substr(key.find('/') + 1);
            // The id leads to an object in the template, not in the instance, so its position has
            // to be carried over to the copy.
            const SceneObject* original = n.prefab->findById(id);
            target = original ? counterpart(*original, *n.prefab->root(), *n.object) : nullptr;
            if (!target) {
                error("the prefab has no object with id \"" + clipped(id) + "\"");
                continue;
            }
        }
        if (typeName.empty()) {
            if (!value.is_object()) {
                error("expected the object's keys to change, got " + detail::jsonKind(value));
                continue;
            }
            // Refused keys do not stop the others: configureObject looks up only the keys it
            // knows, so the allowed ones beside them still apply.
            for (auto& [k, v] : value.items())
                if (!isOneOf(k, kOverrideObjectKeys)) {
                    At bad(*this, pointerSegment(k));
                    error("'" + clipped(k) +
                          "' cannot be overridden; use name, tag, layer, active, static or transform");
                }
            configureObject(value, *target);
            continue;
        }
        // Keeps two faults apart: a type that is not registered at all, and a known one that the
        // target does not have.
        const TypeInfo* type = Registry::find(typeName);
        Component* c = type && type->isComponent ? target->component(*type) : nullptr;
        if (!type)
            error("unknown component type \"" + clipped(typeName) + "\"" + suggestion(typeName, componentNames()));
        else if (!c)
            error("'" + target->name() + "' in the prefab has no " + typeName);
        else
            readFields(*c, value, true);
    }
}

// `where` is empty for a component this file lists, and a fault then gets the path of the field. A
// component from a template has no path in this file, so `where` tells its place in words and the
// fault stays at the path of the instance.
void FileReader::checkRequiredOn(Component& c, const std::string& where) {
    for (const FieldInfo& f : c.typeInfo().fields)
        if (f.required && f.type->empty(f.address(static_cast<Object*>(&c)))) {
            if (where.empty()) {
                At at(*this, f.name);
                if (!faultedAtOrBelow(path()))
                    error("required field '" + f.name + "' of " + c.typeInfo().name + " is not set");
            } else {
                error("required field '" + f.name + "' of " + c.typeInfo().name + where + " is not set");
            }
        }
    if (c.typeInfo().check)
        if (std::string fault = c.typeInfo().check(c); !fault.empty()) {
            // "field: what is wrong" is reported at the field, when it names one.
            size_t colon = fault.find(": ");
            // "radius: must be positive" is reported at the field radius with only the text after
            // the colon. If the type has no such field, the colon belongs to the message and the
            // whole text is used.
            const FieldInfo* f = colon == std::string::npos ? nullptr : c.typeInfo().findField(fault.substr(0, colon));
            if (f && where.empty()) {
                At at(*this, f->name);
                error(fault.substr(colon + 2));
            } else {
                error(f ? fault.substr(colon + 2) + where : fault + where);
            }
        }
    checkTriggerVolume(c, where);
    for (const FieldInfo& f : c.typeInfo().fields) {
        if (!f.sceneName || Project::settings().scenes.empty())
            continue;
        // Read back from the component instead of the JSON, so defaults and values from a template
        // are checked as well.
        Json v = f.type->write(f.address(static_cast<Object*>(&c)));
        std::string name = v.is_string() ? v.get<std::string>() : "";
        std::string fault = sceneNameFault(name);
        if (fault.empty())
            continue;
        // An empty name gets a space, because its fault goes on with "is empty"; otherwise a colon
        // introduces the text.
        fault = f.name + " of " + c.typeInfo().name + where + (name.empty() ? " " : ": ") + fault;
        if (where.empty()) {
            At at(*this, f.name);
            error(fault);
        } else {
            error(fault);
        }
    }
    for (const std::string& need : c.typeInfo().needs) {
        const TypeInfo* t = Registry::find(need);
        const auto& all = c.sceneObject().components();
        // A component of a derived type meets the need as well. A needed type that is not
        // registered cannot be met and is reported too.
        if (!t || std::none_of(all.begin(), all.end(), [t](const auto& o) { return o->typeInfo().isA(*t); }))
            error(c.typeInfo().name + where + " needs a " + need + " on the same object; add {\"type\": \"" + need +
                  "\"} to its components");
    }
}

// A behaviour made for a trigger volume hears nothing on an object without a trigger collider;
// a solid one makes a wall where a volume was meant.
void FileReader::checkTriggerVolume(Component& c, const std::string& where) {
    // The opening words of the help text are the marker: rewording them in a component turns this
    // check off for it.
    if (!c.typeInfo().help.starts_with("On a trigger volume"))
        return;
    const TypeInfo* collider = Registry::find("Collider");
    if (!collider)
        return;
    std::string solid;
    for (const auto& o : c.sceneObject().components())
        if (o->typeInfo().isA(*collider)) {
            const FieldInfo* trigger = o->typeInfo().findField("trigger");
            // A collider type without a "trigger" field counts as a trigger. One trigger is
            // enough, whatever solid colliders stand beside it.
            Json on = trigger ? trigger->type->write(trigger->address(static_cast<Object*>(o.get()))) : Json(true);
            if (on == Json(true))
                return;
            if (solid.empty())
                solid = o->typeInfo().name;
        }
    const std::string& type = c.typeInfo().name;
    if (solid.empty())
        error(type + where + " works on a trigger volume, but '" + c.sceneObject().name() +
              "' has no collider; add {\"type\": \"BoxCollider\", \"trigger\": true}");
    else
        error(type + where + " works on a trigger volume, but the " + solid + " of '" + c.sceneObject().name() +
              "' is solid; set \"trigger\": true on it");
}

void FileReader::checkRequired(const Node& n, const std::vector<SceneObject*>& nodeObjects) {
    withPath(n.at, [&] {
        for (auto& [index, component] : n.components) {
            At list(*this, "components");
            At item(*this, std::to_string(index));
            checkRequiredOn(*component, "");
        }
        if (!n.prefab)
            return;
        // Components that came from the template; objects the file adds are checked on their own.
        std::vector<Transform*> stack{&n.object->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            SceneObject& o = t->sceneObject();
            // Objects of this file are skipped with all that hangs below them, as each has a node
            // and a check of its own. The instance's root is such an object too, hence the
            // exception for it.
            if (&o != n.object && std::find(nodeObjects.begin(), nodeObjects.end(), &o) != nodeObjects.end())
                continue;
            for (const auto& c : o.components()) {
                // Components the file added to the root were checked above with their exact path;
                // without this test their faults would be reported a second time in words.
                bool own =
                    std::any_of(n.components.begin(), n.components.end(), [&](auto& p) { return p.second == c.get(); });
                if (!own)
                    checkRequiredOn(*c, " on '" + o.path() + "'");
            }
            for (Transform* child : t->children())
                stack.push_back(child);
        }
    });
}

SceneObject* FileReader::findId(const std::string& id) {
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second.object;
}

// Finds the object first, by id in this file or as the root of a prefab, and then picks the object
// itself or one of its components to suit the field.
Object* FileReader::resolve(const std::string& text, const TypeInfo& wanted) {
    SceneObject* object = nullptr;
    std::string typeName;
    if (!text.empty() && text[0] == '#') {
        size_t slash = text.find('/');
        std::string id = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        if (slash != std::string::npos)
            typeName = text.substr(slash + 1);
        object = findId(id);
        if (!object) {
            // The ids are collected only on this failing path, so a lookup that succeeds does not
            // pay for the hint.
            error("no object with id \"" + clipped(id) + "\" in this file" + suggestion(id, [&] {
                      std::vector<std::string> ids;
                      for (auto& [k, v] : m_ids)
                          ids.push_back(k);
                      return ids;
                  }()));
            return nullptr;
        }
    } else if (text.size() > 5 && text.ends_with(".json")) {
        // A template cut short by a limit is not kept, so nothing may go on pointing into it.
        auto prefab = loadPrefab(text);
        if (!prefab || !prefab->root() || !prefab->complete())
            return nullptr;
        object = prefab->root();  // the template itself; `spawn` makes live copies
    } else {
        error("expected a reference \"#id\", \"#id/Type\" or a prefab path \"prefabs/x.json\", got \"" + clipped(text) +
              "\"");
        return nullptr;
    }

    if (!typeName.empty()) {
        const TypeInfo* type = Registry::find(typeName);
        Component* c = type && type->isComponent ? object->component(*type) : nullptr;
        if (!c) {
            error(type ? "'" + object->name() + "' has no " + typeName
                       : "unknown component type \"" + clipped(typeName) + "\"" +
                             suggestion(typeName, componentNames()));
            return nullptr;
        }
        // The component named in the text may exist on the object and still not fit the field.
        if (!wanted.isInstance(c)) {
            error("\"" + clipped(text) + "\" is a " + typeName + ", not a " + wanted.name);
            return nullptr;
        }
        return c;
    }
    // Without a type in the text the field decides: "#door" gives the object itself if the field
    // takes one, and otherwise the component of the wanted type on it.
    if (wanted.isInstance(object))
        return object;
    if (wanted.isComponent)
        if (Component* c = object->component(wanted))
            return c;
    error("'" + object->name() + "' has no " + wanted.name);
    return nullptr;
}

std::shared_ptr<Prefab> FileReader::loadPrefab(const std::string& path, int depth) {
    std::string full;
    if (!Assets::resolvePath(path, full)) {
        error("prefab paths are relative to content/ and may not leave it, got \"" + clipped(path) + "\"");
        return nullptr;
    }
    // Must come before Assets::load, which would start reading a file that is still being read.
    // Only files in progress are in the chain, so using one prefab twice side by side is no cycle.
    // If a places b and b places a, the line names a -> b -> a.
    if (auto it = std::find(g_prefabChain.begin(), g_prefabChain.end(), full); it != g_prefabChain.end()) {
        std::string loop;
        for (; it != g_prefabChain.end(); ++it)
            loop += clipped(*it) + " -> ";
        error("prefab cycle: " + clipped(loop, 1000) + clipped(full));
        return nullptr;
    }
    std::string why;
    // Remembered to tell a load that failed by itself from one in which a limit was met.
    long refusals = g_load.refusals;
    // A reader started by the load below takes this depth as its base.
    DepthScope nested(m_baseDepth + depth);
    auto asset = std::dynamic_pointer_cast<Prefab>(Assets::load(path, typeid(Prefab), &why));
    // A prefab cut short by a limit was reported where the limit was met; once is enough.
    if (!asset && g_load.refusals == refusals)
        error("cannot load prefab \"" + clipped(path) + "\": " + why);
    // Prefab::load marks such a file instead of failing, which is why the test comes after a
    // successful load.
    if (asset && asset->isScene()) {
        error("\"" + clipped(path) + "\" is a scene file (it has \"objects\"), not a prefab: a prefab file is one " +
              "object (docs/scenes.md, Prefabs)");
        return nullptr;
    }
    // A template a limit cut short is kept (reading it again in every load would cost as much
    // as the limit saves), and each later load that uses it says so, and is cut short itself.
    if (asset && !asset->complete() && asset->m_cutInLoad != g_load.serial) {
        ++g_load.refusals;
        if (g_load.cutReason.empty())
            g_load.cutReason = asset->m_cutReason;
        error("prefab \"" + clipped(path) + "\" is incomplete: " + asset->m_cutReason);
    }
    // May be incomplete: create still places what there is, while resolve refuses to point into
    // it.
    return asset;
}

std::shared_ptr<Asset> FileReader::loadAsset(const std::string& path, std::type_index kind) {
    // Prefabs need the cycle, depth and completeness checks of loadPrefab, so they may not go
    // straight to the cache.
    if (kind == typeid(Prefab))
        return loadPrefab(path);
    std::string why;
    std::shared_ptr<Asset> asset = Assets::load(path, kind, &why);
    std::string full;
    std::error_code ec;
    // A file that exists gets the reason alone; a guess at the right name is added only when the
    // file is missing.
    if (!asset && Assets::resolvePath(path, full) && std::filesystem::is_regular_file(full, ec))
        error("\"" + clipped(path) + "\" cannot be used: " + why);  // there, but broken
    else if (!asset)
        error("missing asset \"" + clipped(path) + "\": " + why + didYouMeanFile(path));
    else if (m_options.checkRequired)  // a run logged these when the file was read
        for (const std::string& f : asset->readFaults)
            error("\"" + clipped(path) + "\": " + f);
    return asset;
}

// ---- Prefab ---------------------------------------------------------------------------------
Prefab::~Prefab() = default;

// Knows the ids of the prefab's own file; those inside prefabs it places are not listed.
SceneObject* Prefab::findById(std::string_view id) const {
    for (auto& [key, object] : m_ids)
        if (key == id)
            return object.get();
    return nullptr;
}

// Null means the file could not be read or parsed. Otherwise a prefab comes back even with faults,
// possibly without a root, so callers must test root().
std::shared_ptr<Prefab> Prefab::load(const std::string& file, LoadReport& report, LoadOptions options) {
    LoadScope load;
    // Compared again after reading: a difference means that this file, or a prefab used inside it,
    // lost something to a limit.
    long refusals = g_load.refusals;
    std::optional<Json> json = SceneLoader::parseFile(file, report);
    if (!json)
        return nullptr;
    auto prefab = std::make_shared<Prefab>();
    // "objects" without either of the two prefab keys marks a scene. It returns here without a
    // world or root, and loadPrefab reports it.
    if (json->is_object() && json->contains("objects") && !json->contains("components") && !json->contains("prefab")) {
        prefab->m_isScene = true;
        return prefab;
    }
    prefab->m_world = std::make_unique<World>();
    prefab->m_world->beginLoad();  // never ended: a template never comes to life
    // On the chain before reading starts, so a prefab further down that names this file again is
    // caught.
    ChainScope chain(file);
    ReportScope scope(report);
    FileReader reader(*prefab->m_world, file, report, options);
    try {
        prefab->m_root = reader.readPrefab(*json);
    } catch (const std::exception& e) {
        // The root is not assigned after an exception, so the object count below is 0 and create
        // makes an empty object instead of an instance.
        report.add(file + ": loading stopped: " + e.what());
    }
    prefab->m_ids = reader.ids();
    prefab->m_complete = g_load.refusals == refusals;
    if (!prefab->m_complete) {
        // The serial keeps loadPrefab from repeating, within this same load, a cut that was
        // already reported.
        prefab->m_cutInLoad = g_load.serial;
        prefab->m_cutReason = g_load.cutReason.empty() ? "a load limit left part of it out" : g_load.cutReason;
    }
    prefab->m_objectCount = prefab->m_root ? countObjects(*prefab->m_root) : 0;
    return prefab;
}

namespace {
// Prefabs named in scene data load through the asset cache, once per path.
const bool kPrefabLoader [[maybe_unused]] =
    Assets::registerLoader<Prefab>([](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
        LoadReport own;
        // Faults go to the load in progress. Without one they collect in `own`, which is logged
        // below; during a load `own` stays empty and logs nothing.
        LoadReport& report = g_reports.empty() ? own : *g_reports.back();
        std::shared_ptr<Prefab> prefab = Prefab::load(file, report);
        own.log();
        if (!prefab)
            error = "the file could not be read as JSON";
        return prefab;
    });
}  // namespace

// ---- SceneLoader ----------------------------------------------------------------------------
std::optional<Json> SceneLoader::parseText(std::string_view text, const std::string& file, LoadReport& report) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1 + std::count(text.begin(), text.begin() + end, '\n');
        size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
        size_t column = lineStart == std::string_view::npos || end == 0 ? end + 1 : end - lineStart;
        std::string what = e.what();
        // Drops the parser's own prefix and position, up to the first ": " after "parse error", as
        // line and column are given already. If that is not found, the full text is used.
        size_t colon = what.find(": ", what.find("parse error"));
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        report.add(cat(file, ": line ", line, ", column ", column, ": ", clipped(reason, 200)));
    } catch (const std::exception& e) {
        report.add(file + ": " + clipped(e.what(), 200));
    }
    return std::nullopt;
}

// A failed read and a failed parse both end in a fault line and nullopt, so callers can tell them
// apart only by the text.
std::optional<Json> SceneLoader::parseFile(const std::string& file, LoadReport& report) {
    std::string text;
    std::string why;
    if (!readWholeFile(file, kMaxSceneFileBytes, text, why)) {
        report.add(clipped(file, 300) + ": cannot be read: " + why);
        return std::nullopt;
    }
    return parseText(text, file, report);
}

void SceneLoader::load(World& world, const Json& scene, const std::string& file, LoadReport& report,
                       LoadOptions options) {
    LoadScope load;
    ReportScope scope(report);
    // beginLoad and endLoad bracket the reading, so objects come to life only after they were
    // linked, configured and checked.
    world.beginLoad();
    {
        // The inner block ends the reader, and with it its raw pointers to objects, before endLoad
        // runs.
        FileReader reader(world, file, report, options);
        try {
            reader.readScene(scene);
        } catch (const std::exception& e) {
            // A standard exception ends the reading only. What was made until then stays in the
            // world, and endLoad is still reached.
            report.add(file + ": loading stopped: " + e.what());
        }
    }
    world.endLoad();
}

// True says the file was parsed, not that it is free of faults; those are in the report. On false
// the world was not touched.
bool SceneLoader::loadFile(World& world, const std::string& file, LoadReport& report, LoadOptions options) {
    std::optional<Json> json = parseFile(file, report);
    if (!json)
        return false;
    load(world, *json, file, report, options);
    return true;
}

}  // namespace tx
