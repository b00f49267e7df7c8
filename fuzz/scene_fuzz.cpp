// Scene files from anywhere: any bytes must give fault lines, never a crash, a hang or
// undefined behaviour. Prefabs the input may name ("prefabs/a.json", "prefabs/loop.json") are
// written once into a content folder of the fuzzer's own.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/scene/SceneLoader.h"

using namespace tx;

namespace {

enum class Kind { A, B };
struct Entry {
    float wait = 1;
    Ref<SceneObject> marker;
    static void describe(Schema<Entry>& s) { s.field("wait", &Entry::wait).field("marker", &Entry::marker); }
};
class Fuzzed : public Behaviour {
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vector3 v;
    Quaternion q;
    Color c;
    Kind k = Kind::A;
    LayerMask mask;
    Ref<SceneObject> object;
    Ref<Transform> transform;
    Ref<Fuzzed> peer;
    std::shared_ptr<Prefab> prefab;
    std::vector<int> list;
    std::vector<Entry> entries;
    Event onEvent;
    void Call(int) {}
    static void describe(Schema<Fuzzed>& s) {
        s.field("b", &Fuzzed::b).field("i", &Fuzzed::i).field("f", &Fuzzed::f).field("s", &Fuzzed::s);
        s.field("v", &Fuzzed::v).field("q", &Fuzzed::q).field("c", &Fuzzed::c).field("k", &Fuzzed::k);
        s.field("mask", &Fuzzed::mask).field("object", &Fuzzed::object).required();
        s.field("transform", &Fuzzed::transform).field("peer", &Fuzzed::peer).field("prefab", &Fuzzed::prefab);
        s.field("list", &Fuzzed::list).field("entries", &Fuzzed::entries).field("onEvent", &Fuzzed::onEvent);
        s.op("Call", &Fuzzed::Call);
    }
};
TX_REGISTER(Fuzzed);

}  // namespace

TX_ENUM_NAMES(Kind, "A", "B");

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("tx-fuzz-content-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs/a.json") << R"({"name": "A", "components": [{"type": "Fuzzed", "object": "#c"}],
        "children": [{"id": "c", "name": "C"}]})";
    std::ofstream(root / "prefabs/loop.json") << R"({"name": "L", "children": [{"prefab": "prefabs/loop.json"}]})";
    Application::setContentPath(root.string());
    Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadReport report;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<Json> scene = SceneLoader::parseText(text, "fuzz.json", report)) {
        World world;
        world.makeCurrent();
        SceneLoader::load(world, *scene, "fuzz.json", report, {.checkRequired = true});
        world.frame(0.02);
    }
    Log::clear();  // the log keeps lines in memory for tests
    return 0;
}
