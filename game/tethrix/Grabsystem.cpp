/*
 * Carries one object at a time by a forward ray. Each frame handles the release first, then moves
 * the carried object, then looks for a new press, so an object just picked up is first moved in
 * the next frame. carriedObject is the only state, and it is empty when nothing is held.
 */
#include "game/tethrix/Grabsystem.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

TX_REGISTER(Grabsystem);

void Grabsystem::describe(Schema<Grabsystem>& s) {
    s.field("grabDistance", &Grabsystem::grabDistance, "reach, and where the object is held")
        .field("grabbableLayer", &Grabsystem::grabbableLayer, "objects there need a rigid body");
    s.help("Carry-in-front: \"Fire1\" picks up what lies straight ahead; releasing it drops it.");
}

void Grabsystem::update() {
    if (Input::buttonReleased("Fire1") && carriedObject) {
        if (RigidBody* rb = carriedObject->sceneObject().component<RigidBody>())
            rb->kinematic = false;
        carriedObject.reset();
    }
    Transform& t = transform();
    if (carriedObject)
        carriedObject->setPosition(t.position() + t.forward() * grabDistance);
    if (Input::buttonPressed("Fire1")) {
        auto hit = Physics::castRay(t.position(), t.forward(), grabDistance, grabbableLayer);
        if (!hit)
            return;
        RigidBody* rb = hit->body();
        if (!rb) {
            logWarning("Grabsystem: \"" + hit->transform().sceneObject().name() +
                       "\" has no RigidBody; give the objects of grabbableLayer one");
            return;
        }
        carriedObject = &hit->transform();
        // Kinematic while carried, so gravity does not pull against the position set each frame;
        // the release above turns this off again.
        rb->kinematic = true;
    }
}
