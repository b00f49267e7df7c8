#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/Screen.h"
#include "engine/ui/Controls.h"
#include "game/Game.h"

/// "1280x720 60Hz"; without the rate where the display does not report one.
std::string displayModeName(const DisplayMode& m);

/// The settings screen: quality, resolution, full screen and master volume, pushed into its
/// controls from stored preferences at start and stored again by "Save".
class Settings : public Behaviour {
public:
    std::shared_ptr<AudioMixer> audioMixer;
    Ref<Dropdown> resolutionDropdown;
    Ref<Dropdown> qualityDropdown;
    Ref<Slider> volumeSlider;
    /// Shows whether the screen is full screen (a stored choice is applied at start).
    Ref<Toggle> fullscreenToggle;
    float currentVolume = 0;
    std::vector<DisplayMode> resolutions;
    /// Where "Back" goes from the settings scene.
    std::string menuScene = "MainMenu";

    static void describe(Schema<Settings>& s);
    void start() override;

    void SetVolume(float volume);
    void SetFullscreen(bool isFullscreen);
    void SetResolution(int resolutionIndex);
    void SetQuality(int qualityIndex);
    void SaveSettings();
    void PlayGame();
    void BackToMenu();
    void LoadSettings(int currentResolutionIndex);
    /// Shows the current quality level in the quality list without applying it again (after
    /// a preset button), so a save stores what is in effect.
    void ShowQuality();
};
