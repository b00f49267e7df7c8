// Scene and prefab files written to do harm, as a careless modder or an attacker would: files
// that ask for endless objects, chains too deep for the stack, paths that lead out of content/,
// names and values too long to print. Each gives fault lines, and the rest of the load goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "tests/engine/scene/SceneTypes.h"
#include "tests/support/SceneSim.h"

using namespace tx;
using namespace tx::test;
namespace fs = std::filesystem;

namespace {

// Each line is cut with clipped, because some tests here use values of two million characters and
// a failure message must stay readable.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += clipped(l, 300) + "\n";
    return s;
}

// Counts lines, not occurrences: a line that holds the fragment twice counts once. An empty
// fragment is found in every line, so callers must treat that case apart.
size_t linesWith(const std::vector<std::string>& lines, std::string_view fragment) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

/// A folder outside the content folder, for links to point into.
struct Outside {
    fs::path root = fs::temp_directory_path() / ("tx-outside-" + std::to_string(::getpid()));
    Outside() { fs::create_directories(root); }
    ~Outside() { fs::remove_all(root); }
};

}  // namespace

// Prefab p0 places p1 twice, p1 places p2 twice, and so on down to the leaf p29, so the tree under
// p(i) holds 2^(30-i) - 1 objects. Thirty tiny files thus ask for about a billion objects, and
// only a count of objects can stop the load, since neither file size nor nesting depth is large.
TEST(HostileScene, PrefabsPlacingEachOtherTwiceStopAtTheObjectLimitWithOneLine) {
    TempContent content;
    const int levels = 30;  // 2^30 objects asked for
    for (int i = 0; i < levels; ++i)
        content.write(cat("prefabs/p", i, ".json"),
                      i + 1 < levels ? cat(R"({"name": "P)", i, R"(", "children": [{"prefab": "prefabs/p)", i + 1,
                                           R"(.json"}, {"prefab": "prefabs/p)", i + 1, R"(.json"}]})")
                                     : std::string(R"({"name": "Leaf"})"));
    Sim sim;
    auto faults = loadScene(sim, R"({"objects": [{"prefab": "prefabs/p0.json"}, {"name": "After"}]})");
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_NE(faults[0].find(cat("more than ", kMaxObjectsPerLoad, " objects in one load")), std::string::npos)
        << faults[0];
    EXPECT_NE(faults[0].find("p0.json -> "), std::string::npos) << "the line names the prefab chain: " << faults[0];
    EXPECT_LE(sim.world.objects().size(), kMaxObjectsPerLoad);

    // A file within the limit loads whole (2^15 - 1 objects); a later load that uses a
    // template the limit cut short is told so, rather than silently getting part of it.
    Sim whole;
    // p15 to p29 are 15 levels, which gives 2^15 - 1 = 32767 objects. The content folder is the
    // one used above, so this also shows that the load that was cut short did not spoil the
    // smaller prefab.
    auto small = loadScene(whole, R"({"objects": [{"prefab": "prefabs/p15.json"}]})");
    EXPECT_TRUE(small.empty()) << joined(small);
    EXPECT_EQ(whole.world.objects().size(), 32767u);
    Sim again;
    // The tree of p14 has 2^16 - 1 = 65535 objects, which is under 100000, so its size alone does
    // not explain the fault. It comes from the template the first load left incomplete, and it has
    // to be told again even in a new Sim.
    auto cut = loadScene(again, R"({"objects": [{"prefab": "prefabs/p14.json"}]})");
    ASSERT_EQ(cut.size(), 1u) << joined(cut);
    EXPECT_EQ(cut[0],
              "test.json: /objects/0/prefab: prefab \"prefabs/p14.json\" is incomplete: more than 100000 "
              "objects in one load");
}

// Two chains of files meet the same depth limit, one linked through children and one through a
// component field. Each file is shallow by itself, so only a depth carried from file to file can
// stop the load before the recursion uses up the stack.
TEST(HostileScene, NestingIsCountedAcrossPrefabFilesSoADeepChainStopsAtTheLimit) {
    TempContent content;
    const int files = 600;  // deep enough to overflow the stack when each file counted only itself
    for (int i = 0; i < files; ++i)
        content.write(cat("prefabs/c", i, ".json"),
                      i + 1 < files
                          ? cat(R"({"name": "C)", i, R"(", "children": [{"prefab": "prefabs/c)", i + 1, R"(.json"}]})")
                          : std::string(R"({"name": "End"})"));
    // A chain through fields that name a prefab, not through children, is counted the same way.
    for (int i = 0; i < files; ++i)
        content.write(
            cat("prefabs/f", i, ".json"),
            cat(R"({"name": "F", "components": [{"type": "Every", "peer": "prefabs/f)", i + 1, R"(.json"}]})"));
    content.write(cat("prefabs/f", files, ".json"), R"({"name": "F", "components": [{"type": "Every"}]})");
    Sim sim;
    auto faults = loadScene(sim, R"({"objects": [{"prefab": "prefabs/c0.json"}, {"name": "After"}]})");
    ASSERT_EQ(faults.size(), 1u) << joined(faults);
    EXPECT_NE(faults[0].find("nested deeper than 200 levels, counting the prefabs"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("c0.json -> ("), std::string::npos) << "a long chain is shortened: " << faults[0];
    EXPECT_LT(faults[0].size(), 1000u);
    EXPECT_NE(objectNamed(sim, "After"), nullptr) << "the rest of the scene loads";
    // Each file counts one level and its child one more: C99 sits 200 levels down.
    EXPECT_NE(objectNamed(sim, "C99"), nullptr);
    // C100 would sit at level 202, two below C99, so the cut falls exactly between these two
    // objects.
    EXPECT_EQ(objectNamed(sim, "C100"), nullptr);

    // A file the first load never reached reads in full in a load of its own.
    Sim again;
    // c500 to c599 are 100 files, as many as c0 to c99, so End sits at level 200 and is just
    // allowed. This holds only if the depth starts afresh with each load.
    auto near = loadScene(again, R"({"objects": [{"prefab": "prefabs/c500.json"}]})");
    EXPECT_TRUE(near.empty()) << joined(near);
    EXPECT_NE(objectNamed(again, "End"), nullptr);

    Sim viaFields;
    auto fieldFaults = loadScene(viaFields, R"({"objects": [{"prefab": "prefabs/f0.json"}]})");
    EXPECT_EQ(linesWith(fieldFaults, "nested deeper than 200 levels"), 1u) << joined(fieldFaults);
}

// Each clip path gets its own object in a single scene, followed by two prefabs and a plain
// object, so every refusal must also leave the later entries loading. The links look like ordinary
// paths inside content/, so a check of the path text alone would let them pass.
TEST(HostileScene, AssetPathsAreFollowedToTheirRealPlaceAndOnlyRegularFilesInsideContentAreRead) {
    TempContent content;
    Outside outside;
    std::ofstream(outside.root / "secret.json") << R"({"name": "Secret"})";
    std::ofstream(outside.root / "secret.txt") << "secret";
    fs::create_directories(outside.root / "folder");
    std::ofstream(outside.root / "folder/inside.txt") << "secret";
    content.write("audio/real.txt", "tap");
    content.write("prefabs/real.json", R"({"name": "Real"})");
    fs::create_directories(content.path("links"));
    fs::create_symlink(outside.root / "secret.json", content.path("prefabs/out.json"));
    fs::create_symlink(outside.root / "secret.txt", content.path("links/out.txt"));
    // Here the link is a folder in the middle of the path and the last part is an ordinary file,
    // so testing only the last part for being a link would miss it.
    fs::create_symlink(outside.root / "folder", content.path("links/folder"));
    fs::create_symlink("/dev/zero", content.path("links/zero.txt"));  // would read until memory ran out
    fs::create_symlink(content.path("audio/real.txt"), content.path("links/inside.txt"));
    ASSERT_EQ(::mkfifo(content.path("links/pipe.txt").c_str(), 0600), 0);  // would block the load
    fs::create_directories(content.path("audio/folder.txt"));
    const std::string longName = "audio/" + std::string(300, 'n') + ".txt";

    struct Case {
        std::string clip;
        std::string fragment;  // empty: it loads
    };
    // The order matters: case i becomes /objects/i in the scene, and the loop after the load finds
    // its fault by that index.
    const Case cases[] = {
        {"links/out.txt", "leads outside content/"},
        {"links/folder/inside.txt", "leads outside content/"},
        {"links/zero.txt", "leads outside content/"},
        {"links/pipe.txt", "is not a regular file"},
        {"audio/folder.txt", "is a folder, not a file"},
        {longName, "the name is too long"},
        {"links/inside.txt", ""},  // a link that stays inside content/ is fine
    };
    std::string scene = R"({"objects": [)";
    for (const Case& c : cases)
        scene += R"({"name": "A", "components": [{"type": "Every", "clip": ")" + c.clip + R"("}]},)";
    scene += R"({"prefab": "prefabs/out.json"}, {"prefab": "prefabs/real.json"}, {"name": "After"}]})";
    Sim sim;
    auto faults = loadScene(sim, scene);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        size_t n = linesWith(faults, cat("/objects/", i, "/components/0/clip: "));
        // An empty fragment would match every line in the count below, so a case that should load
        // is checked for having no line and then skipped.
        if (c.fragment.empty()) {
            EXPECT_EQ(n, 0u) << c.clip << "\n" << joined(faults);
            continue;
        }
        ASSERT_EQ(n, 1u) << clipped(c.clip) << "\n" << joined(faults);
        // Three clips and prefabs/out.json lead outside, which makes four lines with that text.
        // Each of the other fragments belongs to one case.
        EXPECT_EQ(linesWith(faults, c.fragment), c.fragment == "leads outside content/" ? 4u : 1u) << c.fragment << "\n"
                                                                                                   << joined(faults);
    }
    EXPECT_EQ(objectNamed(sim, "Secret"), nullptr) << "a prefab outside content/ is not loaded";
    EXPECT_NE(objectNamed(sim, "Real"), nullptr);
    EXPECT_NE(objectNamed(sim, "After"), nullptr) << "the load goes on after each fault";
    // Six of the seven clips and one of the two prefabs fail, which makes seven. One line more
    // would mean that a good entry was blamed as well.
    EXPECT_EQ(faults.size(), 7u) << joined(faults);
}

// The first part puts a text of two million characters into a type, a value, a field name, a tag,
// an id and a prefab path, since a fault line quotes each of these. The second part gives one file
// more faults than may be listed.
TEST(HostileScene, LongNamesAndValuesAreCutInFaultLinesAndAFileGivesAtMostAHundredLines) {
    TempContent content;
    const std::string huge(2'000'000, 'x');
    struct Case {
        std::string scene;
        std::string start;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + R"("}]}]})",
         "test.json: /objects/0/components/0/type: unknown component type \"xxxx"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Every", "speed": ")" + huge + R"("}]}]})",
         "test.json: /objects/0/components/0/speed: expected a number, got \"xxx"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Every", ")" + huge + R"(": 1}]}]})",
         "test.json: /objects/0/components/0/xxx"},
        {R"({"objects": [{"name": "A", "tag": ")" + huge + R"("}]})", "test.json: /objects/0/tag: unknown tag \"xxx"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Every", "target": "#)" + huge + R"("}]}]})",
         "test.json: /objects/0/components/0/target: no object with id \"xxx"},
        {R"({"objects": [{"prefab": ")" + huge + R"(.json"}]})", "test.json: /objects/0/prefab: cannot load prefab"},
    };
    for (const Case& c : cases) {
        Sim sim;
        auto faults = loadScene(sim, c.scene);
        ASSERT_EQ(faults.size(), 1u) << joined(faults);
        EXPECT_EQ(faults[0].substr(0, c.start.size()), c.start) << clipped(faults[0], 300);
        EXPECT_LT(faults[0].size(), 400u) << clipped(faults[0], 300);
        // Only the first digits are matched, because the length can differ by case: the text alone
        // has 2000000 characters, the prefab path with .json has 2000005.
        EXPECT_NE(faults[0].find("(2000"), std::string::npos) << "says how long it was: " << clipped(faults[0], 300);
    }

    std::string many = R"({"objects": [{"name": "A", "components": [{"type": "Every")";
    for (int i = 0; i < 350; ++i)
        many += cat(R"(, "unknown)", i, R"(": 1)");
    many += "}]}]}";
    Sim sim;
    LoadReport report;
    auto scene = SceneLoader::parseText(many, "many.json", report);
    ASSERT_TRUE(scene);
    SceneLoader::load(sim.world, *scene, "many.json", report);
    // Of the 350 unknown fields, 100 get a line each and one closing line stands for the other
    // 250, hence the limit plus one. total() still counts them all.
    ASSERT_EQ(report.faults().size(), kMaxFaultsPerFile + 1);
    EXPECT_EQ(report.faults().back(), "many.json: and 250 more fault(s)");
    EXPECT_EQ(report.total(), 350u);
    EXPECT_NE(objectNamed(sim, "A"), nullptr);
}

TEST(HostileScene, FilesPastTheSizeLimitAndFoldersAreRefusedWithOneLine) {
    TempContent content;
    // The text is unfinished JSON and the file is then grown to one byte over the limit. A single
    // line about the size therefore shows that the size was checked before any parsing.
    content.write("scenes/huge.json", R"({"objects": [)");
    fs::resize_file(content.path("scenes/huge.json"), kMaxSceneFileBytes + 1);  // sparse: costs no disk
    content.write("prefabs/huge.json", "{}");
    fs::resize_file(content.path("prefabs/huge.json"), kMaxSceneFileBytes + 1);
    fs::create_directories(content.path("prefabs/folder.json"));

    LoadReport report;
    Sim sim;
    EXPECT_FALSE(SceneLoader::loadFile(sim.world, content.path("scenes/huge.json"), report));
    ASSERT_EQ(report.faults().size(), 1u) << joined(report.faults());
    EXPECT_NE(report.faults()[0].find("may be at most 16.0 MB"), std::string::npos) << report.faults()[0];

    auto faults = loadScene(sim, R"({"objects": [{"prefab": "prefabs/huge.json"}, {"prefab": "prefabs/folder.json"},
        {"name": "After"}]})");
    // Two bad entries give three lines: the first is about the oversized prefab and the last is
    // about the folder. The one between them is only counted.
    ASSERT_EQ(faults.size(), 3u) << joined(faults);
    EXPECT_NE(faults[0].find("may be at most 16.0 MB"), std::string::npos) << faults[0];
    EXPECT_EQ(faults[2],
              "test.json: /objects/1/prefab: cannot load prefab \"prefabs/folder.json\": is a folder, not a file");
    EXPECT_NE(objectNamed(sim, "After"), nullptr);
}
