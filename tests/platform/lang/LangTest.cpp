/*
 * Checks the language code from the bottom up: plural rules parsed from their header text,
 * compiled catalogues read from bytes, then the lookup that joins them with digits, the fallback
 * to English and the choice of a language. The lookup tests run on a temporary folder with the
 * build's English catalogue and a small one named xa. Lang's state is shared by the whole process,
 * so a test of it first creates the helper that resets and loads it, and the helper's end clears
 * it again. The msgfmt program must be installed, because xa is compiled while the tests run.
 */
#include <cstdlib>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "lang/Catalog.h"
#include "lang/Lang.h"
#include "lang/PluralRule.h"

namespace fs = std::filesystem;

namespace {

// The last two digits decide from 3 up: 103 leaves 3 and gives form 3, 111 leaves 11 and gives
// form 4, and 101 leaves 1, which no range takes, so it gives form 5.
constexpr const char* kArabicRule =
    "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;";
// 21 ends in 1 and gives form 0, while 11 is excluded by its last two digits and falls to form 2.
// In the same way 22 gives form 1 but 12 gives form 2.
constexpr const char* kRussianRule =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";

// A folder of catalogues as the build lays them out: the build's English and the small test
// catalogue compiled as "xa" by gettext's own msgfmt.
class Catalogues {
public:
    Catalogues() {
        const fs::path en = fs::path(BD_LANG_DIR) / "locale/en/LC_MESSAGES/bazaar-dash.mo";
        fs::create_directories(dir_.path() / "locale/en/LC_MESSAGES");
        fs::copy_file(en, dir_.path() / "locale/en/LC_MESSAGES/bazaar-dash.mo");
        fs::create_directories(dir_.path() / "locale/xa/LC_MESSAGES");
        // The paths are put in single quotes so that a space in one does not split it into two
        // arguments for the shell.
        const std::string cmd = "msgfmt -o '" + (dir_.path() / "locale/xa/LC_MESSAGES/bazaar-dash.mo").string() + "' '" +
                                BD_TEST_FIXTURES + "/lang/xa.po'";
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow. If msgfmt fails, the count of loaded catalogues below fails
        // as well.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Lang::reset();
        EXPECT_EQ(Lang::loadCatalogs(locale()), 2);
    }
    // The body runs before dir_ is destroyed, so Lang lets go of its catalogues while the folder
    // still exists.
    ~Catalogues() { Lang::reset(); }
    fs::path locale() const { return dir_.path() / "locale"; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};

}  // namespace

TEST(PluralRule, PicksTheFormOfEachCount) {
    struct Case {
        const char* rule;
        std::map<std::uint64_t, int> forms;
    };
    // In the last two rows, n*3 for n=1 is 3, past the two forms, so the last form, 1, is given.
    // For n=3, n/0 counts as 0 and its negation as 1, and the product of the two comparisons adds
    // 1, which makes 2.
    const Case cases[] = {
        {kArabicRule, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {101, 5}, {103, 3}, {111, 4}}},
        {kRussianRule, {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {25, 2}, {111, 2}}},
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {7, 0}}},
        // a rule that answers past its count gives the last form; a division by zero gives 0
        {"nplurals=2; plural=n*3;", {{0, 0}, {1, 1}, {5, 1}}},
        {"nplurals=3; plural=!(n/0) + (n>=2)*(n<=4);", {{1, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        PluralRule r;
        std::string error;
        ASSERT_TRUE(r.parse(c.rule, error)) << c.rule << ": " << error;
        for (const auto& [n, form] : c.forms) EXPECT_EQ(r.form(n), form) << c.rule << " n=" << n;
    }
}

TEST(PluralRule, RefusesWhatDoesNotRead) {
    // In order: no count of forms, a count of zero, an operator without its right side, an open
    // bracket, a question mark without its colon, no rule at all, and something left over after
    // the expression.
    for (const char* bad : {"plural=n != 1;", "nplurals=0; plural=0;", "nplurals=2; plural=n !=;", "nplurals=2; plural=(n;",
                            "nplurals=2; plural=n ? 1;", "nplurals=2;", "nplurals=2; plural=n x 1;"}) {
        PluralRule r;
        std::string error;
        EXPECT_FALSE(r.parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(r.form(1), 0) << "the rule stays English's after " << bad;
        EXPECT_EQ(r.form(5), 1) << bad;
    }
}

TEST(Catalog, RefusesDamagedFiles) {
    std::ifstream in(fs::path(BD_LANG_DIR) / "locale/en/LC_MESSAGES/bazaar-dash.mo", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A .mo file opens with seven 32-bit fields, 28 bytes in all, so a longer file has the whole
    // header that the edits below change.
    ASSERT_GT(good.size(), 28u);
    Catalog c;
    std::string error;
    // The same Catalog takes the good file first, so the empty size and the failed find below show
    // that a refused read also drops what was there before.
    ASSERT_TRUE(c.read(good, "en", error)) << error;
    EXPECT_EQ(c.header("Language"), "en");
    ASSERT_NE(c.find("compleit"), nullptr);

    std::string badMagic = good;
    badMagic[0] = 'x';
    std::string pastEnd = good;
    // In a little-endian file these are the two low bytes of the offset, which becomes at least
    // 65535 and points past the end of a small file.
    pastEnd[12] = '\xff';  // the source table's offset
    pastEnd[13] = '\xff';
    // The header and tables still describe the full length, so the last strings now reach beyond
    // the bytes that are left.
    std::string cut = good.substr(0, good.size() - 40);
    for (const auto& [name, bytes] : std::map<std::string, std::string>{
             {"short", good.substr(0, 20)}, {"magic", badMagic}, {"table", pastEnd}, {"cut", cut}}) {
        // Cleared so that the message checked next can only come from this read; the name passed
        // in must stand at its front.
        error.clear();
        EXPECT_FALSE(c.read(bytes, name, error)) << name;
        EXPECT_NE(error.find(name + ": "), std::string::npos) << error;
        EXPECT_EQ(c.size(), 0u) << name;
        EXPECT_EQ(c.find("compleit"), nullptr) << name;
    }
    EXPECT_FALSE(c.load("/nonexistent/bazaar-dash.mo", error));
}

TEST(Lang, ShowsEachTextInTheLanguage) {
    Catalogues cat;
    struct Case {
        const char* language;
        const char* source;
        const char* shown;
    };
    // The empty source has to stay empty: gettext keeps a catalogue's header under the empty
    // msgid, and that must not be shown as a text. The table ends on xa, which the checks after
    // the loop rely on.
    const Case cases[] = {
        // English: the game's own texts, with their typos mended
        {"en", "PLAY", "PLAY"},
        {"en", "1 День", "Day 1"},
        {"en", "7 День", "Day 7"},
        {"en", "100 GOlD", "100 GOLD"},
        {"en", "Upgrede 750", "Upgrade 750"},
        {"en", "Upgrede 2 500", "Upgrade 2 500"},
        {"en", "compleit", "complete"},
        {"en", "Best 1200", "Best 1200"},
        {"en", "", ""},
        // whole texts, then by shape with the numbers in the language's digits and plural form
        {"xa", "PLAY", "العب"},
        {"xa", "1200", "١٢٠٠"},
        {"xa", "Collect 0 flutes", "zero ٠"},
        {"xa", "Collect 1 flutes", "one ١"},
        {"xa", "Collect 2 flutes", "two ٢"},
        {"xa", "Collect 3 flutes", "few ٣"},
        {"xa", "Collect 11 flutes", "many ١١"},
        {"xa", "Collect 100 flutes", "other ١٠٠"},
        // missing from the language: English's, in the language's digits
        {"xa", "Upgrede 750", "Upgrade ٧٥٠"},
        {"xa", "Settings", "Settings"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Lang::use(c.language));
        EXPECT_EQ(Lang::text(c.source), c.shown) << c.language << ": " << c.source;
    }
    // An unknown language is refused and the current one stays, here xa from the last row.
    EXPECT_FALSE(Lang::use("zz"));
    EXPECT_EQ(Lang::current(), "xa");
    EXPECT_TRUE(Lang::rightToLeft());
    EXPECT_EQ(Lang::language().name, "Test Arabic");
}

TEST(Lang, SaysAMissingTextOnce) {
    Catalogues cat;
    Lang::use("xa");
    LogCapture log;
    // "Best 5" and "Best 6" are the same text once the number is taken out, so six lookups of them
    // must leave one message.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Lang::text("Settings"), "Settings");
        EXPECT_EQ(Lang::text("Best 5"), "Best ٥");
        EXPECT_EQ(Lang::text("Best 6"), "Best ٦");
    }
    EXPECT_EQ(log.count("\"Settings\" is not in its catalogue"), 1);
    EXPECT_EQ(log.count("\"Best {}\" is not in its catalogue"), 1);
    EXPECT_EQ(Lang::text("1200"), "١٢٠٠");
    EXPECT_EQ(log.lines().size(), 2u) << "a bare number needs no translation";
    Lang::use("en");
    EXPECT_EQ(Lang::text("Settings"), "Settings");
    EXPECT_EQ(log.lines().size(), 2u) << "English shows its source texts as written";
}

TEST(Lang, ComposedTextsAreLookedUpByTheirParts) {
    Catalogues cat;
    const std::string english = Lang::compose("{} is now {}", {"Space", "Jump"});
    EXPECT_EQ(english, "Space is now Jump");
    EXPECT_EQ(Lang::text(english), "Space is now Jump");
    Lang::use("xa");
    // The sentence and its parts are looked up apart: the sentence and "Jump" have translations in
    // xa, while "Space" is shown as it is.
    EXPECT_EQ(Lang::text(english), "Space > اقفز");
}

TEST(Lang, FollowsTheSystemsLanguage) {
    Catalogues cat;
    struct Case {
        std::map<std::string, std::string> env;
        const char* chosen;
    };
    // LANGUAGE is tried first as a list, then LC_ALL, LC_MESSAGES and LANG. In "de:xa_SA:en" de is
    // passed over and xa_SA is cut to xa, which wins before en. "de:fr" has no language of the
    // game, so LANG decides. Empty variables count as unset.
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "xa_EG.UTF-8"}}, "xa"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LC_MESSAGES", "xa"}, {"LANG", "en_GB.UTF-8"}}, "xa"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "xa"}}, "en"},
        {{{"LANGUAGE", "de:xa_SA:en"}, {"LANG", "en_US.UTF-8"}}, "xa"},
        {{{"LANGUAGE", "de:fr"}, {"LANG", "xa_SA.UTF-8@latin"}}, "xa"},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "xa"}}, "xa"},
    };
    for (const Case& c : cases) {
        // The variables are handed over through a function, so the cases leave the real
        // environment alone. It answers null for an unset name, as getenv does.
        const std::string got = Lang::fromEnvironment([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        std::string said;
        for (const auto& [k, v] : c.env) said += k + "=" + v + " ";
        EXPECT_EQ(got, c.chosen) << said;
    }
}

TEST(Lang, KeepsThePlayersChoiceInItsOwnFile) {
    Catalogues cat;
    TempDir data;
    Lang::start(data.path());
    ASSERT_TRUE(Lang::choose("xa"));
    std::ifstream saved(data.path() / Lang::kFileName);
    std::string line;
    ASSERT_TRUE(std::getline(saved, line));
    EXPECT_EQ(line, "xa");

    // Switching away first means that xa can come back only from the saved file.
    Lang::use("en");
    Lang::start(data.path());
    EXPECT_EQ(Lang::current(), "xa") << "the saved choice wins over the system's";

    EXPECT_FALSE(Lang::choose("zz"));
    data.write(std::string(Lang::kFileName), "klingon\n");
    LogCapture log;
    // Starts from xa so that ending on en shows start chose anew. LANGUAGE is set because it
    // outranks the other variables, which keeps the result the same on a machine with another
    // locale.
    Lang::use("xa");
    ::setenv("LANGUAGE", "en", 1);
    Lang::start(data.path());
    ::unsetenv("LANGUAGE");
    EXPECT_EQ(Lang::current(), "en");
    EXPECT_EQ(log.count("\"klingon\" is not a language of the game"), 1);
}
