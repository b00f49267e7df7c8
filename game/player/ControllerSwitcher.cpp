/*
 * Lets the player swap between the listed controllers with number keys or buttons bound to Select.
 * Every choice goes through Select, which checks the index, stores it, switches the objects, sets
 * the cursor and then refreshes the label and tints. start() sends the configured choice down the
 * same path, so the scene begins in the state a later switch would leave it in.
 */
#include "game/player/ControllerSwitcher.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(ControllerSwitcher);

void ControllerChoice::describe(Schema<ControllerChoice>& s) {
    s.field("name", &ControllerChoice::name)
        .field("hint", &ControllerChoice::hint, "how to drive it, shown beside the name")
        .field("objects", &ControllerChoice::objects, "switched on while it is chosen, off otherwise")
        .field("lockCursor", &ControllerChoice::lockCursor, "captures the mouse while it is chosen");
}

void ControllerSwitcher::describe(Schema<ControllerSwitcher>& s) {
    s.field("controllers", &ControllerSwitcher::controllers)
        .field("current", &ControllerSwitcher::current, "the one chosen at the start, from 0")
        .field("label", &ControllerSwitcher::label, "shows the chosen one's name and hint")
        .field("buttons", &ControllerSwitcher::buttons, "one image per controller, tinted while chosen")
        .field("activeColor", &ControllerSwitcher::activeColor)
        .field("idleColor", &ControllerSwitcher::idleColor);
    s.op("Select", &ControllerSwitcher::Select);
    s.help("Switches between controllers: keys 1-9 pick the n-th; bind buttons to Select with its index from 0.");
}

void ControllerSwitcher::start() {
    if (controllers.empty())
        return;
    // The list is known to be non-empty here, so 0 is a valid index to fall back on.
    if (current < 0 || current >= static_cast<int>(controllers.size())) {
        logWarning("ControllerSwitcher: current " + std::to_string(current) + " is past the list; starting on 0");
        current = 0;
    }
    Select(current);
}

void ControllerSwitcher::update() {
    // There are nine digit keys from 1 up; a tenth controller needs a button or another call to
    // Select.
    int count = std::min(static_cast<int>(controllers.size()), 9);
    for (int i = 0; i < count; ++i) {
        // A zero-terminated one-digit name: i = 2 gives key 3. If several are pressed in one frame
        // the lowest wins, because the loop returns at the first.
        const char key[2] = {static_cast<char>('1' + i), 0};
        if (Input::pressed(key)) {
            Select(i);
            return;
        }
    }
}

void ControllerSwitcher::Select(int index) {
    // A refused index leaves the current choice, its objects and the cursor as they were.
    if (index < 0 || index >= static_cast<int>(controllers.size())) {
        logWarning("ControllerSwitcher: no controller " + std::to_string(index) + " (there are " +
                   std::to_string(controllers.size()) + ")");
        return;
    }
    current = index;
    // Everything off first, then the chosen one on: an object two choices share stays on, and
    // no two controllers ever run in the same frame.
    for (size_t i = 0; i < controllers.size(); ++i)
        for (Ref<SceneObject>& o : controllers[i].objects)
            if (o && static_cast<int>(i) != index)
                o->setActive(false);
    for (Ref<SceneObject>& o : controllers[static_cast<size_t>(index)].objects)
        if (o)
            o->setActive(true);
    bool lock = controllers[static_cast<size_t>(index)].lockCursor;
    Input::setCursorGrab(lock ? CursorGrab::Locked : CursorGrab::Free);
    Input::setCursorVisible(!lock);
    Show();
}

// Relies on Select having checked current. Buttons beyond the number of controllers just take the
// idle colour.
void ControllerSwitcher::Show() {
    const ControllerChoice& c = controllers[static_cast<size_t>(current)];
    if (label)
        label->setText(std::to_string(current + 1) + "  " + c.name + (c.hint.empty() ? "" : "  -  " + c.hint));
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            buttons[i]->color = static_cast<int>(i) == current ? activeColor : idleColor;
}
