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
    if (Preferences::has("QualitySettingPreference")) {
        int levels = static_cast<int>(Quality::levels().size());
        Quality::selectLevel(std::clamp(Preferences::readInt("QualitySettingPreference"), 0, levels - 1), true);
    }
    if (Preferences::has("ResolutionPreference")) {
        std::vector<DisplayMode> modes = Screen::displayModes();
        int i = Preferences::readInt("ResolutionPreference");
        if (i >= 0 && i < static_cast<int>(modes.size()))
            Screen::setResolution(modes[i].width, modes[i].height, Preferences::readInt("FullscreenPreference", 1) != 0);
    } else if (Preferences::has("FullscreenPreference")) {
        Screen::setFullScreen(Preferences::readInt("FullscreenPreference") != 0);
    }
    if (Preferences::has("VolumePreference"))
        if (std::shared_ptr<AudioMixer> mixer = AudioMixer::projectMixer())
            mixer->setParameter("Volume", Preferences::readFloat("VolumePreference"));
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
