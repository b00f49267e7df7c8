/*
 * Keeps typed key-value pairs in a single SQLite table, in a file or in memory. Opening goes
 * through tryOpen, which checks the file before writing to it; an unreadable file goes to recover,
 * which moves it aside and starts afresh, and when no file can be used the store falls back to
 * memory. Reads and writes share four prepared statements that are null while the store is closed,
 * which is how the accessors notice. Corruption met later in a read or write also leads to
 * recover. Nothing here locks, so callers must take turns.
 */
#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace tx {
namespace {
namespace fs = std::filesystem;

// SQLite's reports (the integrity check's above all) may span lines; a fault is one log line.
std::string oneLine(std::string_view text) {
    // A run of line breaks becomes one separator: "a\r\nb" gives "a; b". Leading breaks are
    // dropped and trailing separators trimmed.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!out.empty() && out.back() != ' ')
                out += "; ";
        } else {
            out += c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';'))
        out.pop_back();
    return out;
}

// SQLite's own name for a private database in memory; tryOpen also compares against it to skip
// what only makes sense for files.
constexpr const char* kInMemory = ":memory:";
// Compared word for word with what an existing file holds: anything else is not our store.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value) WITHOUT ROWID";
// Written to user_version when the table is created. A file is recognised by the text of kSchema,
// so editing that text makes tryOpen treat existing stores as unreadable.
constexpr int kSchemaVersion = 1;
// How long a call waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 1000;

// Unchanged values are left alone: the menus store a slider's value in every GUI pass.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value "
    "WHERE kind IS NOT excluded.kind OR value IS NOT excluded.value";

const char* kindName(const PrefValue& v) {
    // The order must follow PrefValue's alternatives, and the words must be those the table's
    // CHECK accepts and get() compares.
    static constexpr const char* kNames[] = {"int", "float", "string"};
    return kNames[v.index()];
}

// sqlite3_bind_text reads a null pointer as SQL NULL; an empty key or string is still text.
const char* textData(std::string_view s) {
    return s.data() ? s.data() : "";
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // Runs on each early return; finalising a null statement does nothing.
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string timeStamp() {
    using namespace std::chrono;
    // The system clock counts in UTC, so the stamp is not local time. Fields are zero-padded: 9
    // hours, 5 minutes and 2 seconds give 090502.
    auto now = system_clock::now();
    auto day = floor<days>(now);
    year_month_day ymd{day};
    hh_mm_ss hms{floor<seconds>(now - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02u-%02ld%02ld%02ld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                  static_cast<long>(hms.seconds().count()));
    return text;
}

/// Renames the store and its write-ahead log to "<path>.corrupt-<time>[-n]"; the new name,
/// or empty with `error` set. A log left behind would be replayed into the fresh store.
std::string moveAside(const std::string& path, std::string& error) {
    std::string aside = path + ".corrupt-" + timeStamp();
    std::error_code ec;
    // The stamp is only precise to a second, so a second move within it gets "-2", then "-3". The
    // log's name is checked as well, because the rename below could otherwise replace an earlier
    // log.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = path + ".corrupt-" + timeStamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // SQLite finds a log by the database's name, so it must keep the same new stem for the moved
    // copy to hold commits not yet folded in. If this fails the store itself has already moved,
    // and the empty result keeps recover from creating a fresh file beside the old log.
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", aside + "-wal", ec);
        if (ec) {
            error = "cannot move its log: " + ec.message();
            return {};
        }
    }
    fs::remove(path + "-shm", ec);  // an index of the log, rebuilt on open
    return aside;
}

}  // namespace

PrefsStore::~PrefsStore() {
    close();
}

bool PrefsStore::isCorruption(int rc) const {
    // Extended codes carry the primary code in their low byte: 779 (a corrupt index) & 0xff is 11,
    // SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void PrefsStore::finalizeStatements() {
    // Setting each pointer to null matters as much as freeing it, since the accessors test it to
    // see whether a store is open.
    for (sqlite3_stmt** s : {&m_get, &m_set, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void PrefsStore::close() {
    // Can be called repeatedly, as each step accepts null. It also clears m_path, so whoever needs
    // the path afterwards must copy it first.
    finalizeStatements();
    m_readOnly = false;
    m_refused.clear();
    // _v2: a statement still open on an error path is finalised first instead of leaking the lot.
    sqlite3_close_v2(m_db);  // also folds the log back into the file
    m_db = nullptr;
    m_path.clear();
}

void PrefsStore::openInMemory() {
    close();
    std::string reason;
    // m_path stays empty for a store in memory. If even this fails the statements stay null, so
    // reads find nothing and sets return false.
    if (tryOpen(kInMemory, reason) != Opened::Ok)
        Log::error("preferences: cannot create a store in memory (" + reason + ")");
}

bool PrefsStore::open(const std::string& path) {
    close();
    // Cleared here and not in close(), so the first failed write after an explicit open is logged
    // again.
    m_writeFailing = false;
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    // create_directories also returns false when there was nothing to create, so only an error
    // code counts as failure. A bare file name has no folder to make.
    if (!folder.empty() && !fs::is_directory(folder, ec) && !fs::create_directories(folder, ec) && ec) {
        Log::error("preferences: cannot create the folder " + folder.string() + " (" + ec.message() +
                   "); settings will not be kept in this run");
        openInMemory();
        return false;
    }
    std::string reason;
    switch (tryOpen(path, reason)) {
        case Opened::Ok:
            return true;
        case Opened::Unreadable:
            // tryOpen closed the store and cleared the path; recover takes it from m_path.
            m_path = path;
            return recover(reason);
        // The file is left where it is, and this run continues in memory.
        case Opened::Failed:
            break;
    }
    Log::error("preferences: cannot open " + path + " (" + reason + "); settings will not be kept in this run");
    openInMemory();
    return false;
}

PrefsStore::Opened PrefsStore::tryOpen(const std::string& target, std::string& reason) {
    close();
    // Must be asked before opening, because SQLITE_OPEN_CREATE may create the file. An existing
    // target that cannot be opened counts as unreadable and is moved aside; a missing one that
    // cannot be created is a plain failure.
    bool existed = target != kInMemory && fs::exists(fs::path(target));
    int rc = sqlite3_open_v2(target.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        // The message belongs to the connection, so it is copied before close(). SQLite can hand
        // back a handle even when opening fails, and that one needs closing too.
        reason = oneLine(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
        int primary = code & 0xff;
        bool unreadable = isCorruption(code) || (existed && primary == SQLITE_CANTOPEN);
        close();
        return unreadable ? Opened::Unreadable : Opened::Failed;
    };
    if (rc != SQLITE_OK)
        return fail(rc);
    // The file may have been damaged or replaced: nothing in it may run code of its own.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

    // The full check, not the quick one: keys out of order would make a set add a twin row.
    {
        Statement check;
        // SQLite reads the file lazily, so one that is not a database usually shows up here and
        // not in the open call.
        if ((rc = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check(1)", -1, &check.stmt, nullptr)) != SQLITE_OK)
            return fail(rc);
        if ((rc = sqlite3_step(check.stmt)) != SQLITE_ROW)
            return fail(rc);
        auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        // A sound file gives the single row "ok"; otherwise the first problem found becomes the
        // reason. Closing while check is still open works because sqlite3_close_v2 puts off the
        // release until the statement is finalised.
        if (!verdict || std::string_view(verdict) != "ok") {
            reason = "damaged: " + oneLine(verdict ? verdict : "no verdict");
            close();
            return Opened::Unreadable;
        }
    }
    // Three outcomes: our table alone, something foreign, or nothing at all. An empty file is the
    // last case and gets its table below.
    bool haveTable = false;
    std::string foreign;
    {
        Statement schema;
        if ((rc = sqlite3_prepare_v2(m_db, "SELECT type, name, sql FROM sqlite_schema", -1, &schema.stmt, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
        while ((rc = sqlite3_step(schema.stmt)) == SQLITE_ROW) {
            auto column = [&](int i) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(schema.stmt, i));
                return std::string(text ? text : "");
            };
            // WITHOUT ROWID matters here: an ordinary table with a text primary key would add an
            // automatic index to this list, which would count as foreign. Only the first foreign
            // item is kept for the message.
            if (column(0) == "table" && column(1) == "prefs" && column(2) == kSchema)
                haveTable = true;
            else if (foreign.empty())
                foreign = column(0) + " '" + column(1) + "'";
        }
        // The loop also ends on an error, and a partly read schema must not pass for an empty one.
        if (rc != SQLITE_DONE)
            return fail(rc);
    }
    if (!foreign.empty()) {
        reason = "not a preferences store: it holds " + foreign;
        close();
        return Opened::Unreadable;
    }
    // A store that takes no writes (write-protected, or its header says so) is still read:
    // moving it aside would lose keys that can be read. Sets are refused, each with a line.
    if (target != kInMemory && sqlite3_db_readonly(m_db, "main") == 1) {
        // Failed and not Unreadable, so open() leaves the file in place.
        if (!haveTable) {
            reason = "it cannot be written, and holds no preferences to read";
            close();
            return Opened::Failed;
        }
        if (!prepareStatements(reason)) {
            close();
            return Opened::Unreadable;
        }
        m_path = target;
        // Set after the last close() on this path, which would reset it. From here on set, erase
        // and eraseAll refuse before touching SQLite.
        m_readOnly = true;
        Log::warning("preferences: " + target +
                     " can be read but not written; settings changed in this run will "
                     "not be kept");
        return Opened::Ok;
    }
    // Only now that the file is known to be ours is anything written to it.
    // Each commit syncs the log: a set survives a power cut as well as a kill.
    if ((rc = sqlite3_exec(m_db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return fail(rc);
    if (!haveTable) {
        // One transaction, so the table and its version number appear together or not at all.
        std::string create =
            std::string("BEGIN; ") + kSchema + "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
        if ((rc = sqlite3_exec(m_db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);
    }
    if (!prepareStatements(reason)) {
        close();
        return Opened::Unreadable;
    }
    // The empty path marks a store in memory, which get and runWrite do not try to recover.
    if (target != kInMemory)
        m_path = target;
    return Opened::Ok;
}

bool PrefsStore::prepareStatements(std::string& reason) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&m_get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&m_set, kUpsert},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    // On failure the statements already prepared stay in their members; each caller then calls
    // close(), which finalises them.
    for (const auto& s : statements)
        if (sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
            reason = oneLine(sqlite3_errmsg(m_db));
            return false;
        }
    return true;
}

bool PrefsStore::recover(const std::string& reason) {
    // A copy, because close() clears m_path. The file has to be closed before it is renamed.
    std::string path = m_path;
    close();
    std::string error;
    std::string aside = moveAside(path, error);
    if (aside.empty()) {
        Log::error("preferences: " + path + " cannot be read (" + reason + ") nor moved aside (" + error +
                   "); settings will not be kept in this run");
        openInMemory();
        return false;
    }
    Log::warning("preferences: " + path + " could not be read (" + reason + "); moved it to " + aside +
                 " and started a fresh store");
    std::string again;
    // Calls tryOpen and not open, so a fresh store that fails as well goes to memory instead of
    // being moved aside in turn.
    if (tryOpen(path, again) != Opened::Ok) {
        Log::error("preferences: cannot create a fresh store at " + path + " (" + again +
                   "); settings will not be kept in this run");
        openInMemory();
        return false;
    }
    return true;
}

std::optional<PrefValue> PrefsStore::get(std::string_view key) {
    // Null while no store is open; callers see the same empty result as for a missing key.
    if (!m_get)
        return std::nullopt;
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so key has to stay valid until
    // the bindings are cleared below.
    sqlite3_bind_text(m_get, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(m_get);
    std::optional<PrefValue> result;
    if (rc == SQLITE_ROW) {
        auto kindText = reinterpret_cast<const char*>(sqlite3_column_text(m_get, 0));
        std::string_view kind = kindText ? kindText : "";
        int type = sqlite3_column_type(m_get, 1);
        // The kind and SQLite's own storage type must agree; a row where they do not gives an
        // empty result.
        if (kind == "int" && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(m_get, 1);
            // The column holds 64 bits: 3000000000 is above the int maximum of 2147483647 and
            // yields nothing instead of a wrapped number.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                result = static_cast<int>(v);
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            result = static_cast<float>(sqlite3_column_double(m_get, 1));
        } else if (kind == "float" && type == SQLITE_NULL) {
            result = std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
        } else if (kind == "string" && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            auto text = static_cast<const char*>(sqlite3_column_blob(m_get, 1));
            // The explicit length keeps embedded zero bytes. SQLite returns a null pointer for an
            // empty value, hence the substitute.
            result = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(m_get, 1)));
        }
    }
    // Must come after the values are copied out, since a reset invalidates the column pointers,
    // and before recover, which finalises this statement.
    sqlite3_reset(m_get);
    sqlite3_clear_bindings(m_get);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::string reason = sqlite3_errstr(rc);
        // The read that found the damage still returns nothing; later calls use the store that
        // recover opened.
        if (isCorruption(rc) && !m_path.empty())
            recover(reason);
        else
            Log::error("preferences: cannot read '" + std::string(key) + "' (" + reason + ")");
    }
    return result;
}

bool PrefsStore::has(std::string_view key) {
    if (!m_get)
        return false;
    sqlite3_bind_text(m_get, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(m_get);
    sqlite3_reset(m_get);
    sqlite3_clear_bindings(m_get);
    // Looks only for the row, so a key whose value get() rejects still counts as present. Errors
    // read as absent and are not logged.
    return rc == SQLITE_ROW;
}

PrefsStore::Write PrefsStore::runWrite(sqlite3_stmt* stmt, std::string_view what) {
    int rc = sqlite3_step(stmt);
    // Done before the result is examined, because recover finalises the statement and the pointer
    // is then no longer valid.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
        m_writeFailing = false;
        return Write::Done;
    }
    std::string reason = sqlite3_errstr(rc);
    if (isCorruption(rc) && !m_path.empty()) {
        recover(reason);
        // The value was not written: the caller must bind it again on the new statement.
        return Write::Recovered;
    }
    // Only the first of a run of failures is logged. Three failed sets in a row give one line, and
    // a success arms the message again.
    if (!m_writeFailing)
        Log::error("preferences: cannot " + std::string(what) + " (" + reason + ")");
    m_writeFailing = true;
    return Write::Failed;
}

bool PrefsStore::refuseWrite(std::string_view key) {
    // One line for each key until close() clears the list, so a value stored every frame does not
    // flood the log. The result is false each time, for callers to pass on.
    if (m_refused.find(key) == m_refused.end()) {
        m_refused.emplace(key);
        Log::error("preferences: cannot store '" + std::string(key) + "': " + m_path + " can be read but not written");
    }
    return false;
}

bool PrefsStore::set(std::string_view key, const PrefValue& value) {
    if (m_readOnly)
        return refuseWrite(key);
    // A store found damaged is replaced by a fresh one; the value then goes into that one.
    for (int attempt = 0; attempt < 2 && m_set; ++attempt) {
        // Bound anew on each attempt, because recover replaces m_set. The loop stops at two, so a
        // fresh store that also turns out damaged cannot keep it going.
        sqlite3_bind_text(m_set, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_set, 2, kindName(value), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(m_set, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // A NaN is left unbound, which stores NULL; get() turns a NULL of kind float back into
            // NaN.
            if (!std::isnan(*f))
                sqlite3_bind_double(m_set, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(m_set, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        Write w = runWrite(m_set, "store '" + std::string(key) + "'");
        // Done also covers a value that was already stored, since the upsert then changes no row.
        if (w != Write::Recovered)
            return w == Write::Done;
    }
    return false;
}

bool PrefsStore::erase(std::string_view key) {
    if (!m_delete)
        return false;
    if (m_readOnly)
        return refuseWrite(key);
    sqlite3_bind_text(m_delete, 1, textData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    // Deleting a key that is not there succeeds too, as the statement simply matches no row.
    return runWrite(m_delete, "delete '" + std::string(key) + "'") == Write::Done;
}

bool PrefsStore::eraseAll() {
    // "*" takes the place of a key in the list of refusals, so a refused erase of everything is
    // logged once as well. With no store open the result is false without a message.
    if (m_readOnly && m_deleteAll)
        return refuseWrite("*");
    return m_deleteAll && runWrite(m_deleteAll, "delete every key") == Write::Done;
}

}  // namespace tx
