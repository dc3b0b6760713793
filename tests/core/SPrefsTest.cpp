/*
 * Runs SPrefs against a PrefStore in a test directory and checks what is written, what reads back
 * and what is refused. SPrefs turns a value into text, enciphers it and files it under a hashed
 * key; the tests work out that key themselves, so they can inspect or replace the raw entry
 * underneath. The fixture loads the cipher settings once for the suite, then sets a fixed device
 * id and opens the store for each test.
 */
#include "core/SPrefs.h"

#include "../platform/prefs/PrefsTestDir.h"
#include "core/SaveKeys.h"
#include "core/StoreSettings.h"
#include "log/Log.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <cmath>
#include <limits>
#include <locale>

// Reaches the store's private encoding helpers.
class SPrefsTestAccess {
public:
    // The result depends on the current device id as well as on the key, so work it out while the
    // intended id is set.
    static std::string storageKey(std::string_view key) {
        const auto k = SPrefs::md5(key);
        return {k.begin(), k.end()};
    }
};

namespace {

constexpr int32_t intMin = std::numeric_limits<int32_t>::min();
constexpr int32_t intMax = std::numeric_limits<int32_t>::max();

class SPrefsTest : public ::testing::Test {
protected:
    PrefsTestDir dir;

    // Runs once, before the first test. It loads the settings from the source tree because the
    // pinned stored values hold only for the key and iv kept there.
    static void SetUpTestSuite() {
        std::string error;
        const auto settings = StoreSettings::load(BD_SOURCE_CONTENT_DIR, error);
        ASSERT_TRUE(settings) << error;
        SPrefs::configure(*settings);
    }
    // A fixed id makes the storage keys the same on every machine; the pinned key below relies on
    // it.
    void SetUp() override {
        DeviceId::setForTest("test-device");
        PrefStore::open(dir.path);
    }
    void TearDown() override { PrefStore::close(); }
    // Closes and opens the store on the same directory, as a restart would, so that later reads
    // test what was kept.
    void reopen() {
        PrefStore::close();
        PrefStore::open(dir.path);
    }
    // The fallback contains characters that base64 does not use, so a missing entry cannot pass
    // for a stored value.
    static std::string stored(std::string_view key) {
        return PrefStore::getString(SPrefsTestAccess::storageKey(key), "<no entry>");
    }
};

// The saved format, pinned with values worked out independently (md5sum; iconv -t utf-16le |
// openssl enc -des-cbc | base64, with the key and iv of content/settings.json). A change in the
// encoding or in the settings would make every player's progress unreadable.
TEST_F(SPrefsTest, EntriesAreFiledAndEncipheredInTheSavedFormat) {
    EXPECT_EQ(SPrefsTestAccess::storageKey("acoin"), "f10de3253dff990fd6fdf0765c2de229");

    struct Case {
        const char* key;
        std::function<void()> write;
        const char* storedValue;
    };
    // The lengths follow from the text: UTF-16 takes two bytes per digit and the padding adds at
    // least one byte. "1234" is 8 bytes, padded to 16, which makes 24 base64 characters; "0.5" is
    // 6 bytes, padded to 8, which makes 12.
    const Case cases[] = {
        {"acoin", [] { SPrefs::SetInt("acoin", 1234); }, "whOCPTRa/S7AiMhelCp9Hw=="},
        {"min", [] { SPrefs::SetInt("min", intMin); }, "CSeHDP4TR57jt7GwZvT2+2dvGNCNbYY0"},
        {"volum", [] { SPrefs::SetFloat("volum", 0.5f); }, "t4QOZxYdNws="},
        {"empty", [] { SPrefs::SetString("empty", ""); }, "5nH7KGOPc1s="},  // one block of padding
        {"word", [] { SPrefs::SetString("word", "1 День"); }, "ZGbp6mTivwYeNP67wttRFQ=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.write();
        EXPECT_EQ(stored(c.key), c.storedValue);
        EXPECT_FALSE(PrefStore::hasKey(c.key));  // never under the caller's own key
    }
    // An entry that exists returns its own text, even an empty one, and not the default.
    EXPECT_EQ(SPrefs::GetString("empty", "default"), "");
}

TEST_F(SPrefsTest, ValuesRoundTripThroughTheStore) {
    const int32_t ints[] = {0, 1, -1, 42, -123456, intMax, intMin};
    // None of these needs more than seven significant digits, which is why exact equality can be
    // asked for below.
    const float floats[] = {0.0f, 0.5f, -0.25f, 1.0f, 0.1f, 0.7f, 123.456f, -1234567.0f, 1e-10f, 3e38f};
    // The snake takes two UTF-16 units, and the 100 letters spread over many cipher blocks.
    const std::string texts[] = {"", "a", "1 День", "snake 🐍", std::string(100, 'z'), "tab\tand\nline"};
    for (size_t i = 0; i < std::size(ints); ++i) SPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) SPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i) SPrefs::SetString("t" + std::to_string(i), texts[i]);
    SPrefs::Save();
    reopen();
    // The defaults 99 and "x" are not among the written values, so a failed read cannot pass as a
    // good one.
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(SPrefs::GetInt("i" + std::to_string(i), 99), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(SPrefs::GetFloat("f" + std::to_string(i), 99), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(SPrefs::GetString("t" + std::to_string(i), "x"), texts[i]);

    // Seven significant digits: close, not exact, for a float that needs more.
    SPrefs::SetFloat("pi", 3.14159265f);
    EXPECT_EQ(SPrefs::GetString("pi"), "3.141593");
    EXPECT_NEAR(SPrefs::GetFloat("pi"), 3.14159265f, 1e-6f);
}

TEST_F(SPrefsTest, AbsentKeysReadTheDefault) {
    EXPECT_FALSE(SPrefs::HasKey("acoin"));
    EXPECT_EQ(SPrefs::GetInt("acoin"), 0);
    EXPECT_EQ(SPrefs::GetInt("acoin", 7), 7);
    EXPECT_EQ(SPrefs::GetFloat("acoin"), 0.0f);
    EXPECT_EQ(SPrefs::GetString("acoin"), "");
    // The catalogue carries each reader's default.
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::Dist), 2);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::UQuality), 1);
    EXPECT_EQ(SPrefs::GetFloat(SaveKeys::volum), 1.0f);
    // Written through the catalogue key and read by plain name: both reach one entry. The value 1
    // differs from the default of 2.
    SPrefs::SetInt(SaveKeys::Dist, 1);
    EXPECT_EQ(SPrefs::GetInt("Dist"), 1);
    EXPECT_TRUE(SPrefs::HasKey(SaveKeys::Dist));
}

// A number is kept as plain decimal text with no type beside it, so whether the other reader
// accepts it depends on that text alone.
TEST_F(SPrefsTest, NumbersCrossBetweenIntAndFloat) {
    SPrefs::SetInt("n", 7);
    EXPECT_EQ(SPrefs::GetFloat("n", 99), 7.0f);
    SPrefs::SetInt("n", intMin);
    // A float holds -2^31 exactly, so equality is a fair test here.
    EXPECT_EQ(SPrefs::GetFloat("n", 99), -2147483648.0f);
    SPrefs::SetFloat("n", 2.5f);
    EXPECT_EQ(SPrefs::GetInt("n", 99), 99);  // a fraction is not an integer
    SPrefs::SetFloat("n", 3.0f);
    EXPECT_EQ(SPrefs::GetInt("n", 99), 3);   // written "3"
    SPrefs::SetInt("n", 5);
    EXPECT_EQ(SPrefs::GetString("n"), "5");
}

TEST_F(SPrefsTest, IntegerReaderAcceptsBlanksAndASignOnly) {
    const std::pair<const char*, int32_t> good[] = {
        {"42", 42}, {" 42 ", 42}, {"\t-8\n", -8}, {"+7", 7}, {"-0", 0}, {"007", 7},
        {"2147483647", intMax}, {"-2147483648", intMin},
    };
    for (const auto& [text, value] : good) {
        // SetString puts arbitrary text where the number reader will look, which is how the parser
        // is fed directly.
        SPrefs::SetString("n", text);
        EXPECT_EQ(SPrefs::GetInt("n", 99), value) << '"' << text << '"';
    }
    // 2147483648 and -2147483649 lie one past either end of the range: they are refused, not
    // wrapped or clamped. The last entry is an Arabic-Indic three, since only ASCII digits count.
    const char* bad[] = {"", " ", "+", "-", "+-1", "2147483648", "-2147483649", "1,000", "1.0", "1e3",
                         "0x10", "1 2", "٣"};
    for (const char* text : bad) {
        SPrefs::SetString("n", text);
        EXPECT_EQ(SPrefs::GetInt("n", 99), 99) << '"' << text << '"';
        // HasKey reports that the entry exists, not that it can be read as a number.
        EXPECT_TRUE(SPrefs::HasKey("n"));
    }
}

TEST_F(SPrefsTest, FloatReaderAcceptsSignsExponentsAndGroupCommas) {
    const std::pair<const char*, float> good[] = {
        {"0.5", 0.5f}, {" 0.5 ", 0.5f}, {"+2", 2.0f}, {"-1e3", -1000.0f}, {"1E-2", 0.01f}, {"2.5e+1", 25.0f},
        {".5", 0.5f}, {"5.", 5.0f}, {"1,000.5", 1000.5f}, {"1,234,567", 1234567.0f},
        {"0,5", 5.0f},  // a comma only ever groups digits: never a decimal point
    };
    for (const auto& [text, value] : good) {
        SPrefs::SetString("f", text);
        EXPECT_EQ(SPrefs::GetFloat("f", 99), value) << '"' << text << '"';
    }
    // A comma needs a digit before it and may not follow the decimal point, so ",5" and "1.5,0"
    // fail. 1e39 is beyond the largest float, about 3.4e38, and gives the default instead of
    // infinity.
    const char* bad[] = {"", "abc", "1.2.3", "1e", "1e+", "--1", "+-1", "1 2", ",5", "1.5,0", "0x10", "1e39", "."};
    for (const char* text : bad) {
        SPrefs::SetString("f", text);
        EXPECT_EQ(SPrefs::GetFloat("f", 99), 99.0f) << '"' << text << '"';
    }
}

TEST_F(SPrefsTest, FloatFormIsTheSameUnderADecimalCommaLocale) {
    const char* name = "de_DE.UTF-8";
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " is missing: run scripts/setup-deps";
    // Setting the global locale returns the one it replaces, which is kept to be put back below.
    const std::locale previous = std::locale::global(std::locale(name));
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");  // the test means something

    // Results are gathered while the comma locale is in force and compared after it has been
    // replaced, so a value is both written and read under it.
    SPrefs::SetFloat("volum", 0.5f);
    const std::string storedUnderDe = stored("volum");
    const std::string textUnderDe = SPrefs::GetString("volum");
    const float readUnderDe = SPrefs::GetFloat("volum");
    SPrefs::SetString("group", "1,000.25");
    const float groupedUnderDe = SPrefs::GetFloat("group");

    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(textUnderDe, "0.5");
    // The same stored text as the format test pins for 0.5.
    EXPECT_EQ(storedUnderDe, "t4QOZxYdNws=");
    EXPECT_EQ(readUnderDe, 0.5f);
    EXPECT_EQ(groupedUnderDe, 1000.25f);
    // The entry written under the comma locale also reads correctly under the "C" locale.
    EXPECT_EQ(SPrefs::GetFloat("volum"), 0.5f);
}

// A hand-edited entry: every changed or missing character makes a number read as the default,
// the entry stays where it is and HasKey stays true. (A text has no such guard: without a check
// value a change in an early block still deciphers, to other text.)
TEST_F(SPrefsTest, AlteredEntryReadsAsTheDefault) {
    SPrefs::SetInt("acoin", 1234);      // one block: 24 characters
    SPrefs::SetInt("ihs", intMin);      // three blocks: 32 characters
    // Eleven data characters carry 66 bits for 8 bytes, so changing the last one may touch only
    // the two spare bits; that must be refused too.
    SPrefs::SetFloat("volum", 0.5f);    // 12 characters, last data character has unused bits
    for (const char* key : {"acoin", "ihs", "volum"}) {
        const std::string storageKey = SPrefsTestAccess::storageKey(key);
        const std::string original = stored(key);
        std::vector<std::string> altered;
        // Each position yields four variants: two changed characters, one missing and one cut.
        // With the two added after the loop, the 24 characters of "acoin" make 98 cases.
        for (size_t i = 0; i < original.size(); ++i) {
            for (char delta : {1, 2}) {
                std::string s = original;
                // A shift may stay within the base64 alphabet ('A' to 'B') or leave it ('9' to
                // ':'), so both the decoder and the decipherer are tried. Padding turns into a
                // data character instead.
                s[i] = s[i] == '=' ? 'A' : static_cast<char>(s[i] + delta == '=' ? s[i] + delta + 1 : s[i] + delta);
                altered.push_back(s);
            }
            altered.push_back(original.substr(0, i) + original.substr(i + 1));  // one character missing
            altered.push_back(original.substr(0, i));                            // cut short
        }
        // Four extra characters keep the length a multiple of four, so a check of the length alone
        // would not catch them.
        altered.push_back(original + "AAAA");
        altered.push_back(" " + original);
        for (const auto& s : altered) {
            SCOPED_TRACE(std::string(key) + " stored as \"" + s + "\"");
            // Goes straight to PrefStore, since SPrefs would encipher the altered text again.
            PrefStore::setString(storageKey, s);
            EXPECT_EQ(SPrefs::GetInt(key, -99), -99);
            EXPECT_EQ(SPrefs::GetFloat(key, -99), -99.0f);
            EXPECT_TRUE(SPrefs::HasKey(key));
            // A failed read must neither repair nor remove the entry.
            EXPECT_EQ(PrefStore::getString(storageKey), s);  // left as it was
        }
        // An entry of another type under the storage key is unreadable too.
        PrefStore::setInt(storageKey, 5);
        // A plain integer in the store is not taken as the value, although 5 would be a valid
        // number.
        EXPECT_EQ(SPrefs::GetInt(key, -99), -99);
        EXPECT_TRUE(SPrefs::HasKey(key));
    }
}

// The same store copied to another device: every encrypted entry is out of reach, the daily
// gift's plain entries still read.
TEST_F(SPrefsTest, AnotherDeviceSeesNoEncryptedEntry) {
    SPrefs::SetInt(SaveKeys::acoin, 500);
    SPrefs::SetFloat(SaveKeys::volum, 0.25f);
    // These two are written by plain name, past SPrefs, so nothing about them depends on the
    // device.
    PrefStore::setInt(SaveKeys::DaysCount.name, 3);
    PrefStore::setString(SaveKeys::LastGiftDateTime.name, "Monday, 1 January 2024");
    const std::string onA = SPrefsTestAccess::storageKey("acoin");
    SPrefs::Save();
    PrefStore::close();

    DeviceId::setForTest("another-device");
    PrefStore::open(dir.path);
    EXPECT_NE(SPrefsTestAccess::storageKey("acoin"), onA);
    // Unlike an altered entry, this one is not found at all: the other id leads to another storage
    // key, so HasKey is false as well.
    EXPECT_FALSE(SPrefs::HasKey(SaveKeys::acoin));
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 0);
    EXPECT_EQ(SPrefs::GetFloat(SaveKeys::volum), 1.0f);
    EXPECT_EQ(PrefStore::getInt(SaveKeys::DaysCount.name), 3);
    EXPECT_EQ(PrefStore::getString(SaveKeys::LastGiftDateTime.name), "Monday, 1 January 2024");

    DeviceId::setForTest("test-device");  // back home, all still there
    // The id changed while the store stayed open, so the storage key has to follow the current id
    // and must not be fixed when the store opens.
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 500);
}

TEST_F(SPrefsTest, KeysDifferingInCaseAreDifferentEntries) {
    SPrefs::SetInt("acoin", 1);
    SPrefs::SetInt("Acoin", 2);
    SPrefs::SetInt("ACOIN", 3);
    EXPECT_EQ(SPrefs::GetInt("acoin"), 1);
    EXPECT_EQ(SPrefs::GetInt("Acoin"), 2);
    EXPECT_EQ(SPrefs::GetInt("ACOIN"), 3);
    // A spelling that was never written finds nothing, so lookups do not fold case.
    EXPECT_FALSE(SPrefs::HasKey("aCoin"));
}

TEST_F(SPrefsTest, DeleteKeyRemovesOneEntryAndDeleteAllEveryEntry) {
    SPrefs::SetInt("acoin", 10);
    SPrefs::SetInt("abook", 20);
    PrefStore::setInt(SaveKeys::DaysCount.name, 2);
    PrefStore::setString(SaveKeys::LastGiftDateTime.name, "yesterday");
    SPrefs::DeleteKey("acoin");
    // Checked before and after reopening: the removal takes effect at once and also survives a
    // save.
    EXPECT_FALSE(SPrefs::HasKey("acoin"));
    EXPECT_EQ(SPrefs::GetInt("abook"), 20);
    SPrefs::Save();
    reopen();
    EXPECT_FALSE(SPrefs::HasKey("acoin"));
    EXPECT_EQ(SPrefs::GetInt("abook"), 20);

    // DeleteAll also clears the plain entries that were written past SPrefs, so nothing in this
    // store outlives it.
    SPrefs::DeleteAll();
    SPrefs::Save();
    reopen();
    EXPECT_FALSE(SPrefs::HasKey("abook"));
    EXPECT_FALSE(PrefStore::hasKey(SaveKeys::DaysCount.name));
    EXPECT_FALSE(PrefStore::hasKey(SaveKeys::LastGiftDateTime.name));
}

} // namespace
