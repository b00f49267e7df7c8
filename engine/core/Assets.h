#pragma once
// Assets: files under content/ (sounds, textures, materials, meshes, controllers, prefabs)
// loaded once by path and shared. Each module registers a loader for its kinds; a missing or
// broken file is reported once and reads as empty.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace tx {

class Asset {
public:
    virtual ~Asset() = default;
    /// Path under content/, as written in scene data ("audio/step_concrete_1.wav").
    const std::string& path() const { return m_path; }
    /// Faults found while reading the file that did not stop it loading ("/states/2/clip: ..."),
    /// for `validate` to show with the place in the scene that uses it.
    std::vector<std::string> readFaults;

private:
    friend class Assets;
    std::string m_path;
};

class Assets {
public:
    /// Reads the file at `fullPath`; returns nullptr after writing the reason to `error`.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& fullPath, std::string& error)>;

    /// Registers the loader for asset class T (one per class).
    template <class T>
    static bool registerLoader(Loader loader) {
        registerLoader(typeid(T), std::move(loader));
        return true;
    }
    static void registerLoader(std::type_index kind, Loader loader);

    /// Loads (or returns the cached) asset of `kind` at `path` under the content folder; a
    /// path "file#name" names one entry of a file (a clip inside a model).
    /// nullptr, with one log line per path, when it is missing or broken; when `error` is
    /// given it receives the reason instead and the caller reports it.
    static std::shared_ptr<Asset> load(const std::string& path, std::type_index kind, std::string* error = nullptr);
    template <class T>
    static std::shared_ptr<T> load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(load(path, typeid(T)));
    }
    /// Registers an asset made in code under a path (tests, generated content).
    static void put(const std::string& path, std::shared_ptr<Asset> asset);
    /// Forgets every cached asset (a test's clean slate).
    static void clear();
    /// content/ + path, refusing absolute paths and ".." so scene data cannot read elsewhere.
    /// The text only: use `locateFile` before opening what scene data names.
    static bool resolvePath(const std::string& path, std::string& fullPath);
    /// content/ + path, for opening: false, with the reason in `why`, unless its real location
    /// (symbolic links followed) lies inside content/ and is a regular file of at most
    /// `maxBytes` bytes (0: any size). Folders, devices, pipes and links that lead out of
    /// content/ are refused, so scene data cannot read elsewhere or block a load.
    static bool locateFile(const std::string& path, std::string& fullPath, std::string& why, size_t maxBytes = 0);
    /// The same check for a path on disk that a file under content/ led to (a glTF buffer).
    static bool isOpenableContentFile(const std::string& fullPath, std::string& why, size_t maxBytes = 0);
};

}  // namespace tx
