#pragma once
// Quality keys and buttons, and the four preset buttons.
#include "engine/ui/Controls.h"
#include "game/Game.h"

/// Up and down arrows step the quality level on a phone with a keyboard.
class GraphicsSettings : public Behaviour {
public:
    std::string increaseQualityKey = "up";
    std::string decreaseQualityKey = "down";
    int currentLevel = 0;
    bool isMobile = false;

    static void describe(Schema<GraphicsSettings>& s);
    void start() override;
    void update() override;

private:
    void apply();
};

/// A button that sets the highest quality level.
class GraphicsUltra : public Behaviour {
public:
    Ref<Button> botonUltra;

    static void describe(Schema<GraphicsUltra>& s);
    void start() override;
};

/// Low, medium and high buttons for quality levels 0, 2 and 4.
class AdjustGraphicsQuality : public Behaviour {
public:
    Ref<Button> lowQualityButton;
    Ref<Button> mediumQualityButton;
    Ref<Button> highQualityButton;

    static void describe(Schema<AdjustGraphicsQuality>& s);
    void start() override;
    void SetQuality(int level);
    void DisablePostProcessing() {}
};

/// Number of top mip levels to skip so textures fit `megabytes` of graphics memory.
int TextureLimitForMemory(int megabytes, int graphicsMemoryMB);

/// Preset buttons: each sets its own quality level when its SetGraphicsToLow is bound.
class LOWEST : public Behaviour {
public:
    static void describe(Schema<LOWEST>& s);
    void SetGraphicsToLow();
};
class Medium : public Behaviour {
public:
    static void describe(Schema<Medium>& s);
    void SetGraphicsToLow();
};
class HIGH : public Behaviour {
public:
    static void describe(Schema<HIGH>& s);
    void SetGraphicsToLow();
};
class ULTRA : public Behaviour {
public:
    static void describe(Schema<ULTRA>& s);
    void SetGraphicsToLow();
};
