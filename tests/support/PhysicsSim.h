#pragma once
// Physics helpers for tests: solid and trigger shapes, bodies and a capsule mover, placed in a
// Sim's world. Frames of exactly one fixed step keep the expected numbers simple.
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/Sim.h"

namespace tx::test {

/// One physics step per frame.
inline void useFixedFrames(Sim& sim) {
    sim.dt = sim.world.time().physicsDelta;
}

inline BoxCollider& spawnBox(Sim& sim, Vector3 position, Vector3 size, std::string name = "Box", int layer = 0) {
    SceneObject& o = sim.spawn(std::move(name), position);
    o.setLayer(layer);
    BoxCollider& b = sim.add<BoxCollider>(o);
    b.size = size;
    Physics::syncTransforms();  // picks up the edited size now
    return b;
}

/// A 40 x 40 floor whose top is at y = 0.
inline BoxCollider& spawnFloor(Sim& sim, float top = 0) {
    return spawnBox(sim, {0, top - 0.5f, 0}, {40, 1, 40}, "Floor");
}

inline BoxCollider& spawnTrigger(Sim& sim, Vector3 position, Vector3 size, std::string name = "Trigger") {
    SceneObject& o = sim.spawn(std::move(name), position);
    BoxCollider& b = sim.add<BoxCollider>(o);
    b.size = size;
    b.trigger = true;
    Physics::syncTransforms();
    return b;
}

inline RigidBody& spawnBody(Sim& sim, Vector3 position, Vector3 size = Vector3::one, std::string name = "Body") {
    SceneObject& o = sim.spawn(std::move(name), position);
    sim.add<BoxCollider>(o).size = size;
    RigidBody& rb = sim.add<RigidBody>(o);
    Physics::syncTransforms();
    return rb;
}

/// A mover of the default size (radius 0.5, height 2, skin 0.08) standing with its feet at `feet`.
inline CapsuleMover& spawnMover(Sim& sim, Vector3 feet, std::string name = "Player") {
    SceneObject& o = sim.spawn(std::move(name), feet + Vector3(0, 1 + 0.08f, 0));
    o.setTag("Player");
    return sim.add<CapsuleMover>(o);
}

/// Feet height of a default mover (what it stands on is `contactGap` below them).
inline float feetOf(const CapsuleMover& c) {
    return c.transform().position().y + c.center.y - c.height * 0.5f - c.contactGap;
}

}  // namespace tx::test
