#include "prefs/DeviceId.h"

#include "PrefsTestDir.h"
#include "log/Log.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

bool isLowercaseHex64(const std::string& s) {
    // The length has to be tested as well: an empty string has no character outside the set
    // either, and would pass the search alone. 64 digits are the 32 bytes of a SHA-256 result in
    // hex.
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Every file under the folder, read whole, joined.
std::string everythingIn(const fs::path& dir) {
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) all += readWholeFile(e.path());
    return all;
}

constexpr const char* machineId = "0123456789abcdef0123456789abcdef";

TEST(DeviceId, IsTheAppsHmacOfTheMachineIdAndNeverTheIdItself) {
    PrefsTestDir dir;
    const fs::path machineIdFile = dir.path / "machine-id";
    writeWholeFile(machineIdFile, std::string(machineId) + "\n");
    const fs::path dataDir = dir.path / "data";

    Log::startCapture();
    DeviceId::init(dataDir, machineIdFile);
    const auto lines = Log::stopCapture();
    // HMAC-SHA256 under the app's key, worked out independently with openssl dgst -hmac.
    EXPECT_EQ(DeviceId::get(), "eadeb782a8e48f676d647a4fc57b4612296ab64b0aceaacad5dec86c019ff2c8");

    // The same on the next launch, with or without the line break.
    writeWholeFile(machineIdFile, machineId);
    DeviceId::init(dataDir, machineIdFile);
    EXPECT_EQ(DeviceId::get(), "eadeb782a8e48f676d647a4fc57b4612296ab64b0aceaacad5dec86c019ff2c8");

    // Nothing kept, nothing said.
    EXPECT_TRUE(lines.empty());
    // The folder may be absent when nothing had to be kept, and the directory iterator in
    // everythingIn throws on a missing folder.
    if (fs::exists(dataDir)) {
        EXPECT_EQ(everythingIn(dataDir).find(machineId), std::string::npos);
    }

    // Another machine's folder gets another identifier.
    writeWholeFile(machineIdFile, "fedcba9876543210fedcba9876543210");
    DeviceId::init(dir.path / "other-data", machineIdFile);
    EXPECT_TRUE(isLowercaseHex64(DeviceId::get()));
    EXPECT_NE(DeviceId::get(), "eadeb782a8e48f676d647a4fc57b4612296ab64b0aceaacad5dec86c019ff2c8");
}

// Without a machine id: a random identifier made once and kept in the data folder.
TEST(DeviceId, WithoutAMachineIdARandomOneIsKeptInTheDataFolder) {
    PrefsTestDir dir;
    const fs::path none = dir.path / "no-machine-id";
    const fs::path uninitialised = dir.path / "machine-id";
    // This file exists but holds a word instead of an id, so it must be treated like the missing
    // one.
    writeWholeFile(uninitialised, "uninitialized\n");

    DeviceId::init(dir.path / "one", none);
    const std::string first = DeviceId::get();
    EXPECT_TRUE(isLowercaseHex64(first)) << first;
    // Same data folder, other kind of missing id: the identifier has to come from the folder, not
    // be made again.
    DeviceId::init(dir.path / "one", uninitialised);
    EXPECT_EQ(DeviceId::get(), first);

    // A new folder gives a new value, which shows that the fallback is not a constant.
    DeviceId::init(dir.path / "two", none);
    EXPECT_TRUE(isLowercaseHex64(DeviceId::get()));
    EXPECT_NE(DeviceId::get(), first);
}

TEST(DeviceId, DamagedKeptIdentifierIsReplacedAndKeptAside) {
    PrefsTestDir dir;
    writeWholeFile(dir.path / "device-id", "not an identifier");
    Log::setQuiet(true);
    Log::startCapture();
    DeviceId::init(dir.path, dir.path / "no-machine-id");
    const auto lines = Log::stopCapture();
    Log::setQuiet(false);
    const std::string made = DeviceId::get();
    EXPECT_TRUE(isLowercaseHex64(made));
    EXPECT_EQ(lines.size(), 1u);
    // A replacement that was not written back would come out different here, as it is random.
    DeviceId::init(dir.path, dir.path / "no-machine-id");
    EXPECT_EQ(DeviceId::get(), made);
    bool keptAside = false;
    // Only the start of the new name is known, so the folder is searched for it, and the content
    // proves that the damaged text was kept.
    for (const auto& e : fs::directory_iterator(dir.path))
        keptAside |= e.path().filename().string().rfind("device-id.damaged-", 0) == 0 &&
                     readWholeFile(e.path()) == "not an identifier";
    EXPECT_TRUE(keptAside);
}

TEST(DeviceId, UnwritableDataFolderGivesASessionIdentifierAndSaysSo) {
    PrefsTestDir dir;
    writeWholeFile(dir.path / "plain-file", "x");
    Log::setQuiet(true);
    Log::startCapture();
    // A regular file stands where a parent folder is needed, so the data folder cannot be created
    // even by root, whom permission bits would not stop.
    DeviceId::init(dir.path / "plain-file" / "data", dir.path / "no-machine-id");
    const auto lines = Log::stopCapture();
    Log::setQuiet(false);
    EXPECT_TRUE(isLowercaseHex64(DeviceId::get()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("this session only"), std::string::npos) << lines[0];
}

// On a machine without a machine id the identifier cannot be made again: a second copy beside
// the first keeps the saved progress readable when the first is lost or damaged, and the log
// says which was used.
TEST(DeviceId, ASecondCopyStandsInForALostOrDamagedFirst) {
    const std::string id(64, 'a'), other(64, 'b');
    struct Case {
        const char* name;
        const char* first;  // null: no file
        const char* copy;
        std::string uses;   // empty: a new one
        const char* says;   // null: nothing
    };
    const std::string a = id + "\n", b = other + "\n";
    const Case cases[] = {
        {"first damaged", "not an identifier", a.c_str(), id, "is damaged (kept it as device-id.damaged-"},
        {"first missing", nullptr, a.c_str(), id, "is missing: used its copy in"},
        {"first cut short", "aaaa", a.c_str(), id, "used its copy"},
        {"copy missing", a.c_str(), nullptr, id, nullptr},
        {"copy damaged", a.c_str(), "xx", id, "copy in"},
        {"copy of another", a.c_str(), b.c_str(), id, "holds another identifier"},
        {"both damaged", "x", "y", "", "its copy is damaged too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTestDir dir;
        if (c.first) writeWholeFile(dir.path / "device-id", c.first);
        if (c.copy) writeWholeFile(dir.path / "device-id.copy", c.copy);
        Log::setQuiet(true);
        Log::startCapture();
        DeviceId::init(dir.path, dir.path / "no-machine-id");
        const auto lines = Log::stopCapture();
        Log::setQuiet(false);
        const std::string used = DeviceId::get();
        if (!c.uses.empty()) EXPECT_EQ(used, c.uses);
        else EXPECT_TRUE(isLowercaseHex64(used) && used != id && used != other) << used;
        if (c.says) {
            ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
        }
        // Both hold the identifier used from now on, and the next launch uses it silently.
        EXPECT_EQ(readWholeFile(dir.path / "device-id"), used + "\n");
        EXPECT_EQ(readWholeFile(dir.path / "device-id.copy"), used + "\n");
        Log::startCapture();
        DeviceId::init(dir.path, dir.path / "no-machine-id");
        EXPECT_TRUE(Log::stopCapture().empty());
        EXPECT_EQ(DeviceId::get(), used);
    }
}

} // namespace
