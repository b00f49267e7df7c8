/*
 * Toggles a menu window on a key release, a tap on a 2D collider or a tap on a 3D object, and
 * plays a click for a touch button. Start closes the window, then each opener's update tests its
 * own input and passes a match to the shared toggle, which can also set the global time scale. The
 * two tap openers build the same camera ray and differ in the physics query and in what they
 * compare the hit with.
 */
#include "game/flow/MenuOpeners.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/TouchEvents.h"

TX_REGISTER(OpenByButton);
TX_REGISTER(OpenByRaycastedSprite);
TX_REGISTER(OpenByRaycastedTrigger);
TX_REGISTER(sound);

namespace {
const char* kNoWindowAtStart = "Sorry but there is no MenuWindow script attached to current object and no assigned to ";
const char* kNoWindowOnToggle = "Sorry but there's no MenuWindow script attached to current object and no assigned to ";
}  // namespace

void MenuOpener::start() {
    // An assigned window wins; only an empty reference falls back to this object's own component,
    // and that lookup can come back empty too.
    if (!MenuObject)
        MenuObject = component<MenuWindow>();
    if (MenuWindow* w = MenuObject.get())
        w->setEnabled(false);  // menus start closed
    else
        logWarning(std::string(kNoWindowAtStart) + "MenuObject");
}

void MenuOpener::toggleWindow(const char* missingHint) {
    MenuWindow* w = MenuObject.get();
    // Leaving here also skips the pause, so time is not frozen when there is no window to close.
    if (!w) {
        logWarning(std::string(missingHint) + "MenuObject");
        return;
    }
    w->Toggle();
    // Read after Toggle, so the new state decides: just opened gives scale 0, just closed gives 1.
    // Closing sets 1 outright and does not restore an earlier scale.
    if (pauseGame)
        Time::setScale(w->enabled() ? 0.0f : 1.0f);
}

bool MenuOpener::pointerRay(Vector3& origin, Vector3& direction) {
    Camera* cam = Camera::main();
    // Both outputs are left unset here, so callers test the result before using them.
    if (!cam)
        return false;
    const Vector2 p = Input::mousePosition();
    origin = cam->screenToWorld({p.x, p.y, cam->nearPlane});
    // Two points under the same pixel, one unit apart in depth, give the direction by subtraction:
    // a near plane of 0.3 uses depths 0.3 and 1.3.
    direction = cam->screenToWorld({p.x, p.y, cam->nearPlane + 1}) - origin;
    return true;
}

void MenuOpener::describe(Schema<MenuOpener>& s) {
    s.field("MenuObject", &MenuOpener::MenuObject, "the window; the MenuWindow on this object when empty")
        .field("pauseGame", &MenuOpener::pauseGame, "freeze game time while open");
    s.help("What the three openers share: the window found at start, the toggle and the pause.");
}

void OpenByButton::describe(Schema<OpenByButton>& s) {
    s.inherit<MenuOpener>().field("buttonCode", &OpenByButton::buttonCode, "a key name");
    s.help("Toggles a menu window when a key is released.");
}

void OpenByButton::update() {
    if (Input::released(buttonCode))
        toggleWindow(kNoWindowOnToggle);
}

void OpenByRaycastedSprite::describe(Schema<OpenByRaycastedSprite>& s) {
    s.inherit<MenuOpener>().field("triggerObject", &OpenByRaycastedSprite::triggerObject, "the 2D collider to tap");
    s.help("Toggles a menu window when a 2D sprite collider is tapped.");
}

void OpenByRaycastedSprite::update() {
    Vector3 origin, direction;
    // The press is tested first, so the ray is built only on frames with a new press.
    if (!Input::mousePressed(0) || !pointerRay(origin, direction))
        return;
    auto hit = Picking2D::pickAlongRay(origin, direction);
    // The picked collider itself must match; another collider on the same object does not count.
    if (hit && hit->collider && triggerObject == hit->collider)
        toggleWindow(kNoWindowAtStart);
}

void OpenByRaycastedTrigger::describe(Schema<OpenByRaycastedTrigger>& s) {
    s.inherit<MenuOpener>().field("TriggerObject", &OpenByRaycastedTrigger::TriggerObject, "the object to tap");
    s.help("Toggles a menu window when a 3D object is tapped.");
}

void OpenByRaycastedTrigger::update() {
    Vector3 origin, direction;
    if (!Input::mousePressed(0) || !pointerRay(origin, direction))
        return;
    auto hit = Physics::castRay(origin, direction);
    // Compares the owning object, so a hit on any collider of that object counts.
    if (hit && hit->collider && TriggerObject == &hit->collider->sceneObject())
        toggleWindow(kNoWindowAtStart);
}

void sound::describe(Schema<sound>& s) {
    s.inherit<FP_Button>();
    s.field("clickSound", &sound::clickSound, "played once at each press");
    s.help("A touch button that plays a click when pressed.");
}

void sound::start() {
    // This override replaces the base start, so the button's own setup runs only through this
    // call.
    FP_Button::start();
    source = component<AudioSource>();
    if (!source)
        source = sceneObject().attach<AudioSource>();
    // Without an EventTrigger on the object nothing is subscribed and presses stay silent.
    if (EventTrigger* trigger = component<EventTrigger>())
        listen(*trigger, PointerEventKind::Press, *this, &sound::click);
}

void sound::click(PointerEvent&) {
    if (clickSound && source)
        source->playOnce(clickSound);
}
