#include "game/settings/Settings.h"

#include "engine/prefs/Preferences.h"
#include "engine/render/Settings.h"
#include "engine/scene/SceneManager.h"

TX_REGISTER(Settings);

void Settings::describe(Schema<Settings>& s) {
    s.field("audioMixer", &Settings::audioMixer, "mixer with an exposed parameter \"Volume\" (decibels)")
        .field("resolutionDropdown", &Settings::resolutionDropdown)
        .field("qualityDropdown", &Settings::qualityDropdown, "one option per quality level")
        .field("volumeSlider", &Settings::volumeSlider)
        .field("fullscreenToggle", &Settings::fullscreenToggle, "shows the stored full-screen choice")
        .field("currentVolume", &Settings::currentVolume)
        .field("menuScene", &Settings::menuScene, "where BackToMenu goes");
    s.op("SetVolume", &Settings::SetVolume)
        .op("SetFullscreen", &Settings::SetFullscreen)
        .op("SetResolution", &Settings::SetResolution)
        .op("SetQuality", &Settings::SetQuality)
        .op("SaveSettings", &Settings::SaveSettings)
        .op("PlayGame", &Settings::PlayGame)
        .op("BackToMenu", &Settings::BackToMenu)
        .op("ShowQuality", &Settings::ShowQuality);
    s.help("Settings screen: quality, resolution, full screen and volume, stored by SaveSettings.");
}

std::string displayModeName(const DisplayMode& m) {
    std::string name = std::to_string(m.width) + "x" + std::to_string(m.height);
    // A display that does not say its rate (a virtual one, some windows) shows none, not "0Hz".
    if (m.refreshRate > 0)
        name += " " + std::to_string(m.refreshRate) + "Hz";
    return name;
}

void Settings::start() {
    resolutions = Screen::displayModes();
    DisplayMode now = Screen::currentDisplayMode();
    int currentResolutionIndex = 0;
    std::vector<std::string> options;
    for (size_t i = 0; i < resolutions.size(); ++i) {
        const DisplayMode& r = resolutions[i];
        options.push_back(displayModeName(r));
        if (r.width == now.width && r.height == now.height)
            currentResolutionIndex = static_cast<int>(i);
    }
    if (resolutionDropdown) {
        resolutionDropdown->clearOptions();
        resolutionDropdown->addOptions(options);
        resolutionDropdown->refreshShownValue();
    }
    LoadSettings(currentResolutionIndex);
}

void Settings::LoadSettings(int currentResolutionIndex) {
    // Stored indices are checked against this device's lists: another monitor or another
    // project's levels must not index past them.
    int levels = static_cast<int>(Quality::levels().size());
    int quality = Preferences::readInt("QualitySettingPreference", 3);
    if (quality < 0 || quality >= levels) {
        int clamped = std::clamp(quality, 0, std::max(0, levels - 1));
        logWarning("stored quality " + std::to_string(quality) + " is not a level here; using " +
                   std::to_string(clamped));
        quality = clamped;
    }
    int resolution = Preferences::readInt("ResolutionPreference", currentResolutionIndex);
    if (resolution < 0 || resolution >= static_cast<int>(resolutions.size())) {
        if (Preferences::has("ResolutionPreference"))
            logWarning("stored resolution " + std::to_string(resolution) +
                       " is not one of this display's; using the current one");
        resolution = currentResolutionIndex;
    }
    if (qualityDropdown)
        qualityDropdown->setValue(quality);
    // A list already showing the stored level raises no change: what it shows must still be
    // what is in effect.
    if (Quality::levelIndex() != quality)
        Quality::selectLevel(quality, true);
    if (resolutionDropdown)
        resolutionDropdown->setValue(resolution);
    bool fullScreen = Preferences::readInt("FullscreenPreference", 1) != 0;
    Screen::setFullScreen(fullScreen);
    // What the screen is, not what was asked: a display that refused full screen (a window
    // manager, a virtual display) leaves the box clear.
    if (fullscreenToggle)
        fullscreenToggle->setIsOnWithoutNotify(Screen::fullScreen());
    float volume = Preferences::readFloat("VolumePreference", 0);
    // Applied and kept even when the slider raises no change, so the mixer plays what the
    // slider shows and a save stores what was loaded.
    SetVolume(volume);
    if (volumeSlider)
        volumeSlider->setValue(volume);
}

void Settings::SetVolume(float volume) {
    if (audioMixer)
        audioMixer->setParameter("Volume", volume);
    currentVolume = volume;
}

void Settings::SetFullscreen(bool isFullscreen) { Screen::setFullScreen(isFullscreen); }

void Settings::SetResolution(int resolutionIndex) {
    if (resolutionIndex < 0 || resolutionIndex >= static_cast<int>(resolutions.size())) {
        logWarning("no resolution " + std::to_string(resolutionIndex) + " on this display");
        return;
    }
    const DisplayMode& r = resolutions[resolutionIndex];
    Screen::setResolution(r.width, r.height, Screen::fullScreen());
}

void Settings::SetQuality(int qualityIndex) { Quality::selectLevel(qualityIndex, true); }

void Settings::SaveSettings() {
    if (qualityDropdown)
        Preferences::writeInt("QualitySettingPreference", qualityDropdown->value);
    if (resolutionDropdown)
        Preferences::writeInt("ResolutionPreference", resolutionDropdown->value);
    Preferences::writeInt("FullscreenPreference", Screen::fullScreen() ? 1 : 0);
    Preferences::writeFloat("VolumePreference", currentVolume);
}

void Settings::ShowQuality() {
    if (!qualityDropdown)
        return;
    qualityDropdown->setValueWithoutNotify(Quality::levelIndex());
    qualityDropdown->refreshShownValue();
}

void Settings::PlayGame() { SceneManager::loadScene("Level"); }

void Settings::BackToMenu() { SceneManager::loadScene(menuScene); }
