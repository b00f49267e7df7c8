#pragma once
// Fixtures for the doors and pickups: a visitor walked in and out of trigger volumes, and a
// door hinge with its panel.
#include "engine/animation/AnimationController.h"
#include "engine/core/Assets.h"
#include "tests/support/AnimationSim.h"
#include "tests/support/PhysicsSim.h"

namespace tx::test {

/// A kinematic 0.6-unit box that walks into and out of volumes: trigger notifications need a
/// body on one side, as the player's capsule mover is.
struct Visitor {
    RigidBody* body = nullptr;
    SceneObject& object() const { return body->sceneObject(); }
    void moveTo(Vector3 p) const { body->transform().setPosition(p); }
};

inline Visitor spawnVisitor(Sim& sim, const std::string& tag, Vector3 at = {0, 1, -10}, std::string name = "Visitor",
                            int layer = 0) {
    RigidBody& rb = spawnBody(sim, at, Vector3(0.6f, 0.6f, 0.6f), std::move(name));
    rb.kinematic = true;
    rb.sceneObject().setTag(tag);
    rb.sceneObject().setLayer(layer);
    Physics::syncTransforms();
    return {&rb};
}

/// Walks the visitor to `at` and takes two frames there, so the physics step has seen it.
inline void visit(Sim& sim, const Visitor& v, Vector3 at) {
    v.moveTo(at);
    sim.steps(2);
}

inline std::shared_ptr<StateGraph> doorGraph() {
    return Assets::load<StateGraph>("graphs/door.graph.json");
}

inline float worldYaw(const Transform& t) {
    float y = t.eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

}  // namespace tx::test
