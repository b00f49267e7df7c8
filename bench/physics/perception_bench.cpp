// The enemy perception workload against the physics layer and against Bullet used directly.
//
// Scene: a 200 x 200 floor, 400 static boxes, one player capsule on its own layer and N agents.
// Each frame every agent does an overlap sphere of radius 15 filtered to the player's layer and,
// when the player is inside, a line-of-sight ray to it (walls and player); then every agent makes
// a small kinematic move, as the navigation step moves them all after the behaviours' updates.
//
// The reference keeps everything in one Bullet collision world and filters layers per result.
// Both forms see the same scene and moves; `seen` counts the rays that reached the player, so
// the two must report the same number
// (taken at the same frame, before timing). `allocs_per_query` is measured for ours in steady state.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <random>

#include "bench/support/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"

using namespace tx;

namespace {
constexpr int kBoxes = 400;
constexpr float kHalf = 100;
constexpr float kSight = 15;
constexpr int kPlayerLayer = 8, kAgentLayer = 9;
constexpr uint32_t kSightMask = (1u << 0) | (1u << kPlayerLayer);

/// The same positions and moves for both forms.
struct Layout {
    std::vector<Vector3> boxes, agents;
    std::mt19937 rng{7};
    explicit Layout(int n) {
        std::uniform_real_distribution<float> at(-kHalf + 2, kHalf - 2);
        for (int i = 0; i < kBoxes; ++i)
            boxes.push_back({at(rng), 1, at(rng)});
        for (int i = 0; i < n; ++i)
            agents.push_back({at(rng), 1, at(rng)});
    }
    /// A small step for agent i in frame f, the same sequence for both forms.
    static Vector3 step(int i, long f) {
        float a = static_cast<float>((i * 7919 + f * 104729) % 628) / 100.0f;
        return {std::cos(a) * 0.05f, 0, std::sin(a) * 0.05f};
    }
};

// ---- ours --------------------------------------------------------------------------------------
struct Ours {
    World world;
    std::vector<Transform*> agents;
    Transform* player = nullptr;
    std::vector<Collider*> found;

    explicit Ours(const Layout& l) {
        world.makeCurrent();
        SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>()->size = {2 * kHalf, 1, 2 * kHalf};
        for (Vector3 p : l.boxes) {
            SceneObject& b = world.createObject("Box");
            b.transform().setPosition(p);
            b.addComponent<BoxCollider>()->size = {1, 2, 1};
        }
        SceneObject& pl = world.createObject("Player");
        pl.setLayer(kPlayerLayer);
        pl.transform().setPosition({0, 1, 0});
        pl.addComponent<CapsuleCollider>();
        player = &pl.transform();
        for (Vector3 p : l.agents) {
            SceneObject& a = world.createObject("Agent");
            a.setLayer(kAgentLayer);
            a.transform().setPosition(p);
            a.addComponent<CapsuleCollider>();
            agents.push_back(&a.transform());
        }
        Physics::syncTransforms();
        found.reserve(16);
    }

    int frame(long f, uint64_t* queryAllocs) {
        int seen = 0;
        PhysicsWorld& physics = world.service<PhysicsWorld>();
        Vector3 target = player->position();
        uint64_t before = bench::allocationCount();
        for (Transform* a : agents) {
            Vector3 eye = a->position();
            if (physics.overlapSphere(eye, kSight, found, LayerMask::layer(kPlayerLayer),
                                      TriggerQuery::UseGlobal) == 0)
                continue;
            auto hit =
                physics.raycast(eye, target - eye, kSight, LayerMask(kSightMask), TriggerQuery::UseGlobal);
            if (hit && hit->collider->sceneObject().layer() == kPlayerLayer)
                ++seen;
        }
        if (queryAllocs)
            *queryAllocs += bench::allocationCount() - before;
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->setPosition(agents[i]->position() + Layout::step(static_cast<int>(i), f));
        return seen;
    }
};

// ---- Bullet used directly ----------------------------------------------------------------------
struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape floorShape{btVector3(kHalf, 0.5f, kHalf)};
    btBoxShape boxShape{btVector3(0.5f, 1, 0.5f)};
    btCapsuleShape capsule{0.5f, 1};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> agents;
    btCollisionObject* player = nullptr;
    btSphereShape sight{kSight};
    btCollisionObject probe;

    btCollisionObject* add(btCollisionShape* s, Vector3 p, int layer) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(s);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        o->setUserIndex(layer);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    explicit Raw(const Layout& l) {
        add(&floorShape, {0, -0.5f, 0}, 0);
        for (Vector3 p : l.boxes)
            add(&boxShape, p, 0);
        player = add(&capsule, {0, 1, 0}, kPlayerLayer);
        for (Vector3 p : l.agents)
            agents.push_back(add(&capsule, p, kAgentLayer));
        world.updateAabbs();
        probe.setCollisionShape(&sight);
    }

    struct Found final : btCollisionWorld::ContactResultCallback {
        uint32_t mask = 0;
        int count = 0;
        bool needsCollision(btBroadphaseProxy* p) const override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            return (mask >> o->getUserIndex()) & 1u;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= 0)
                ++count;
            return 0;
        }
    };
    struct Sight final : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        uint32_t mask = kSightMask;
        bool needsCollision(btBroadphaseProxy* p) const override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            return (mask >> o->getUserIndex()) & 1u;
        }
    };

    int frame(long f) {
        int seen = 0;
        btVector3 target = player->getWorldTransform().getOrigin();
        for (btCollisionObject* a : agents) {
            btVector3 eye = a->getWorldTransform().getOrigin();
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), eye));
            Found found;
            found.mask = 1u << kPlayerLayer;
            world.contactTest(&probe, found);
            if (found.count == 0)
                continue;
            btVector3 to = eye + (target - eye).normalized() * kSight;
            Sight ray(eye, to);
            world.rayTest(eye, to, ray);
            if (ray.hasHit() && ray.m_collisionObject->getUserIndex() == kPlayerLayer)
                ++seen;
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            Vector3 d = Layout::step(static_cast<int>(i), f);
            btTransform t = agents[i]->getWorldTransform();
            t.setOrigin(t.getOrigin() + btVector3(d.x, d.y, d.z));
            agents[i]->setWorldTransform(t);
            world.updateSingleAabb(agents[i]);
        }
        return seen;
    }
};

void BM_Perception_Ours(benchmark::State& state) {
    Log::setQuiet(true);
    Layout layout(static_cast<int>(state.range(0)));
    Ours ours(layout);
    long f = 0;
    int seen = 0;
    for (int i = 0; i < 5; ++i)
        seen = ours.frame(f++, nullptr);  // warms the buffers; frame 4 is compared with the reference
    uint64_t allocs = 0, queries = 0;
    for (auto _ : state) {
        ours.frame(f++, &allocs);
        queries += ours.agents.size();
    }
    state.counters["seen"] = seen;
    state.counters["allocs_per_query"] = static_cast<double>(allocs) / static_cast<double>(queries);
}

void BM_Perception_RawBullet(benchmark::State& state) {
    Layout layout(static_cast<int>(state.range(0)));
    Raw raw(layout);
    long f = 0;
    int seen = 0;
    for (int i = 0; i < 5; ++i)
        seen = raw.frame(f++);
    for (auto _ : state)
        raw.frame(f++);
    state.counters["seen"] = seen;
}
}  // namespace

BENCHMARK(BM_Perception_Ours)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Perception_RawBullet)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
