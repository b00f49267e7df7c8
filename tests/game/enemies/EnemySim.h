#pragma once
// Enemies for headless tests: a walled floor baked for navigation, a player that can be heard,
// and full enemies (root with AIData, body with the brain and the shipped locomotion graph,
// waypoint children).
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "game/enemies/skulk/AIData.h"
#include "game/enemies/skulk/EnemyAI.h"
#include "game/enemies/skulk/EnemyRadar.h"
#include "game/enemies/skulk/HealthManagers.h"
#include "game/enemies/skulk/Markers.h"
#include "tests/support/NavigationSim.h"
#include "tests/support/PhysicsSim.h"

namespace tx::test {

using Brackwater::Skulk::Enemy::AIData;
using Brackwater::Skulk::Enemy::EnemyAI;
using Brackwater::Skulk::Enemy::EnemyRadar;
using Brackwater::Skulk::HealthAndDamage::EnemyHealthManager;
using Brackwater::Skulk::HealthAndDamage::PlayerHealthManager;

/// The class-wide values back at their construction defaults, as at the start of a run.
inline void resetSharedHealth() {
    PlayerHealthManager::startingH = PlayerHealthManager::currentPlayerHealth = 100;
    EnemyHealthManager::startingH = EnemyHealthManager::currentEnemyHealth = 100;
    AIData::delayB4Destroy = 0;
}

/// A 40 x 40 floor (top at y = 0) for physics and navigation, and optional walls.
struct Arena {
    NavGeometry nav;
    Sim& sim;
    explicit Arena(Sim& s) : sim(s) {
        nav.addBox({0, -0.5f, 0}, Quaternion::identity, {20, 0.5f, 20});
        spawnFloor(sim);
    }
    BoxCollider& wall(Vector3 centre, Vector3 size) {
        nav.addBox(centre, Quaternion::identity, size / 2);
        return spawnBox(sim, centre, size, "Wall");
    }
    void bake() { bakeLevel(sim, nav); }
};

struct TestPlayer {
    SceneObject* body = nullptr;
    CapsuleMover* capsule = nullptr;
    AudioSource* voice = nullptr;  // a sound the player makes (footsteps, a creaking floor)
    PlayerHealthManager* health = nullptr;
    void moveTo(Vector3 feet) { body->transform().setPosition(feet + Vector3(0, 1.08f, 0)); }
};

inline std::shared_ptr<AudioClip> toneClip(const std::string& name, float seconds = 2) {
    return AudioClip::create(name, 1, 8000, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f));
}

inline TestPlayer spawnTestPlayer(Sim& sim, Vector3 feet, bool withHealth = true) {
    TestPlayer p;
    p.capsule = &spawnMover(sim, feet, "Player");
    p.body = &p.capsule->sceneObject();
    p.voice = p.body->attach<AudioSource>();
    p.voice->playOnStart = false;
    p.voice->loop = true;
    p.voice->clip = toneClip("voice");
    if (withHealth)
        p.health = p.body->attach<PlayerHealthManager>();
    return p;
}

struct TestEnemy {
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    AIData* data = nullptr;
    EnemyAI* brain = nullptr;
    AnimationController* animator = nullptr;
    std::vector<SceneObject*> waypoints;
    EnemyRadar* radar() const { return brain->radar() ? brain->radar()->component<EnemyRadar>() : nullptr; }
};

/// An enemy whose root stands at `position` facing +Z, with waypoints at the given world
/// points; `configure` edits its AIData before anything comes to life.
template <class Configure>
TestEnemy spawnEnemy(Sim& sim, Vector3 position, std::vector<Vector3> route, Configure configure) {
    TestEnemy e;
    sim.world.beginLoad();
    e.root = &sim.spawn("Enemy", position);
    e.data = e.root->attach<AIData>();
    e.body = &sim.spawn("Body", {}, &e.root->transform());
    // The rig the shipped clips move.
    SceneObject& hips = sim.spawn("Hips", {0, 1, 0}, &e.body->transform());
    SceneObject& torso = sim.spawn("Torso", {0, 0.5f, 0}, &hips.transform());
    for (const char* limb : {"Head", "ArmL", "ArmR"})
        sim.spawn(limb, {0, 0.5f, 0}, &torso.transform());
    for (const char* limb : {"LegL", "LegR"})
        sim.spawn(limb, {}, &hips.transform());
    e.animator = e.body->attach<AnimationController>();
    e.animator->graph = Assets::load<StateGraph>("graphs/enemy_locomotion.graph.json");
    e.brain = e.body->attach<EnemyAI>();
    for (Vector3 at : route) {
        SceneObject& w = sim.spawn("waypoint", {}, &e.root->transform());
        w.transform().setPosition(at);
        w.attach<WaypointIdentifier>();
        e.waypoints.push_back(&w);
    }
    configure(*e.data);
    sim.world.endLoad();
    return e;
}
inline TestEnemy spawnEnemy(Sim& sim, Vector3 position, std::vector<Vector3> route = {}) {
    return spawnEnemy(sim, position, std::move(route), [](AIData&) {});
}

/// Objects to copy with `spawn`, in a world that never comes to life (as a prefab's).
struct Templates {
    World world;
    Templates() { world.beginLoad(); }
    ~Templates() {
        world.endLoad();
        world.removeAllObjects(false);
    }
    SceneObject& make(std::string name) { return world.createObject(std::move(name)); }
};

/// True when `clip` was handed to the sound output this frame (playing).
inline bool heardVoiceOf(Sim& sim, const std::shared_ptr<AudioClip>& clip) {
    for (const VoiceOutput& v : sim.world.service<AudioSystem>().voices())
        if (v.clip == clip)
            return true;
    return false;
}

}  // namespace tx::test
