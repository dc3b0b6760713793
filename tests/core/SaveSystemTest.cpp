/*
 * Starts the saved state in temporary folders, once with the source tree's settings and then with
 * a table of spoilt ones. The good case starts, writes, closes and starts again on the same data
 * folder to read the value back. The bad cases share one loop that builds a content folder for
 * each row, expects the start to be refused, and checks the error text and the disk.
 */
#include "core/SaveSystem.h"

#include "../platform/prefs/PrefsTestDir.h"
#include "core/SPrefs.h"
#include "core/StoreSettings.h"
#include "log/Log.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(SaveSystem, StartsWithTheGamesSettingsAndOpensTheStore) {
    PrefsTestDir dir;
    std::string error;
    ASSERT_TRUE(SaveSystem::start(dir.path / "data", BD_SOURCE_CONTENT_DIR, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(PrefStore::mode(), PrefStore::Mode::persistent);
    EXPECT_EQ(DeviceId::get().size(), 64u);
    // No save is called before the close, so the 5 must be in the data folder by the time close
    // returns.
    SPrefs::SetInt("acoin", 5);
    PrefStore::close();  // what the engine does at quit
    ASSERT_TRUE(SaveSystem::start(dir.path / "data", BD_SOURCE_CONTENT_DIR, error)) << error;
    EXPECT_EQ(SPrefs::GetInt("acoin"), 5);
    PrefStore::close();
}

TEST(SaveSystem, MissingOrMalformedSettingsAreAClearError) {
    struct Case {
        const char* name;
        const char* text;      // nullptr: no file at all
        const char* complaint; // part of the sentence the player sees
    };
    // From the fourth row on, one field is wrong and the others are well formed, so the complaint
    // can only be about that field: the short key has 15 digits, the non-hex one has 16 characters
    // ending in g.
    const Case cases[] = {
        {"missing file", nullptr, "cannot be read"},
        {"not JSON", "{ \"secretKey\": ", "not valid JSON"},
        {"not an object", "[1, 2]", "one JSON object"},
        {"no secretKey", R"({"key": "811d5f15e5244ead", "iv": "c6bd4849849e5a49"})", "\"secretKey\" is missing"},
        {"secretKey of 5", R"({"secretKey": "zafra", "key": "811d5f15e5244ead", "iv": "c6bd4849849e5a49"})", "6 Latin letters"},
        {"secretKey with a digit", R"({"secretKey": "zafra1", "key": "811d5f15e5244ead", "iv": "c6bd4849849e5a49"})", "6 Latin letters"},
        {"key a number", R"({"secretKey": "zafran", "key": 12, "iv": "c6bd4849849e5a49"})", "\"key\" must be a text"},
        {"key too short", R"({"secretKey": "zafran", "key": "811d5f15e5244ea", "iv": "c6bd4849849e5a49"})", "16 hexadecimal"},
        {"key not hex", R"({"secretKey": "zafran", "key": "811d5f15e5244eag", "iv": "c6bd4849849e5a49"})", "16 hexadecimal"},
        {"weak key", R"({"secretKey": "zafran", "key": "0101010101010101", "iv": "c6bd4849849e5a49"})", "weak"},
        {"no iv", R"({"secretKey": "zafran", "key": "811d5f15e5244ead"})", "\"iv\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so a data folder left by one case cannot upset the check of
        // the next.
        PrefsTestDir dir;
        const fs::path content = dir.path / "content";
        fs::create_directory(content);
        if (c.text) writeWholeFile(content / "settings.json", c.text);
        std::string error;
        EXPECT_FALSE(SaveSystem::start(dir.path / "data", content, error));
        EXPECT_NE(error.find((content / "settings.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(dir.path / "data"));  // nothing opened
    }
}

} // namespace
