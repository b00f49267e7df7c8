#pragma once
// Stored preferences as game code uses them: settings, unlocked levels and the save slot,
// kept from run to run. Keys are case-sensitive ("MouseSens", "UnlockLevel3", "quickSaveSlot").
//
// Each key keeps the type it was last set with; reading it as another type, or reading a
// missing key, gives the caller's default. Every set is on disk when it returns, so `save`
// has nothing left to do and is kept for callers that ask for it.
//
// The store opens on first use at Application::storedDataPath() + "/prefs.db" (folder
// created), unless `open` or `openInMemory` chose another first. A store that cannot be read
// is moved aside with one warning and a fresh one is used. Safe to call from any thread.
#include <string>
#include <string_view>

namespace tx {

class Preferences {
public:
    static void writeInt(std::string_view key, int value);
    static int readInt(std::string_view key, int defaultValue = 0);
    static void writeFloat(std::string_view key, float value);
    static float readFloat(std::string_view key, float defaultValue = 0);
    static void writeString(std::string_view key, std::string_view value);
    static std::string readString(std::string_view key, std::string_view defaultValue = "");
    static bool has(std::string_view key);
    static void erase(std::string_view key);
    static void eraseAll();
    static void save();

    /// Uses the store at `path` from now on (`--prefs PATH`). False, after one logged error,
    /// when no file can be used there: values are then kept in memory for this run only.
    static bool open(const std::string& path);
    /// A fresh store in memory, emptied at each call: tests, and runs that must leave no trace.
    static void openInMemory();
    /// Closes the store; the next use opens the default one again.
    static void close();
    /// The file in use; empty in memory or before first use.
    static std::string path();
    static std::string defaultPath();
    /// Changes whenever a value may have changed (a set, an erase, another store opened), so
    /// code that reads a preference every frame can keep its value until then.
    static unsigned long long revision();
};

}  // namespace tx
