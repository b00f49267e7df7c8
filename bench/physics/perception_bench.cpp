// The enemy perception workload against the physics layer and against Bullet used directly.
//
// Scene: a 200 x 200 floor, 400 static boxes over all of it, one player capsule on its own
// layer at the centre and N agents within +-50 units of it. Each agent does an overlap sphere
// of radius 15 filtered to the player's layer and, when the player is inside, a line-of-sight
// ray to it (walls and player); every agent also makes a small move.
//
// Three forms of a frame, for both sides where they exist:
//   QueryOnly   nothing moves: the queries alone
//   Batched     every agent moves, then every agent looks: the same work as Interleaved with
//               one catch-up of the moved transforms before the first query (ours only)
//   Interleaved each agent moves and then looks, as a behaviour does: every query finds a
//               moved transform (ours only: the raw side has no transforms to catch up with);
//               the target is <= 1.1x Batched, the same moves and queries in another order
//   Frame       Interleaved plus one physics step (20 ms), the whole frame; nothing here has a
//               body, so the step has nothing to pair and is skipped
//   FrameWithMover  the same with the player a capsule mover, as in a level: the step runs
//               and pairs the mover with what is near it (ours only)
// The reference keeps everything in one Bullet dynamics world, moves agents with
// updateSingleAabb and filters layers per result. `seen` counts the rays that reached the
// player; the two sides must report the same number (taken at the same frame, before timing).
// `allocs_per_iter` is measured for the whole iteration.
#include <benchmark/benchmark.h>

#include <random>

#include <btBulletDynamicsCommon.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/PhysicsWorld.h"

using namespace tx;

namespace {
constexpr int kBoxes = 400;
constexpr float kHalf = 100;
constexpr float kSpread = 50;  // agents within this of the centre
constexpr float kSight = 15;
constexpr float kStep = 0.02f;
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
        std::uniform_real_distribution<float> near(-kSpread, kSpread);
        for (int i = 0; i < n; ++i)
            agents.push_back({near(rng), 1, near(rng)});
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

    explicit Ours(const Layout& l, bool playerMover = false) {
        world.makeCurrent();
        SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.attach<BoxCollider>()->size = {2 * kHalf, 1, 2 * kHalf};
        for (Vector3 p : l.boxes) {
            SceneObject& b = world.createObject("Box");
            b.transform().setPosition(p);
            b.attach<BoxCollider>()->size = {1, 2, 1};
        }
        SceneObject& pl = world.createObject("Player");
        pl.setLayer(kPlayerLayer);
        pl.transform().setPosition({0, 1, 0});
        if (playerMover)
            pl.attach<CapsuleMover>();  // a body the step must pair with everything near it
        else
            pl.attach<CapsuleCollider>();
        player = &pl.transform();
        for (Vector3 p : l.agents) {
            SceneObject& a = world.createObject("Agent");
            a.setLayer(kAgentLayer);
            a.transform().setPosition(p);
            a.attach<CapsuleCollider>();
            agents.push_back(&a.transform());
        }
        Physics::syncTransforms();
        found.reserve(16);
    }

    enum class Mode { QueryOnly, Batched, Interleaved, Frame };

    bool look(PhysicsWorld& physics, Vector3 eye, Vector3 target) {
        if (physics.overlapSphere(eye, kSight, found, LayerMask::layer(kPlayerLayer), Triggers::ProjectDefault) == 0)
            return false;
        auto hit = physics.castRay(eye, target - eye, kSight, LayerMask(kSightMask), Triggers::ProjectDefault);
        return hit && hit->collider->sceneObject().layer() == kPlayerLayer;
    }

    int frame(long f, Mode mode) {
        int seen = 0;
        PhysicsWorld& physics = world.service<PhysicsWorld>();
        Vector3 target = player->position();
        if (mode == Mode::Batched)
            for (size_t i = 0; i < agents.size(); ++i)
                agents[i]->setPosition(agents[i]->position() + Layout::step(static_cast<int>(i), f));
        for (size_t i = 0; i < agents.size(); ++i) {
            Transform* a = agents[i];
            if (mode == Mode::Interleaved || mode == Mode::Frame)
                a->setPosition(a->position() + Layout::step(static_cast<int>(i), f));
            seen += look(physics, a->position(), target) ? 1 : 0;
        }
        if (mode == Mode::Frame)
            physics.fixedStep(kStep);
        return seen;
    }
};

// ---- Bullet used directly ----------------------------------------------------------------------
struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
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

    bool look(btVector3 eye, btVector3 target) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), eye));
        Found found;
        found.mask = 1u << kPlayerLayer;
        world.contactTest(&probe, found);
        if (found.count == 0)
            return false;
        btVector3 to = eye + (target - eye).normalized() * kSight;
        Sight ray(eye, to);
        world.rayTest(eye, to, ray);
        return ray.hasHit() && ray.m_collisionObject->getUserIndex() == kPlayerLayer;
    }

    int frame(long f, bool moveAndStep) {
        int seen = 0;
        btVector3 target = player->getWorldTransform().getOrigin();
        for (size_t i = 0; i < agents.size(); ++i) {
            btCollisionObject* a = agents[i];
            if (moveAndStep) {
                Vector3 d = Layout::step(static_cast<int>(i), f);
                btTransform t = a->getWorldTransform();
                t.setOrigin(t.getOrigin() + btVector3(d.x, d.y, d.z));
                a->setWorldTransform(t);
                world.updateSingleAabb(a);
            }
            seen += look(a->getWorldTransform().getOrigin(), target) ? 1 : 0;
        }
        if (moveAndStep)
            world.stepSimulation(kStep, 0);
        return seen;
    }
};

void report(benchmark::State& state, int seen, uint64_t allocs) {
    state.counters["seen"] = seen;
    state.counters["allocs_per_iter"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void oursBench(benchmark::State& state, Ours::Mode mode, bool playerMover = false) {
    Log::setQuiet(true);
    Layout layout(static_cast<int>(state.range(0)));
    Ours ours(layout, playerMover);
    long f = 0;
    int seen = 0;
    for (int i = 0; i < 5; ++i)
        seen = ours.frame(f++, mode);  // warms the buffers; frame 4 is compared with the reference
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        ours.frame(f++, mode);
    report(state, seen, bench::allocationCount() - before);
}
void rawBench(benchmark::State& state, bool moveAndStep) {
    Layout layout(static_cast<int>(state.range(0)));
    Raw raw(layout);
    long f = 0;
    int seen = 0;
    for (int i = 0; i < 5; ++i)
        seen = raw.frame(f++, moveAndStep);
    uint64_t before = bench::allocationCount();
    for (auto _ : state)
        raw.frame(f++, moveAndStep);
    report(state, seen, bench::allocationCount() - before);
}

void BM_Perception_Ours_QueryOnly(benchmark::State& state) { oursBench(state, Ours::Mode::QueryOnly); }
void BM_Perception_Ours_Batched(benchmark::State& state) { oursBench(state, Ours::Mode::Batched); }
void BM_Perception_Ours_Interleaved(benchmark::State& state) { oursBench(state, Ours::Mode::Interleaved); }
void BM_Perception_Ours_Frame(benchmark::State& state) { oursBench(state, Ours::Mode::Frame); }
void BM_Perception_Ours_FrameWithMover(benchmark::State& state) { oursBench(state, Ours::Mode::Frame, true); }
void BM_Perception_RawBullet_QueryOnly(benchmark::State& state) { rawBench(state, false); }
void BM_Perception_RawBullet_Frame(benchmark::State& state) { rawBench(state, true); }
}  // namespace

#define TX_PERCEPTION(fn) BENCHMARK(fn)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)
TX_PERCEPTION(BM_Perception_Ours_QueryOnly);
TX_PERCEPTION(BM_Perception_Ours_Batched);
TX_PERCEPTION(BM_Perception_Ours_Interleaved);
TX_PERCEPTION(BM_Perception_Ours_Frame);
TX_PERCEPTION(BM_Perception_Ours_FrameWithMover);
TX_PERCEPTION(BM_Perception_RawBullet_QueryOnly);
TX_PERCEPTION(BM_Perception_RawBullet_Frame);
BENCHMARK_MAIN();
