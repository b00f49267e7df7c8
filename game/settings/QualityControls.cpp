/*
 * Key steps, buttons and preset operations all end in Quality::selectLevel(). Button listeners are
 * attached in start(), while the presets are operations to be called from outside. Stepping and
 * the ultra button follow the length of the level list; the others pass fixed indices. One preset
 * also sets a mip skip worked out from the graphics memory.
 */
#include "game/settings/QualityControls.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Settings.h"

TX_REGISTER(GraphicsSettings);
TX_REGISTER(GraphicsUltra);
TX_REGISTER(AdjustGraphicsQuality);
TX_REGISTER(LOWEST);
TX_REGISTER(Medium);
TX_REGISTER(HIGH);
TX_REGISTER(ULTRA);

namespace {
int levelCount() { return static_cast<int>(Quality::levels().size()); }

// Makes a click call the given method of self with a fixed level; an unbound button is passed
// over, so a menu may leave some out.
template <class T>
void onClick(const Ref<Button>& button, T* self, void (T::*fn)(int), int level) {
    if (!button)
        return;
    // The listener holds a Ref instead of the raw pointer because the button may outlive the
    // component; once the component is gone, a click does nothing.
    Ref<T> target = self;
    button->onClick.addListener([target, fn, level](const Value&) {
        if (target)
            (target.get()->*fn)(level);
    });
}
}  // namespace

// ---- GraphicsSettings -----------------------------------------------------------------------
void GraphicsSettings::describe(Schema<GraphicsSettings>& s) {
    s.field("increaseQualityKey", &GraphicsSettings::increaseQualityKey)
        .field("decreaseQualityKey", &GraphicsSettings::decreaseQualityKey)
        .field("currentLevel", &GraphicsSettings::currentLevel)
        .field("isMobile", &GraphicsSettings::isMobile);
    s.help("On a phone, the arrow keys step the quality level up and down.");
}

void GraphicsSettings::start() {
    // The level is read only here; later steps count from this component's own number, not from
    // changes made by other controls.
    currentLevel = Quality::levelIndex();
    isMobile = Application::isMobile();
}

void GraphicsSettings::update() {
    if (!isMobile)
        return;
    // Steps stop at both ends: with 6 levels, a press at level 5 changes nothing. If both keys go
    // down in one frame, increase wins, except at the top level, where its test fails and the
    // decrease runs.
    if (Input::pressed(increaseQualityKey) && currentLevel < levelCount() - 1) {
        ++currentLevel;
        apply();
    } else if (Input::pressed(decreaseQualityKey) && currentLevel > 0) {
        --currentLevel;
        apply();
    }
}

void GraphicsSettings::apply() {
    Quality::selectLevel(currentLevel, true);
    logInfo("Quality level set to: " + Quality::current().name);
}

// ---- buttons --------------------------------------------------------------------------------
void GraphicsUltra::describe(Schema<GraphicsUltra>& s) {
    s.field("botonUltra", &GraphicsUltra::botonUltra).help("A button that sets the highest quality level.");
}

void GraphicsUltra::start() {
    if (!botonUltra)
        return;
    Ref<GraphicsUltra> self = this;
    botonUltra->onClick.addListener([self](const Value&) {
        if (!self)
            return;
        // The count is read at the click, so this is the last level of the list as it stands then.
        Quality::selectLevel(levelCount() - 1, true);
        self->logInfo("Gráficos cambiados a ultra");
    });
}

void AdjustGraphicsQuality::describe(Schema<AdjustGraphicsQuality>& s) {
    s.field("lowQualityButton", &AdjustGraphicsQuality::lowQualityButton)
        .field("mediumQualityButton", &AdjustGraphicsQuality::mediumQualityButton)
        .field("highQualityButton", &AdjustGraphicsQuality::highQualityButton);
    s.op("SetQuality", &AdjustGraphicsQuality::SetQuality)
        .op("DisablePostProcessing", &AdjustGraphicsQuality::DisablePostProcessing);
    s.help("Low, medium and high buttons: quality levels 0, 2 and 4.");
}

void AdjustGraphicsQuality::start() {
    onClick(lowQualityButton, this, &AdjustGraphicsQuality::SetQuality, 0);
    onClick(mediumQualityButton, this, &AdjustGraphicsQuality::SetQuality, 2);
    onClick(highQualityButton, this, &AdjustGraphicsQuality::SetQuality, 4);
}

void AdjustGraphicsQuality::SetQuality(int level) { Quality::selectLevel(level, true); }

// ---- presets --------------------------------------------------------------------------------
int TextureLimitForMemory(int m, int g) {
    if (m >= g)  // also guards a driver that reports no memory
        return 0;
    // Halfway goes to the even neighbour.
    return static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(m) / g) * 3.9));
}

void LOWEST::describe(Schema<LOWEST>& s) {
    s.op("SetGraphicsToLow", &LOWEST::SetGraphicsToLow).help("Preset button: the lowest quality level.");
}
void LOWEST::SetGraphicsToLow() { Quality::selectLevel(0, true); }

void Medium::describe(Schema<Medium>& s) {
    s.op("SetGraphicsToLow", &Medium::SetGraphicsToLow)
        .help("Preset button: quality level 0 with textures cut to the graphics memory.");
}
void Medium::SetGraphicsToLow() {
    // The level is chosen first, so the mip skip set below has the last word whatever the level
    // brings. Without a device the memory counts as 0 and the skip is 0.
    Quality::selectLevel(0, true);
    RenderDevice* device = RenderDevice::current();
    int memory = device ? device->info().graphicsMemoryMB : 0;
    Quality::setMipSkip(TextureLimitForMemory(64, memory));
}

void HIGH::describe(Schema<HIGH>& s) {
    s.op("SetGraphicsToLow", &HIGH::SetGraphicsToLow).help("Preset button: quality level 6.");
}
void HIGH::SetGraphicsToLow() { Quality::selectLevel(6, true); }

void ULTRA::describe(Schema<ULTRA>& s) {
    s.op("SetGraphicsToLow", &ULTRA::SetGraphicsToLow).help("Preset button: quality level 12.");
}
// Levels count from 0, so this is the thirteenth of the list, whereas GraphicsUltra takes
// whichever is last.
void ULTRA::SetGraphicsToLow() { Quality::selectLevel(12, true); }
