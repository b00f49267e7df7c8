/*
 * Reacts to objects that enter a trigger volume. The door matches them by object name and mirrors
 * their presence in handPresent and the animator's "scan" bool, both changed only through SetScan.
 * Entry starts a scan, and either the exit event or the per-frame search in update ends it. The
 * pushable object matches by tag instead and turns each entry into one impulse.
 */
#include "game/tethrix/DoorPP3Demo.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(DoorPP3Demo);
TX_REGISTER(purplehandtethrix);

void DoorPP3Demo::describe(Schema<DoorPP3Demo>& s) {
    s.field("targetName", &DoorPP3Demo::targetName, "name of the hand object it answers to")
        .field("doorAnimator", &DoorPP3Demo::doorAnimator, "gets the bool \"scan\"")
        .required()
        .field("triggerZoneRadius", &DoorPP3Demo::triggerZoneRadius, "checked each frame while scanning")
        .field("audioSource", &DoorPP3Demo::audioSource)
        .field("openDoorSound", &DoorPP3Demo::openDoorSound);
    s.op("PlayOpenSound", &DoorPP3Demo::PlayOpenSound);
    s.help("Coloured-hand door on a trigger volume: scans while the object named targetName is inside.");
}

void DoorPP3Demo::SetScan(bool on) {
    handPresent = on;
    if (doorAnimator)
        doorAnimator->setBoolParameter("scan", on);
}

void DoorPP3Demo::triggerEntered(Collider& other) {
    if (other.sceneObject().name() == targetName)
        SetScan(true);
}

void DoorPP3Demo::triggerLeft(Collider& other) {
    if (other.sceneObject().name() == targetName)
        SetScan(false);
}

// A hand switched off or destroyed inside the volume never leaves it: look for it each frame.
void DoorPP3Demo::update() {
    // The sphere search runs only during a scan; it can end one but never start one.
    if (!handPresent)
        return;
    std::vector<Collider*> found;
    // The sphere is separate from the trigger volume. A hand inside the volume that the sphere
    // does not reach counts as gone, and the scan then starts again only on a new entry, so the
    // radius has to cover the volume.
    Physics::overlapSphere(transform().position(), triggerZoneRadius, found, LayerMask::all(), Triggers::Meet);
    for (Collider* c : found)
        if (c->sceneObject().name() == targetName)
            return;
    SetScan(false);
}

// A gain above 1 on purpose: the door is meant to be loud.
void DoorPP3Demo::PlayOpenSound() {
    audioSource->playOnce(openDoorSound, 30);
}

void purplehandtethrix::describe(Schema<purplehandtethrix>& s) {
    s.field("pushForce", &purplehandtethrix::pushForce)
        .field("tethrixHand", &purplehandtethrix::tethrixHand, "shown when pushed");
    s.help("On a trigger volume: a \"PushTrigger\" entering pushes this object's rigid body away horizontally.");
}

void purplehandtethrix::triggerEntered(Collider& other) {
    if (!other.hasTag("PushTrigger"))
        return;
    if (RigidBody* rb = component<RigidBody>()) {
        Vector3 d = transform().position() - other.transform().position();
        // Dropping the height keeps the push level. From (0, 0, 4) to (3, 1, 0) the direction is
        // (3, 0, -4), normalized to (0.6, 0, -0.8), and a pushForce of 10 gives the impulse (6, 0,
        // -8).
        d.y = 0;
        // With one object straight above the other no horizontal direction is left; the push is
        // then zero, but the hand is still shown.
        d = d.length() > 0.00001f ? d.normalized() : Vector3::zero;
        rb->addForce(d * pushForce, ForceMode::Impulse);
    }
    if (tethrixHand)
        tethrixHand->setActive(true);
}
