/*
 * Turns a thumb's position on a background rectangle into a direction no longer than 1 and moves a
 * handle to match. A press runs through the same path as a drag, which is where a non-zero reading
 * is computed; a release zeroes it and recentres the handle. The background's place is saved at
 * start so that a release can restore it after a jump under the thumb.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace tx {

void Joystick::describe(Schema<Joystick>& s) {
    s.field("background", &Joystick::background)
        .field("handle", &Joystick::handle)
        .field("mode", &Joystick::mode)
        .field("axes", &Joystick::axes)
        .field("handleReach", &Joystick::handleReach)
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

void Joystick::pointerPressed(PointerEvent& e) {
    e.use();
    m_pressed = true;
    RectTransform* bg = backgroundRect();
    if (mode == StickMode::UnderThumb && bg) {
        Vector3 world;
        if (screenToRectPlane(*bg, e.position, e.pressCamera, world))
            bg->setPosition({world.x, world.y, bg->position().z});
    }
    dragged(e);
}

void Joystick::dragged(PointerEvent& e) {
    e.use();
    RectTransform* bg = backgroundRect();
    Vector2 local;
    // A pointer that cannot be placed on the rectangle leaves the last reading standing.
    if (!bg || !screenToRectPoint(*bg, e.position, e.pressCamera, local))
        return;
    Rect r = bg->rect();
    Vector2 radius{r.width / 2, r.height / 2};
    if (radius.x <= 0 || radius.y <= 0)
        return;
    // Measured from the background's centre, whatever its pivot.
    Vector2 centre{r.x + radius.x, r.y + radius.y};
    Vector2 in{(local.x - centre.x) / radius.x, (local.y - centre.y) / radius.y};
    // Cleared before the length is taken, so the unused axis counts neither towards the dead zone
    // nor the rim: (0.6, 0.9) with XOnly reads 0.6, not 0.55.
    if (axes == StickAxes::XOnly)
        in.y = 0;
    else if (axes == StickAxes::YOnly)
        in.x = 0;
    float m = in.length();
    if (m < deadZone)
        in = {};
    else if (m > 1)
        in = in * (1 / m);
    m_input = in;
    // This offset is from the handle's anchors, so they must sit at the background's centre. With
    // radius 100 and handleReach 0.5, a reading of 0.6 puts the handle at 30.
    if (RectTransform* h = handle.get())
        h->setAnchoredPosition({in.x * radius.x * handleReach, in.y * radius.y * handleReach});
}

void Joystick::pointerReleased(PointerEvent&) {
    m_pressed = false;
    m_input = {};
    if (RectTransform* h = handle.get())
        h->setAnchoredPosition({});
    if (mode == StickMode::UnderThumb)
        if (RectTransform* bg = backgroundRect())
            bg->setAnchoredPosition(m_restPosition);
}

}  // namespace tx
