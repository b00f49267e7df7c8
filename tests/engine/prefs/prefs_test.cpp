/*
 * Checks the everyday contract of Preferences: typed values, exact round trips, deletion,
 * in-memory stores, the default location and the revision counter. Preferences is used through
 * static calls, so all tests share one open store, and each leaves an in-memory one behind for the
 * next. A restart of the game is played by closing the store and opening the same path again,
 * which shows that a value came from the file. Reads pass a default that differs from the expected
 * value wherever a missing key could otherwise look like a success.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/prefs/Preferences.h"
#include "tests/support/PrefsSim.h"

using namespace tx;
using tx::test::Sim;
using tx::test::TempFolder;

namespace {

enum class Kind { Int, Float, String };
// The text becomes part of the keys: "Stored" and "int" make the "Storedint" that the first test
// later overwrites by its full name.
const char* name(Kind k) {
    return k == Kind::Int ? "int" : k == Kind::Float ? "float" : "string";
}

// Stores one fixed value for each type. The first test expects exactly these, 7, 1.01f and
// "seven", so the two must be changed together.
void setAs(Kind k, const std::string& key) {
    switch (k) {
        case Kind::Int:
            Preferences::writeInt(key, 7);
            break;
        case Kind::Float:
            Preferences::writeFloat(key, 1.01f);
            break;
        case Kind::String:
            Preferences::writeString(key, "seven");
            break;
    }
}

/// A file store in a folder of its own, reopened on demand as the next run of the game would.
struct FileStore {
    // The order of the members matters: path is built from folder, and the constructor body then
    // opens it. On the way out the destructor body runs first, so the store has left the file
    // before folder is destroyed.
    Sim sim;
    TempFolder folder;
    std::string path = folder / "prefs.db";
    FileStore() { EXPECT_TRUE(Preferences::open(path)); }
    ~FileStore() { Preferences::openInMemory(); }
    // ASSERT needs a function returning void, and its failure leaves only this function, not the
    // test that called it.
    void reopen() {
        Preferences::close();
        ASSERT_TRUE(Preferences::open(path));
    }
};

}  // namespace

TEST(Preferences, EachKeyKeepsItsTypeAndOtherTypesReadAsTheDefault) {
    FileStore store;
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    for (Kind k : kinds)
        setAs(k, std::string("Stored") + name(k));
    store.reopen();
    for (Kind stored : kinds) {
        std::string key = std::string("Stored") + name(stored);
        SCOPED_TRACE(key);
        EXPECT_TRUE(Preferences::has(key));
        // Just one of the three reads finds the stored value; the other two must give their
        // defaults, with no conversion between number types or to text.
        EXPECT_EQ(Preferences::readInt(key, -3), stored == Kind::Int ? 7 : -3);
        EXPECT_EQ(Preferences::readFloat(key, -3.5f), stored == Kind::Float ? 1.01f : -3.5f);
        EXPECT_EQ(Preferences::readString(key, "none"), stored == Kind::String ? "seven" : "none");
    }
    // A set of another type replaces the value and its type.
    Preferences::writeFloat("Storedint", 2.5f);
    store.reopen();
    // The default -1 comes back, not 2: the float is not cut down to an int, and no older int is
    // left under the key.
    EXPECT_EQ(Preferences::readInt("Storedint", -1), -1);
    EXPECT_EQ(Preferences::readFloat("Storedint"), 2.5f);
    // Missing keys give the caller's default, or the type's zero.
    EXPECT_FALSE(Preferences::has("Missing"));
    EXPECT_EQ(Preferences::readInt("Missing"), 0);
    EXPECT_EQ(Preferences::readFloat("Missing", 1.01f), 1.01f);
    EXPECT_EQ(Preferences::readString("Missing"), "");
    EXPECT_EQ(store.sim.errors(), 0) << store.sim.logText();
}

TEST(Preferences, ValuesAndKeysComeBackExactlyAfterARestart) {
    FileStore store;
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const float floats[] = {1.01f,
                            -0.1f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The explicit length of 10 keeps the text after the nul byte; built from the literal alone,
    // the string would end at "nul". The key with a nul in it is given its length 3 for the same
    // reason.
    const std::string strings[] = {
        "",
        "h\xC3\xA9llo \xE2\x98\xA0",  // UTF-8
        std::string("nul\0inside", 10),
        "'); DROP TABLE prefs; --",
        std::string(100000, 'x'),
    };
    // Keys are data, whatever they look like.
    const std::string keys[] = {"quickSaveSlot", "", "k'ey\"; DELETE FROM prefs; --", "UnlockLevel12",
                                std::string("a\0b", 3)};
    // The running number makes each key unique and ties it to its value. One base key takes 5
    // ints, 6 floats and 5 strings, so the first uses 0 to 15 and the empty one starts with "i16".
    // The reading loops must run in the same order from 0 again.
    int n = 0;
    for (const std::string& key : keys) {
        for (int v : ints)
            Preferences::writeInt(key + "i" + std::to_string(n++), v);
        for (float v : floats)
            Preferences::writeFloat(key + "f" + std::to_string(n++), v);
        for (const std::string& v : strings)
            Preferences::writeString(key + "s" + std::to_string(n++), v);
    }
    // Kept out of the list of floats because NaN is not equal to itself, so EXPECT_EQ would fail
    // even on a perfect round trip.
    Preferences::writeFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store.reopen();
    n = 0;
    for (const std::string& key : keys) {
        for (int v : ints)
            EXPECT_EQ(Preferences::readInt(key + "i" + std::to_string(n++), 42), v) << key;
        for (float v : floats)
            EXPECT_EQ(Preferences::readFloat(key + "f" + std::to_string(n++), 42), v) << key;
        for (const std::string& v : strings)
            EXPECT_EQ(Preferences::readString(key + "s" + std::to_string(n++), "default"), v) << key;
    }
    EXPECT_TRUE(std::isnan(Preferences::readFloat("NotANumber", 1)));
    EXPECT_EQ(store.sim.errors(), 0) << store.sim.logText();
}

TEST(Preferences, DeletingRemovesExactlyTheNamedKeys) {
    FileStore store;
    for (const char* key : {"UnlockLevel1", "UnlockLevel12", "unlocklevel1", "UnlockLevel"})
        Preferences::writeInt(key, 1);
    Preferences::erase("UnlockLevel1");
    // Erasing a key that does not exist must do no harm; the keys checked below are all still
    // there.
    Preferences::erase("NeverSet");
    store.reopen();
    EXPECT_FALSE(Preferences::has("UnlockLevel1"));
    EXPECT_TRUE(Preferences::has("UnlockLevel12"));  // keys are compared whole, not as prefixes
    EXPECT_TRUE(Preferences::has("unlocklevel1"));   // and case-sensitively
    EXPECT_TRUE(Preferences::has("UnlockLevel"));

    Preferences::eraseAll();
    store.reopen();
    for (const char* key : {"UnlockLevel12", "unlocklevel1", "UnlockLevel"})
        EXPECT_FALSE(Preferences::has(key)) << key;
    Preferences::writeInt("UnlockLevel3", 1);  // the store is still usable afterwards
    EXPECT_EQ(Preferences::readInt("UnlockLevel3"), 1);
}

TEST(Preferences, AnEmptyStringIsAStoredValueNotAMissingKey) {
    Sim sim;
    tx::test::useMemoryPrefs(sim);
    Preferences::writeString("Name", "");
    EXPECT_TRUE(Preferences::has("Name"));
    EXPECT_EQ(Preferences::readString("Name", "Player"), "");
}

TEST(Preferences, InMemoryStoresStartEmptyAndTouchNoFile) {
    FileStore store;
    Preferences::writeInt("MouseInverted", -1);
    // Each call starts a new empty store, so the 1 written below is gone after the second call,
    // while the -1 in the file is untouched and comes back on reopen.
    Preferences::openInMemory();
    EXPECT_EQ(Preferences::path(), "");
    EXPECT_FALSE(Preferences::has("MouseInverted"));
    Preferences::writeInt("MouseInverted", 1);
    Preferences::openInMemory();
    EXPECT_FALSE(Preferences::has("MouseInverted"));
    store.reopen();
    EXPECT_EQ(Preferences::readInt("MouseInverted"), -1);
}

TEST(Preferences, FirstUseCreatesTheStoreInTheUsersDataFolder) {
    Sim sim;
    TempFolder folder;
    std::string dataHome = folder / "not/yet/there";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once because setenv may invalidate the pointer getenv gave. Afterwards old only
    // tells whether the variable was set, so that an unset one is unset again and not left empty.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    Preferences::close();

    // No open comes before this: the first write has to find the location, create the missing
    // folders and open the store by itself.
    Preferences::writeInt("QualitySettingPreference", 2);
    std::string expected = dataHome + "/tethrix/prefs.db";
    EXPECT_EQ(Preferences::path(), expected);
    EXPECT_TRUE(std::filesystem::is_regular_file(expected));
    Preferences::close();
    EXPECT_EQ(Preferences::readInt("QualitySettingPreference"), 2);  // reopened on demand

    // Leaves the store in the temporary folder before the variable goes back to its old value.
    Preferences::openInMemory();
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(Preferences, StoringTheValueAKeyAlreadyHoldsWritesNothing) {
    // The menus store the sensitivity slider's value in every GUI pass.
    FileStore store;
    Preferences::writeFloat("MouseSens", 1.01f);
    // Commits are appended to the write-ahead log beside the store, so its size shows whether
    // anything was written. It is measured while the store is open, because file_size throws if
    // the log is not there.
    auto walSize = [&] { return std::filesystem::file_size(store.path + "-wal"); };
    auto before = walSize();
    for (int i = 0; i < 100; ++i)
        Preferences::writeFloat("MouseSens", 1.01f);
    EXPECT_EQ(walSize(), before);
    Preferences::writeFloat("MouseSens", 1.5f);
    EXPECT_GT(walSize(), before);
    Preferences::writeInt("MouseSens", 1);  // same number, another type: a change
    store.reopen();
    EXPECT_EQ(Preferences::readInt("MouseSens"), 1);
}

// Code that keeps a value it read re-reads it when the revision moves: every change must move
// it, and reading must not (or the keeper re-reads every frame).
TEST(Preferences, EveryChangeMovesTheRevisionAndReadingDoesNot) {
    Sim sim;
    tx::test::useMemoryPrefs(sim);
    Preferences::writeInt("Kept", 1);
    // The order matters: erase still finds "Kept" and eraseAll still finds "Other", so both have
    // something to remove. openInMemory then replaces a store that is already empty, and the
    // revision must move even so.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"writeInt", [] { Preferences::writeInt("Kept", 2); }},
        {"writeFloat", [] { Preferences::writeFloat("Other", 0.5f); }},
        {"writeString", [] { Preferences::writeString("Other", "x"); }},
        {"erase", [] { Preferences::erase("Kept"); }},
        {"eraseAll", [] { Preferences::eraseAll(); }},
        {"openInMemory", [] { Preferences::openInMemory(); }},
        {"close", [] { Preferences::close(); }},  // last: a read after it would open the player's store
    };
    for (const auto& c : changes) {
        // Taken before the two reads, so the same number serves both checks: equal after reading,
        // different after the change. From the round after erase on, the reads also cover a
        // missing key.
        unsigned long long before = Preferences::revision();
        (void)Preferences::readInt("Kept");
        (void)Preferences::has("Kept");
        EXPECT_EQ(Preferences::revision(), before) << "a read before " << c.what;
        c.change();
        EXPECT_NE(Preferences::revision(), before) << c.what;
    }
    // The last change left the store closed, and the next use would open the default file.
    Preferences::openInMemory();
}
