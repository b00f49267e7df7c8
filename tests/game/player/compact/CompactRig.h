#pragma once
// The compact controller's player as the demo scenes lay it out: a body with the movement,
// jump and crouch, the ground check at the feet, the camera with look and zoom, and the
// audio under the body with its emitters.
#include "engine/audio/AudioSystem.h"
#include "game/player/FirstPersonAudio.h"
#include "tests/support/AudioSim.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"

namespace tx::test {

struct CompactRig {
    SceneObject* body = nullptr;
    RigidBody* rb = nullptr;
    CapsuleCollider* capsule = nullptr;
    FirstPersonMovement* movement = nullptr;
    Jump* jump = nullptr;
    Crouch* crouch = nullptr;
    GroundCheck* ground = nullptr;
    Camera* camera = nullptr;
    FirstPersonLook* look = nullptr;
    Zoom* zoom = nullptr;
    FirstPersonAudio* audio = nullptr;

    Vector3 flatVelocity() const {
        Vector3 v = rb->velocity();
        return {v.x, 0, v.z};
    }
};

inline CompactRig spawnCompactPlayer(Sim& sim, Vector3 feet = {}, bool withAudio = true) {
    CompactRig r;
    r.body = &sim.spawn("Player", feet);
    r.body->setTag("Player");
    r.capsule = &sim.add<CapsuleCollider>(*r.body);
    r.capsule->center = {0, 1, 0};
    r.rb = &sim.add<RigidBody>(*r.body);
    r.rb->constraints = BodyLock::Rotation;
    r.movement = &sim.add<FirstPersonMovement>(*r.body);
    r.jump = &sim.add<Jump>(*r.body);
    // A hair above the soles: resting contact sinks the body by a few thousandths, which
    // would bury a probe placed exactly at them.
    SceneObject& feetObject = sim.spawn("Ground Check", {0, 0.05f, 0}, &r.body->transform());
    r.ground = &sim.add<GroundCheck>(feetObject);
    SceneObject& head = sim.spawn("Camera", {0, 1.6f, 0}, &r.body->transform());
    r.camera = &sim.add<Camera>(head);
    r.look = &sim.add<FirstPersonLook>(head);
    r.zoom = &sim.add<Zoom>(head);
    r.crouch = &sim.add<Crouch>(*r.body);
    r.look->Configure();
    r.jump->Configure();
    r.crouch->Configure();
    if (withAudio) {
        SceneObject& a = sim.spawn("Audio", {}, &r.body->transform());
        a.setActive(false);  // configured before it subscribes
        r.audio = &sim.add<FirstPersonAudio>(a);
        r.audio->Configure();
        for (AudioSource* e : {r.audio->stepAudio.get(), r.audio->runningAudio.get(), r.audio->crouchedAudio.get()}) {
            e->clip = makeClip(1, e->sceneObject().name());
            e->loop = true;
        }
        a.setActive(true);
    }
    Physics::syncTransforms();
    return r;
}

}  // namespace tx::test
