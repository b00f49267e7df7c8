// The content an Android package carries, unpacked through SDL's file reading into the folder
// the game then reads by path. On desktop SDL_RWFromFile reads plain files, so a folder here
// stands for the package's assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/backends/sdl/PackedContent.h"

using namespace tx;
namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, so a missing copy shows up as a failed
// comparison with the expected text. Binary mode keeps line endings as they are on disk.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Parent folders are made first because an ofstream doesn't create them. An existing file is
// replaced whole, and the temporary stream closes at the end of the statement, so the bytes are
// written out before the next call reads them.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

/// A package's assets: some files and the index Gradle writes for them.
class PackedContentTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart. Tests within one process
    // share this path, which is why it is cleared before and after each of them.
    fs::path root = fs::path(::testing::TempDir()) / ("packed-" + std::to_string(::getpid()));
    fs::path assets = root / "assets";
    // Not created here: the first unpack of a test starts without a target folder. It lies two
    // levels below root, so a path that climbs out of it still lands inside root and is removed
    // with it.
    fs::path target = root / "files" / "content";

    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }

    std::string source() const { return assets.string() + "/"; }
    // Writes a header line, a stamp line, then one line of size, space and path per file:
    // project.json holding {} is listed as "2 project.json". Files from an earlier call stay in
    // the assets folder unless the test removes them, though the new index no longer lists them.
    void pack(const std::vector<std::pair<std::string, std::string>>& files, const std::string& stamp) {
        std::string index = "tethrix content index 1\nstamp " + stamp + "\n";
        for (const auto& [path, bytes] : files) {
            writeFile(assets / path, bytes);
            index += std::to_string(bytes.size()) + " " + path + "\n";
        }
        writeFile(assets / kContentIndexName, index);
    }
};

}  // namespace

TEST_F(PackedContentTest, UnpacksOnceAndAgainOnlyWhenTheContentChanged) {
    // Since 7 is odd, the bytes run through all 256 values before repeating, zero and newline
    // included, so a copy that stopped at a zero or translated line ends would differ.
    std::string video(200000, '\0');
    for (size_t i = 0; i < video.size(); ++i)
        video[i] = static_cast<char>(i * 7);
    pack({{"project.json", "{}"}, {"scenes/level.json", "{\"objects\": []}"}, {"streaming/video.mp4", video}}, "a1");
    UnpackResult first = unpackContent(source(), target.string());
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(first.copied);
    // Counts the listed files; the index itself is not among them.
    EXPECT_EQ(first.files, 3u);
    EXPECT_EQ(readFile(target / "scenes/level.json"), "{\"objects\": []}");
    EXPECT_EQ(readFile(target / "streaming/video.mp4"), video) << "binary files byte for byte, past one buffer";

    // The same stamp: a later start copies nothing (a file changed on disk stays as it is).
    writeFile(target / "project.json", "changed");
    UnpackResult again = unpackContent(source(), target.string());
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.copied);
    EXPECT_EQ(readFile(target / "project.json"), "changed");

    // An update: a new stamp copies everything again, and a file the new content dropped goes.
    fs::remove_all(assets);
    pack({{"project.json", "{\"v\": 2}"}, {"scenes/level.json", "{}"}}, "b2");
    UnpackResult update = unpackContent(source(), target.string());
    ASSERT_TRUE(update.ok) << update.error;
    EXPECT_TRUE(update.copied);
    EXPECT_EQ(readFile(target / "project.json"), "{\"v\": 2}");
    EXPECT_FALSE(fs::exists(target / "streaming/video.mp4"));
}

TEST_F(PackedContentTest, AFailedCopyIsReportedAndDoneAgainNextStart) {
    pack({{"project.json", "{}"}, {"scenes/level.json", "{}"}}, "a1");
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* says;
    } cases[] = {
        {"a listed file is missing", [&] { fs::remove(assets / "scenes/level.json"); }, "scenes/level.json"},
        {"a file is shorter than listed", [&] { writeFile(assets / "scenes/level.json", "{"); }, "the index says 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended with a good unpack under stamp a1. Left in place, it would make
        // this round's unpack look up to date, and the spoiled file would never be read.
        fs::remove_all(target);
        pack({{"project.json", "{}"}, {"scenes/level.json", "{}"}}, "a1");
        // Spoiling comes after packing, so the index still promises 2 bytes for the level while
        // the file is gone or holds 1.
        c.spoil();
        UnpackResult r = unpackContent(source(), target.string());
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // Mended package: the next start copies, since no stamp was written.
        pack({{"project.json", "{}"}, {"scenes/level.json", "{}"}}, "a1");
        UnpackResult mended = unpackContent(source(), target.string());
        ASSERT_TRUE(mended.ok) << mended.error;
        EXPECT_TRUE(mended.copied);
        EXPECT_EQ(readFile(target / "scenes/level.json"), "{}");
    }
}

TEST_F(PackedContentTest, AnIndexNamingPathsOutsideTheFolderIsRefused) {
    // Each text breaks one rule: a leading step up, an absolute path, a step up further in, a
    // backslash, a size that is no number, a size too big for 64 bits, no stamp line, a wrong
    // header.
    const char* indexes[] = {
        "tethrix content index 1\nstamp s\n2 ../prefs.db\n",
        "tethrix content index 1\nstamp s\n2 /data/x\n",
        "tethrix content index 1\nstamp s\n2 scenes/../../x\n",
        "tethrix content index 1\nstamp s\n2 a\\b\n",
        "tethrix content index 1\nstamp s\ntwo a.json\n",
        "tethrix content index 1\nstamp s\n99999999999999999999999 a.json\n",
        "tethrix content index 1\n2 a.json\n",
        "some other file\n",
    };
    for (const char* text : indexes) {
        SCOPED_TRACE(text);
        std::string stamp, error;
        std::vector<PackedFile> files;
        EXPECT_FALSE(parseContentIndex(text, stamp, files, error));
        EXPECT_FALSE(error.empty());
        writeFile(assets / kContentIndexName, text);
        UnpackResult r = unpackContent(source(), target.string());
        EXPECT_FALSE(r.ok);
        // From files/content, "../prefs.db" resolves to this place.
        EXPECT_FALSE(fs::exists(root / "files" / "prefs.db"));
    }
    // Names with spaces are fine: the size ends at the first space.
    std::string stamp, error;
    std::vector<PackedFile> files;
    ASSERT_TRUE(parseContentIndex("tethrix content index 1\nstamp s\n3 audio/door creak.wav\n", stamp, files, error))
        << error;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, "audio/door creak.wav");
    EXPECT_EQ(files[0].size, 3u);
    EXPECT_EQ(stamp, "s");
}

// Nothing is packed and SetUp cleared root, so even the assets folder is absent; the error must
// name the index file.
TEST_F(PackedContentTest, APackageWithoutAnIndexSaysSo) {
    UnpackResult r = unpackContent(source(), target.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(kContentIndexName), std::string::npos) << r.error;
}
