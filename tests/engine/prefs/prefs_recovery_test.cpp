// What happens to stored preferences when things go wrong: a damaged or foreign file, a folder
// that cannot be used, a game killed in the middle of writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/prefs/Preferences.h"
#include "tests/support/PrefsSim.h"

using namespace tx;
using tx::test::Sim;
using tx::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string rather
// than a failure, because the stream iterator is at its end from the start.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Replaces the file's whole content. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the bytes are on file before the caller opens the path again.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// A healthy store holding a few settings, closed, so the file alone holds everything.
void makeStore(const std::string& path) {
    // A failed ASSERT returns from this helper alone; the test that called it carries on with
    // whatever is at the path.
    ASSERT_TRUE(Preferences::open(path));
    Preferences::writeInt("QualitySettingPreference", 1);
    Preferences::writeFloat("VolumePreference", -20);
    // The values alone come to 200 * 100 = 20000 bytes, close to five pages of 4096. The fill
    // letter cycles through the alphabet, so i = 27 gives 'b'.
    for (int i = 0; i < 200; ++i)  // several pages, so a damaged page can be in the middle
        Preferences::writeString("Filler" + std::to_string(i), std::string(100, 'a' + i % 26));
    Preferences::close();
}

// Goes straight to SQLite, past Preferences, to make content that Preferences would not write
// itself. sqlite3_open creates a missing file, which the case with another program's database
// relies on.
void sql(const std::string& path, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Finds stores by the prefix of their name. A log moved along with its store also carries the
// prefix, so names containing "-wal" are left out and each moved store counts once.
std::vector<fs::path> movedAside(const TempFolder& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename().string().find("prefs.db.corrupt-") == 0 &&
            entry.path().filename().string().find("-wal") == std::string::npos)
            found.push_back(entry.path());
    return found;
}

// One way to spoil a store. apply gets a path in an empty folder and must create there whatever
// Preferences is to find.
struct Damage {
    const char* what;
    std::function<void(const std::string& path)> apply;
};

}  // namespace

TEST(PreferencesRecovery, AnUnreadableStoreIsMovedAsideAndTheGameGoesOnWithAFreshOne) {
    const Damage cases[] = {
        {"not a database", [](const std::string& p) { writeFile(p, "QualitySettingPreference=3\n"); }},
        {"cut short",
         [](const std::string& p) {
             makeStore(p);
             // The first half keeps SQLite's header, so the file still begins like a database;
             // what is missing are the pages further on.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"a page overwritten",
         [](const std::string& p) {
             makeStore(p);
             std::string bytes = readFile(p);
             // Overwrites bytes 8192 to 12287, the third page at a page size of 4096, with the low
             // byte of i * 7: 0, 7, 14 and so on. The header at the start stays whole, so the
             // damage shows only when that page is looked at.
             for (size_t i = 4096 * 2; i < 4096 * 3 && i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(i * 7);
             writeFile(p, bytes);
         }},
        {"a key out of order",  // a lookup would miss the row and a set would add a twin
         [](const std::string& p) {
             makeStore(p);
             std::string bytes = readFile(p);
             size_t at = bytes.find("QualitySettingPreference");
             ASSERT_NE(at, std::string::npos);
             // '0' sorts before the 'F' of the Filler keys, while 'Q' sorts after it. The entry
             // stays where it was but its text now belongs in front of them, and as the length is
             // unchanged the record itself can still be read.
             bytes[at] = '0';
             writeFile(p, bytes);
         }},
        {"another program's database",
         [](const std::string& p) { sql(p, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('x')"); }},
        {"our table with a trigger added",
         [](const std::string& p) {
             // The result is a sound database with the right table in it, so a check for damage
             // alone would accept it. With the trigger in place, an insert would empty the table.
             makeStore(p);
             sql(p, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
         }},
        {"a folder in its place", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        TempFolder folder;
        std::string path = folder / "prefs.db";
        c.apply(path);
        // Must be taken before open, which moves the thing away. A folder has no bytes to compare,
        // so for that case only the move itself is checked.
        bool wasFile = fs::is_regular_file(path);
        std::string original = wasFile ? readFile(path) : "";
        Log::clear();

        EXPECT_TRUE(Preferences::open(path));
        // One line in total and one warning together mean that no error or second message came
        // with it.
        EXPECT_EQ(Log::lines().size(), 1u) << sim.logText();
        EXPECT_EQ(Log::count(LogLevel::Warning), 1) << sim.logText();
        EXPECT_TRUE(sim.logged("moved it to " + path + ".corrupt-")) << sim.logText();
        for (const LogLine& line : Log::lines())
            EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos) << "one fault, one line: " << line.text;

        // Nothing is lost: the old store is kept, byte for byte, beside the fresh one.
        std::vector<fs::path> aside = movedAside(folder);
        ASSERT_EQ(aside.size(), 1u);
        if (wasFile) {
            // Comparing inside EXPECT_TRUE keeps the binary contents of both files out of the
            // failure message.
            EXPECT_TRUE(readFile(aside[0].string()) == original) << "the moved file differs";
        }

        // The fresh store starts with defaults and keeps what is set from now on.
        EXPECT_EQ(Preferences::readInt("QualitySettingPreference", 3), 3);
        Preferences::writeInt("QualitySettingPreference", 4);
        Preferences::close();
        Log::clear();
        EXPECT_TRUE(Preferences::open(path));
        EXPECT_EQ(Preferences::readInt("QualitySettingPreference", 3), 4);
        EXPECT_TRUE(Log::lines().empty()) << sim.logText();
        // The open store is static state that outlives the loop body, so it is taken off this file
        // before the folder goes out of scope.
        Preferences::openInMemory();
    }
}

TEST(PreferencesRecovery, ARepeatedFaultKeepsEveryMovedAsideStore) {
    Sim sim;
    TempFolder folder;
    std::string path = folder / "prefs.db";
    for (int i = 0; i < 3; ++i) {
        // Lets go of the fresh store made in the round before, since the next line overwrites that
        // very file. Each round thus adds one moved file, three in all.
        Preferences::close();
        writeFile(path, "garbage " + std::to_string(i));
        EXPECT_TRUE(Preferences::open(path));
    }
    Preferences::openInMemory();
    EXPECT_EQ(movedAside(folder).size(), 3u);  // same second, distinct names
}

TEST(PreferencesRecovery, AGarbageLogBesideAHealthyStoreLosesNothing) {
    Sim sim;
    TempFolder folder;
    std::string path = folder / "prefs.db";
    makeStore(path);
    // SQLite replays a log only if its header and checksums are valid. 5000 bytes of 'Z' have
    // neither, so the log is ignored and the store's own pages count.
    writeFile(path + "-wal", std::string(5000, '\x5a'));
    Log::clear();
    EXPECT_TRUE(Preferences::open(path));
    EXPECT_EQ(Preferences::readInt("QualitySettingPreference"), 1);
    EXPECT_EQ(Preferences::readFloat("VolumePreference"), -20);
    EXPECT_TRUE(movedAside(folder).empty());
    EXPECT_TRUE(Log::lines().empty()) << sim.logText();
    Preferences::openInMemory();
}

TEST(PreferencesRecovery, AStoreThatCanBeReadButNotWrittenIsReadAndKeptWhereItIs) {
    struct Protection {
        const char* what;
        std::function<void(const std::string& path)> apply;
    };
    std::vector<Protection> cases = {{"marked as taking no writes", [](const std::string& p) {
                                          std::string bytes = readFile(p);
                                          // The read version in the byte after it is left alone,
                                          // which is why SQLite still agrees to read the file.
                                          bytes[18] = 3;  // the header's write version: newer than any writer knows
                                          writeFile(p, bytes);
                                      }}};
    if (::geteuid() != 0)  // the superuser writes whatever the file's mode says
        cases.push_back({"write-protected", [](const std::string& p) {
                             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
                         }});
    for (const Protection& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        TempFolder folder;
        std::string path = folder / "prefs.db";
        makeStore(path);
        c.apply(path);
        // Taken after apply, because the first case changes a byte of the file itself.
        std::string original = readFile(path);
        Log::clear();

        EXPECT_TRUE(Preferences::open(path));
        EXPECT_TRUE(movedAside(folder).empty()) << sim.logText();
        EXPECT_EQ(Preferences::path(), path);
        EXPECT_EQ(Log::count(LogLevel::Warning), 1) << sim.logText();
        EXPECT_TRUE(sim.logged("can be read but not written")) << sim.logText();
        EXPECT_EQ(Preferences::readInt("QualitySettingPreference", 3), 1) << "its keys are read";
        EXPECT_EQ(Preferences::readFloat("VolumePreference"), -20);

        // Each key refused is one line, however often it is set.
        for (int i = 0; i < 5; ++i) {
            // Both values differ from the stored 1 and -20, so these are real changes that have to
            // be refused. Five rounds over two keys make ten refused sets but only two error
            // lines.
            Preferences::writeInt("QualitySettingPreference", 4);
            Preferences::writeFloat("VolumePreference", 0);
        }
        EXPECT_EQ(Log::count(LogLevel::Error), 2) << sim.logText();
        EXPECT_TRUE(sim.logged("cannot store 'QualitySettingPreference'")) << sim.logText();
        Preferences::close();
        EXPECT_TRUE(readFile(path) == original) << "the store was changed";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        Preferences::openInMemory();
    }
}

TEST(PreferencesRecovery, AFolderThatCannotBeMadeKeepsSettingsInMemoryForTheRun) {
    Sim sim;
    TempFolder folder;
    writeFile(folder / "taken", "a file where the folder should be");
    // "taken" is a regular file, so no folder of that name can be made. open reports failure, yet
    // the store works: an empty path marks it as held in memory, and the 0 read back below is not
    // the default 1.
    EXPECT_FALSE(Preferences::open(folder / "taken/prefs.db"));
    EXPECT_EQ(Log::count(LogLevel::Error), 1) << sim.logText();
    EXPECT_TRUE(sim.logged("settings will not be kept")) << sim.logText();
    EXPECT_EQ(Preferences::path(), "");
    Preferences::writeInt("FullscreenPreference", 0);
    EXPECT_EQ(Preferences::readInt("FullscreenPreference", 1), 0);
    EXPECT_TRUE(readFile(folder / "taken") == "a file where the folder should be");
    Preferences::openInMemory();
}

// A child process writes as fast as it can and reports each set once it has returned; it is
// killed in the middle of the burst. Every reported set must be in the store afterwards.
TEST(PreferencesRecovery, AKillDuringABurstOfWritesLosesNoCommittedValue) {
    for (int killAfter : {1, 40, 300}) {
        SCOPED_TRACE(killAfter);
        Sim sim;
        TempFolder folder;
        std::string path = folder / "prefs.db";
        Preferences::close();  // the child must not share the parent's connection
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves only through _exit or the kill, so it never returns into the test
        // runner or runs the parent's exit handlers.
        if (child == 0) {
            ::close(pipeFds[0]);
            if (!Preferences::open(path))
                ::_exit(2);
            for (int i = 0;; ++i) {
                // The order matters: i is reported only after all three sets have returned, so a
                // report of i vouches for all three.
                Preferences::writeInt("Counter", i);
                Preferences::writeString("UnlockLevel" + std::to_string(i), "level " + std::to_string(i));
                Preferences::writeFloat("MouseSens", static_cast<float>(i) / 8);
                if (::write(pipeFds[1], &i, sizeof i) != sizeof i)
                    ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        int last = -1, value = 0;
        // Counts reports from 0: for killAfter = 40 the loop stops with last = 39. The parent has
        // closed its own write end, so read returns 0 and ends the loop if the child exits early.
        while (last + 1 < killAfter && ::read(pipeFds[0], &value, sizeof value) == sizeof value)
            last = value;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The pipe keeps what the child wrote between the last read and the kill. Those sets were
        // reported too, so last must move up to them before the store is checked.
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value)  // reported before it died
            last = value;
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with status " << status;
        ASSERT_GE(last + 1, killAfter);

        Log::clear();
        ASSERT_TRUE(Preferences::open(path));
        EXPECT_TRUE(Log::lines().empty()) << sim.logText();  // neither damaged nor moved aside
        int counter = Preferences::readInt("Counter", -1);
        EXPECT_GE(counter, last);
        // With last = 39 the child may already have stored Counter 40 without reporting it, so 39
        // and 40 are both right. MouseSens can be one step ahead in the same way, 5 instead of
        // 4.875.
        EXPECT_LE(counter, last + 1);  // at most the set in flight when it died
        EXPECT_GE(Preferences::readFloat("MouseSens", -1), static_cast<float>(last) / 8);
        for (int i = 0; i <= last; ++i)
            ASSERT_EQ(Preferences::readString("UnlockLevel" + std::to_string(i)), "level " + std::to_string(i)) << i;
        Preferences::openInMemory();
    }
}
