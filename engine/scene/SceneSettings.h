#pragma once
// The keys a scene file's "settings" object may hold. Each module that reads one (the look of
// the scene, ...) registers it with a check, so the loader and `validate` name a misspelt or
// mistyped key with its file and JSON path instead of the key being silently ignored.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace tx {

/// `check` returns the fault in words ("expected a number >= 0, got \"dark\""), or empty.
bool addSceneSettingKey(std::string key, std::function<std::string(const Json&)> check);
/// The registered keys, sorted.
std::vector<std::string> sceneSettingKeys();
/// Calls `fault(key, text)` for every unknown key and every value its check refuses.
void checkSceneSettings(const Json& settings, const std::function<void(const std::string&, const std::string&)>& fault);

}  // namespace tx
