// Any bytes as the preferences file, or (input starting with 'W') as the write-ahead log beside
// a healthy store: opening must never crash, and whatever the files held, the store that open
// hands back must keep a value that is set in it, unless it can be read but not written: then
// it refuses the set and is left as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

fs::path g_folder;
std::string g_healthyStore;  // a closed store's file, holding a few settings

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeFile(const fs::path& path, const char* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

void clearFolder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_folder, ec))
        fs::remove_all(entry.path(), ec);
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "prefs_fuzz: %s\n", what);
        std::abort();
    }
}

// A live write-ahead log of the healthy store: sets not yet folded into the file, as a kill
// leaves them. Written as a seed ("W" + the log) into the corpus folder given on the command
// line, so the fuzzer starts from a log the store really replays.
std::string liveLog() {
    fs::path copy = g_folder / "live.db";
    writeFile(copy, g_healthyStore.data(), g_healthyStore.size());
    tx::PrefsStore store;
    store.open(copy.string());
    store.set("MouseSens", 2.5f);
    store.set("PlayerName", std::string("someone"));
    store.erase("UnlockLevel1");
    std::string log = readFile(copy.string() + "-wal");  // read while the store is open
    store.close();
    return log;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A folder in memory where there is one: every open syncs the file.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_folder = base / ("tethrix-prefs-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(g_folder);
    tx::Log::setQuiet(true);
    {
        tx::PrefsStore seed;
        seed.open((g_folder / "seed.db").string());
        seed.set("QualitySettingPreference", 3);
        seed.set("MouseSens", 1.01f);
        seed.set("UnlockLevel1", 1);
    }
    g_healthyStore = readFile(g_folder / "seed.db");
    std::string log = liveLog();
    for (int i = 1; i < *argc; ++i)
        if ((*argv)[i][0] != '-' && fs::is_directory((*argv)[i]) && !log.empty()) {
            std::ofstream seed(fs::path((*argv)[i]) / "wal-live", std::ios::binary);
            seed << 'W' << log;
        }
    clearFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearFolder();
    tx::Log::clear();
    std::string path = (g_folder / "prefs.db").string();
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size > 0 && bytes[0] == 'W') {
        writeFile(path, g_healthyStore.data(), g_healthyStore.size());
        writeFile(path + "-wal", bytes + 1, size - 1);
    } else {
        writeFile(path, bytes, size);
    }

    tx::PrefsStore store;
    bool opened = store.open(path);
    for (const char* key : {"QualitySettingPreference", "MouseSens", "quickSaveSlot", "UnlockLevel1", ""}) {
        (void)store.get(key);
        (void)store.has(key);
    }
    if (store.readOnly()) {
        // Read, never written, never moved aside: the file stays as it was.
        std::string before = readFile(path);
        check(!store.set("MouseSens", 1.5f), "a read-only store took a set");
        store.close();
        check(readFile(path) == before, "a read-only store was changed");
        return 0;
    }
    check(store.set("MouseSens", 1.5f), "a set failed");
    check(store.get<float>("MouseSens") == 1.5f, "a set value did not read back");
    store.erase("UnlockLevel1");
    store.close();
    if (opened) {  // the store left on disk opens cleanly next time, with the value kept
        tx::Log::clear();
        check(store.open(path), "the store did not reopen");
        check(tx::Log::lines().empty(), "the reopened store was not clean");
        check(store.get<float>("MouseSens") == 1.5f, "a set value was lost on reopening");
    }
    return 0;
}
