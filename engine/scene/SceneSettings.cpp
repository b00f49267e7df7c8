/*
 * Keeps a sorted table from setting key to check function and tests a scene's settings object
 * against it. Modules fill the table through `addSceneSettingKey`, which must happen before a
 * check, since an empty table accepts everything.
 */
#include "engine/scene/SceneSettings.h"

#include <algorithm>
#include <map>

#include "engine/core/Files.h"

namespace tx {
namespace {
// A function-local static is built on first use, so keys can be registered during static
// initialisation of another source file.
std::map<std::string, std::function<std::string(const Json&)>>& keys() {
    static std::map<std::string, std::function<std::string(const Json&)>> k;
    return k;
}

}  // namespace

bool addSceneSettingKey(std::string key, std::function<std::string(const Json&)> check) {
    // Registering a key again replaces its check. An empty check accepts every value.
    keys()[std::move(key)] = std::move(check);
    return true;
}

std::vector<std::string> sceneSettingKeys() {
    std::vector<std::string> out;
    for (const auto& [k, check] : keys())
        out.push_back(k);
    return out;
}

void checkSceneSettings(const Json& settings,
                        const std::function<void(const std::string&, const std::string&)>& fault) {
    // Nothing registered (a tool built without the modules that read settings): nothing to say.
    if (!settings.is_object() || keys().empty())
        return;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        auto known = keys().find(it.key());
        if (known != keys().end()) {
            if (known->second)
                if (std::string f = known->second(it.value()); !f.empty())
                    fault(it.key(), f);
            continue;
        }
        std::string best;
        // Longer keys may be further off: 4 letters allow an edit distance of 2, 12 letters allow
        // 4. On a tie the alphabetically first key wins.
        size_t bestDistance = std::max<size_t>(2, it.key().size() / 3) + 1;
        std::string all;
        for (const auto& [k, check] : keys()) {
            all += (all.empty() ? "" : ", ") + k;
            if (size_t d = editDistance(it.key(), k); d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        fault(it.key(), "unknown scene setting '" + it.key() + "'" +
                            (best.empty() ? "; the settings are " + all : "; did you mean '" + best + "'?"));
    }
}

}  // namespace tx
