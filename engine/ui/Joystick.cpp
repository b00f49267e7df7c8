#include "engine/ui/Joystick.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace tx {

void Joystick::describe(Schema<Joystick>& s) {
    s.field("background", &Joystick::background)
        .field("handle", &Joystick::handle)
        .field("mode", &Joystick::mode)
        .field("axisOptions", &Joystick::axisOptions)
        .field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .help("On-screen stick read as horizontal and vertical values in [-1, 1].");
}
TX_REGISTER(Joystick);

RectTransform* Joystick::backgroundRect() const {
    return background ? background.get() : dynamic_cast<RectTransform*>(&transform());
}

void Joystick::start() {
    if (RectTransform* bg = backgroundRect())
        m_restPosition = bg->anchoredPosition;
    else
        logError("the stick needs a RectTransform on its object or a background; it will read 0");
}

void Joystick::onPointerDown(PointerEvent& e) {
    e.use();
    m_pressed = true;
    RectTransform* bg = backgroundRect();
    if (mode == JoystickMode::Floating && bg) {
        Vector3 world;
        if (screenPointToWorldPointInRectangle(*bg, e.position, e.pressEventCamera, world))
            bg->setPosition({world.x, world.y, bg->position().z});
    }
    onDrag(e);
}

void Joystick::onDrag(PointerEvent& e) {
    e.use();
    RectTransform* bg = backgroundRect();
    Vector2 local;
    if (!bg || !screenPointToLocalPointInRectangle(*bg, e.position, e.pressEventCamera, local))
        return;
    Rect r = bg->rect();
    Vector2 radius{r.width / 2, r.height / 2};
    if (radius.x <= 0 || radius.y <= 0)
        return;
    // Measured from the background's centre, whatever its pivot.
    Vector2 centre{r.x + radius.x, r.y + radius.y};
    Vector2 in{(local.x - centre.x) / radius.x, (local.y - centre.y) / radius.y};
    if (axisOptions == AxisOptions::Horizontal)
        in.y = 0;
    else if (axisOptions == AxisOptions::Vertical)
        in.x = 0;
    float m = in.magnitude();
    if (m < deadZone)
        in = {};
    else if (m > 1)
        in = in * (1 / m);
    m_input = in;
    if (RectTransform* h = handle.get())
        h->setAnchoredPosition({in.x * radius.x * handleRange, in.y * radius.y * handleRange});
}

void Joystick::onPointerUp(PointerEvent&) {
    m_pressed = false;
    m_input = {};
    if (RectTransform* h = handle.get())
        h->setAnchoredPosition({});
    if (mode == JoystickMode::Floating)
        if (RectTransform* bg = backgroundRect())
            bg->setAnchoredPosition(m_restPosition);
}

}  // namespace tx
