// Loading a generated scene of 10,000 objects with 3 components each (fields, references to
// other objects and an event binding): from text, and from parsed JSON. Target: <= 200 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/CountAllocations.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

using namespace tx;

namespace {

class Spinner : public Behaviour {
public:
    float speed = 1;
    Vector3 axis = Vector3::up;
    static void describe(Schema<Spinner>& s) { s.field("speed", &Spinner::speed).field("axis", &Spinner::axis); }
};
// Both references are written as the same "#o…" string in the generated text, although one field
// refers to an object and the other to its Transform, so a load has to resolve each kind.
class Follower : public Behaviour {
public:
    std::string label;
    Ref<SceneObject> target;
    Ref<Transform> anchor;
    static void describe(Schema<Follower>& s) {
        s.field("label", &Follower::label).field("target", &Follower::target).field("anchor", &Follower::anchor);
    }
};
class Health : public Behaviour {
public:
    float maximum = 100;
    int lives = 3;
    Event onDeath;
    // Empty on purpose: it exists to be the operation that the generated onDeath bindings name, so
    // the string "Die" in describe and in generatedScene must stay the same.
    void Die() {}
    static void describe(Schema<Health>& s) {
        s.field("maximum", &Health::maximum).field("lives", &Health::lives).field("onDeath", &Health::onDeath);
        s.op("Die", &Health::Die);
    }
};
TX_REGISTER(Spinner);
TX_REGISTER(Follower);
TX_REGISTER(Health);

std::string generatedScene(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i) {
        // The references form a ring. Object 5 points back to "#o4", while object 0 points to the
        // last one ("#o9999" of 10,000), which the loader has not reached yet when it reads object
        // 0.
        std::string other = "#o" + std::to_string(i > 0 ? i - 1 : objects - 1);
        list.push_back(
            {{"id", "o" + std::to_string(i)},
             {"name", "Object " + std::to_string(i)},
             {"transform", {{"position", {i % 100, 0, i / 100}}, {"euler", {0, i % 360, 0}}}},
             {"components",
              {{{"type", "Spinner"}, {"speed", 0.5 + i % 7}, {"axis", {0, 1, 0}}},
               {{"type", "Follower"}, {"label", "f"}, {"target", other}, {"anchor", other}},
               {{"type", "Health"}, {"maximum", 50}, {"onDeath", {{{"target", other + "/Health"}, {"op", "Die"}}}}}}}});
    }
    return Json{{"objects", list}}.dump();
}

// Runs one of two paths: with `parsed` set, `text` is ignored and only the building of the world
// is timed; with null, parsing the text is timed too.
void loadOnce(benchmark::State& state, const std::string& text, const Json* parsed) {
    Log::setQuiet(true);
    // Counts over the whole loop, including the part where the timer is paused, so allocations
    // made while a world is torn down would be included.
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        LoadReport report;
        if (parsed) {
            SceneLoader::load(*world, *parsed, "bench.json", report);
        } else if (auto scene = SceneLoader::parseText(text, "bench.json", report)) {
            SceneLoader::load(*world, *scene, "bench.json", report);
        }
        // A text that does not parse leaves the world empty, so this check covers that path as
        // well as a partial load.
        if (!report.ok() || world->objects().size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("the generated scene did not load cleanly");
        // Destroying 10,000 objects is kept out of the load time.
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}

void BM_LoadSceneFromText(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count. It keeps the size of the first call, so a second Arg would need its own
    // text or the object count check would fail.
    static const std::string text = generatedScene(static_cast<int>(state.range(0)));
    loadOnce(state, text, nullptr);
}
void BM_LoadSceneFromParsedJson(benchmark::State& state) {
    static const Json parsed = Json::parse(generatedScene(static_cast<int>(state.range(0))));
    loadOnce(state, {}, &parsed);
}

}  // namespace

BENCHMARK(BM_LoadSceneFromText)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadSceneFromParsedJson)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
