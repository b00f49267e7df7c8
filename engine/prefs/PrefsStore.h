#pragma once
// One preferences store: typed values by key in an SQLite file in WAL mode, or in memory.
// `Preferences` is the static front game code calls; this class does the work and can also be
// used on its own (tools, tests, the fuzz target).
//
// Rules:
//  - Each key keeps the type it was last set with; reading it as another type gives nothing.
//  - A set is committed and synced to disk before it returns: a crash or a kill right after
//    loses nothing. Setting the value a key already holds writes nothing.
//  - A store that cannot be read (not a database, damaged, not ours) is renamed
//    "<path>.corrupt-<time>" with its journal, one warning is logged and a fresh store is used.
//  - Keys and values are only ever bound as parameters: a key is data, never SQL.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace tx {

using PrefValue = std::variant<int, float, std::string>;

class PrefsStore {
public:
    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Opens (creating it and its folder if needed) the store at `path`; an unreadable one is
    /// moved aside first. False, after one logged error, if no file could be used: the store
    /// then lives in memory so the game goes on without keeping its settings. A store that can
    /// be read but not written is read: its keys hold, and each key set is refused with one line.
    bool open(const std::string& path);
    /// A store that lives in memory only (tests, or when no file can be used).
    void openInMemory();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    /// File in use; empty in memory.
    const std::string& path() const { return m_path; }
    /// The file can be read but not written (write-protected, or marked so in its header).
    bool readOnly() const { return m_readOnly; }

    /// The value under `key`, whatever its type; nothing when the key is absent.
    std::optional<PrefValue> get(std::string_view key);
    /// The value under `key` if it holds a T (int, float or std::string).
    template <class T>
    std::optional<T> get(std::string_view key) {
        std::optional<PrefValue> v = get(key);
        if (v && std::holds_alternative<T>(*v))
            return std::get<T>(std::move(*v));
        return std::nullopt;
    }
    /// Stores `value` under `key`, replacing any value of any type. False (logged) on failure.
    bool set(std::string_view key, const PrefValue& value);
    bool has(std::string_view key);
    bool erase(std::string_view key);
    bool eraseAll();

private:
    enum class Opened { Ok, Unreadable, Failed };
    enum class Write { Done, Failed, Recovered };
    Opened tryOpen(const std::string& path, std::string& reason);
    bool prepareStatements(std::string& reason);
    void finalizeStatements();
    /// Moves a damaged file (and its journal) aside and starts again with a fresh file.
    bool recover(const std::string& reason);
    /// Runs one prepared write and resets `stmt`; a store found damaged is replaced (Recovered).
    Write runWrite(sqlite3_stmt* stmt, std::string_view what);
    bool isCorruption(int rc) const;

    sqlite3* m_db = nullptr;
    std::string m_path;
    sqlite3_stmt* m_get = nullptr;
    sqlite3_stmt* m_set = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_writeFailing = false;  // one log line per run of failures, not one per frame
    bool m_readOnly = false;
    std::set<std::string, std::less<>> m_refused;  // keys a read-only store has said no to
    bool refuseWrite(std::string_view key);
};

}  // namespace tx
