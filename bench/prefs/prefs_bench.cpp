// Cost of stored preferences: 1,000 sets as the game makes them (each committed and synced
// before it returns), against the alternatives that durability on `save` would allow: one
// transaction for the lot, or per-set commits synced less strictly. Also unchanged sets (the
// menus store a slider's value in every GUI pass) and reads.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CountAllocations.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

using namespace tx;
namespace fs = std::filesystem;

namespace {
// Calls made per iteration by the set and read loops. perSet multiplies by the same constant, so a
// loop with a different count would report a wrong time per call.
constexpr int kSets = 1000;

// An empty folder for one benchmark, at a fixed path. Clearing it on entry drops what an
// interrupted run left behind; rawSets needs that, because its plain CREATE TABLE fails on an
// existing table. The destructor deletes the files, so the store has to be off them before the
// folder goes out of scope.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / "tethrix-bench-prefs";
    BenchFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder() { fs::remove_all(path); }
    std::string file() const { return (path / "prefs.db").string(); }
};

// Built before timing starts, so string building stays out of the measured loops.
std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kSets; ++i)
        keys.push_back("UnlockLevel" + std::to_string(i));
    return keys;
}

/// Seconds per single call, printed with an SI prefix ("300u" is 300 microseconds).
void perSet(benchmark::State& state) {
    // The rate is calls per second, and the inversion turns it into seconds per call: 10
    // iterations in 3 s are 10,000 calls, so 0.0003 s, shown as 300u.
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSets,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Sets_EachDurable(benchmark::State& state) {
    Log::setQuiet(true);
    BenchFolder folder;
    Preferences::open(folder.file());
    auto keys = makeKeys();
    int round = 0;
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        // A new value each round makes every set a real change; a repeated value would measure the
        // unchanged case instead.
        ++round;
        for (int i = 0; i < kSets; ++i)
            Preferences::writeInt(keys[i], round);
    }
    // Moves Preferences off the file before the folder's destructor deletes it.
    Preferences::openInMemory();
    perSet(state);
}
// Real time, because waiting for the disk hardly shows in CPU time. The per_call rate is computed
// from the same clock.
BENCHMARK(BM_Sets_EachDurable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sets_Unchanged(benchmark::State& state) {
    Log::setQuiet(true);
    BenchFolder folder;
    Preferences::open(folder.file());
    // Stores the value first, so that even the first timed write finds it unchanged.
    Preferences::writeFloat("MouseSens", 1.01f);
    bench::CountAllocations countAllocations(state);
    for (auto _ : state)
        for (int i = 0; i < kSets; ++i)
            Preferences::writeFloat("MouseSens", 1.01f);
    Preferences::openInMemory();
    perSet(state);
}
BENCHMARK(BM_Sets_Unchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gets(benchmark::State& state) {
    Log::setQuiet(true);
    BenchFolder folder;
    Preferences::open(folder.file());
    auto keys = makeKeys();
    for (int i = 0; i < kSets; ++i)
        Preferences::writeInt(keys[i], i);
    long sum = 0;
    bench::CountAllocations countAllocations(state);
    for (auto _ : state)
        for (int i = 0; i < kSets; ++i)
            sum += Preferences::readInt(keys[i]);
    // Uses the sum, so the compiler can't discard the reads.
    benchmark::DoNotOptimize(sum);
    Preferences::openInMemory();
    perSet(state);
}
BENCHMARK(BM_Gets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sets_InMemory(benchmark::State& state) {
    // The same loop as BM_Sets_EachDurable without a file, which separates the cost of the calls
    // from that of the disk.
    Preferences::openInMemory();
    auto keys = makeKeys();
    int round = 0;
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kSets; ++i)
            Preferences::writeInt(keys[i], round);
    }
    perSet(state);
}
BENCHMARK(BM_Sets_InMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Game start: opening (and checking) a store of 100 settings.
void BM_Open(benchmark::State& state) {
    Log::setQuiet(true);
    BenchFolder folder;
    Preferences::open(folder.file());
    for (int i = 0; i < 100; ++i)
        Preferences::writeInt("UnlockLevel" + std::to_string(i), 1);
    // Closed here so that the first timed open starts from a closed store, like the later ones.
    Preferences::close();
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        Preferences::open(folder.file());
        Preferences::close();
    }
    Preferences::openInMemory();
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the alternatives, on SQLite directly with the store's table and statement
const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value) WITHOUT ROWID";
// The WHERE leaves a row alone when kind and value both match: 5 over a stored int 5 writes
// nothing, 5 over 6 updates. IS NOT also compares NULL, which the value column allows, where !=
// would yield NULL and skip the update.
const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, 'int', ?2) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value "
    "WHERE kind IS NOT excluded.kind OR value IS NOT excluded.value";

void rawSets(benchmark::State& state, const char* synchronous, bool oneTransaction) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open(folder.file().c_str(), &db);
    std::string setup = std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = ") + synchronous + "; " + kSchema;
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
    auto keys = makeKeys();
    int round = 0;
    bench::CountAllocations countAllocations(state);
    for (auto _ : state) {
        ++round;
        // Without BEGIN, SQLite commits each statement on its own, so a round makes 1,000 commits
        // instead of one.
        if (oneTransaction)
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kSets; ++i) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so keys must stay
            // unmodified while the statement uses it.
            sqlite3_bind_text(upsert, 1, keys[i].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, round);
            if (sqlite3_step(upsert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // A stepped statement must be reset before its parameters can be bound again.
            sqlite3_reset(upsert);
        }
        if (oneTransaction)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);  // what `save` would do
    }
    // Finalized first, since sqlite3_close refuses to close a connection that still has a prepared
    // statement.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    perSet(state);
}
void BM_Raw_EachCommit_SyncFull(benchmark::State& s) {
    rawSets(s, "FULL", false);
}
// In WAL mode NORMAL leaves syncing to checkpoints, while FULL also syncs the log at each commit.
void BM_Raw_EachCommit_SyncNormal(benchmark::State& s) {
    rawSets(s, "NORMAL", false);
}
void BM_Raw_BatchedUntilSave(benchmark::State& s) {
    rawSets(s, "FULL", true);
}
BENCHMARK(BM_Raw_EachCommit_SyncFull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Raw_EachCommit_SyncNormal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Raw_BatchedUntilSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
