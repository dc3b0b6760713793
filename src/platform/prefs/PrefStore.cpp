#include "prefs/DamagedName.h"
#include "prefs/PrefStore.h"

#include "log/Log.h"
#include "prefs/WebStorage.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace {

using Value = std::variant<int32_t, float, std::string>;

// Lets the maps be searched with a string_view, so a read never allocates.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// The type names stored beside each value; the value column keeps SQLite's own storage class.
constexpr std::string_view typeInt = "int";
constexpr std::string_view typeFloat = "float";
constexpr std::string_view typeText = "text";

// One connection with the statements a save needs, prepared once.
struct Database {
    DbPtr db;
    StmtPtr begin, commit, rollback, upsert, remove, removeAll;
};

struct State {
    PrefStore::Mode mode = PrefStore::Mode::closed;
    std::filesystem::path file;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> entries;
    // Keys written or deleted since the last save; `wipe` means everything went before them.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> dirty;
    bool wipe = false;
    Database database;
    uint64_t commits = 0;
    bool saveFailureLogged = false;
    // What enterSandbox found, put back by leaveSandbox.
    struct Kept {
        std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> entries;
        std::unordered_set<std::string, KeyHash, std::equal_to<>> dirty;
        bool wipe = false;
    };
    std::optional<Kept> sandbox;
};

State& state() {
    static State s;
    return s;
}

// What went wrong while opening the file, and whether moving the file aside can cure it.
// The smallest store the database writes: one page of its smallest size.
constexpr std::uintmax_t kSmallestStore = 512;
// The database's unix file layer takes paths shorter than this.
constexpr std::size_t kLongestStorePath = 512;

struct OpenError {
    bool damaged;  // the file itself is at fault (not a database, corrupt, cannot be opened)
    std::string reason;
};

bool isDamage(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
        return true;
    default:            // busy, locked, out of memory, disk full, I/O: the file may be fine
        return false;
    }
}

OpenError sqliteError(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {isDamage(rc), msg};
}

std::optional<OpenError> exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqliteError(db, rc);
    return std::nullopt;
}

std::optional<OpenError> prepare(sqlite3* db, const char* sql, StmtPtr& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    if (rc != SQLITE_OK) return sqliteError(db, rc);
    return std::nullopt;
}

std::optional<OpenError> quickCheck(sqlite3* db) {
    StmtPtr check;
    if (auto e = prepare(db, "PRAGMA quick_check", check)) return e;
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return sqliteError(db, rc);
    std::string_view verdict(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
    if (verdict != "ok") return OpenError{true, "integrity check failed: " + std::string(verdict)};
    return std::nullopt;
}

// The one shape this game has ever written: a STRICT table (so a text value is never turned into
// a number) keyed by its text key. Anything else named prefs, even with the same columns, is
// not a store this game can use or save into, and is treated as damaged (moved aside whole)
// before anything is written. Sets `exists` when the table is there.
std::optional<OpenError> checkShape(sqlite3* db, bool& exists) {
    exists = false;
    StmtPtr list;
    if (auto e = prepare(db, "SELECT type, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'", list))
        return e;
    const int rc = sqlite3_step(list.get());
    if (rc == SQLITE_DONE) return std::nullopt;  // a new store
    if (rc != SQLITE_ROW) return sqliteError(db, rc);
    exists = true;
    const std::string_view kind(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
    if (kind != "table") return OpenError{true, "'prefs' is a " + std::string(kind) + ", not a table"};
    if (sqlite3_column_int(list.get(), 1) != 1) return OpenError{true, "the table 'prefs' is not of this game's shape (not STRICT)"};

    struct Column {
        std::string_view name, type;
        int notNull, pk;
    };
    static constexpr Column expected[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "ANY", 0, 0}};
    StmtPtr info;
    if (auto e = prepare(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid", info))
        return e;
    size_t n = 0;
    int step;
    while ((step = sqlite3_step(info.get())) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), i));
            return std::string_view(t ? t : "");
        };
        const bool same = n < std::size(expected) && text(0) == expected[n].name && text(1) == expected[n].type &&
                          sqlite3_column_int(info.get(), 2) == expected[n].notNull &&
                          sqlite3_column_int(info.get(), 3) == expected[n].pk;
        if (!same)
            return OpenError{true, "the table 'prefs' is not of this game's shape (column " + std::to_string(n + 1) +
                                       " is '" + std::string(text(0)) + " " + std::string(text(1)) + "')"};
        ++n;
    }
    if (step != SQLITE_DONE) return sqliteError(db, step);
    if (n != std::size(expected))
        return OpenError{true, "the table 'prefs' is not of this game's shape (" + std::to_string(n) + " columns)"};
    return std::nullopt;
}

// Reads every row into `entries`. Rows of an unknown type or an out-of-range value cannot come
// from this game; they are skipped and counted.
std::optional<OpenError> loadEntries(sqlite3* db, State& s, int& skipped) {
    StmtPtr select;
    if (auto e = prepare(db, "SELECT key, type, value FROM prefs", select)) return e;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        std::string_view type(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                              static_cast<size_t>(sqlite3_column_bytes(row, 1)));
        const int storage = sqlite3_column_type(row, 2);
        if (type == typeInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                ++skipped;
                continue;
            }
            s.entries.insert_or_assign(std::move(key), Value{static_cast<int32_t>(v)});
        } else if (type == typeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite keeps a NaN as NULL.
            const float v = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                   : static_cast<float>(sqlite3_column_double(row, 2));
            s.entries.insert_or_assign(std::move(key), Value{v});
        } else if (type == typeText && storage == SQLITE_TEXT) {
            std::string v(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                          static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            s.entries.insert_or_assign(std::move(key), Value{std::move(v)});
        } else {
            ++skipped;
        }
    }
    if (rc != SQLITE_DONE) return sqliteError(db, rc);
    return std::nullopt;
}

// An SQLite file: URI for a path, with the query given (percent-encoded so that any folder name
// works).
std::string fileUri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (const unsigned char c : file.string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    out += '?';
    out += query;
    return out;
}

bool canAccess(const std::filesystem::path& p, int how, std::string& why) {
    if (::faccessat(AT_FDCWD, p.c_str(), how, AT_EACCESS) == 0) return true;
    why = std::strerror(errno);
    return false;
}

// Opens the store file, checks it, reads every entry and prepares the statements a save needs.
// A file that opens but cannot be written (read-only, another user's, or in a folder that
// cannot be written) is read all the same and `readOnly` is set: it is the player's progress,
// not damage. WAL with synchronous=FULL: a commit appends to the write-ahead log and syncs that
// one file, so a save is durable when it returns at the cost of a single fsync. (NORMAL would
// skip that sync and could lose the last saves on power loss; the rollback journal needs two
// syncs per commit.)
std::optional<OpenError> openDatabase(const std::filesystem::path& file, State& s, bool folderWritable,
                                      bool& readOnly) {
    namespace fs = std::filesystem;
    readOnly = false;
    std::error_code ec;
    std::string why;
    // A file the game may not read is somebody's, not damage: it is left as it is.
    if (fs::is_regular_file(file, ec) && !canAccess(file, R_OK, why))
        return OpenError{false, "the file cannot be read: " + why};
    // The database would take a file shorter than its first page for an empty store and write
    // over it; it is something else (or a store cut short), kept aside like any damaged file.
    // An empty file is the one exception: the database makes it when it creates the store, so a
    // game killed before its first save leaves it, holding nothing. (The write-ahead log may
    // hold pages not yet copied into the file: then the pair is judged by the database.)
    if (fs::is_regular_file(file, ec) && !fs::exists(fs::path(file.string() + "-wal"), ec)) {
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec && size > 0 && size < kSmallestStore)
            return OpenError{true, fmt::format("it is {} bytes long, shorter than any store ({} bytes)", size, kSmallestStore)};
    }

    auto connect = [&](Database& d, std::string_view readOnlyQuery) -> std::optional<OpenError> {
        sqlite3* raw = nullptr;
        const int rc = readOnlyQuery.empty()
                           ? sqlite3_open_v2(file.c_str(), &raw,
                                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
                           : sqlite3_open_v2(fileUri(file, readOnlyQuery).c_str(), &raw,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        d.db.reset(raw);
        if (rc != SQLITE_OK) return sqliteError(raw, rc);
        sqlite3_extended_result_codes(raw, 1);
        // Another copy of the game may hold the file for a moment.
        sqlite3_busy_timeout(raw, 1000);
        return quickCheck(raw);
    };
    Database d;
    std::optional<OpenError> e;
    if (folderWritable) {
        e = connect(d, {});
    } else {
        e = connect(d, "mode=ro");
        // A store in write-ahead mode needs its shared-memory file beside it, which a folder that
        // cannot be written cannot take: read the file as it is instead.
        if (e && !fs::exists(fs::path(file.string() + "-wal"), ec)) {
            Database again;
            if (!connect(again, "mode=ro&immutable=1")) {
                d = std::move(again);
                e.reset();
            }
        }
    }
    if (e) return e;
    sqlite3* db = d.db.get();
    readOnly = sqlite3_db_readonly(db, "main") == 1;

    // Read-only checks first, so a file that is not ours is moved aside exactly as it was.
    bool exists = false;
    if (auto e = checkShape(db, exists)) return e;
    int skipped = 0;
    if (readOnly) {
        if (exists)
            if (auto e = loadEntries(db, s, skipped)) return e;
    } else {
        if (auto e = exec(db, "PRAGMA journal_mode=WAL")) return e;
        if (auto e = exec(db, "PRAGMA synchronous=FULL")) return e;
        if (auto e = exec(db, "CREATE TABLE IF NOT EXISTS prefs("
                              "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY"
                              ") STRICT, WITHOUT ROWID")) return e;
        if (auto e = loadEntries(db, s, skipped)) return e;
        if (auto e = prepare(db, "BEGIN IMMEDIATE", d.begin)) return e;
        if (auto e = prepare(db, "COMMIT", d.commit)) return e;
        if (auto e = prepare(db, "ROLLBACK", d.rollback)) return e;
        if (auto e = prepare(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                             d.upsert)) return e;
        if (auto e = prepare(db, "DELETE FROM prefs WHERE key = ?1", d.remove)) return e;
        if (auto e = prepare(db, "DELETE FROM prefs", d.removeAll)) return e;
    }
    if (skipped > 0)
        Log::line("Preference store " + file.string() + ": skipped " + std::to_string(skipped) +
                  " entries this game cannot have written");
    // A read-only store keeps no connection: everything it holds is in memory now.
    if (!readOnly) s.database = std::move(d);
    return std::nullopt;
}

// Renames the store file, and the journal files SQLite keeps beside it, to one free
// time-stamped name. The write-ahead log goes along so that the file aside stays whole.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& why) {
    namespace fs = std::filesystem;
    const std::string base = damagedName(file).string();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = file.string() + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, target.string() + suffix, ec);
    }
    WebStorage::persist();
    return target;
}

void useMemoryOnly(State& s) {
    s.mode = PrefStore::Mode::memoryOnly;
    s.file.clear();
}

// Binds a statement's text parameter without copying.
void bindText(sqlite3_stmt* st, int i, std::string_view text) {
    sqlite3_bind_text64(st, i, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool stepDone(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

bool writeEntry(Database& d, const std::string& key, const Value* value) {
    if (!value) {
        bindText(d.remove.get(), 1, key);
        const bool ok = stepDone(d.remove.get());
        sqlite3_clear_bindings(d.remove.get());
        return ok;
    }
    sqlite3_stmt* st = d.upsert.get();
    bindText(st, 1, key);
    if (const auto* i = std::get_if<int32_t>(value)) {
        bindText(st, 2, typeInt);
        sqlite3_bind_int64(st, 3, *i);
    } else if (const auto* f = std::get_if<float>(value)) {
        bindText(st, 2, typeFloat);
        sqlite3_bind_double(st, 3, static_cast<double>(*f));
    } else {
        bindText(st, 2, typeText);
        bindText(st, 3, std::get<std::string>(*value));
    }
    const bool ok = stepDone(st);
    sqlite3_clear_bindings(st);
    return ok;
}

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))  // bit for bit: -0 differs from 0, NaN is itself
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

void put(std::string_view key, Value value) {
    auto& s = state();
    if (s.mode == PrefStore::Mode::closed) return;
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        s.entries.emplace(std::string(key), std::move(value));
    }
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

const Value* find(std::string_view key) {
    auto& s = state();
    auto it = s.entries.find(key);
    return it == s.entries.end() ? nullptr : &it->second;
}

} // namespace

void PrefStore::open(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    close();
    auto& s = state();
    s.commits = 0;
    s.saveFailureLogged = false;
    if (dataDir.empty()) {
        useMemoryOnly(s);
        return;
    }

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!ec && !fs::is_directory(dataDir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    const fs::path file = dataDir / "prefs.sqlite3";
    std::string folderWhy;
    const bool folderWritable = !ec && canAccess(dataDir, W_OK | X_OK, folderWhy);
    if (ec) folderWhy = ec.message();
    // A folder that cannot be written may still hold the player's progress: it is read below.
    if (!folderWritable && (ec || !fs::exists(fs::symlink_status(file, ec)))) {
        Log::line("Cannot write the data folder " + dataDir.string() + " (" + folderWhy +
                  "): progress is kept in memory only and will be lost when the game quits");
        useMemoryOnly(s);
        return;
    }

    bool readOnly = false;
    auto error = openDatabase(file, s, folderWritable, readOnly);
    if (error && error->damaged && !fs::exists(fs::symlink_status(file, ec))) {
        // No file to blame: the database could not create one here.
        error->damaged = false;
        if (file.string().size() >= kLongestStorePath)
            error->reason = fmt::format("its path is {} bytes long; the database opens paths shorter than {} bytes",
                                        file.string().size(), kLongestStorePath);
    }
    if (error && error->damaged && folderWritable) {
        s.entries.clear();
        s.database = {};
        std::string why;
        if (auto aside = moveAside(file, why)) {
            Log::line("Preference store " + file.string() + " is damaged (" + error->reason +
                      "): moved it aside to " + aside->filename().string() + " and started with an empty store");
            error = openDatabase(file, s, folderWritable, readOnly);
        } else {
            error->reason += "; it could not be moved aside: " + why;
        }
    } else if (error && error->damaged) {
        error->reason += "; it cannot be moved aside in a folder that cannot be written (" + folderWhy + ")";
    }
    if (error) {
        s.entries.clear();
        s.database = {};
        const bool there = fs::exists(fs::symlink_status(file, ec));
        Log::line("Cannot open the preference store " + file.string() + " (" + error->reason + "): " +
                  (there ? "the file is left as it is; " : "") +
                  "progress is kept in memory only and will be lost when the game quits");
        useMemoryOnly(s);
        return;
    }
    s.file = file;
    if (readOnly) {
        std::string why = folderWhy;
        if (folderWritable && canAccess(file, W_OK, why)) why = "the file is read-only";
        Log::line("Preference store " + file.string() + " cannot be written (" + why +
                  "): the saved progress was read, but progress from now on will not be saved");
        s.mode = Mode::readOnly;
        return;
    }
    s.mode = Mode::persistent;
}

void PrefStore::close() {
    auto& s = state();
    leaveSandbox();
    if (s.mode == Mode::closed) return;
    save();
    s.database = {};
    s.entries.clear();
    s.dirty.clear();
    s.wipe = false;
    s.file.clear();
    s.mode = Mode::closed;
}

PrefStore::Mode PrefStore::mode() { return state().mode; }
const std::filesystem::path& PrefStore::file() { return state().file; }

void PrefStore::setInt(std::string_view key, int32_t value) { put(key, value); }
void PrefStore::setFloat(std::string_view key, float value) { put(key, value); }
void PrefStore::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

int32_t PrefStore::getInt(std::string_view key, int32_t defaultValue) {
    const Value* v = find(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PrefStore::getFloat(std::string_view key, float defaultValue) {
    const Value* v = find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefStore::getString(std::string_view key, std::string_view defaultValue) {
    const std::string* t = findString(key);
    return t ? *t : std::string(defaultValue);
}

const std::string* PrefStore::findString(std::string_view key) {
    const Value* v = find(key);
    return v ? std::get_if<std::string>(v) : nullptr;
}

bool PrefStore::hasKey(std::string_view key) { return find(key) != nullptr; }

void PrefStore::forEachKey(const std::function<void(std::string_view)>& f) {
    for (const auto& [key, value] : state().entries) f(key);
}

void PrefStore::deleteKey(std::string_view key) {
    auto& s = state();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

void PrefStore::deleteAll() {
    auto& s = state();
    if (s.mode == Mode::closed) return;
    if (s.entries.empty() && s.dirty.empty()) return;
    s.entries.clear();
    s.dirty.clear();
    s.wipe = true;
}

void PrefStore::enterSandbox() {
    auto& s = state();
    if (s.sandbox || s.mode == Mode::closed) return;
    s.sandbox = State::Kept{s.entries, s.dirty, s.wipe};
}

void PrefStore::leaveSandbox() {
    auto& s = state();
    if (!s.sandbox) return;
    s.entries = std::move(s.sandbox->entries);
    s.dirty = std::move(s.sandbox->dirty);
    s.wipe = s.sandbox->wipe;
    s.sandbox.reset();
}

bool PrefStore::sandboxed() { return state().sandbox.has_value(); }

bool PrefStore::save() {
    auto& s = state();
    if (s.sandbox) return true;
    if (s.dirty.empty() && !s.wipe) return true;
    if (s.mode != Mode::persistent) {
        s.dirty.clear();
        s.wipe = false;
        // A store read from a file that cannot be written keeps its changes in memory; the open
        // said so once.
        return s.mode != Mode::readOnly;
    }
    Database& d = s.database;
    bool ok = stepDone(d.begin.get());
    if (ok && s.wipe) ok = stepDone(d.removeAll.get());
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) ok = writeEntry(d, *it, find(*it));
    if (ok) ok = stepDone(d.commit.get());
    if (!ok) {
        const std::string why = sqlite3_errmsg(d.db.get());
        if (sqlite3_get_autocommit(d.db.get()) == 0) stepDone(d.rollback.get());
        if (!s.saveFailureLogged)
            Log::line("Could not save the preference store " + s.file.string() + " (" + why +
                      "): the changes are kept and saved again at the next save");
        s.saveFailureLogged = true;
        return false;
    }
    s.dirty.clear();
    s.wipe = false;
    ++s.commits;
    s.saveFailureLogged = false;
    WebStorage::persist();  // the browser keeps the file in IndexedDB: written through at each save
    return true;
}

uint64_t PrefStore::commitCount() { return state().commits; }
