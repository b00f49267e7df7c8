/*
 * Runs a two-handed grabbing device: a press fires a volley of rays from a hand, a hit attaches
 * the hand to the object or the object to the hand, and a hold drags the object or pulls the
 * player. One update reads the buttons, then goes through rest poses, power, hands, retraction,
 * kind swap and flares in a fixed order, where later steps consume flags set by earlier ones or by
 * the frame before. Hand flights are queued during that step and advanced after it. The drag
 * delay, retraction timer and hold flags are shared by both hands.
 */
#include "game/tethrix/Tethrixkit.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Prompt.h"
#include "game/player/TouchButtons.h"

TX_REGISTER(Tethrixkit);

void Tethrixkit::describe(Schema<Tethrixkit>& s) {
    s.field("audioPlayer", &Tethrixkit::audioPlayer, "plays every one-shot sound of the device")
        .required()
        .field("handgrab", &Tethrixkit::handgrab)
        .field("handretract", &Tethrixkit::handretract)
        .field("leftHand", &Tethrixkit::leftHand)
        .required()
        .field("rightHand", &Tethrixkit::rightHand, "the right hand in use; the kind keys replace it")
        .required()
        .field("ogposleft", &Tethrixkit::ogposleft, "rest pose of the left hand on the backpack")
        .required()
        .field("ogposright", &Tethrixkit::ogposright)
        .required()
        .field("leftHandPlaceholder", &Tethrixkit::leftHandPlaceholder, "pose the hand takes when it is taken in")
        .required()
        .field("rightHandPlaceholder", &Tethrixkit::rightHandPlaceholder)
        .required()
        .field("leftRetractParent", &Tethrixkit::leftRetractParent)
        .required()
        .field("rightRetractParent", &Tethrixkit::rightRetractParent)
        .required()
        .field("leftCableRenderer", &Tethrixkit::leftCableRenderer)
        .required()
        .field("rightCableRenderer", &Tethrixkit::rightCableRenderer)
        .required()
        .field("leftCableHolder", &Tethrixkit::leftCableHolder, "backpack end of the left cable")
        .required()
        .field("rightCableHolder", &Tethrixkit::rightCableHolder)
        .required()
        .field("rigidbodyObject", &Tethrixkit::rigidbodyObject, "the player's body, pushed by scanners and handles")
        .required()
        .field("grabbableLayer", &Tethrixkit::grabbableLayer, "first of the six fire rays: loose objects")
        .field("purplehandscanner", &Tethrixkit::purplehandscanner)
        .field("battery", &Tethrixkit::battery)
        .field("handle", &Tethrixkit::handleLayer)
        .field("greenSupply", &Tethrixkit::greenSupply)
        .field("greenReceiver", &Tethrixkit::greenReceiver)
        .field("maxDistance", &Tethrixkit::maxDistance, "units")
        .field("dragSpeed", &Tethrixkit::dragSpeed, "units per second")
        .field("delayDrag", &Tethrixkit::delayDrag, "seconds")
        .field("upforce", &Tethrixkit::upforce)
        .field("delayBeforeRetract", &Tethrixkit::delayBeforeRetract, "seconds")
        .field("retractTimer", &Tethrixkit::retractTimer, "seconds")
        .field("smoothMoveDuration", &Tethrixkit::smoothMoveDuration, "seconds of a hand's flight")
        .field("GreenHand", &Tethrixkit::GreenHand)
        .field("PurpleHand", &Tethrixkit::PurpleHand)
        .field("EMPTY", &Tethrixkit::EMPTY, "the right hand while the flare hand is out")
        .field("GreenHandParent", &Tethrixkit::GreenHandParent)
        .field("PurpleHandParent", &Tethrixkit::PurpleHandParent)
        .field("GreenLineRenderer", &Tethrixkit::GreenLineRenderer)
        .field("PurpleLineRenderer", &Tethrixkit::PurpleLineRenderer)
        .field("EMPTYrenderer", &Tethrixkit::EMPTYrenderer)
        .field("upwardForce", &Tethrixkit::upwardForce, "impulse of the scanner boost")
        .field("Greenpowereffect", &Tethrixkit::Greenpowereffect)
        .field("GreenPowerLight", &Tethrixkit::GreenPowerLight)
        .field("greenhandmeshrenderer", &Tethrixkit::greenhandmeshrenderer)
        .field("GreenGlow", &Tethrixkit::GreenGlow)
        .field("normalgreen", &Tethrixkit::normalgreen)
        .field("grabElectricity", &Tethrixkit::grabElectricity)
        .field("electricbuzz", &Tethrixkit::electricbuzz)
        .field("FlareProjectile", &Tethrixkit::FlareProjectile, "template of a flare")
        .field("Barrel", &Tethrixkit::Barrel)
        .field("FlareForce", &Tethrixkit::FlareForce)
        .field("cooldownDuration", &Tethrixkit::cooldownDuration, "seconds between shots")
        .field("flareLifetime", &Tethrixkit::flareLifetime, "seconds")
        .field("flaresound", &Tethrixkit::flaresound)
        .field("reloading", &Tethrixkit::reloading, "shown while the flares reload")
        .field("textMesh", &Tethrixkit::textMesh, "shows the flares left")
        .field("RightBatteryLocation", &Tethrixkit::RightBatteryLocation)
        .field("LeftBatteryLocation", &Tethrixkit::LeftBatteryLocation)
        .field("throwforce", &Tethrixkit::throwforce)
        .field("leftHandButton", &Tethrixkit::leftHandButton, "touch button acting as the left mouse button")
        .field("rightHandButton", &Tethrixkit::rightHandButton, "touch button acting as the right mouse button")
        .field("switchHandButton", &Tethrixkit::switchHandButton, "touch button: the next right-hand kind");
    s.op("ShowFlareAmmo", &Tethrixkit::ShowFlareAmmo);
    s.help("The backpack device: mouse buttons fire and retract the hands, keys 1-3 choose the right hand.");
}

void Tethrixkit::created() {
    // Layer numbers are looked up by name once, so the tests made on each hit and drag compare
    // plain integers.
    m_layerHandle = Physics::layerNamed("Handle");
    m_layerScanner = Physics::layerNamed("PurpleHandScanner");
    m_layerDefault = Physics::layerNamed("Default");
    m_layerSupply = Physics::layerNamed("GreenPowerSupply");
    m_layerReceiver = Physics::layerNamed("GreenPowerReciever");
    // Two hands, six rays each: room for every flight of two quick volleys.
    m_moves.reserve(24);
    m_line.reserve(64);
    m_path = sceneObject().path();
    Ref<Tethrixkit> self = this;
    world().watchRemovals(*this, [self](SceneObject& dying) {
        if (self)
            self->takeHandsBackFrom(dying);
    });
}

void Tethrixkit::start() {
    // The scene must set these; name each empty one once, then the engine's rule applies.
    struct Named {
        const char* name;
        bool set;
    };
    const Named refs[] = {
        {"audioPlayer", bool(audioPlayer)},
        {"leftHand", bool(leftHand)},
        {"rightHand", bool(rightHand)},
        {"ogposleft", bool(ogposleft)},
        {"ogposright", bool(ogposright)},
        {"leftHandPlaceholder", bool(leftHandPlaceholder)},
        {"rightHandPlaceholder", bool(rightHandPlaceholder)},
        {"leftRetractParent", bool(leftRetractParent)},
        {"rightRetractParent", bool(rightRetractParent)},
        {"leftCableRenderer", bool(leftCableRenderer)},
        {"rightCableRenderer", bool(rightCableRenderer)},
        {"leftCableHolder", bool(leftCableHolder)},
        {"rightCableHolder", bool(rightCableHolder)},
        {"rigidbodyObject", bool(rigidbodyObject)},
    };
    for (const Named& r : refs)
        if (!r.set)
            logWarning(std::string("Tethrixkit: '") + r.name + "' is not set; the device cannot work without it");
    ShowFlareAmmo();
}

Tethrixkit::ButtonState Tethrixkit::readButton(int mouse, const Ref<FP_Button>& touch) const {
    // The mouse state comes first and the touch button is merged into it, so the rest of the
    // device sees one kind of button.
    ButtonState b{Input::mousePressed(mouse), Input::mouseHeld(mouse), Input::mouseReleased(mouse)};
    // The left button is also the first finger: a press on the touch controls (the look area,
    // the stick, a button) belongs to them and fires no hand; the hand buttons fire instead.
    if (mouse == 0 && Input::mouseActsAsTouch())
        if (const EventSystem* ui = world().findService<EventSystem>(); ui && ui->isPointerOverUi(0))
            b.down = b.held = false;
    // A click seen in this frame also counts as held, so a tap too short for IsPressed to notice
    // still gets one held step.
    if (FP_Button* t = touch.get()) {
        b.down = b.down || t->ClickedThisFrame();
        b.held = b.held || t->IsPressed() || t->ClickedThisFrame();
        b.up = b.up || t->ReleasedThisFrame();
    }
    return b;
}

// ---- the per-frame step ------------------------------------------------------------------------

void Tethrixkit::update() {
    // Both buttons are read once, before anything else. StepHand, DragWithHand and flareStep all
    // work from these two records, so they agree on what was pressed in this frame.
    m_left = readButton(0, leftHandButton);
    m_right = readButton(1, rightHandButton);
    float dt = Time::delta();

    // 1. Battery hold timer.
    if (holdingBattery) {
        // Running out does not drop the battery. It sets a flag that stays on until a later
        // batteryHit uses it to let the cell go.
        batterytimer -= dt;
        if (batterytimer <= 0)
            canrealesebattery = true;
    }

    // 2. Rest poses.
    if (!leftHandGrabbed)
        leftHand->setPose(ogposleft->position(), ogposleft->rotation());
    // A free hand is put back on the backpack in every frame, which is why a retraction only has
    // to clear the grabbed flag. The drag state ends when both hands are free; until then a second
    // hand joins the drag already running.
    if (!rightHandGrabbed) {
        rightHand->setPose(ogposright->position(), ogposright->rotation());
        if (!leftHandGrabbed)
            isDragging = false;
    }

    // 3. Green power.
    greenPowerStep();

    // 4. The hands.
    StepHand(leftHand, leftGrabbedObject, leftRetractParent, m_left, leftCableRenderer, leftCableHolder);
    // The hands share delayDrag, and each held hand takes the frame time off it. With both buttons
    // held, a delay of 0.6 s is over in about 0.3 s.
    StepHand(rightHand, rightGrabbedObject, rightRetractParent, m_right, rightCableRenderer, rightCableHolder);

    // 5. Automatic retraction.
    if (retractTimer >= 0 && canboost)
        retractTimer -= dt;
    // Expiry frees both hands, whichever of them armed the timer. canboost goes off with it, so
    // the 0.2 written here does not run down; the next arming overwrites it with
    // delayBeforeRetract.
    if (retractTimer <= 0) {
        canboost = false;
        leftHandGrabbed = false;
        rightHandGrabbed = false;
        retractLeftHand = true;
        retractRightHand = true;
        retractTimer = 0.2f;
    }

    // 6. upforce.
    if (m_left.held && m_right.held)
        upforce = 0.0002f;
    // The pull for this frame already ran in step 4, so the new value counts from the next frame.
    // A release beats a hold seen in the same frame because it is tested last.
    if (m_left.up || m_right.up)
        upforce = 1.2f;

    // 7. Flare ammunition text.
    ShowFlareAmmo();

    // 8. Retract step, right hand first.
    if (retractRightHand) {
        // Once this hand has hit something, the placeholder is the hand itself, so its pose stays
        // and only the parent changes. Step 2 then moves it to the rest pose in the next frame.
        rightHand->setPose(rightHandPlaceholder->position(), rightHandPlaceholder->rotation());
        rightHand->setParent(rightRetractParent.get());
        retractRightHand = false;
    }
    if (retractLeftHand) {
        leftHand->setPose(leftHandPlaceholder->position(), leftHandPlaceholder->rotation());
        leftHand->setParent(leftRetractParent.get());
        retractLeftHand = false;
    }

    // 9. Right-hand kind keys.
    swapStep();

    // 10. Flares.
    flareStep();
}

// A press toggles: a hand without an object fires, a hand with one is taken back. grabbedObject is
// a reference to the device's own field for that side, so what FireHand and RetractHand write to
// it is seen by the hold and cable code below in the same frame.
void Tethrixkit::StepHand(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, Ref<Transform> retractParent,
                          const ButtonState& button, Ref<LineStrip> renderer, Ref<Transform> holder) {
    if (button.down) {
        if (!grabbedObject) {
            FireHand(hand, grabbedObject);
            delayDrag = 0.45f;
        } else {
            RetractHand(hand, grabbedObject, retractParent);
            hasbeengrabbed = false;
        }
    }
    if (button.held) {
        if (!isDragging) {
            // The first press with both hands free ends up here and waits 0.6 s, replacing the
            // 0.45 set by the shot. A shot fired while a drag is running keeps the 0.45. Holding
            // over nothing restarts the wait in each frame, as step 2 clears isDragging.
            delayDrag = 0.6f;
            isDragging = true;
        }
        DragWithHand(hand, grabbedObject);
    }
    if (grabbedObject)
        DrawCable(hand, renderer, holder);
    else
        renderer->setEnabled(false);
}

// ---- fire, retract, pull -----------------------------------------------------------------------

void Tethrixkit::FireHand(Ref<Transform> hand, Ref<SceneObject>& grabbedObject) {
    // Taken once before the loop, since a hit can move the hand at once when smoothMoveDuration is
    // 0, and the later rays must still leave from where the shot was fired.
    Vector3 origin = hand->position();
    Vector3 direction = hand->forward();
    const LayerMask masks[6] = {grabbableLayer, purplehandscanner, battery, handleLayer, greenSupply, greenReceiver};
    // A hit does not end the volley. If a loose object answers ray 0 and a handle answers ray 3,
    // both are processed and the handle ends up as the grabbed object, because it comes later.
    for (int ray = 0; ray < 6; ++ray) {
        std::optional<RayHit> hit = Physics::castRay(origin, direction, maxDistance, masks[ray]);
        if (!hit)
            continue;
        if (ray == 2) {
            batteryHit(hand, grabbedObject, *hit);
            continue;
        }
        commonHit(hand, grabbedObject, *hit);
        int layer = hit->collider->sceneObject().layer();
        // The ray number alone is not enough: the masks are set per scene and may cover more than
        // one layer, so the layer of the object hit is tested as well.
        if (ray == 1 && isRight(hand) && layer == m_layerScanner && purplehandout) {
            // Scanner boost.
            Log::info("boost", m_path);
            canboost = true;
            rigidbodyObject->addForce(Vector3::up * upwardForce, ForceMode::Impulse);
            playSound(electricbuzz, 1.1f);
            retractTimer = delayBeforeRetract;
            playSound(electricbuzz, 1.3f);
        } else if (ray == 4 && isRight(hand) && layer == m_layerSupply && greenhandout) {
            // Taking power.
            greenpowerTime = 10;
            // Power was already stepped in this frame, so the 10 s start to run down in the next
            // one.
            HasGreenPower = true;
            playSound(grabElectricity, 1.1f);
            armRetraction();
        } else if (ray == 5 && isRight(hand) && layer == m_layerReceiver && greenhandout) {
            // Touching a receiver: spends what power there is, 0.2 s from now.
            canboost = true;
            // greenPowerStep counts this down only while HasGreenPower is set, so a touch without
            // stored power lights nothing.
            greenpowerTime = 0.2f;
            playSound(electricbuzz, 1.1f);
            retractTimer = delayBeforeRetract;
        }
    }
}

// Logged on every hit; built in a buffer of the device's own so a volley costs no allocation.
void Tethrixkit::logLayer(const SceneObject& hit) {
    // The fixed text takes 29 of the 64 characters reserved in created, so a layer name of up to
    // 35 fits without growing the buffer.
    m_line.assign("Layer Name of grabbedObject: ");
    m_line.append(Project::settings().layers[static_cast<size_t>(hit.layer())]);
    Log::info(m_line, m_path);
}

// Notes the hold for a hit on anything but the battery ray and hangs the hand on the object.
// Making the hand its own placeholder means that the retract step will not throw it to another
// pose.
void Tethrixkit::commonHit(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, const RayHit& hit) {
    SceneObject& target = hit.collider->sceneObject();
    grabbedObject = &target;
    if (isLeft(hand)) {
        leftHandPlaceholder = hand;
        leftHandGrabbed = true;
    } else if (isRight(hand)) {
        rightHandPlaceholder = hand;
        rightHandGrabbed = true;
    }
    // The target is the world point of the hit, taken once. If the object moves during the flight,
    // the hand still lands on that point.
    StartHandMove(hand, hit.point);
    hand->setParent(&target.transform());
    logLayer(target);
    // The right hand makes no grab sound while the flare kind is out; the left one still does.
    if (!(FlareHandOut && !isLeft(hand)))
        playSound(handgrab, 0.7f);
}

// Works the other way round from commonHit: the cell is hung on the hand and placed at that side's
// battery location. The same call can also let the cell go again, when an earlier hold has already
// set canrealesebattery.
void Tethrixkit::batteryHit(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, const RayHit& hit) {
    if (FlareHandOut && isRight(hand))
        return;
    SceneObject& cell = hit.collider->sceneObject();
    grabbedObject = &cell;
    // holdingBattery starts the timer in step 1 of update and also blocks swapStep, because the
    // cell hangs on a hand that a swap could replace.
    holdingBattery = true;
    batterytimer = 0.1f;
    if (isLeft(hand)) {
        leftHandPlaceholder = hand;
        leftHandGrabbed = true;
    } else if (isRight(hand)) {
        rightHandPlaceholder = hand;
        rightHandGrabbed = true;
    }
    StartHandMove(hand, hit.point);
    cell.transform().setParent(hand.get());
    if (isRight(hand))
        cell.transform().setPose(RightBatteryLocation->transform().position(),
                                                RightBatteryLocation->transform().rotation());
    else if (isLeft(hand))
        cell.transform().setPose(LeftBatteryLocation->transform().position(),
                                                LeftBatteryLocation->transform().rotation());
    RigidBody* body = cell.component<RigidBody>();
    // Kinematic while held, so that gravity and forces do not carry the cell off the hand.
    if (body)
        body->kinematic = true;
    logLayer(cell);
    Log::info("boost", m_path);
    armRetraction();
    if (!(FlareHandOut && !isLeft(hand)))
        playSound(handgrab, 0.7f);
    Log::info("letgo", m_path);
    // True only if a hold lasted its 0.1 s before this hit. Both flags are cleared before the
    // check for a body, so a cell without one also ends the hold and leaves swapping free.
    if (canrealesebattery) {
        cell.transform().setParent(nullptr);
        if (Collider* collider = cell.component<Collider>())
            collider->setEnabled(true);
        holdingBattery = false;
        canrealesebattery = false;
        // A battery without a body is let go where it is; there is nothing to push.
        if (!body) {
            Log::warning("battery '" + cell.name() + "' has no rigid body: let go without a throw", m_path);
            return;
        }
        body->kinematic = false;
        // The body must be dynamic in the physics world before the push can move it.
        Physics::syncTransforms();
        body->addForce(hand->forward() * throwforce, ForceMode::Impulse);
    }
}

// Changes the parent and the flags but not the position; step 2 of update brings the hand to its
// rest pose in the next frame. Clearing grabbedObject is what lets the next press fire again.
void Tethrixkit::RetractHand(Ref<Transform> hand, Ref<SceneObject>& grabbedObject, Ref<Transform> parent) {
    hand->setParent(parent.get());
    playSound(handretract, 0.5f);
    grabbedObject.reset();
    if (isLeft(hand))
        leftHandGrabbed = false;
    else if (isRight(hand))
        rightHandGrabbed = false;
}

// A vector this short has no usable direction and normalising it could divide by zero. Zero makes
// the callers add no movement.
static Vector3 directionOrZero(Vector3 d) {
    return d.length() > 0.00001f ? d.normalized() : Vector3::zero;
}

// A pulled object stops where it meets the player: pressed on into the player's body, it would
// shove the player away for as long as the button is held.
bool Tethrixkit::reachesPlayer(const SceneObject& pulled, Vector3 step) const {
    // A missing collider or a trigger on either side blocks nothing, so the object may then be
    // dragged right up to the device.
    const Collider* moving = pulled.componentBelow<Collider>();
    const Collider* player = rigidbodyObject ? rigidbodyObject->sceneObject().componentBelow<Collider>() : nullptr;
    if (!moving || !player || moving->trigger || player->trigger)
        return false;
    Vector3 a0, a1, b0, b1;
    moving->bounds(a0, a1);
    player->bounds(b0, b1);
    a0 = a0 + step;
    a1 = a1 + step;
    // The boxes overlap only if they do so on all three axes, and touching faces do not count.
    // With the player's box ending at x = 1.0, a pulled box starting at 1.05 and a step of -0.1
    // would start at 0.95, so it is stopped if y and z overlap too.
    return a0.x < b1.x && a1.x > b0.x && a0.y < b1.y && a1.y > b0.y && a0.z < b1.z && a1.z > b0.z;
}

// Moves a loose object towards the device, or the player towards a handle, once the delay has run
// out. heldObject is a copy: if the first HandlePull below ends the hold it empties this copy, and
// the second one returns at once.
void Tethrixkit::DragWithHand(Ref<Transform> hand, Ref<SceneObject> heldObject) {
    float dt = Time::delta();
    delayDrag -= dt;
    if (delayDrag > 0 || !heldObject)
        return;
    int layer = heldObject->layer();
    // Objects on these layers stay where they are. They are scanners, handles, power points and
    // default scenery, which the hand hangs on instead of dragging.
    bool fixedLayer = layer == m_layerScanner || layer == m_layerHandle || layer == m_layerDefault ||
                      layer == m_layerSupply || layer == m_layerReceiver;
    if (!fixedLayer && (isLeft(hand) || (isRight(hand) && righthandable))) {
        Transform& t = heldObject->transform();
        // The step covers dragSpeed units per second: at 10 and a frame of 0.02 s that is 0.2
        // units. It is tested before it is made, so a blocked object keeps its place.
        Vector3 step = directionOrZero(transform().position() - t.position()) * dragSpeed * dt;
        if (!reachesPlayer(*heldObject, step))
            t.setPosition(t.position() + step);
        // While this is set, HandlePull neither pushes nor moves the player. StepHand clears it
        // when a press takes the hand back.
        hasbeengrabbed = true;
    }
    if (m_left.held)
        HandlePull(hand, heldObject);
    if (m_right.held)
        HandlePull(hand, heldObject);
}

// Lifts the player to a handle. Below its height, each call adds upward force and a step towards
// it; at or above it, the hold ends once and the hand is let go.
void Tethrixkit::HandlePull(Ref<Transform> hand, Ref<SceneObject>& heldObject) {
    // The kind of the right hand decides for both sides: with the flare kind out, the left hand
    // does not pull either.
    if (!heldObject || heldObject->layer() != m_layerHandle || !(greenhandout || purplehandout))
        return;
    Vector3 handlePos = heldObject->transform().position();
    Vector3 device = transform().position();
    Vector3 d = directionOrZero(handlePos - device);
    if (device.y < handlePos.y) {
        if (!hasbeengrabbed)
            rigidbodyObject->addForce(Vector3::up * upforce);
        // Cleared below the handle and set on arrival, so the retraction and its sound come once
        // per climb, not in every frame spent above it.
        handleReached = false;
    } else if (!handleReached) {
        hasbeengrabbed = true;
        // No parent is given, so the hand leaves the handle for the top of the scene; the cleared
        // grabbed flag brings it back to the rest pose.
        RetractHand(hand, heldObject, nullptr);
        handleReached = true;
        playSound(handretract, 1.0f);
    }
    // Skipped on the arriving call, because hasbeengrabbed was set just above. The step is added
    // to movingTo(), not to the current position.
    if (!hasbeengrabbed)
        rigidbodyObject->moveTo(rigidbodyObject->movingTo() + d * dragSpeed * Time::delta());
}

void Tethrixkit::DrawCable(Ref<Transform> hand, Ref<LineStrip> renderer, Ref<Transform> holder) {
    // The count comes first so that both indexes exist: 0 is the hand's end and 1 the backpack's.
    renderer->setPositionCount(2);
    renderer->setPosition(0, hand->position());
    renderer->setPosition(1, holder->position());
    renderer->setEnabled(true);
}

// Both values are needed: step 5 of update counts the timer down only while canboost is set.
void Tethrixkit::armRetraction() {
    canboost = true;
    retractTimer = delayBeforeRetract;
}

void Tethrixkit::playSound(const std::shared_ptr<AudioClip>& clip, float volume) {
    audioPlayer->playOnce(clip, volume);
}

// ---- hand flights ------------------------------------------------------------------------------

void Tethrixkit::StartHandMove(Ref<Transform> hand, Vector3 target) {
    // The first step runs here. It normally moves nothing, as no time has passed, but with a
    // duration of 0 the hand lands at once and no flight is queued.
    HandMove m{hand, target, Time::time(), Time::frameCount()};
    if (stepMove(m))
        m_moves.push_back(std::move(m));
}

// One step of a flight; false once it has arrived (or its hand is gone).
bool Tethrixkit::stepMove(HandMove& m) {
    Transform* hand = m.hand.get();
    if (!hand)
        return false;
    float now = Time::time();
    if (now < m.start + smoothMoveDuration) {
        // The share of time gone is applied to the distance still left, not to the whole way, so
        // the hand speeds up and then settles. For a flight of 0.2 s in frames of 0.05 s, the
        // distance left goes from 1 to 0.75, 0.375 and 0.094, and then to 0.
        float t = math::saturate((now - m.start) / smoothMoveDuration);
        Vector3 current = hand->position();
        hand->setPosition(current + (m.target - current) * t);
        return true;
    }
    hand->setPosition(m.target);
    return false;
}

// Flights advance after every behaviour's per-frame step, as a timed sequence would; one
// started this frame has had its first step already.
void Tethrixkit::afterUpdate() {
    // Finished flights are dropped by moving the running ones forward in place. Their order is
    // kept, so if one volley started several flights for a hand, the last hit writes last and
    // decides where the hand ends.
    long frame = Time::frameCount();
    size_t kept = 0;
    for (size_t i = 0; i < m_moves.size(); ++i) {
        HandMove& m = m_moves[i];
        bool running = m.startFrame == frame || stepMove(m);
        if (running) {
            // A flight that already sits in its slot is left alone, which avoids moving an element
            // onto itself.
            if (kept != i)
                m_moves[kept] = std::move(m);
            ++kept;
        }
    }
    m_moves.resize(kept);
}

// Like a timed sequence, a flight ends when its object is switched off.
void Tethrixkit::turnedOff() {
    m_moves.clear();
}

// ---- green power -------------------------------------------------------------------------------

void Tethrixkit::greenPowerStep() {
    // The counter runs only while HasGreenPower is set, and switchPowerOff clears it at zero.
    // Effect, light and material are written again in every frame, so a change made to them
    // elsewhere does not last.
    if (HasGreenPower) {
        Greenpowereffect->setActive(true);
        GreenPowerLight->setActive(true);
        if (Renderer* r = greenhandmeshrenderer->component<Renderer>())
            r->setMaterial(GreenGlow);
        greenpowerTime -= Time::delta();
        if (greenpowerTime <= 0)
            switchPowerOff();
        if (!HasGreenPower)
            switchPowerOff();
    } else {
        switchPowerOff();
    }
}

void Tethrixkit::switchPowerOff() {
    HasGreenPower = false;
    Greenpowereffect->setActive(false);
    GreenPowerLight->setActive(false);
    if (Renderer* r = greenhandmeshrenderer->component<Renderer>())
        r->setMaterial(normalgreen);
}

// ---- right-hand kinds --------------------------------------------------------------------------

void Tethrixkit::swapStep() {
    // The touch button steps from green to purple to flare and back to green, while the keys
    // choose a kind directly.
    if (holdingBattery)
        return;
    static const char* const kKeys[3] = {"1", "2", "3"};
    int next = 0;
    if (switchHandButton && switchHandButton->ClickedThisFrame())
        next = greenhandout ? 2 : purplehandout ? 3 : 1;
    // Each match is applied in turn, so with several keys pressed in one frame the highest number
    // wins.
    for (int k = 1; k <= 3; ++k)
        if (Input::pressed(kKeys[k - 1]) || next == k)
            setRightKind(k);
}

void Tethrixkit::setRightKind(int key) {
    // This must come before the switch: afterwards rightCableRenderer is the new hand's cable, and
    // the old one would stay drawn.
    rightCableRenderer->setEnabled(false);
    rightHandGrabbed = false;
    // The retract step has already run in this frame, so it acts in the next one, on the hand
    // chosen below.
    retractRightHand = true;
    switch (key) {
        case 1:
            rightHand = &GreenHand->transform();
            rightRetractParent = &GreenHandParent->transform();
            rightCableRenderer = GreenLineRenderer;
            break;
        case 2:
            rightHand = &PurpleHand->transform();
            rightRetractParent = &PurpleHandParent->transform();
            rightCableRenderer = PurpleLineRenderer;
            break;
        default:
            rightHand = &EMPTY->transform();
            // The flare kind has no parent object of its own and hangs directly on the device.
            rightRetractParent = &transform();
            rightCableRenderer = EMPTYrenderer;
            break;
    }
    // Exactly one of the three kind flags is on afterwards. Only the flare kind, key 3, takes away
    // the right hand's ability to drag.
    righthandable = key != 3;
    greenhandout = key == 1;
    purplehandout = key == 2;
    FlareHandOut = key == 3;
}

// ---- flares ------------------------------------------------------------------------------------

void Tethrixkit::flareStep() {
    float dt = Time::delta();
    if (FlareHandOut) {
        // The cooldown runs only while the flare kind is out, so putting it away pauses the wait.
        flareCooldownTimer -= dt;
        // Ammunition is a float, so 0.9 stands for "at least one left" and absorbs rounding. From
        // 5 the shots leave 4, 3, 2, 1 and 0, and the sixth is refused.
        if (m_right.down && flareCooldownTimer <= 0 && flareammo >= 0.9f) {
            if (!Barrel) {
                logWarning("Barrel object is not assigned!");
            } else {
                Transform& barrel = Barrel->transform();
                SceneObject& flare = spawn(*FlareProjectile, barrel.position(), barrel.rotation());
                if (RigidBody* body = flare.component<RigidBody>()) {
                    body->addForce(flare.transform().forward() * FlareForce, ForceMode::Impulse);
                    playSound(flaresound, 1.0f);
                    // Only a flare that was really pushed costs ammunition; one without a body
                    // still starts the cooldown and is removed after its lifetime.
                    flareammo -= 1;
                } else {
                    logWarning("The created flare has no RigidBody; it is fired without a push");
                }
                remove(flare, flareLifetime);
                flareCooldownTimer = cooldownDuration;
            }
        }
    }
    // Outside the test for the flare kind, so reloading goes on with another hand out. After the
    // first refill, each one takes 2.5 s and brings back 5 flares.
    if (flareammo <= 0.9f) {
        reloading->setActive(true);
        reloadTimer -= dt;
        if (reloadTimer <= 0) {
            reloadTimer = 2.5f;
            flareammo = 5;
        }
    }
    if (flareammo >= 0.9f)
        reloading->setActive(false);
}

void Tethrixkit::ShowFlareAmmo() {
    char text[32];
    int n = std::snprintf(text, sizeof text, "%.0f", static_cast<double>(flareammo));
    // The text is rewritten only when the count changes. It must stay up to date although its
    // object is switched off below, since drawGui reads it.
    if (n > 0 && textMesh->text != std::string_view(text, static_cast<size_t>(n)))
        textMesh->text.assign(text, static_cast<size_t>(n));
    // The count is drawn on the screen beside its button (drawGui); the text on the device sat
    // in front of the camera and drifted off its button, or off the screen, on other aspects.
    if (textMesh->sceneObject().activeFlag())
        textMesh->sceneObject().setActive(false);
}

std::optional<Rect> Tethrixkit::flareCountRect() const {
    if (!FlareHandOut)
        return std::nullopt;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float px = prompt::fontSize(Screen::width(), Screen::height());
    // All sizes follow the prompt font, so the panel scales with the screen: a font size of 40
    // gives a side of 76 and a gap of 12.
    const float side = px * 1.9f, gap = px * 0.3f;
    if (rightHandButton && rightHandButton->sceneObject().activeWithParents()) {
        if (auto* r = dynamic_cast<RectTransform*>(&rightHandButton->transform())) {
            Vector3 c[4];
            r->worldCorners(c);  // screen pixels, origin bottom left
            float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
            // Flips y, because the rectangle returned here counts from the top. On a screen 1080
            // high, a button between 100 and 200 from the bottom gets y0 = 880 and y1 = 980.
            float y0 = h - std::max(c[0].y, c[2].y), y1 = h - std::min(c[0].y, c[2].y);
            // Above the button's top left corner: beside it, and over no other control of the arc.
            float x = std::clamp(x0 - side * 0.25f, 0.0f, w - side);
            float y = y0 - side - gap;
            // With no room above, the panel goes to the right of the button at its middle height,
            // kept within the screen.
            if (y < 0)
                y = std::clamp((y0 + y1) / 2 - side / 2, 0.0f, h - side), x = std::clamp(x1 + gap, 0.0f, w - side);
            return Rect{x, y, side, side};
        }
    }
    // Without a visible touch button the panel sits in the bottom right corner, with 4% of the
    // shorter screen side as margin.
    float margin = std::min(w, h) * 0.04f;
    return Rect{w - margin - side, h - margin - side, side, side};
}

void Tethrixkit::drawGui() {
    std::optional<Rect> r = flareCountRect();
    if (!r)
        return;
    // Skin and colour are shared by all GUI drawing, so both are saved here and put back at the
    // end.
    std::shared_ptr<GuiSkin> previous = GUI::skin();
    GUI::setSkin(prompt::skinAt(prompt::fontSize(Screen::width(), Screen::height())));
    Color tint = GUI::color();
    GUI::setColor({1.0f, 0.62f, 0.35f, 1});  // the flare's orange, over the dark panel
    GUI::box(*r, textMesh ? std::string_view(textMesh->text) : std::string_view("?"));
    GUI::setColor(tint);
    GUI::setSkin(previous);
}

// ---- a held object destroyed -------------------------------------------------------------------

// A hand under an object that is about to go is taken back first and counts as retracted, so
// the device keeps both hands.
void Tethrixkit::takeHandsBackFrom(SceneObject& dying) {
    // Handles the hands in use first, then the right-hand kinds that are put away, each with its
    // own parent and cable.
    Transform& root = dying.transform();
    // The device itself going: its hands go with it.
    if (&transform() == &root || transform().isBelow(root))
        return;
    // A parent that is the dying object or lies below it would take the hand along, so the hand
    // then gets no parent.
    auto safeParent = [&root](const Ref<Transform>& p) -> Transform* {
        Transform* t = p.get();
        return t && t != &root && !t->isBelow(root) ? t : nullptr;
    };
    auto rescue = [&](Ref<Transform> hand, Ref<SceneObject>& grabbed, bool& grabbedFlag, Ref<Transform> parent,
                      Ref<LineStrip> cable) {
        Transform* h = hand.get();
        if (!h || (h != &root && !h->isBelow(root)))
            return;
        h->setParent(safeParent(parent));
        grabbed.reset();
        // With the flag off, step 2 of update puts a hand in use back on the backpack in the next
        // frame.
        grabbedFlag = false;
        if (cable)
            cable->setEnabled(false);
    };
    rescue(leftHand, leftGrabbedObject, leftHandGrabbed, leftRetractParent, leftCableRenderer);
    rescue(rightHand, rightGrabbedObject, rightHandGrabbed, rightRetractParent, rightCableRenderer);
    // Right hands not in use may still hang where they were left before a swap.
    bool unused = false;
    Ref<SceneObject> none;
    if (GreenHand && GreenHandParent && &GreenHand->transform() != rightHand.get())
        rescue(&GreenHand->transform(), none, unused, &GreenHandParent->transform(), GreenLineRenderer);
    if (PurpleHand && PurpleHandParent && &PurpleHand->transform() != rightHand.get())
        rescue(&PurpleHand->transform(), none, unused, &PurpleHandParent->transform(), PurpleLineRenderer);
    if (EMPTY && &EMPTY->transform() != rightHand.get())
        rescue(&EMPTY->transform(), none, unused, &transform(), EMPTYrenderer);
}
