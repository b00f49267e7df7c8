// N full enemies (brain, radar, navigation agent, animation controller on the primitive rig)
// in the stress level: a 200 x 200 floor with 400 boxes, the player walking a circle through
// the middle while making a sound, so some enemies patrol, some hear, some chase and hit.
//  - Ours: a whole world frame (game logic, physics, navigation, animation).
//  - Raw: the libraries' share of the same work on the same scene, a lower bound for ours:
//    dtCrowd::update on the same crowd, and per enemy whose radar would be on the radar's
//    Bullet queries (the sight and hearing spheres each tested against the player alone, and
//    one line-of-sight ray when the player is inside the cone) against one Bullet collision
//    world holding the same shapes.
// Reports allocations per steady-state frame and the core count.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <thread>

#include "bench/support/AllocCounter.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/skulk/AIData.h"
#include "game/enemies/skulk/EnemyAI.h"
#include "game/enemies/skulk/Markers.h"

using namespace tx;
using Brackwater::Skulk::Enemy::AIData;
using Brackwater::Skulk::Enemy::EnemyAI;

namespace {
constexpr float kHalf = 100;
constexpr int kBoxes = 400;
constexpr double kFrame = 1.0 / 60;

struct Layout {
    std::vector<Vector3> boxes, boxSizes, enemies;
    explicit Layout(int n) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(-kHalf + 3, kHalf - 3), size(0.6f, 2.5f);
        for (int i = 0; i < kBoxes; ++i) {
            boxes.push_back({at(rng), 1, at(rng)});
            boxSizes.push_back({size(rng), 2, size(rng)});
        }
        // Enemies crowd the middle third, where the player walks, so the work is not all
        // radars switched off by distance.
        std::uniform_real_distribution<float> mid(-kHalf / 3, kHalf / 3);
        for (int i = 0; i < n; ++i)
            enemies.push_back({mid(rng), 0, mid(rng)});
    }
};

Vector3 playerAt(double t) {
    return {static_cast<float>(std::cos(t * 0.2) * 20), 1.08f, static_cast<float>(std::sin(t * 0.2) * 20)};
}

struct EnemyLevel {
    World world;
    Layout layout;
    SceneObject* player = nullptr;
    std::vector<EnemyAI*> brains;
    double t = 0;

    explicit EnemyLevel(int n) : layout(n) {
        world.makeCurrent();
        Random::seed(5);
        NavGeometry geometry;
        geometry.addBox({0, -0.5f, 0}, Quaternion::identity, {kHalf, 0.5f, kHalf});
        SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.attach<BoxCollider>()->size = {2 * kHalf, 1, 2 * kHalf};
        for (int i = 0; i < kBoxes; ++i) {
            geometry.addBox(layout.boxes[i], Quaternion::identity, layout.boxSizes[i] / 2);
            SceneObject& box = world.createObject("Box");
            box.transform().setPosition(layout.boxes[i]);
            box.attach<BoxCollider>()->size = layout.boxSizes[i];
        }
        NavigationSystem& nav = world.service<NavigationSystem>();
        nav.cacheFolder.clear();
        nav.bake(geometry);

        world.beginLoad();
        player = &world.createObject("Player");
        player->setTag("Player");
        player->transform().setPosition(playerAt(0));
        player->attach<CapsuleMover>();
        AudioSource* voice = player->attach<AudioSource>();
        voice->loop = true;
        voice->volume = 0.5f;
        voice->clip = AudioClip::create("voice", 1, 8000, std::vector<float>(8000, 0.05f));
        auto graph = Assets::load<StateGraph>("graphs/enemy_locomotion.graph.json");
        for (int i = 0; i < n; ++i) {
            Vector3 at = layout.enemies[i];
            SceneObject& root = world.createObject("Enemy");
            root.transform().setPosition(at);
            AIData* data = root.attach<AIData>();
            data->maxPatrolWaitTime = 2;
            SceneObject& body = world.createObject("Body", &root.transform());
            SceneObject& hips = world.createObject("Hips", &body.transform());
            hips.transform().setLocalPosition({0, 1, 0});
            SceneObject& torso = world.createObject("Torso", &hips.transform());
            for (const char* limb : {"Head", "ArmL", "ArmR"})
                world.createObject(limb, &torso.transform());
            for (const char* limb : {"LegL", "LegR"})
                world.createObject(limb, &hips.transform());
            body.attach<AnimationController>()->graph = graph;
            brains.push_back(body.attach<EnemyAI>());
            for (Vector3 offset : {Vector3{4, 0, 0}, Vector3{0, 0, 4}, Vector3{-4, 0, 0}}) {
                SceneObject& w = world.createObject("waypoint", &root.transform());
                w.transform().setLocalPosition(offset);
                w.attach<WaypointIdentifier>();
            }
        }
        world.endLoad();
        voice->play();
        for (int i = 0; i < 600; ++i)
            step();  // ten seconds: pauses, routes, first chases, buffers at their size
    }
    void step() {
        t += kFrame;
        player->transform().setPosition(playerAt(t));
        world.frame(kFrame);
    }
};

void BM_Enemies_Ours(benchmark::State& state) {
    Log::setQuiet(true);
    EnemyLevel level(static_cast<int>(state.range(0)));
    // TX_TRACE_ALLOCS=N prints the call stack of every allocation in N frames before timing.
    if (const char* n = std::getenv("TX_TRACE_ALLOCS")) {
        bench::traceAllocations(true);
        for (int i = 0, frames = std::max(1, std::atoi(n)); i < frames; ++i)
            level.step();
        bench::traceAllocations(false);
    }
    uint64_t allocs = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocationCount();
        level.step();
        allocs += bench::allocationCount() - before;
    }
    int chasing = 0, radarsOn = 0;
    for (EnemyAI* b : level.brains) {
        chasing += b->playerDetected;
        radarsOn += b->radar() && b->radar()->activeFlag();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["chasing"] = chasing;
    state.counters["radars_on"] = radarsOn;
    state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_Enemies_Ours)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same scene's shapes in one plain Bullet collision world; per enemy with its radar on, the
// radar's two spheres tested against the player and a ray when the player is inside the
// 90-degree cone; and the crowd stepped alone.
void BM_Enemies_Raw(benchmark::State& state) {
    Log::setQuiet(true);
    EnemyLevel level(static_cast<int>(state.range(0)));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld bullet(&dispatcher, &broadphase, &config);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto add = [&](btCollisionShape* shape, Vector3 at) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        bullet.addCollisionObject(o.get());
        objects.push_back(std::move(o));
        return objects.back().get();
    };
    add(new btBoxShape({kHalf, 0.5f, kHalf}), {0, -0.5f, 0});
    for (int i = 0; i < kBoxes; ++i)
        add(new btBoxShape({level.layout.boxSizes[i].x / 2, 1, level.layout.boxSizes[i].z / 2}), level.layout.boxes[i]);
    btCollisionObject* player = add(new btCapsuleShape(0.5f, 1), level.player->transform().position());
    std::vector<btCollisionObject*> bodies;
    for (EnemyAI* b : level.brains)
        bodies.push_back(add(new btCapsuleShape(0.35f, 1.4f), b->transform().position()));

    struct Touch final : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            hit |= cp.getDistance() <= 0;
            return 0;
        }
    };
    btSphereShape sight(12), hearing(15);
    btCollisionObject probe;
    dtCrowd& crowd = *level.world.service<NavigationSystem>().crowd();
    int rays = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocationCount();
        level.t += kFrame;
        Vector3 p = playerAt(level.t);
        btVector3 target(p.x, p.y, p.z);
        player->setWorldTransform(btTransform(btQuaternion::getIdentity(), target));
        crowd.update(static_cast<float>(kFrame), nullptr);
        for (size_t i = 0; i < bodies.size() && static_cast<int>(i) < crowd.getAgentCount(); ++i) {
            const dtCrowdAgent* ag = crowd.getAgent(static_cast<int>(i));
            btVector3 at(ag->npos[0], ag->npos[1] + 0.5f, ag->npos[2]);
            bodies[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            if ((at - target).length() >= 30)
                continue;  // the brain's radar is off out here
            btVector3 forward(ag->vel[0], 0, ag->vel[2]);
            if (forward.length2() < 1e-6f)
                forward = btVector3(0, 0, 1);
            forward.normalize();
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            for (btSphereShape* sphere : {&sight, &hearing}) {
                Touch touch;
                probe.setCollisionShape(sphere);
                bullet.contactPairTest(&probe, player, touch);
                if (sphere != &sight || !touch.hit)
                    continue;
                btVector3 d = target - at;
                if (d.length2() < 1e-10f || d.angle(forward) >= SIMD_PI / 4)
                    continue;
                btVector3 to = at + d.normalized() * 12;
                btCollisionWorld::ClosestRayResultCallback ray(at, to);
                bullet.rayTest(at, to, ray);
                rays += ray.hasHit();
            }
        }
        allocs += bench::allocationCount() - before;
    }
    benchmark::DoNotOptimize(rays);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_Enemies_Raw)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
