#pragma once
// The line on screen that says what to do now ("Find the fuse. The hatch will not open without
// it."). It shows its first line when the level starts; triggers, pickups and notes change it by
// binding Show with the new line, so a player always knows the next aim without an arrow.
#include <string>

#include "engine/ui/Graphics.h"
#include "game/Game.h"

class ObjectiveLine : public Behaviour {
public:
    Ref<Text> text;    // where the line is drawn; the Text on this object when empty
    std::string line;  // what it says at the start

    static void describe(Schema<ObjectiveLine>& s);
    void created() override;
    void update() override;

    /// Puts up a new line (an empty one clears it).
    void Show(std::string newLine);
    const std::string& Current() const { return line; }

private:
    void draw();
    void fitToScreen();

    float designedSize = 0;  // the Text's own font size, kept as the floor
};
