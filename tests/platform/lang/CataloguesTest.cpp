// The shipped catalogues: every text translated the way the game looks it up, drawable by the
// shipped fonts, with its slots kept.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "lang/Catalog.h"
#include "lang/Lang.h"
#include "ui/TextShaper.h"
#include "ui/UiFonts.h"

namespace fs = std::filesystem;

namespace {

// BD_LANG_DIR comes from the build. The folder holds the compiled catalogues under locale, the
// fonts, and the template of source texts.
const fs::path kLang = fs::path(BD_LANG_DIR);

class CataloguesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lang's catalogues and current language are shared by the whole process, so they are
        // cleared before and after each test; otherwise a language chosen by one test would carry
        // over to the next.
        Lang::reset();
        // Three matches the languages the tests switch between: en, ru and ar.
        ASSERT_EQ(Lang::loadCatalogs(kLang / "locale"), 3);
    }
    void TearDown() override { Lang::reset(); }
};

// Turns UTF-8 into code points. The input must be well formed, as bytes are not validated; the
// bounds check only keeps a sequence cut off at the end from reading past the string.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length and its low bits start the code point, then each
        // following byte adds six bits. For example D0 94 has length 2: 0x10 shifted by six is
        // 0x400, plus 0x14 gives 0x414, the letter Д.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool inLatinAtlas(char32_t c) {
    // The ranges are pairs of first and last character, both included, and a zero in the place of
    // a first character ends the list.
    for (const std::uint16_t* r = UiFonts::kLatinRanges; r[0]; r += 2)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

// The texts of the build's template, one "msgid" line each as tools/extract_texts.py writes
// them (its quotes, backslashes and newlines escaped); the header's empty msgid is left out.
std::vector<std::string> templateTexts(const fs::path& pot) {
    std::vector<std::string> out;
    std::ifstream in(pot);
    for (std::string line; std::getline(in, line);) {
        // The text begins at index 7, after the opening quote, so the shortest line that counts is
        // 8 long: an empty msgid with both its quotes. The size check also keeps the opening quote
        // from being taken for the closing one.
        if (line.rfind("msgid \"", 0) != 0 || line.size() < 8 || line.back() != '"') continue;
        std::string text;
        for (size_t i = 7; i + 1 < line.size(); ++i) {
            // The bound leaves out the closing quote, so a backslash is read as an escape only
            // when a character of the text follows it. An escaped n becomes a newline; an escaped
            // quote or backslash stands for itself.
            if (line[i] == '\\' && i + 2 < line.size()) {
                ++i;
                text += line[i] == 'n' ? '\n' : line[i];
            } else {
                text += line[i];
            }
        }
        if (!text.empty()) out.push_back(text);
    }
    return out;
}

size_t slots(std::string_view s) {
    size_t n = 0;
    // The search goes on after the whole pair, so "{} is now {}" counts 2 and "Best {}" counts 1.
    for (size_t at = s.find("{}"); at != std::string_view::npos; at = s.find("{}", at + 2)) ++n;
    return n;
}

}  // namespace

TEST_F(CataloguesTest, EveryCharacterOfEveryTextHasAGlyphInTheShippedFonts) {
    std::string error;
    // The order of the two fonts matters below: glyphs are asked of face 0 for Latin and of face 1
    // for Arabic.
    ASSERT_TRUE(TextShaper::load(kLang / "fonts" / UiFonts::kLatinFont, kLang / "fonts" / UiFonts::kArabicFont, error)) << error;
    size_t checked = 0;
    for (const std::string& text : Lang::catalogueTexts()) {
        for (char32_t c : decode(text)) {
            ++checked;
            if (TextShaper::isArabic(c)) {
                EXPECT_TRUE(TextShaper::hasGlyph(1, c)) << "U+" << std::hex << static_cast<unsigned>(c) << " of \"" << text << "\"";
            } else {
                // drawn by character from the atlas: the face has it and the atlas rasterises it
                EXPECT_TRUE(TextShaper::hasGlyph(0, c) && inLatinAtlas(c))
                    << "U+" << std::hex << static_cast<unsigned>(c) << " of \"" << text << "\"";
            }
        }
    }
    EXPECT_GT(checked, 0u) << "the catalogues hold texts";
    // The atlas rasterises every Arabic glyph the shaped texts use, within the keys ImGui has.
    for (std::uint32_t g : TextShaper::arabicGlyphs(Lang::catalogueTexts())) EXPECT_LT(g, TextShaper::kMaxArabicGlyphs);
}

// A text the game gathered for its template that a catalogue lacks (untranslated, or fuzzy: the
// compiled catalogue leaves both out) would be shown in English in that language.
TEST_F(CataloguesTest, EveryTextOfTheGameIsTranslatedInEachLanguage) {
    const std::vector<std::string> texts = templateTexts(kLang / "bazaar-dash.pot");
    // A template that could not be opened gives an empty list, and the loops below would then pass
    // without checking a single text.
    ASSERT_NE(std::find(texts.begin(), texts.end(), "PLAY"), texts.end()) << "the template is read";
    for (const char* code : {"ru", "ar"}) {
        // The catalogue is read directly and not through Lang, because Lang falls back to English
        // and would hide the gap this test looks for.
        Catalog c;
        std::string error;
        ASSERT_TRUE(c.load(kLang / "locale" / code / "LC_MESSAGES/bazaar-dash.mo", error)) << error;
        for (const std::string& text : texts) {
            // A text absent from the catalogue gives null. A text with plurals has several forms,
            // and one empty form is enough to count it as untranslated.
            const std::vector<std::string>* forms = c.forms(text);
            const bool translated = forms && !forms->empty() &&
                                    std::none_of(forms->begin(), forms->end(), [](const std::string& f) { return f.empty(); });
            EXPECT_TRUE(translated) << "po/" << code << ".po has no translation of \"" << text << "\"";
        }
    }
}

TEST_F(CataloguesTest, EveryTranslationKeepsItsNumbersSlots) {
    for (const auto& lang : Lang::available()) {
        Catalog c;
        std::string error;
        ASSERT_TRUE(c.load(kLang / "locale" / lang.code / "LC_MESSAGES/bazaar-dash.mo", error)) << error;
        // Each plural form is compared on its own, since a form with a slot too few or too many
        // would show only for the counts that select it.
        for (const std::string& source : c.sources())
            for (const std::string& form : *c.forms(source))
                EXPECT_EQ(slots(form), slots(source)) << lang.code << ": \"" << source << "\" -> \"" << form << "\"";
    }
}

TEST_F(CataloguesTest, TheGamesTextsInEachLanguage) {
    struct Case {
        const char* source;
        std::map<std::string, std::string> shown;
    };
    // The sources are the game's own spellings, mistakes included. They are the lookup keys, so
    // correcting one here would test a different text. In "2 500" the digits and the space make
    // one number, and Russian and Arabic show it with a no-break space so it cannot wrap.
    const Case cases[] = {
        {"PLAY", {{"en", "PLAY"}, {"ru", "ИГРАТЬ"}, {"ar", "العب"}}},
        {"1 День", {{"en", "Day 1"}, {"ru", "День 1"}, {"ar", "اليوم ١"}}},
        {"100 GOlD", {{"en", "100 GOLD"}, {"ru", "100 золотых"}, {"ar", "١٠٠ عملة"}}},
        {"21 GOlD", {{"en", "21 GOLD"}, {"ru", "21 золотой"}, {"ar", "٢١ عملة"}}},
        {"Upgrede 750", {{"en", "Upgrade 750"}, {"ru", "Улучшить 750"}, {"ar", "ترقية ٧٥٠"}}},
        {"Upgrede 2 500", {{"en", "Upgrade 2 500"}, {"ru", "Улучшить 2\u00a0500"}, {"ar", "ترقية ٢\u00a0٥٠٠"}}},
        {"compleit", {{"en", "complete"}, {"ru", "выполнено"}, {"ar", "مكتملة"}}},
        {"100%", {{"en", "100%"}, {"ru", "100%"}, {"ar", "١٠٠٪"}}},
        {"Best 0", {{"en", "Best 0"}, {"ru", "Рекорд 0"}, {"ar", "الأفضل ٠"}}},
        {"Collect 2 snakes", {{"en", "Collect 2 snakes"}, {"ru", "Собери 2 змеи"}, {"ar", "اجمع ٢ ثعبانين"}}},
    };
    for (const Case& c : cases)
        for (const auto& [code, shown] : c.shown) {
            ASSERT_TRUE(Lang::use(code));
            EXPECT_EQ(Lang::text(c.source), shown) << code << ": " << c.source;
        }
    // Composed once and then looked up in two languages: Lang::text has to translate the sentence
    // as well as the two words that were put in its slots.
    const std::string english = Lang::compose("{} is now {}", {"Space", "jump"});
    Lang::use("ru");
    EXPECT_EQ(Lang::text(english), "Пробел теперь: прыжок");
    Lang::use("ar");
    EXPECT_EQ(Lang::text(english), "مسافة الآن: قفز");
    EXPECT_TRUE(Lang::rightToLeft());
}

TEST_F(CataloguesTest, ArabicHasSixPluralForms) {
    ASSERT_TRUE(Lang::use("ar"));
    // One count for each plural form: 0, 1, 2, then 3 for the few, 11 for the many and 100 for the
    // rest. The forms for 0, 1 and 100 use the same word.
    const std::map<int, std::string> books = {{0, "اجمع ٠ كتاب"},   {1, "اجمع ١ كتاب"},     {2, "اجمع ٢ كتابين"},
                                              {3, "اجمع ٣ كتب"},    {11, "اجمع ١١ كتابًا"}, {100, "اجمع ١٠٠ كتاب"}};
    for (const auto& [n, shown] : books) EXPECT_EQ(Lang::text("Collect " + std::to_string(n) + " books"), shown) << n;
    ASSERT_TRUE(Lang::use("ru"));
    // Russian goes by the last digits: 21 takes the form of 1, but 11 takes the form of 5.
    const std::map<int, std::string> flutes = {{1, "Собери 1 флейту"}, {3, "Собери 3 флейты"}, {5, "Собери 5 флейт"},
                                               {11, "Собери 11 флейт"}, {21, "Собери 21 флейту"}, {80, "Собери 80 флейт"}};
    for (const auto& [n, shown] : flutes) EXPECT_EQ(Lang::text("Collect " + std::to_string(n) + " flutes"), shown) << n;
}

TEST_F(CataloguesTest, ATextMissingFromALanguageIsShownInEnglishAndSaidOnce) {
    ASSERT_TRUE(Lang::use("ru"));
    LogCapture log;
    // The same text is looked up five times, as a screen redrawn each frame would do, and must be
    // logged once. The log names it with its number replaced by a slot, so other counts of the
    // same text share that message.
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(Lang::text("A camel ride 3"), "A camel ride 3");
    EXPECT_EQ(log.count("Language ru: \"A camel ride {}\" is not in its catalogue; shown in English"), 1);
    ASSERT_TRUE(Lang::use("ar"));
    // The words fall back to English but the digits are still Arabic, and the missing text is
    // reported again because each language keeps its own account.
    EXPECT_EQ(Lang::text("A camel ride 3"), "A camel ride ٣");
    EXPECT_EQ(log.count("Language ar: \"A camel ride {}\""), 1);
    // the languages' own names, on the language button, are shown as written in every language
    EXPECT_EQ(Lang::text("Русский"), "Русский");
    // One line for each language and no more, so looking up the language's own name logged
    // nothing.
    EXPECT_EQ(log.lines().size(), 2u);
}
