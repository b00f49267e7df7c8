// What the settings screen stored comes back when the game starts, before the first scene is
// seen: the screen itself only runs when the player opens it.
#include "engine/audio/AudioMixer.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Settings.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"

namespace {

void applyStoredSettings() {
    if (Preferences::hasKey("QualitySettingPreference")) {
        int levels = static_cast<int>(Quality::levels().size());
        Quality::setQualityLevel(std::clamp(Preferences::getInt("QualitySettingPreference"), 0, levels - 1), true);
    }
    if (Preferences::hasKey("ResolutionPreference")) {
        std::vector<Resolution> modes = Screen::resolutions();
        int i = Preferences::getInt("ResolutionPreference");
        if (i >= 0 && i < static_cast<int>(modes.size()))
            Screen::setResolution(modes[i].width, modes[i].height, Preferences::getInt("FullscreenPreference", 1) != 0);
    } else if (Preferences::hasKey("FullscreenPreference")) {
        Screen::setFullScreen(Preferences::getInt("FullscreenPreference") != 0);
    }
    if (Preferences::hasKey("VolumePreference"))
        if (std::shared_ptr<AudioMixer> mixer = AudioMixer::projectMixer())
            mixer->setFloat("Volume", Preferences::getFloat("VolumePreference"));
}

// Once, at the first scene of a window's run; headless runs (tests, `run`) keep the defaults
// so they repeat exactly and never open the player's store.
const bool g_restoresSettings [[maybe_unused]] = SceneManager::addLoadedListener([](World&, const Json&) {
    static bool applied = false;
    if (applied || Application::isHeadless())
        return;
    applied = true;
    applyStoredSettings();
});

}  // namespace
