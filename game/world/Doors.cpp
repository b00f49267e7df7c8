/*
 * Opens and shuts doors in several independent ways: driving an animation, or turning a transform
 * directly, either in one snap or a little per step. Trigger callbacks mostly set flags, and the
 * frame or physics update then does the turning. The look ray instead finds a door component and
 * passes a button's click on to its ToggleDoor. The key flag at the end is static, so all doors of
 * that kind share it, and it is cleared at each scene load.
 */
#include "game/world/Doors.h"

#include "engine/core/Project.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/player/Prompt.h"

TX_REGISTER(Door);
TX_REGISTER(Door1);
TX_REGISTER(DoorRaycast);
TX_REGISTER(DoorRaycast1);
TX_REGISTER(AbrirPuerta);
TX_REGISTER(OpenDoorOnCollision);
TX_REGISTER(Doorbeta);
TX_REGISTER(ballisticsLabDoorScript_qvt);
TX_REGISTER(DoorScript);

namespace {
constexpr Color kLookingRed{1, 0, 0, 1};
constexpr Color kIdleWhite{1, 1, 1, 1};
}  // namespace

// ---- Door, Door1 ------------------------------------------------------------------------------

void AnimatedDoor::created() {
    animator = component<AnimationController>();
    if (!animator)
        logWarning("no AnimationController on this object: ToggleDoor will do nothing");
}

void AnimatedDoor::ToggleDoor() {
    // A missing controller throws here, before the flag flips, so the door keeps its state.
    animator->play(isOpen ? "Close" : "Open", 0, 0);
    // The flag records the state last asked for, not whether the animation has finished, so a
    // second call in mid-swing asks for the other state.
    isOpen = !isOpen;
    if (Trace::on())
        Trace::note(std::string("door ") + (isOpen ? "opens" : "closes") + ": '" + sceneObject().path() + "'");
}

void Door::describe(Schema<Door>& s) {
    describeToggle(s);
    s.help("An animated door: ToggleDoor plays its controller's state Open or Close.");
}

void Door1::describe(Schema<Door1>& s) {
    describeToggle(s);
    s.help("An animated door for designers' own bindings: ToggleDoor plays Open or Close.");
}

// ---- DoorRaycast, DoorRaycast1 ----------------------------------------------------------------

void DoorLook::update() {
    // The named layer joins the mask. The bit is built here: an unknown name must give
    // layer 31, not a shift by -1.
    int extra = Project::layerNamed(excludelayerName);
    // A mask of 1 with the name on layer 6 gives 1 | 64 = 65, so the ray hits both layers. The
    // unsigned 1u keeps the shift by 31 within range.
    LayerMask mask(layerMaskInteract.value | (1u << (extra >= 0 ? extra : 31)));
    std::optional<RayHit> hit =
        Physics::castRay(transform().position(), transform().forward(), static_cast<float>(rayLength), mask);

    if (hit && hit->collider->hasTag("Door")) {
        if (!doorCaptured) {
            // The leading :: is needed: inside this class plain Door means the member function,
            // which hides the component type. The search and its warning run once per capture, not
            // in each frame of looking.
            currentDoor = hit->collider->component<::Door>();
            if (!currentDoor)
                logWarning(cat("'", hit->collider->sceneObject().path(),
                               "' is tagged Door but has no Door component: the door button will do nothing"));
            if (Crosshair)
                Crosshair->color = kLookingRed;
        }
        if (doorButton)
            doorButton->setActive(true);
        lookingAtDoor = true;
        doorCaptured = true;
    } else if (hit) {
        // Only a hit on something else hides the button; the capture and colour stay.
        if (doorButton)
            doorButton->setActive(false);
    } else if (lookingAtDoor) {
        // Reached only in the first frame in which the ray hits nothing, as the flag is cleared
        // just below; the next look at a door then captures afresh.
        if (Crosshair)
            Crosshair->color = kIdleWhite;
        lookingAtDoor = false;
        doorCaptured = false;
    }
}

void DoorLook::Door() {
    if (currentDoor)
        currentDoor->ToggleDoor();
}

void DoorRaycast::describe(Schema<DoorRaycast>& s) {
    describeShared(s);
    s.help("On the player's camera: looking at a Door shows doorButton; bind its click to Door.");
}

void DoorRaycast1::describe(Schema<DoorRaycast1>& s) {
    describeShared(s);
    s.help("The same look ray as DoorRaycast, for a second view or button.");
}

// ---- AbrirPuerta ------------------------------------------------------------------------------

void AbrirPuerta::describe(Schema<AbrirPuerta>& s) {
    s.field("puerta", &AbrirPuerta::puerta, "the door that turns")
        .required()
        .field("anguloAbierto", &AbrirPuerta::anguloAbierto, "degrees about the world vertical")
        .field("velocidadApertura", &AbrirPuerta::velocidadApertura, "fraction of the remaining turn per second");
    s.help("On a trigger volume: the player walking in swings puerta open for good.");
}

void AbrirPuerta::start() {
    // The shut rotation is kept so that the target is always measured from it: with an angle of
    // 90, a second entry aims at 90 again, not at 180.
    rotacionInicial = puerta->transform().rotation();
}

void AbrirPuerta::triggerEntered(Collider& other) {
    if (!other.hasTag("Player"))
        return;
    if (!abriendo && Trace::on())
        Trace::note("door opens: '" + puerta->path() + "'");
    abriendo = true;
}

void AbrirPuerta::update() {
    if (!abriendo)
        return;
    Transform& t = puerta->transform();
    Quaternion target = Quaternion::aroundAxis(anguloAbierto, Vector3::up) * rotacionInicial;
    // Each frame covers a share of what is left: speed 2 and a 0.02 s frame give 0.04, so 90
    // degrees remaining become 86.4. The clamp to 1 makes a very long frame land on the target
    // instead of passing it.
    t.setRotation(Quaternion::slerp(t.rotation(), target, math::saturate(velocidadApertura * Time::delta())));
    // The easing only creeps closer, so a tolerance has to end it; at 0.04 a frame, a 90 degree
    // swing takes 167 frames to get there.
    if (Quaternion::angle(t.rotation(), target) < 0.1f)
        abriendo = false;
}

// ---- OpenDoorOnCollision ----------------------------------------------------------------------

void OpenDoorOnCollision::describe(Schema<OpenDoorOnCollision>& s) {
    s.field("door", &OpenDoorOnCollision::door, "the door that turns")
        .required()
        .field("openAngle", &OpenDoorOnCollision::openAngle, "local yaw of the open door [degrees]")
        .field("openSpeed", &OpenDoorOnCollision::openSpeed, "fraction of the remaining turn per second");
    s.help("On a trigger volume: the player walking in swings door open in the physics step, once.");
}

void OpenDoorOnCollision::triggerEntered(Collider& other) {
    if (!isOpen && !isOpening && other.hasTag("Player")) {
        isOpening = true;
        if (Trace::on())
            Trace::note("door opens: '" + door->sceneObject().path() + "'");
    }
}

void OpenDoorOnCollision::physicsUpdate() {
    if (!isOpening)
        return;
    // An absolute local rotation, not a turn added to the start: a door resting at local yaw 30
    // with openAngle 90 turns by 60, and any local pitch or roll is eased away.
    Quaternion target = Quaternion::fromEuler(0, openAngle, 0);
    Quaternion current = door->localRotation();
    if (Quaternion::angle(current, target) > 0.01f) {
        door->setLocalRotation(Quaternion::slerp(current, target, Time::physicsDelta() * openSpeed));
    } else {
        isOpen = true;
        isOpening = false;
    }
}

// ---- Doorbeta -----------------------------------------------------------------------------------

void Doorbeta::describe(Schema<Doorbeta>& s) {
    s.field("door", &Doorbeta::door, "the door that turns")
        .required()
        .field("rotationAngle", &Doorbeta::rotationAngle, "degrees about the door's own up axis");
    s.help("On a trigger volume: the player walking in snaps door open, once.");
}

void Doorbeta::triggerEntered(Collider& other) {
    if (isOpen || !other.hasTag("Player"))
        return;
    // This turn adds to the current rotation, so the isOpen test above is what keeps a second
    // entry from taking a 90 degree door to 180.
    door->transform().rotate(Vector3::up * rotationAngle, Space::Local);
    isOpen = true;
    if (Trace::on())
        Trace::note("door opens: '" + door->path() + "'");
}

// ---- ballisticsLabDoorScript_qvt ----------------------------------------------------------------

void ballisticsLabDoorScript_qvt::describe(Schema<ballisticsLabDoorScript_qvt>& s) {
    s.help("On a trigger volume under the door: anything entering sets the parent's isOpening, leaving clears it.");
}

void ballisticsLabDoorScript_qvt::start() {
    // An object at the scene's root has no parent; animator then stays empty, which both trigger
    // callbacks test for.
    Transform* parent = transform().parent();
    if (parent)
        animator = parent->sceneObject().component<AnimationController>();
    if (!animator)
        logWarning("no AnimationController on the parent object: the door will not move");
}

void ballisticsLabDoorScript_qvt::triggerEntered(Collider&) {
    if (animator)
        animator->setBoolParameter("isOpening", true);
}

void ballisticsLabDoorScript_qvt::triggerLeft(Collider&) {
    if (animator)
        animator->setBoolParameter("isOpening", false);
}

// ---- DoorScript ---------------------------------------------------------------------------------

namespace {
// The key is one of the once-only flags that last as long as the scene.
const bool g_keyClearedOnLoad [[maybe_unused]] =
    SceneManager::addLoadedListener([](World&, const Json&) { DoorScript::doorKey = false; });
}  // namespace

void DoorScript::describe(Schema<DoorScript>& s) {
    s.op("GiveKey", &DoorScript::GiveKey);
    s.help(
        "On a trigger volume that is the door itself: it turns its own object (the hinge, with the trigger "
        "collider on it) to world yaw -90 open or 0 shut, so place it at yaw 0. Inside, the first E latches "
        "it; with the key (bind GiveKey to a pickup) the next E opens it, and E again closes it.");
}

void DoorScript::GiveKey() {
    if (!doorKey && Trace::on())
        Trace::note("key taken for '" + sceneObject().path() + "'");
    doorKey = true;
}

void DoorScript::triggerEntered(Collider&) {
    inTrigger = true;
}

void DoorScript::triggerLeft(Collider&) {
    inTrigger = false;
}

void DoorScript::update() {
    if (inTrigger && (Input::pressed("e") || m_tapped)) {
        // Here close means latched, not merely shut. While it is false, E goes to the else branch
        // and latches, with or without the key. Once latched, E opens only with the key; without
        // it neither flag changes and the door stays latched.
        if (close) {
            if (doorKey) {
                open = true;
                close = false;
            }
        } else {
            open = false;
            close = true;
        }
        if (Trace::on())
            Trace::note(std::string("door ") + (open ? "opens" : "shut and latched") + ": '" + sceneObject().path() +
                        "'");
    }
    // Cleared in every frame, used or not, so a tap made just before leaving the volume cannot act
    // on a later entry.
    m_tapped = false;
    Quaternion target = Quaternion::fromEuler(0, open ? -90.0f : 0.0f, 0);
    // Runs in every frame, inside the volume or not, so a swing finishes after the player leaves
    // and any other turn of this object is pulled back. At 200 degrees per second the 90 degrees
    // take 0.45 s, and a reversal starts from wherever the door is.
    transform().setRotation(Quaternion::turnTowards(transform().rotation(), target, 200 * Time::delta()));
}

const char* DoorScript::Prompt() const {
    // open is tested first because closing needs no key.
    return open ? "Close the door" : doorKey ? "Open the door" : "Locked: it needs a key";
}

void DoorScript::drawGui() {
    // A tap on the prompt is the touch player's E; it acts in the next update, as a key would.
    if (inTrigger && prompt::draw(world(), "E", Prompt()))
        m_tapped = true;
}
