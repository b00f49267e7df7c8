#include "game/world/ObjectiveLine.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

TX_REGISTER(ObjectiveLine);

void ObjectiveLine::describe(Schema<ObjectiveLine>& s) {
    s.field("text", &ObjectiveLine::text, "the Text that shows the line; this object's when empty")
        .field("line", &ObjectiveLine::line, "the line shown when the level starts");
    s.op("Show", &ObjectiveLine::Show);
    s.help(
        "The line of what to do now: shows line at the start; bind Show (with the new line as its argument) to "
        "triggers and pickups to change it.");
}

void ObjectiveLine::created() {
    if (!text)
        text = component<Text>();
    if (text)
        designedSize = text->fontSize;
    fitToScreen();
    draw();
}

void ObjectiveLine::update() {
    fitToScreen();
}

// A canvas scaled by its width shrinks the line on a phone held upright below what can be read;
// it keeps at least 3% of the screen's short side there, and its designed size elsewhere.
void ObjectiveLine::fitToScreen() {
    if (!text)
        return;
    Canvas* canvas = text->canvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    if (scale <= 0)
        return;
    float shortSide = static_cast<float>(std::min(Screen::width(), Screen::height()));
    text->fontSize = std::max(designedSize, 0.03f * shortSide / scale);
}

void ObjectiveLine::Show(std::string newLine) {
    line = std::move(newLine);
    draw();
}

void ObjectiveLine::draw() {
    // With no Text there is nothing to draw on; the line is kept all the same.
    if (text)
        text->setText(line);
}
