/*
 * Holds two one-way props of the device course. The gate polls the device each frame until the
 * powered green hand holds this very object, then latches and animates by itself, whatever the
 * hand does next. The socket waits for a trigger entry instead and takes over the body of the
 * first loose battery. Neither has a way back: the flags that start them are never cleared.
 */
#include "game/tethrix/CourseProps.h"

#include "engine/physics/RigidBody.h"
#include "game/tethrix/Tethrixkit.h"

TX_REGISTER(ReceiverGate);
TX_REGISTER(BatterySocket);

void ReceiverGate::describe(Schema<ReceiverGate>& s) {
    s.field("device", &ReceiverGate::device, "the player's device; found in the scene when not set")
        .field("gate", &ReceiverGate::gate)
        .required()
        .field("openOffset", &ReceiverGate::openOffset, "units, in the gate's parent space")
        .field("openTime", &ReceiverGate::openTime, "seconds")
        .field("audioSource", &ReceiverGate::audioSource)
        .field("openSound", &ReceiverGate::openSound)
        .field("lamp", &ReceiverGate::lamp, "shown once the gate opens");
    s.help("On a green power receiver: the powered green hand touching it opens the gate.");
}

void ReceiverGate::start() {
    // Every later position is worked out from this closed one, so the steps add up no error.
    m_closed = gate->localPosition();
    // The device lives in the player rig, a prefab the scene cannot point into.
    if (!device)
        device = world().findFirst<Tethrixkit>();
}

void ReceiverGate::update() {
    if (!m_opening && device && device->rightGrabbedObject == &sceneObject() && device->greenhandout &&
        device->HasGreenPower) {
        m_opening = true;
        if (audioSource && openSound)
            audioSource->playOnce(openSound);
        if (lamp)
            lamp->setActive(true);
    }
    if (!m_opening || m_progress >= 1)
        return;
    // A zero or negative openTime opens the gate in a single frame. With 1.5 seconds, a frame of
    // 0.03 seconds adds 0.02.
    m_progress = openTime > 0 ? math::saturate(m_progress + Time::delta() / openTime) : 1;
    // Eases in and out, with 0 and 1 kept as they are: a progress of 0.25 gives 0.0625 * 2.5 =
    // 0.156, so an offset of 2.6 has moved the gate about 0.41 units.
    float eased = m_progress * m_progress * (3 - 2 * m_progress);
    gate->setLocalPosition(m_closed + openOffset * eased);
}

void BatterySocket::describe(Schema<BatterySocket>& s) {
    s.field("batteryLayer", &BatterySocket::batteryLayer)
        .field("seat", &BatterySocket::seat, "where the battery sits")
        .required()
        .field("lamp", &BatterySocket::lamp, "lit once a battery is in")
        .field("audioSource", &BatterySocket::audioSource)
        .field("clunk", &BatterySocket::clunk);
    s.help("A trigger volume a thrown battery drops into; it stays there and the lamp lights.");
}

void BatterySocket::triggerEntered(Collider& other) {
    if (m_filled || !batteryLayer.contains(other.sceneObject().layer()))
        return;
    RigidBody* body = other.body();
    // One still riding on a hand is not thrown yet.
    if (!body || body->kinematic)
        return;
    m_filled = true;
    // A kinematic body is no longer moved by gravity or contacts, so the battery stays on the
    // seat.
    body->kinematic = true;
    Transform& cell = body->transform();
    cell.setParent(seat.get());
    // The pose is set after the change of parent, so the battery ends on the seat wherever it
    // entered the volume.
    cell.setPose(seat->position(), seat->rotation());
    // Seated for good: the device's battery ray no longer sees it.
    body->sceneObject().setLayer(0);
    if (lamp)
        lamp->setActive(true);
    if (audioSource && clunk)
        audioSource->playOnce(clunk);
}
