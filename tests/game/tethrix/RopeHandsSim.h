#pragma once
// A rope-hand player on a floor facing a wall: a body with the walker, a camera, two hands and
// their manager.
#include "engine/render/Camera.h"
#include "game/player/FirstPersonController.h"
#include "game/tethrix/GrabHands.h"
#include "game/tethrix/HandsManager.h"
#include "tests/support/InputSim.h"
#include "tests/support/PhysicsSim.h"

namespace tx::test {

struct RopeRig {
    RigidBody* body = nullptr;
    FirstPersonController* walker = nullptr;
    Camera* cam = nullptr;
    GrabHands* left = nullptr;
    GrabHands* right = nullptr;
    HandsManager* manager = nullptr;

    Vector3 handOffset(const GrabHands& h) const { return h.transform().localPosition() - h.StartPosition; }
};

/// The wall's face is at z = `wallFace`; the camera looks straight at it from (0, 1.6, 0).
inline RopeRig spawnRopeRig(Sim& sim, float wallFace = 9.5f, float retractSpeed = 0.02f) {
    RopeRig r;
    useFixedFrames(sim);
    spawnFloor(sim);
    spawnBox(sim, {0, 2, wallFace + 0.5f}, {10, 4, 1}, "Wall");
    SceneObject& player = sim.spawn("Player", {0, 1.1f, 0});
    player.setTag("Player");
    player.setLayer(2);  // the aim ray does not hit the player itself
    sim.add<CapsuleCollider>(player);
    r.body = &sim.add<RigidBody>(player);
    r.body->mass = 70;  // a grown-up: the pull is 25 per frame
    r.walker = &sim.add<FirstPersonController>(player);
    SceneObject& head = sim.spawn("Head", {0, 0.5f, 0}, &player.transform());
    head.setTag("MainCamera");
    r.cam = head.attach<Camera>();
    auto hand = [&](const char* name, Hands kind, float x) {
        SceneObject& o = sim.spawn(name, {x, -0.2f, 0.4f}, &head.transform());
        o.setLayer(2);
        auto& g = sim.add<GrabHands>(o);
        g.Cam = r.cam;
        g.hand = kind;
        g.HandCollisionMask = LayerMask::layer(0);
        g.ShootSpeed = 6;
        g.RetractSpeed = retractSpeed;
        return &g;
    };
    r.left = hand("LeftHand", Hands::Left, -0.3f);
    r.right = hand("RightHand", Hands::Right, 0.3f);
    SceneObject& m = sim.spawn("HandsManager");
    r.manager = &sim.add<HandsManager>(m);
    r.manager->fps = r.walker;
    r.manager->playerBody = r.body;
    r.manager->Left = r.left;
    r.manager->Right = r.right;
    sim.steps(5);
    return r;
}

}  // namespace tx::test
