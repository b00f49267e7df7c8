#include "game/world/ObjectiveLine.h"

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
    draw();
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
