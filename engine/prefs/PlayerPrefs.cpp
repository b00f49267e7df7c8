/*
 * Gives static access to one process-wide PrefsStore, with a mutex around every use of it. Reads
 * and writes go through store(), which opens the default file if nothing is open, while open,
 * openInMemory, close and path use raw() and never trigger that default open.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <mutex>

#include "engine/core/Application.h"
#include "engine/prefs/PrefsStore.h"

namespace tx {
namespace {

// Not recursive: code that holds it must not call a public method that locks, or it deadlocks.
// defaultPath takes no lock, so store() can call it.
std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}

// Both always called with the mutex held.
PrefsStore& raw() {
    static PrefsStore s;
    return s;
}
PrefsStore& store() {
    PrefsStore& s = raw();
    // Checked on each use, so the first access after close() opens the default file again.
    if (!s.isOpen())
        s.open(PlayerPrefs::defaultPath());
    return s;
}

template <class T>
T read(std::string_view key, T defaultValue) {
    std::lock_guard lock(storeMutex());
    std::optional<T> v = store().get<T>(key);
    // An empty result becomes the caller's default.
    return v ? std::move(*v) : std::move(defaultValue);
}

void write(std::string_view key, PrefValue value) {
    std::lock_guard lock(storeMutex());
    store().set(key, value);
}

}  // namespace

void PlayerPrefs::setInt(std::string_view key, int value) {
    write(key, value);
}
int PlayerPrefs::getInt(std::string_view key, int defaultValue) {
    return read(key, defaultValue);
}
void PlayerPrefs::setFloat(std::string_view key, float value) {
    write(key, value);
}
float PlayerPrefs::getFloat(std::string_view key, float defaultValue) {
    return read(key, defaultValue);
}
void PlayerPrefs::setString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}
std::string PlayerPrefs::getString(std::string_view key, std::string_view defaultValue) {
    // The default is copied into a std::string so that T is deduced as the stored string type and
    // not as a view.
    return read(key, std::string(defaultValue));
}

bool PlayerPrefs::hasKey(std::string_view key) {
    std::lock_guard lock(storeMutex());
    return store().hasKey(key);
}
void PlayerPrefs::deleteKey(std::string_view key) {
    std::lock_guard lock(storeMutex());
    store().deleteKey(key);
}
void PlayerPrefs::deleteAll() {
    std::lock_guard lock(storeMutex());
    store().deleteAll();
}
void PlayerPrefs::save() {
    // Sets are already committed and synced; opening here still creates the store on demand.
    std::lock_guard lock(storeMutex());
    store();
}

bool PlayerPrefs::open(const std::string& path) {
    std::lock_guard lock(storeMutex());
    return raw().open(path);
}
void PlayerPrefs::openInMemory() {
    std::lock_guard lock(storeMutex());
    raw().openInMemory();
}
void PlayerPrefs::close() {
    std::lock_guard lock(storeMutex());
    // Through raw(), so that closing an unopened store does not first open the default one.
    raw().close();
}
std::string PlayerPrefs::path() {
    std::lock_guard lock(storeMutex());
    return raw().path();
}
std::string PlayerPrefs::defaultPath() {
    return Application::persistentDataPath() + "/prefs.db";
}

}  // namespace tx
