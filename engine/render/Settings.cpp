/*
 * Holds two sets of process-wide render settings: the look of the current scene (ambient light,
 * fog, sky) and the quality levels with the one in use. The look is replaced whenever a scene
 * loads, through a listener registered during static initialisation, and code can change it
 * afterwards. Quality levels come from the project settings on first use, or from a built-in list
 * if those give none. Both live in function-local statics without locking, so calls from several
 * threads need outside synchronisation.
 */
#include "engine/render/Settings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSettings.h"

namespace tx {

// ---- SceneLook -------------------------------------------------------------------------
namespace {
// These initial values are the look of a scene that sets nothing; reset returns to them by
// assigning a fresh Look.
struct Look {
    // Dark, not black, with a cold tint; fog that swallows the far end of a corridor.
    Color ambient{0.05f, 0.055f, 0.07f, 1};
    bool fog = true;
    Color fogColor{0.035f, 0.04f, 0.05f, 1};
    float fogDensity = 0.06f;
    Color sky{0.02f, 0.022f, 0.03f, 1};
};
// A function-local static is built on first call, so it is ready even when used during the static
// initialisation of another source file.
Look& look() {
    static Look l;
    return l;
}
// Accepts exactly three or four numbers, with alpha 1 when it is left out: [0.1, 0.2, 0.3] becomes
// (0.1, 0.2, 0.3, 1). On failure out is left untouched.
bool readColor(const Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4) ||
        !std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_number(); }))
        return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}
}  // namespace

Color SceneLook::ambientLight() {
    return look().ambient;
}
void SceneLook::setAmbientLight(Color c) {
    look().ambient = c;
}
bool SceneLook::fog() {
    return look().fog;
}
void SceneLook::setFog(bool on) {
    look().fog = on;
}
Color SceneLook::fogColor() {
    return look().fogColor;
}
void SceneLook::setFogColor(Color c) {
    look().fogColor = c;
}
float SceneLook::fogDensity() {
    return look().fogDensity;
}
// Negative densities become 0. The fog switch stays as it is, unlike in apply, where the density
// also decides it.
void SceneLook::setFogDensity(float d) {
    look().fogDensity = std::max(0.0f, d);
}
Color SceneLook::skyColor() {
    return look().sky;
}
void SceneLook::setSkyboxColor(Color c) {
    look().sky = c;
}
void SceneLook::reset() {
    look() = Look{};
}

// Resets first, so a key the new scene leaves out gets its default and not the previous scene's
// value. A bad value is reported and skipped while the remaining keys still apply; errors may be
// null.
void SceneLook::apply(const Json& settings, std::vector<std::string>* errors) {
    reset();
    auto fault = [&](const std::string& e) {
        if (errors)
            errors->push_back(e);
    };
    if (settings.is_null())
        return;
    if (!settings.is_object()) {
        fault("\"settings\" must be an object");
        return;
    }
    Color c;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "ambient" || k == "fogColor" || k == "sky") {
            if (!readColor(v, c)) {
                fault("settings." + k + ": expected [r, g, b] or [r, g, b, a]");
                continue;
            }
            (k == "ambient" ? look().ambient : k == "fogColor" ? look().fogColor : look().sky) = c;
        } else if (k == "fogDensity") {
            if (!v.is_number() || v.get<float>() < 0) {
                fault("settings.fogDensity: expected a number >= 0");
                continue;
            }
            look().fogDensity = v.get<float>();
            // The density doubles as the switch: 0 turns fog off, and 0.02 turns it on.
            look().fog = look().fogDensity > 0;
        }
        // Other keys belong to other modules (physics, audio ...).
    }
}

// ---- Quality ------------------------------------------------------------------------
namespace {
// appliedAA is kept apart from the current level's value because a level can be selected without
// rebuilding the buffers. A mipLimitOverride of -1 means the level's own texture limit counts.
struct QualityState {
    bool loaded = false;
    std::vector<QualityLevel> levels;
    int current = 0;
    int appliedAA = 0;
    int mipLimitOverride = -1;
};
QualityState& quality() {
    static QualityState q;
    return q;
}
// The values are positional, so they must follow the field order of QualityLevel. Their order here
// also gives the level indices, from 0 for Very Low to 5 for Ultra.
std::vector<QualityLevel> builtinLevels() {
    return {
        {"Very Low", 0.5f, false, 512, 0, 2, 2, false}, {"Low", 0.7f, false, 512, 0, 1, 4, false},
        {"Medium", 0.85f, true, 512, 0, 0, 6, true},    {"High", 1, true, 1024, 2, 0, 8, true},
        {"Very High", 1, true, 2048, 4, 0, 16, true},   {"Ultra", 1, true, 2048, 8, 0, 32, true},
    };
}
void ensureLoaded() {
    if (!quality().loaded)
        Quality::load(Project::settings().quality);
}
}  // namespace

// Replaces the whole list, so references obtained earlier from levels() or current() must not be
// used afterwards. Index 3 is the starting level unless the section names another, which is High
// in the built-in list.
void Quality::load(const Json& section) {
    QualityState& q = quality();
    q.loaded = true;
    q.levels.clear();
    int def = 3;
    if (section.is_object() && section.contains("levels")) {
        const Json& list = section["levels"];
        if (!list.is_array())
            Log::error("project.json quality.levels: expected a list of levels");
        else
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& l = list[i];
                std::string where = "project.json quality.levels[" + std::to_string(i) + "]";
                if (!l.is_object() || !l.contains("name") || !l["name"].is_string()) {
                    Log::error(where + ": expected an object with a \"name\"");
                    // Skipped entries take no index, and the default counts in the list that
                    // remains. If the second of three entries is dropped, a default of 2 is
                    // clamped to 1, the last one left.
                    continue;
                }
                QualityLevel level;
                level.name = l["name"].get<std::string>();
                // value() throws when a key exists with an incompatible type. The level is still
                // added: settings read before the exception stay, and the others keep the initial
                // values of QualityLevel.
                try {
                    level.resolutionScale = std::clamp(l.value("resolutionScale", 1.0f), 0.1f, 1.0f);
                    level.shadows = l.value("shadows", true);
                    level.shadowResolution = std::clamp(l.value("shadowResolution", 1024), 128, 4096);
                    level.antiAliasing = l.value("antiAliasing", 0);
                    level.textureLimit = std::clamp(l.value("textureLimit", 0), 0, 8);
                    level.lightsPerPass = std::clamp(l.value("lightsPerPass", 8), 0, 32);
                    level.postProcessing = l.value("postProcessing", true);
                } catch (const Json::exception&) {
                    Log::error(where + ": a setting has the wrong kind of value; using the defaults for it");
                }
                q.levels.push_back(level);
            }
        if (section.contains("default") && section["default"].is_number_integer())
            def = section["default"].get<int>();
    }
    // The list is never left empty, which the clamp below and current() both rely on.
    if (q.levels.empty())
        q.levels = builtinLevels();
    q.current = std::clamp(def, 0, static_cast<int>(q.levels.size()) - 1);
    q.appliedAA = q.levels[q.current].antiAliasing;
}

const std::vector<QualityLevel>& Quality::levels() {
    ensureLoaded();
    return quality().levels;
}
std::vector<std::string> Quality::names() {
    std::vector<std::string> n;
    for (const QualityLevel& l : levels())
        n.push_back(l.name);
    return n;
}
int Quality::levelIndex() {
    ensureLoaded();
    return quality().current;
}
// An index out of range selects the nearest level after a warning: with six levels, 9 becomes 5
// and -1 becomes 0.
void Quality::selectLevel(int level, bool rebuildBuffers) {
    ensureLoaded();
    QualityState& q = quality();
    int last = static_cast<int>(q.levels.size()) - 1;
    if (level < 0 || level > last)
        Log::warning("no quality level " + std::to_string(level) + "; the nearest, " +
                     std::to_string(std::clamp(level, 0, last)) + ", is used");
    q.current = std::clamp(level, 0, last);
    q.mipLimitOverride = -1;  // a new level brings its own texture limit
    // Without a rebuild, antiAliasing() keeps reporting the old value while current() already
    // describes the new level. Going from High to Ultra that way leaves it at 2, not 8.
    if (rebuildBuffers)
        q.appliedAA = q.levels[q.current].antiAliasing;
}
const QualityLevel& Quality::current() {
    ensureLoaded();
    return quality().levels[quality().current];
}
int Quality::antiAliasing() {
    ensureLoaded();
    return quality().appliedAA;
}
// An override of 0 counts as set, so full-size textures can be forced on a level that has a limit.
int Quality::mipSkip() {
    ensureLoaded();
    return quality().mipLimitOverride >= 0 ? quality().mipLimitOverride : current().textureLimit;
}
// Negative values become 0, so this cannot remove an override; selecting a level does that.
void Quality::setMipSkip(int skip) {
    quality().mipLimitOverride = std::max(0, skip);
}

}  // namespace tx

namespace tx {
namespace {
// Each loaded scene brings its own look; a bad value keeps its default. The loader has
// already named the fault with the scene's file and JSON path (the keys below).
const bool g_appliesSceneLook [[maybe_unused]] =
    SceneManager::addLoadedListener([](World&, const Json& settings) { SceneLook::apply(settings, nullptr); });

// Uses the same readColor as apply, so both accept the same colour shapes. The colour itself is
// discarded here, as only the verdict matters.
std::string colourFault(const Json& v) {
    Color c;
    return readColor(v, c) ? "" : "expected a colour [r, g, b] or [r, g, b, a] in 0..1, got " + v.dump();
}
// The variable exists so that its initialiser runs at start-up. The && chain stops at the first
// registration that returns false, and the keys must match those read in apply.
const bool g_lookKeys [[maybe_unused]] =
    addSceneSettingKey("ambient", colourFault) && addSceneSettingKey("fogColor", colourFault) &&
    addSceneSettingKey("sky", colourFault) && addSceneSettingKey("fogDensity", [](const Json& v) -> std::string {
        return v.is_number() && v.get<float>() >= 0 ? "" : "expected a number >= 0, got " + v.dump();
    });
}  // namespace
}  // namespace tx
