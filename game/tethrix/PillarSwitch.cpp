/*
 * Turns a finger on the screen into a switch change: the touch point goes through the main camera
 * into the world, is tested against the object's 2D shape, and a hit flips the linked pillar. The
 * pillar holds the state; the activator reads it and calls the opposite operation.
 */
#include "game/tethrix/PillarSwitch.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

TX_REGISTER(Pillar);
TX_REGISTER(ObjectActivator);

void Pillar::describe(Schema<Pillar>& s) {
    s.field("isActivated", &Pillar::isActivated);
    s.op("Activate", &Pillar::Activate).op("Deactivate", &Pillar::Deactivate);
    s.help("A pillar switch, toggled by an ObjectActivator.");
}

void Pillar::Activate() {
    isActivated = true;
    Log::info("¡Pilar activado!");
}

void Pillar::Deactivate() {
    isActivated = false;
    Log::info("¡Pilar desactivado!");
}

void ObjectActivator::describe(Schema<ObjectActivator>& s) {
    s.field("targetPillar", &ObjectActivator::targetPillar).required();
    s.needs("Collider2D");
    s.help("Tap target with a 2D collider: toggles its pillar on touch-down and again on touch-up.");
}

void ObjectActivator::update() {
    if (Input::fingersDown() < 1)
        return;
    // Only the first finger counts. Its touch-down and its lift are tested separately, so a full
    // tap on the shape switches twice and leaves an off pillar off.
    Touch touch = Input::touch(0);
    if (touch.phase != FingerState::Down && touch.phase != FingerState::Up)
        return;
    Camera* cam = Camera::main();
    auto* shape = component<Collider2D>();
    if (!cam || !shape)
        return;
    // Depth 0: meaningful with an orthographic camera, as the tap targets are laid out for.
    Vector3 p = cam->screenToWorld({touch.position.x, touch.position.y, 0});
    if (!shape->contains({p.x, p.y}))
        return;
    if (targetPillar->isActivated)
        targetPillar->Deactivate();
    else
        targetPillar->Activate();
}
