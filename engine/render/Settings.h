#pragma once
// Scene-wide look (ambient light, fog, sky colour) and the project's quality levels.
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace tx {

/// The current scene's light and fog. A scene file's "settings" object sets them on load;
/// code may change them at any time.
class SceneLook {
public:
    static Color ambientLight();
    static void setAmbientLight(Color c);
    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(Color c);
    /// Exponential-squared fog density [1/units].
    static float fogDensity();
    static void setFogDensity(float d);
    /// What cameras clearing to "Sky" clear to.
    static Color skyColor();
    static void setSkyboxColor(Color c);

    /// Back to the defaults, then the keys of a scene's "settings" object: "ambient",
    /// "fogColor", "fogDensity" (0 switches fog off), "sky". Each fault is one entry in
    /// `errors`; the other keys still apply.
    static void apply(const Json& settings, std::vector<std::string>* errors = nullptr);
    static void reset();
};

struct QualityLevel {
    std::string name;
    float resolutionScale = 1;  // of the screen's pixels the cameras draw [Limit: (0, 1]]
    bool shadows = true;
    int shadowResolution = 1024;
    int antiAliasing = 0;     // samples: 0, 2, 4, 8
    int textureLimit = 0;     // top mip levels skipped on upload
    int lightsPerPass = 8;  // lights per pass [Limit: 0..32]
    bool postProcessing = true;
};

/// The project's quality levels ("quality" in project.json: {"levels": [...], "default": i}),
/// or six built-in ones from "Very Low" to "Ultra" when it has none.
class Quality {
public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int levelIndex();
    /// Clamped to the levels there are. Anti-aliasing needs new buffers: without
    /// `rebuildBuffers` it keeps its current value until a later expensive change.
    static void selectLevel(int level, bool rebuildBuffers = true);
    static const QualityLevel& current();
    /// Anti-aliasing samples in effect (see `selectLevel`).
    static int antiAliasing();
    /// Top mip levels skipped for every texture: the level's textureLimit unless code set one
    /// since the last level change.
    static int mipSkip();
    static void setMipSkip(int skip);
    /// Reads the levels from a "quality" section; one error line per fault, defaults kept.
    static void load(const Json& section);
};

}  // namespace tx
