// Scene files from anywhere: any bytes must give fault lines, never a crash, a hang or
// undefined behaviour. The input is a scene, then up to four prefab files of its own making,
// each after a line "%%" ("prefabs/f0.json" to "prefabs/f3.json"), so prefabs that nest, place
// each other many times or form cycles are reached. Two fixed prefabs ("prefabs/a.json",
// "prefabs/loop.json") are written once into the fuzzer's content folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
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
    // In memory where there is one: every input writes its prefab files.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path root = base / ("tx-fuzz-content-" + std::to_string(::getpid()));
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs/a.json") << R"({"name": "A", "components": [{"type": "Fuzzed", "object": "#c"}],
        "children": [{"id": "c", "name": "C"}]})";
    std::ofstream(root / "prefabs/loop.json") << R"({"name": "L", "children": [{"prefab": "prefabs/loop.json"}]})";
    Application::setContentPath(root.string());
    Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    LoadReport report;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const fs::path prefabs = fs::path(Application::contentPath()) / "prefabs";
    constexpr std::string_view kSplit = "\n%%\n";
    size_t end = text.find(kSplit);
    std::string_view sceneText = text.substr(0, end);
    for (int i = 0; i < 4; ++i) {
        fs::path file = prefabs / ("f" + std::to_string(i) + ".json");
        if (end == std::string_view::npos) {
            std::error_code ec;
            fs::remove(file, ec);
            continue;
        }
        size_t start = end + kSplit.size();
        end = text.find(kSplit, start);
        std::ofstream(file, std::ios::binary) << text.substr(start, end == std::string_view::npos ? end : end - start);
    }
    Assets::clear();  // this input's prefabs, not the last one's
    if (std::optional<Json> scene = SceneLoader::parseText(sceneText, "fuzz.json", report)) {
        World world;
        world.makeCurrent();
        SceneLoader::load(world, *scene, "fuzz.json", report, {.checkRequired = true});
        world.frame(0.02);
    }
    Log::clear();  // the log keeps lines in memory for tests
    return 0;
}
