#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/PrefsSim.h"

using namespace tx;
using tx::test::Sim;
using tx::test::TempFolder;

namespace {

enum class Kind { Int, Float, String };
const char* name(Kind k) {
    return k == Kind::Int ? "int" : k == Kind::Float ? "float" : "string";
}

void setAs(Kind k, const std::string& key) {
    switch (k) {
        case Kind::Int:
            PlayerPrefs::setInt(key, 7);
            break;
        case Kind::Float:
            PlayerPrefs::setFloat(key, 1.01f);
            break;
        case Kind::String:
            PlayerPrefs::setString(key, "seven");
            break;
    }
}

/// A file store in a folder of its own, reopened on demand as the next run of the game would.
struct FileStore {
    Sim sim;
    TempFolder folder;
    std::string path = folder / "prefs.db";
    FileStore() { EXPECT_TRUE(PlayerPrefs::open(path)); }
    ~FileStore() { PlayerPrefs::openInMemory(); }
    void reopen() {
        PlayerPrefs::close();
        ASSERT_TRUE(PlayerPrefs::open(path));
    }
};

}  // namespace

TEST(PlayerPrefs, EachKeyKeepsItsTypeAndOtherTypesReadAsTheDefault) {
    FileStore store;
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    for (Kind k : kinds)
        setAs(k, std::string("Stored") + name(k));
    store.reopen();
    for (Kind stored : kinds) {
        std::string key = std::string("Stored") + name(stored);
        SCOPED_TRACE(key);
        EXPECT_TRUE(PlayerPrefs::hasKey(key));
        EXPECT_EQ(PlayerPrefs::getInt(key, -3), stored == Kind::Int ? 7 : -3);
        EXPECT_EQ(PlayerPrefs::getFloat(key, -3.5f), stored == Kind::Float ? 1.01f : -3.5f);
        EXPECT_EQ(PlayerPrefs::getString(key, "none"), stored == Kind::String ? "seven" : "none");
    }
    // A set of another type replaces the value and its type.
    PlayerPrefs::setFloat("Storedint", 2.5f);
    store.reopen();
    EXPECT_EQ(PlayerPrefs::getInt("Storedint", -1), -1);
    EXPECT_EQ(PlayerPrefs::getFloat("Storedint"), 2.5f);
    // Missing keys give the caller's default, or the type's zero.
    EXPECT_FALSE(PlayerPrefs::hasKey("Missing"));
    EXPECT_EQ(PlayerPrefs::getInt("Missing"), 0);
    EXPECT_EQ(PlayerPrefs::getFloat("Missing", 1.01f), 1.01f);
    EXPECT_EQ(PlayerPrefs::getString("Missing"), "");
    EXPECT_EQ(store.sim.errors(), 0) << store.sim.logText();
}

TEST(PlayerPrefs, ValuesAndKeysComeBackExactlyAfterARestart) {
    FileStore store;
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const float floats[] = {1.01f,
                            -0.1f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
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
    int n = 0;
    for (const std::string& key : keys) {
        for (int v : ints)
            PlayerPrefs::setInt(key + "i" + std::to_string(n++), v);
        for (float v : floats)
            PlayerPrefs::setFloat(key + "f" + std::to_string(n++), v);
        for (const std::string& v : strings)
            PlayerPrefs::setString(key + "s" + std::to_string(n++), v);
    }
    PlayerPrefs::setFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store.reopen();
    n = 0;
    for (const std::string& key : keys) {
        for (int v : ints)
            EXPECT_EQ(PlayerPrefs::getInt(key + "i" + std::to_string(n++), 42), v) << key;
        for (float v : floats)
            EXPECT_EQ(PlayerPrefs::getFloat(key + "f" + std::to_string(n++), 42), v) << key;
        for (const std::string& v : strings)
            EXPECT_EQ(PlayerPrefs::getString(key + "s" + std::to_string(n++), "default"), v) << key;
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::getFloat("NotANumber", 1)));
    EXPECT_EQ(store.sim.errors(), 0) << store.sim.logText();
}

TEST(PlayerPrefs, DeletingRemovesExactlyTheNamedKeys) {
    FileStore store;
    for (const char* key : {"UnlockLevel1", "UnlockLevel12", "unlocklevel1", "UnlockLevel"})
        PlayerPrefs::setInt(key, 1);
    PlayerPrefs::deleteKey("UnlockLevel1");
    PlayerPrefs::deleteKey("NeverSet");
    store.reopen();
    EXPECT_FALSE(PlayerPrefs::hasKey("UnlockLevel1"));
    EXPECT_TRUE(PlayerPrefs::hasKey("UnlockLevel12"));  // keys are compared whole, not as prefixes
    EXPECT_TRUE(PlayerPrefs::hasKey("unlocklevel1"));   // and case-sensitively
    EXPECT_TRUE(PlayerPrefs::hasKey("UnlockLevel"));

    PlayerPrefs::deleteAll();
    store.reopen();
    for (const char* key : {"UnlockLevel12", "unlocklevel1", "UnlockLevel"})
        EXPECT_FALSE(PlayerPrefs::hasKey(key)) << key;
    PlayerPrefs::setInt("UnlockLevel3", 1);  // the store is still usable afterwards
    EXPECT_EQ(PlayerPrefs::getInt("UnlockLevel3"), 1);
}

TEST(PlayerPrefs, AnEmptyStringIsAStoredValueNotAMissingKey) {
    Sim sim;
    tx::test::useMemoryPrefs(sim);
    PlayerPrefs::setString("Name", "");
    EXPECT_TRUE(PlayerPrefs::hasKey("Name"));
    EXPECT_EQ(PlayerPrefs::getString("Name", "Player"), "");
}

TEST(PlayerPrefs, InMemoryStoresStartEmptyAndTouchNoFile) {
    FileStore store;
    PlayerPrefs::setInt("MouseInverted", -1);
    PlayerPrefs::openInMemory();
    EXPECT_EQ(PlayerPrefs::path(), "");
    EXPECT_FALSE(PlayerPrefs::hasKey("MouseInverted"));
    PlayerPrefs::setInt("MouseInverted", 1);
    PlayerPrefs::openInMemory();
    EXPECT_FALSE(PlayerPrefs::hasKey("MouseInverted"));
    store.reopen();
    EXPECT_EQ(PlayerPrefs::getInt("MouseInverted"), -1);
}

TEST(PlayerPrefs, FirstUseCreatesTheStoreInTheUsersDataFolder) {
    Sim sim;
    TempFolder folder;
    std::string dataHome = folder / "not/yet/there";
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    PlayerPrefs::close();

    PlayerPrefs::setInt("QualitySettingPreference", 2);
    std::string expected = dataHome + "/tethrix/prefs.db";
    EXPECT_EQ(PlayerPrefs::path(), expected);
    EXPECT_TRUE(std::filesystem::is_regular_file(expected));
    PlayerPrefs::close();
    EXPECT_EQ(PlayerPrefs::getInt("QualitySettingPreference"), 2);  // reopened on demand

    PlayerPrefs::openInMemory();
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(sim.errors(), 0) << sim.logText();
}

TEST(PlayerPrefs, StoringTheValueAKeyAlreadyHoldsWritesNothing) {
    // The menus store the sensitivity slider's value in every GUI pass.
    FileStore store;
    PlayerPrefs::setFloat("MouseSens", 1.01f);
    auto walSize = [&] { return std::filesystem::file_size(store.path + "-wal"); };
    auto before = walSize();
    for (int i = 0; i < 100; ++i)
        PlayerPrefs::setFloat("MouseSens", 1.01f);
    EXPECT_EQ(walSize(), before);
    PlayerPrefs::setFloat("MouseSens", 1.5f);
    EXPECT_GT(walSize(), before);
    PlayerPrefs::setInt("MouseSens", 1);  // same number, another type: a change
    store.reopen();
    EXPECT_EQ(PlayerPrefs::getInt("MouseSens"), 1);
}
