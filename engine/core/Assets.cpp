/*
 * Finds, checks and loads files under the content folder, and shares each loaded asset through a
 * cache keyed by path and kind. load looks in the cache first, then has locateFile check the
 * path's text and its real place on disk, and only then calls the loader registered for that kind.
 * Loaders therefore have to be registered before the first load of their kind. The loaders, the
 * cache and the list of reported failures live in one shared state without a lock.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace tx {
namespace {
struct AssetState {
    std::unordered_map<std::type_index, Assets::Loader> loaders;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> cache;
    // Holds back repeated log lines only: a failed load is not cached, so the next call tries the
    // file again.
    std::set<std::pair<std::string, std::type_index>> failed;  // reported once
};
AssetState& state() {
    // Built on first use, so a loader registered during static initialisation finds it ready.
    static AssetState s;
    return s;
}
}  // namespace

void Assets::registerLoader(std::type_index kind, Loader loader) { state().loaders[kind] = std::move(loader); }

bool Assets::resolvePath(const std::string& path, std::string& fullPath) {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (path.empty() || p.is_absolute())
        return false;
    // Refuses ".." as a whole part, even where the path would stay inside ("a/../b"); a name such
    // as "a..b" passes.
    for (const auto& part : p)
        if (part == "..")
            return false;
    fullPath = (fs::path(Application::contentPath()) / p).string();
    return true;
}

namespace {
std::string reasonFor(const std::error_code& ec) {
    if (ec.value() == ENAMETOOLONG)
        return "the name is too long for a file name";
    // ENOTDIR means the path runs through something that is no folder, as in "step.wav/x", which
    // reads as a missing file too.
    if (ec.value() == ENOENT || ec.value() == ENOTDIR)
        return "no such file";
    if (ec.value() == ELOOP)
        return "a loop of symbolic links";
    return "cannot be read (" + ec.message() + ")";
}
}  // namespace

bool Assets::isOpenableContentFile(const std::string& fullPath, std::string& why, size_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Both paths are made canonical, with links followed, so that they can be compared. This needs
    // both to exist, so a missing file already fails here.
    fs::path root = fs::canonical(Application::contentPath(), ec);
    if (ec) {
        why = "the content folder " + Application::contentPath() + " " + reasonFor(ec);
        return false;
    }
    fs::path real = fs::canonical(fullPath, ec);
    if (ec) {
        why = reasonFor(ec);
        return false;
    }
    // Compared part by part: "content2/x" does not lie inside "content".
    if (std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end()) {
        why = "leads outside content/ (to " + clipped(real.string()) + ")";
        return false;
    }
    return isReadableFile(real.string(), why, maxBytes);
}

bool Assets::locateFile(const std::string& path, std::string& fullPath, std::string& why, size_t maxBytes) {
    if (!resolvePath(path, fullPath)) {
        why = "asset paths are relative to content/ and may not leave it";
        return false;
    }
    return isOpenableContentFile(fullPath, why, maxBytes);
}

// Errors from the path check and from the loader meet in `error` and are handled in one place
// below. With `errorOut` nothing is logged or marked as reported, so a later call without it still
// logs.
std::shared_ptr<Asset> Assets::load(const std::string& path, std::type_index kind, std::string* errorOut) {
    AssetState& s = state();
    auto key = std::make_pair(path, kind);
    if (auto it = s.cache.find(key); it != s.cache.end())
        return it->second;
    std::string error;
    std::shared_ptr<Asset> asset;
    std::string full;
    auto loader = s.loaders.find(kind);
    if (loader == s.loaders.end())
        error = "no loader for this kind of asset";
    else if (size_t hash = path.find('#'); hash != std::string::npos) {
        // "models/skulk.glb#walk": one entry of a file (a model's clip); the loader is given the
        // located file with the entry's name after it.
        if (hash + 1 == path.size())
            error = "nothing is named after '#'";
        else if (locateFile(path.substr(0, hash), full, error))
            asset = loader->second(full + path.substr(hash), error);
    } else if (locateFile(path, full, error))
        asset = loader->second(full, error);
    if (!asset) {
        if (errorOut) {
            *errorOut = error.empty() ? "could not be read" : error;
            return nullptr;  // the caller reports it, where it knows the place that named the asset
        }
        if (s.failed.insert(key).second)
            Log::error("asset '" + clipped(path) + "': " + (error.empty() ? "could not be read" : error));
        return nullptr;
    }
    // The path as asked for, with any "#name", not the place on disk. It is set after the loader
    // returns, so a loader cannot rely on path() for a new asset.
    asset->m_path = path;
    s.cache[key] = asset;
    return asset;
}

// `asset` must not be null. The entry is filed under the exact class of the object, so a load that
// asks for a base class does not find it. An entry already there is replaced.
void Assets::put(const std::string& path, std::shared_ptr<Asset> asset) {
    asset->m_path = path;
    const Asset& held = *asset;  // its dynamic type names the cache entry
    state().cache[{path, std::type_index(typeid(held))}] = std::move(asset);
}

namespace detail {
// No asset is written as JSON null.
Json assetPathJson(const Asset* a) { return a ? Json(a->path()) : Json(nullptr); }
}  // namespace detail

// Loaders stay registered, and assets still held elsewhere live on. Failures are forgotten too, so
// they are logged afresh.
void Assets::clear() {
    state().cache.clear();
    state().failed.clear();
}

}  // namespace tx
