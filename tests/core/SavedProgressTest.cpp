// Saved progress under hostile storage: each case saves real progress through the game's start-up
// path, spoils the data folder one way, starts again and checks that what the player had is still
// there (readable, or kept whole on disk), that the store says what happened in the log, and that
// it goes on working.
#include "core/SaveSystem.h"

#include "../platform/prefs/PrefsTestDir.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "log/Log.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// Runs the game's side of a case as an ordinary user. As root every permission check passes, so
// under root (CI) the launches run with the effective ids of "nobody" and root plays "another
// user"; as an ordinary user they run as that user.
class AsPlayer {
public:
    AsPlayer() {
        if (geteuid() != 0) return;
        dropped_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
        if (!dropped_) throw std::runtime_error("cannot take the ids of nobody");
    }
    ~AsPlayer() {
        if (!dropped_) return;
        if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
    }
    AsPlayer(const AsPlayer&) = delete;
    AsPlayer& operator=(const AsPlayer&) = delete;

private:
    bool dropped_ = false;
};

struct Launch {
    std::vector<std::string> lines;
};

// One start of the game's saved state, its reads and writes inside `play`, and the quit.
Launch launch(const fs::path& dataDir, const fs::path& machineId, const std::function<void()>& play = {}) {
    AsPlayer player;
    Launch l;
    Log::setQuiet(true);
    Log::startCapture();
    std::string error;
    if (!SaveSystem::start(dataDir, BD_SOURCE_CONTENT_DIR, error, machineId)) ADD_FAILURE() << error;
    if (play) play();
    PrefStore::close();
    l.lines = Log::stopCapture();
    Log::setQuiet(false);
    return l;
}

bool anyLineHas(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

std::vector<fs::path> keptAside(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(std::string(prefix) + ".damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// key -> value text of every row of a store file.
std::map<std::string, std::string> rowsOf(const fs::path& store) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

struct StoreCase {
    const char* name;
    bool needsRoot;  // another user's file can only be made by root
    // Spoils the data folder after the first launch saved the purse (120 coins).
    std::function<void(const fs::path& dataDir, const fs::path& machineIdFile)> spoil;
    // What the second launch sees, and the mode its store is in.
    int32_t purseSeen;
    PrefStore::Mode mode;
    std::vector<std::string_view> said;  // phrases of the log
    // A phrase said again at every start while the cause remains (empty: later starts are quiet).
    std::string_view saidEveryStart;
    // What is on disk afterwards: the file untouched, moved aside whole, or in use with every
    // entry it held before the second launch still there (the game's own write aside).
    enum class Kept { untouched, aside, entriesKept } kept;
};

void chmodOrFail(const fs::path& p, mode_t m) {
    if (::chmod(p.c_str(), m) != 0) throw std::runtime_error("chmod failed");
}

class SavedProgressTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SavedProgressTest, ProgressIsReadOrKeptAndTheLogSaysWhat) {
    const StoreCase& c = GetParam();
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
    PrefsTestDir dir;
    chmodOrFail(dir.path, 0777);
    const fs::path data = dir.path / "data";
    const fs::path machineId = dir.path / "no-machine-id";  // the machine has none

    launch(data, machineId, [] {
        SPrefs::SetInt(SaveKeys::acoin, 120);
        SPrefs::SetInt(SaveKeys::ihs, 815);
        SPrefs::Save();
    });
    const fs::path store = data / "prefs.sqlite3";
    const std::string savedBytes = readWholeFile(store);
    ASSERT_FALSE(savedBytes.empty());

    c.spoil(data, machineId);
    const std::string spoiltBytes = readWholeFile(store);
    const auto rowsBefore = rowsOf(store);
    std::optional<bool> savedAgain;
    int32_t purse = -1;
    PrefStore::Mode mode = PrefStore::Mode::closed;
    std::string purseKey;
    const Launch second = launch(data, machineId, [&] {
        purse = SPrefs::GetInt(SaveKeys::acoin);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), purse);  // read every frame
        mode = PrefStore::mode();
        purseKey = SPrefs::storageKeyOf(SaveKeys::acoin.name);
        SPrefs::SetInt(SaveKeys::acoin, purse + 1);
        savedAgain = PrefStore::save();
    });
    EXPECT_EQ(purse, c.purseSeen);
    EXPECT_EQ(mode, c.mode);
    for (std::string_view phrase : c.said) EXPECT_TRUE(anyLineHas(second.lines, phrase)) << phrase << " in\n" << joined(second.lines);
    EXPECT_EQ(*savedAgain, c.mode != PrefStore::Mode::readOnly) << "a save that writes nothing says so";

    // Nothing the player had is gone, and each fault is said once, not at every read.
    for (const auto& line : second.lines)
        EXPECT_EQ(std::count(second.lines.begin(), second.lines.end(), line), 1) << line;
    switch (c.kept) {
    case StoreCase::Kept::untouched:
        EXPECT_TRUE(readWholeFile(store) == spoiltBytes) << "the store file was changed";
        EXPECT_TRUE(keptAside(data, "prefs.sqlite3").empty());
        break;
    case StoreCase::Kept::aside: {
        const auto aside = keptAside(data, "prefs.sqlite3");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readWholeFile(aside[0]) == spoiltBytes);
        break;
    }
    case StoreCase::Kept::entriesKept: {
        const auto rowsAfter = rowsOf(store);
        for (const auto& [key, value] : rowsBefore)
            if (key != purseKey) {
                EXPECT_EQ(rowsAfter.count(key) ? rowsAfter.at(key) : "<gone>", value) << key;
            }
        EXPECT_TRUE(keptAside(data, "prefs.sqlite3").empty());
        break;
    }
    }
    // A store that could be written saved the second launch's change, and the next launch is quiet.
    if (c.mode == PrefStore::Mode::persistent) {
        int32_t third = -1;
        const Launch l = launch(data, machineId, [&] { third = SPrefs::GetInt(SaveKeys::acoin); });
        EXPECT_EQ(third, c.purseSeen + 1);
        for (const auto& line : l.lines)
            EXPECT_TRUE(!c.saidEveryStart.empty() && line.find(c.saidEveryStart) != std::string::npos) << line;
    }
}

// Rewrites the store's prefs table in another shape, with the same columns and rows.
void reshapeTable(const fs::path& store, const char* createSql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("BEGIN; ALTER TABLE prefs RENAME TO old; ") + createSql +
                            "; INSERT INTO prefs SELECT * FROM old; DROP TABLE old; COMMIT;";
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

void replaceStoredValue(const fs::path& store, std::string_view key, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE key = ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, SavedProgressTest,
    ::testing::Values(
        StoreCase{"ReadOnlyFile", false,
                  [](const fs::path& d, const fs::path&) { chmodOrFail(d / "prefs.sqlite3", 0444); },
                  120, PrefStore::Mode::readOnly, {"cannot be written", "will not be saved"}, {}, StoreCase::Kept::untouched},
        StoreCase{"AnotherUsersFile", true,
                  [](const fs::path& d, const fs::path&) {
                      if (::chown((d / "prefs.sqlite3").c_str(), 0, 0) != 0) throw std::runtime_error("chown");
                      chmodOrFail(d / "prefs.sqlite3", 0644);
                  },
                  120, PrefStore::Mode::readOnly, {"cannot be written", "will not be saved"}, {}, StoreCase::Kept::untouched},
        StoreCase{"AnotherUsersUnreadableFile", true,
                  [](const fs::path& d, const fs::path&) {
                      if (::chown((d / "prefs.sqlite3").c_str(), 0, 0) != 0) throw std::runtime_error("chown");
                      chmodOrFail(d / "prefs.sqlite3", 0600);
                  },
                  0, PrefStore::Mode::memoryOnly, {"cannot be read", "left as it is"}, {}, StoreCase::Kept::untouched},
        StoreCase{"FolderCannotBeWritten", false, [](const fs::path& d, const fs::path&) { chmodOrFail(d, 0555); },
                  120, PrefStore::Mode::readOnly, {"cannot be written", "will not be saved"}, {}, StoreCase::Kept::untouched},
        StoreCase{"TableWithoutPrimaryKey", false,
                  [](const fs::path& d, const fs::path&) {
                      reshapeTable(d / "prefs.sqlite3", "CREATE TABLE prefs(key TEXT NOT NULL, type TEXT NOT NULL, value ANY) STRICT");
                  },
                  0, PrefStore::Mode::persistent, {"not of this game's shape", "moved it aside"}, {}, StoreCase::Kept::aside},
        StoreCase{"TableNotStrict", false,
                  [](const fs::path& d, const fs::path&) {
                      reshapeTable(d / "prefs.sqlite3", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY)");
                  },
                  0, PrefStore::Mode::persistent, {"not of this game's shape", "moved it aside"}, {}, StoreCase::Kept::aside},
        // The identifier's copy beside it keeps the progress readable.
        StoreCase{"DamagedIdentifier", false,
                  [](const fs::path& d, const fs::path&) { writeWholeFile(d / "device-id", "0123"); },
                  120, PrefStore::Mode::persistent,
                  {"device identifier", "is damaged (kept it as device-id.damaged-", "used its copy in"}, {},
                  StoreCase::Kept::entriesKept},
        StoreCase{"LostIdentifier", false, [](const fs::path& d, const fs::path&) { fs::remove(d / "device-id"); }, 120,
                  PrefStore::Mode::persistent, {"device identifier", "is missing: used its copy in"}, {},
                  StoreCase::Kept::entriesKept},
        // Without either, on a machine with no machine id, the progress cannot be read again.
        StoreCase{"DamagedIdentifierAndCopy", false,
                  [](const fs::path& d, const fs::path&) {
                      writeWholeFile(d / "device-id", "0123");
                      writeWholeFile(d / "device-id.copy", "4567");
                  },
                  0, PrefStore::Mode::persistent,
                  {"device identifier", "is damaged (kept it as device-id.damaged-", "its copy is damaged too",
                   "made a new one", "2 encrypted entries that none of this game's keys can read"},
                  "none of this game's keys can read", StoreCase::Kept::entriesKept},
        StoreCase{"MachineIdReadableNow", false,
                  // The first launch could not read the machine id; now it can: the folder's identifier stays.
                  [](const fs::path&, const fs::path& m) { writeWholeFile(m, "0123456789abcdef0123456789abcdef\n"); },
                  120, PrefStore::Mode::persistent, {}, {}, StoreCase::Kept::entriesKept},
        StoreCase{"OverLongValue", false,
                  [](const fs::path& d, const fs::path&) {
                      const std::string huge(1 << 20, 'A');
                      DeviceId::init(d, d / "none");
                      replaceStoredValue(d / "prefs.sqlite3", SPrefs::storageKeyOf("acoin"), huge);
                  },
                  0, PrefStore::Mode::persistent, {"'acoin' is 1048576 characters long", "reads as absent"},
                  {}, StoreCase::Kept::entriesKept}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

}  // namespace
