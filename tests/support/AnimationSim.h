#pragma once
// Animation helpers for tests: clips and controllers from JSON text, the primitive rig the
// shipped enemy and crowd clips move, and a door with its hinge.
#include <gtest/gtest.h>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/AnimationController.h"
#include "tests/support/Sim.h"

namespace tx::test {

inline std::shared_ptr<AnimationClip> clipFromJson(const char* json, const char* name = "clip") {
    std::string error;
    auto clip = AnimationClip::fromJson(Json::parse(json), error);
    EXPECT_TRUE(clip) << error;
    if (clip) {
        clip->name = name;
        Assets::put(std::string("animations/") + name + ".clip.json", clip);
    }
    return clip;
}

/// A controller from JSON text; its clips are named by path and must be put beforehand.
inline std::shared_ptr<StateGraph> controllerFromJson(const char* json, const char* name = "test") {
    std::string error;
    std::vector<std::string> warnings;
    auto c = StateGraph::fromJson(Json::parse(json), error, warnings);
    EXPECT_TRUE(c) << error;
    for (const std::string& w : warnings)
        ADD_FAILURE() << w;
    if (c)
        c->name = name;
    return c;
}

inline AnimationController& addAnimationController(Sim& sim, SceneObject& o, std::shared_ptr<StateGraph> c) {
    AnimationController& a = sim.add<AnimationController>(o);
    a.setGraph(std::move(c));
    return a;
}

/// The rig the shipped enemy and crowd clips move: Hips > Torso > Head, ArmL, ArmR and
/// Hips > LegL, LegR.
inline SceneObject& spawnRig(Sim& sim, std::string name = "Enemy", Vector3 position = {}) {
    SceneObject& root = sim.spawn(std::move(name), position);
    SceneObject& hips = sim.spawn("Hips", {0, 1, 0}, &root.transform());
    SceneObject& torso = sim.spawn("Torso", {0, 0.5f, 0}, &hips.transform());
    sim.spawn("Head", {0, 0.7f, 0}, &torso.transform());
    sim.spawn("ArmL", {-0.3f, 0.5f, 0}, &torso.transform());
    sim.spawn("ArmR", {0.3f, 0.5f, 0}, &torso.transform());
    sim.spawn("LegL", {-0.15f, 0, 0}, &hips.transform());
    sim.spawn("LegR", {0.15f, 0, 0}, &hips.transform());
    return root;
}

/// A door placed in the level, with the child "Hinge" that the door clips turn.
inline SceneObject& spawnDoor(Sim& sim, std::string name = "Door", Vector3 position = {}) {
    SceneObject& door = sim.spawn(std::move(name), position);
    sim.spawn("Hinge", {}, &door.transform());
    return door;
}

/// Yaw of a transform's local rotation, in (-180, 180].
inline float localYaw(const Transform& t) {
    float y = t.localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

}  // namespace tx::test
