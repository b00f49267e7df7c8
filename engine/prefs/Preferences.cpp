/*
 * Keeps one process-wide PrefsStore behind a mutex and counts the changes made through it. Getters
 * and setters go through store(), which opens the default file on demand; open, openInMemory,
 * close and path work on raw() and skip that. Writes, erases and switches of store raise the
 * revision, which callers can compare without taking the lock.
 */
#include "engine/prefs/Preferences.h"

#include <atomic>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/prefs/PrefsStore.h"

namespace tx {
namespace {

std::atomic<unsigned long long> g_revision{0};

void changed() {
    // Release pairs with the acquire in revision(). The count goes up while the mutex is held, so
    // a caller that sees the new number and then reads a value waits until the change is finished.
    g_revision.fetch_add(1, std::memory_order_release);
}

// Not recursive, so a method that holds it must not call another one that locks.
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
    if (!s.isOpen()) {
        s.open(Preferences::defaultPath());
        // Values that were defaults while nothing was open may now come from the file, so a mere
        // read can raise the revision too.
        changed();
    }
    return s;
}

template <class T>
T read(std::string_view key, T defaultValue) {
    std::lock_guard lock(storeMutex());
    std::optional<T> v = store().get<T>(key);
    return v ? std::move(*v) : std::move(defaultValue);
}

void write(std::string_view key, PrefValue value) {
    std::lock_guard lock(storeMutex());
    store().set(key, value);
    // Raised without looking at the outcome, so storing an equal value counts as well.
    changed();
}

}  // namespace

void Preferences::writeInt(std::string_view key, int value) {
    write(key, value);
}
int Preferences::readInt(std::string_view key, int defaultValue) {
    return read(key, defaultValue);
}
void Preferences::writeFloat(std::string_view key, float value) {
    write(key, value);
}
float Preferences::readFloat(std::string_view key, float defaultValue) {
    return read(key, defaultValue);
}
void Preferences::writeString(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}
std::string Preferences::readString(std::string_view key, std::string_view defaultValue) {
    return read(key, std::string(defaultValue));
}

bool Preferences::has(std::string_view key) {
    std::lock_guard lock(storeMutex());
    return store().has(key);
}
void Preferences::erase(std::string_view key) {
    std::lock_guard lock(storeMutex());
    store().erase(key);
    changed();
}
void Preferences::eraseAll() {
    std::lock_guard lock(storeMutex());
    store().eraseAll();
    changed();
}
void Preferences::save() {
    // Sets are already committed and synced; opening here still creates the store on demand.
    std::lock_guard lock(storeMutex());
    store();
}

bool Preferences::open(const std::string& path) {
    std::lock_guard lock(storeMutex());
    bool ok = raw().open(path);
    // Raised on failure too, since the previous store has been replaced either way.
    changed();
    return ok;
}
void Preferences::openInMemory() {
    std::lock_guard lock(storeMutex());
    raw().openInMemory();
    changed();
}
void Preferences::close() {
    std::lock_guard lock(storeMutex());
    raw().close();
    changed();
}
std::string Preferences::path() {
    std::lock_guard lock(storeMutex());
    // Asking for the path does not open the default store.
    return raw().path();
}
unsigned long long Preferences::revision() {
    return g_revision.load(std::memory_order_acquire);
}
std::string Preferences::defaultPath() {
    return Application::storedDataPath() + "/prefs.db";
}

}  // namespace tx
