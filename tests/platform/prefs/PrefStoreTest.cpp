/*
 * Runs a typed key-value store kept in one SQLite file through write, save, reopen and read back,
 * then through damaged files and folders it can't use. The store is reached without an object, so
 * its open state is shared by the whole process: a test opens it on its own folder and must close
 * it before the next one starts. Values are checked after a reopen to show that they came from the
 * file and not from memory. Log lines are captured around the open, because what the store
 * reports, or keeps quiet about, is part of what is tested.
 */
#include "prefs/PrefStore.h"

#include "PrefsTestDir.h"
#include "log/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>
#include <variant>

namespace fs = std::filesystem;

namespace {

// Gives a test an open, persistent store in its own folder. The damage and folder tests don't use
// it, since they must prepare the disk before the first open.
class PrefStoreTest : public ::testing::Test {
protected:
    // As a member it outlives TearDown, so the store is closed before the folder object is
    // destroyed.
    PrefsTestDir dir;
    fs::path file() const { return dir.path / "prefs.sqlite3"; }

    // If the mode check fails, the test body is skipped but TearDown still runs, so the store is
    // closed and logging is restored.
    void SetUp() override {
        Log::setQuiet(true);
        PrefStore::open(dir.path);
        ASSERT_EQ(PrefStore::mode(), PrefStore::Mode::persistent);
    }
    void TearDown() override {
        PrefStore::close();
        Log::setQuiet(false);
    }
    // Closing writes pending changes, so a test that calls this without save() also checks that
    // close alone is enough.
    void reopen() {
        PrefStore::close();
        PrefStore::open(dir.path);
    }
};

using Entry = std::variant<int32_t, float, std::string>;

// The type held by the variant picks the setter, so the same list of entries can drive both
// writing and checking.
void put(const std::string& key, const Entry& e) {
    if (auto i = std::get_if<int32_t>(&e)) PrefStore::setInt(key, *i);
    else if (auto f = std::get_if<float>(&e)) PrefStore::setFloat(key, *f);
    else PrefStore::setString(key, std::get<std::string>(e));
}

// The defaults 99 and "none" appear in no sample entry, so a lost or mistyped value can't pass for
// the stored one. A failed hasKey leaves only this helper; the caller goes on to its next entry.
void expectStored(const std::string& key, const Entry& e) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(PrefStore::hasKey(key));
    if (auto i = std::get_if<int32_t>(&e)) {
        EXPECT_EQ(PrefStore::getInt(key, 99), *i);
        EXPECT_EQ(PrefStore::getString(key, "none"), "none");  // another type reads the default
    } else if (auto f = std::get_if<float>(&e)) {
        const float got = PrefStore::getFloat(key, 99.0f);
        // NaN is unequal even to itself, so it needs its own check. Other floats are compared by
        // their bits: -0.0f == 0.0f is true, yet their bits are 0x80000000 and 0x00000000, and a
        // lost sign must fail.
        if (std::isnan(*f)) EXPECT_TRUE(std::isnan(got));
        else EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f));
        EXPECT_EQ(PrefStore::getInt(key, 99), 99);
    } else {
        EXPECT_EQ(PrefStore::getString(key, "none"), std::get<std::string>(e));
        EXPECT_EQ(PrefStore::getFloat(key, 99.0f), 99.0f);
    }
}

const std::vector<std::pair<std::string, Entry>>& sampleEntries() {
    // Built once and returned by reference, so writing and checking walk the same entries.
    // "withNul" passes its length 3, as without it the string would end at "a"; "zero" and "Zero"
    // must stay two entries of different types.
    static const std::vector<std::pair<std::string, Entry>> entries{
        {"zero", int32_t{0}},
        {"negative", int32_t{-7}},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
        {"quarter", 0.25f},
        {"negativeZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"notANumber", std::numeric_limits<float>::quiet_NaN()},
        {"emptyText", std::string()},
        {"cyrillic", std::string("1 День")},
        {"withNul", std::string("a\0b", 3)},
        {"", std::string("the empty key is a key too")},
        {"Zero", std::string("keys differ in case")},
    };
    return entries;
}

TEST_F(PrefStoreTest, TypedEntriesSurviveSaveAndReopen) {
    for (const auto& [key, e] : sampleEntries()) put(key, e);
    ASSERT_TRUE(PrefStore::save());
    reopen();
    for (const auto& [key, e] : sampleEntries()) expectStored(key, e);
    EXPECT_FALSE(PrefStore::hasKey("never written"));
    EXPECT_EQ(PrefStore::getInt("never written"), 0);
}

TEST_F(PrefStoreTest, WritingAnotherTypeReplacesTheEntry) {
    PrefStore::setInt("k", 5);
    PrefStore::setString("k", "five");
    ASSERT_TRUE(PrefStore::save());
    reopen();
    expectStored("k", std::string("five"));
    // This time the entry being replaced is already in the file, whereas the int above was
    // replaced before any save.
    PrefStore::setFloat("k", 5.5f);
    reopen();  // close saves
    expectStored("k", 5.5f);
}

TEST_F(PrefStoreTest, DeletionsAreSavedLikeWrites) {
    PrefStore::setInt("a", 1);
    PrefStore::setInt("b", 2);
    PrefStore::setInt("c", 3);
    ASSERT_TRUE(PrefStore::save());
    // "b" is already in the file, so the deletion has to reach the file too; otherwise the reopen
    // would bring 2 back.
    PrefStore::deleteKey("b");
    EXPECT_FALSE(PrefStore::hasKey("b"));
    reopen();
    EXPECT_TRUE(PrefStore::hasKey("a"));
    EXPECT_FALSE(PrefStore::hasKey("b"));
    EXPECT_TRUE(PrefStore::hasKey("c"));

    // Everything before deleteAll goes, what is written after it stays.
    PrefStore::deleteAll();
    // "a" was saved as 1 and is written again after deleteAll, so it must come back as 10: the
    // clearing must not be applied after the later writes.
    PrefStore::setInt("d", 4);
    PrefStore::setInt("a", 10);
    reopen();
    EXPECT_FALSE(PrefStore::hasKey("c"));
    EXPECT_EQ(PrefStore::getInt("a"), 10);
    EXPECT_EQ(PrefStore::getInt("d"), 4);

    // Deleted, then written again before the save.
    PrefStore::deleteKey("d");
    // The last call for a key wins: a deletion still waiting to be saved must not remove the new
    // 40.
    PrefStore::setInt("d", 40);
    reopen();
    EXPECT_EQ(PrefStore::getInt("d"), 40);
}

// A save has returned, so another connection (another process after a crash) sees it.
TEST_F(PrefStoreTest, SaveIsOnDiskWhenItReturns) {
    PrefStore::setInt("coins", 77);
    PrefStore::setString("date", "today");
    ASSERT_TRUE(PrefStore::save());

    // The store is still open here, so the row can't owe its presence to a save made by close.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coins'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 77);
    // The statement must go first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Size and modification time to the nanosecond, enough to notice a write that leaves the size as
// it was.
struct FileStamp {
    off_t size;
    timespec mtime;
    bool operator==(const FileStamp& o) const {
        return size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};
FileStamp stamp(const fs::path& p) {
    struct stat st {};
    // A missing file gets size -1, which no real file has: two missing files compare equal, and a
    // missing one differs from an existing one.
    if (::stat(p.c_str(), &st) != 0) return {-1, {}};
    return {st.st_size, st.st_mtim};
}

TEST_F(PrefStoreTest, SaveWithNothingChangedTouchesNothing) {
    PrefStore::setInt("mute", 1);
    PrefStore::setFloat("volum", 0.5f);
    ASSERT_TRUE(PrefStore::save());
    ASSERT_EQ(PrefStore::commitCount(), 1u);
    const fs::path wal = file().string() + "-wal";
    // In write-ahead mode a commit goes to the "-wal" file and may leave the main file alone until
    // a checkpoint, so both are watched.
    const FileStamp walBefore = stamp(wal), dbBefore = stamp(file());

    // What the game does every frame: write the values the store already holds, then save.
    for (int frame = 0; frame < 100; ++frame) {
        PrefStore::setInt("mute", 1);
        PrefStore::setFloat("volum", 0.5f);
        PrefStore::deleteKey("never written");
        ASSERT_TRUE(PrefStore::save());
    }
    EXPECT_EQ(PrefStore::commitCount(), 1u);
    EXPECT_EQ(stamp(wal), walBefore);
    EXPECT_EQ(stamp(file()), dbBefore);

    // Changed and changed back before the save still counts as a change.
    PrefStore::setInt("mute", 0);
    PrefStore::setInt("mute", 1);
    ASSERT_TRUE(PrefStore::save());
    EXPECT_EQ(PrefStore::commitCount(), 2u);
    PrefStore::setFloat("volum", 0.75f);
    ASSERT_TRUE(PrefStore::save());
    EXPECT_EQ(PrefStore::commitCount(), 3u);
    // Shows that the stamp does react to a commit, which gives the equal stamps above their
    // meaning.
    EXPECT_FALSE(stamp(wal) == walBefore);
}

// A store of many entries, large enough to span several database pages.
void writeLargeStore(const fs::path& dataDir) {
    // Must be closed before a caller damages the file, and close is also what saves the entries.
    // The values alone take 400 * 100 = 40000 bytes, well past the first 4096, and "key0" is the
    // key the damage test looks for.
    PrefStore::open(dataDir);
    for (int i = 0; i < 400; ++i) PrefStore::setString("key" + std::to_string(i), std::string(100, 'x'));
    PrefStore::close();
}

void truncateTo(const fs::path& p, std::function<uintmax_t(uintmax_t)> newSize) {
    fs::resize_file(p, newSize(fs::file_size(p)));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. PrintTo makes failures show it instead of raw bytes.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dataDir, const fs::path& storeFile)> damage;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class PrefStoreDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefStoreDamageTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    PrefsTestDir dir;
    const fs::path storeFile = dir.path / "prefs.sqlite3";
    Log::setQuiet(true);
    GetParam().damage(dir.path, storeFile);
    // Noted before the open, which moves the damaged item away. A directory has no bytes to read,
    // so it is recognised later by the file inside it.
    const bool wasDirectory = fs::is_directory(storeFile);
    const std::string damagedBytes = wasDirectory ? std::string() : readWholeFile(storeFile);

    Log::startCapture();
    PrefStore::open(dir.path);
    const auto lines = Log::stopCapture();

    EXPECT_EQ(PrefStore::mode(), PrefStore::Mode::persistent);
    // The cases built from the large store did hold "key0", so its absence shows that the new
    // store took nothing over.
    EXPECT_FALSE(PrefStore::hasKey("key0"));
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("moved it aside"), std::string::npos) << lines[0];

    // The damaged file is kept, whole, under a new name that the log line gives.
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 tests for a prefix. Names with "-wal" or "-shm", SQLite's
        // companion files, are left out so that the count of one covers the main file alone.
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            aside.push_back(e.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(lines[0].find(aside[0].filename().string()), std::string::npos);
    if (wasDirectory) EXPECT_TRUE(fs::exists(aside[0] / "kept.txt"));
    else EXPECT_TRUE(readWholeFile(aside[0]) == damagedBytes) << "the file aside differs from the damaged one";

    // The new store works and stays healthy.
    PrefStore::setInt("fresh", 3);
    // The replacement goes through the same checks on this second open, so it must be a sound
    // store and cause no log line.
    PrefStore::close();
    Log::startCapture();
    PrefStore::open(dir.path);
    EXPECT_TRUE(Log::stopCapture().empty());
    EXPECT_EQ(PrefStore::getInt("fresh"), 3);
    PrefStore::close();
    Log::setQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefStoreDamageTest,
    ::testing::Values(
        DamageCase{"NotADatabase",
                   [](const fs::path&, const fs::path& f) {
                       std::string text;
                       for (int i = 0; i < 200; ++i) text += "this is not a preference store\n";
                       writeWholeFile(f, text);
                   }},
        DamageCase{"TruncatedToHalf",
                   [](const fs::path& d, const fs::path& f) {
                       writeLargeStore(d);
                       // The start of the file survives, so it still looks like a database but has
                       // lost half its content.
                       truncateTo(f, [](uintmax_t n) { return n / 2; });
                   }},
        DamageCase{"TruncatedInsideTheHeader",
                   [](const fs::path& d, const fs::path& f) {
                       writeLargeStore(d);
                       // SQLite's header takes 100 bytes, so a cut at 60 leaves it incomplete.
                       truncateTo(f, [](uintmax_t) { return 60; });
                   }},
        DamageCase{"PagesOverwritten",
                   [](const fs::path& d, const fs::path& f) {
                       writeLargeStore(d);
                       std::string bytes = readWholeFile(f);
                       // Starting at 4096 keeps the header intact, so the damage lies only in
                       // later content. A store no larger than that would come through unchanged,
                       // hence the large one.
                       for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
                       writeWholeFile(f, bytes);
                   }},
        DamageCase{"ForeignTable",
                   [](const fs::path&, const fs::path& f) {
                       sqlite3* db = nullptr;
                       sqlite3_open(f.c_str(), &db);
                       // A sound database whose table has the right name but lacks the key and
                       // value columns: the file's integrity alone doesn't make it a store.
                       sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr);
                       sqlite3_close(db);
                   }},
        // The database would take these for an empty store and write over them. (An empty file
        // is what the database makes when it creates a store: a game killed before its first
        // save leaves one, and it opens as the empty store it is.)
        DamageCase{"OneByte", [](const fs::path&, const fs::path& f) { writeWholeFile(f, "S"); }},
        DamageCase{"ShorterThanAPage", [](const fs::path&, const fs::path& f) { writeWholeFile(f, std::string(511, 'x')); }},
        DamageCase{"CannotBeOpened",
                   [](const fs::path&, const fs::path& f) {
                       // A directory under the store's name can't be opened as a database; the
                       // file inside shows that it was moved with its contents.
                       fs::create_directory(f);
                       writeWholeFile(f / "kept.txt", "x");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(PrefStoreFolder, UnwritableDataFolderKeepsProgressInMemoryAndSaysSoOnce) {
    PrefsTestDir dir;
    writeWholeFile(dir.path / "plain-file", "not a folder");
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    const fs::path dataDir = dir.path / "plain-file" / "bazaar-dash";
    Log::setQuiet(true);
    Log::startCapture();
    PrefStore::open(dataDir);
    PrefStore::setInt("acoin", 12);
    EXPECT_TRUE(PrefStore::save());
    PrefStore::setInt("acoin", 13);
    EXPECT_TRUE(PrefStore::save());
    const auto lines = Log::stopCapture();

    EXPECT_EQ(PrefStore::mode(), PrefStore::Mode::memoryOnly);
    EXPECT_EQ(PrefStore::getInt("acoin"), 13);
    // One line covers the open and both saves, so saving in memory adds no warning of its own.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dataDir.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("memory only"), std::string::npos) << lines[0];
    PrefStore::close();
    // Memory-only entries end with close; nothing carries over to the next open.
    EXPECT_FALSE(PrefStore::hasKey("acoin"));
    Log::setQuiet(false);
}

// A data folder whose path is longer than the database opens: one line that says so, and no
// word of a file to move aside, as there is none.
TEST(PrefStoreFolder, APathTooLongForTheDatabaseSaysSo) {
    PrefsTestDir dir;
    fs::path dataDir = dir.path;
    // Nine names of 60 characters with their separators add 9 * 61 = 549 bytes, past the 512
    // limit, while each name stays short enough for common file systems.
    for (int i = 0; i < 9; ++i) dataDir /= std::string(60, 'd');
    Log::setQuiet(true);
    Log::startCapture();
    PrefStore::open(dataDir);
    const auto lines = Log::stopCapture();
    Log::setQuiet(false);
    EXPECT_EQ(PrefStore::mode(), PrefStore::Mode::memoryOnly);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bytes long; the database opens paths shorter than 512 bytes"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("moved aside"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("left as it is"), std::string::npos) << lines[0];
    PrefStore::close();
}

TEST(PrefStoreFolder, EmptyPathIsMemoryOnlyAndSilent) {
    // The capture runs until after close, so open, save and close must all stay silent.
    Log::startCapture();
    PrefStore::open({});
    PrefStore::setString("k", "v");
    EXPECT_TRUE(PrefStore::save());
    EXPECT_EQ(PrefStore::getString("k"), "v");
    PrefStore::close();
    EXPECT_TRUE(Log::stopCapture().empty());
}

TEST(PrefStoreFolder, MissingFolderIsCreated) {
    PrefsTestDir dir;
    // Two levels are missing, so creating only the last folder would not be enough.
    const fs::path dataDir = dir.path / "a" / "b";
    PrefStore::open(dataDir);
    EXPECT_EQ(PrefStore::mode(), PrefStore::Mode::persistent);
    EXPECT_TRUE(fs::exists(dataDir / "prefs.sqlite3"));  // created at open, before any save
    PrefStore::close();
}

} // namespace
