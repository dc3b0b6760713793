// Shaping against HarfBuzz's and FriBidi's own answers, with the fonts the build ships.
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lang/Catalog.h"
#include "ui/TextShaper.h"
#include "ui/UiFonts.h"

namespace fs = std::filesystem;

namespace {

// The shaper and the HarfBuzz checks open the same font files under this directory, so glyph
// numbers from both sides can be compared directly.
const fs::path kFonts = fs::path(BD_LANG_DIR) / "fonts";

// Loads both faces before each test; the ASSERT in SetUp is fatal, so a test body does not run
// against a shaper without fonts.
class TextShaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(TextShaper::load(kFonts / UiFonts::kLatinFont, kFonts / UiFonts::kArabicFont, error)) << error;
    }
};

// UTF-8 never decodes to more characters than it has bytes, so a buffer of the byte count is large
// enough; n then trims it to the characters really written. Positions in the result are character
// indices, not byte offsets.
std::u32string decode(const std::string& s) {
    std::vector<FriBidiChar> out(s.size() + 1);
    const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, s.data(), static_cast<FriBidiStrIndex>(s.size()), out.data());
    return std::u32string(out.begin(), out.begin() + n);
}

// HarfBuzz's glyphs for a text in one face, as it orders them on screen.
std::vector<std::uint32_t> harfBuzzGlyphs(const fs::path& font, const std::string& text, hb_direction_t dir) {
    hb_blob_t* blob = hb_blob_create_from_file(font.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* f = hb_font_create(face);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), 0, -1);
    // The direction is set before the guess because guessing fills in only what is still unset:
    // script and language come from the text, the direction stays the caller's.
    hb_buffer_set_direction(buf, dir);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(f, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    std::vector<std::uint32_t> out;
    // After hb_shape the codepoint field holds a glyph index of the face, no longer a character.
    // The indices are copied out here because info points into the buffer destroyed next.
    for (unsigned i = 0; i < n; ++i) out.push_back(info[i].codepoint);
    hb_buffer_destroy(buf);
    hb_font_destroy(f);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

// A key from the Arabic face is its glyph index plus kArabicGlyphs; taking the offset off gives
// numbers comparable with HarfBuzz's.
std::vector<std::uint32_t> arabicIds(const ShapedLine& line) {
    std::vector<std::uint32_t> out;
    for (const ShapedGlyph& g : line.glyphs) {
        EXPECT_GE(g.key, TextShaper::kArabicGlyphs);
        out.push_back(g.key - TextShaper::kArabicGlyphs);
    }
    return out;
}

}  // namespace

TEST_F(TextShaperTest, AnArabicWordJoinsAsHarfBuzzShapesIt) {
    for (const std::string word : {"المهام", "الإعدادات", "البازار", "هدية"}) {
        SCOPED_TRACE(word);
        const ShapedLine line = TextShaper::layout(word, true);
        const std::vector<std::uint32_t> ours = arabicIds(line);
        EXPECT_EQ(ours, harfBuzzGlyphs(kFonts / UiFonts::kArabicFont, word, HB_DIRECTION_RTL));
        // Joined: not the letters' own forms side by side (those are what an unshaped line draws).
        std::vector<std::uint32_t> alone;
        const std::u32string letters = decode(word);
        // Backwards, because a shaped line lists its glyphs from left to right and the last letter
        // of a right-to-left word stands leftmost. In the same order, the two lists can differ
        // only by their glyphs.
        for (auto it = letters.rbegin(); it != letters.rend(); ++it) {
            std::string one;
            const FriBidiChar c = *it;
            char buf[8];
            one.assign(buf, static_cast<size_t>(fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, &c, 1, buf)));
            for (std::uint32_t g : arabicIds(TextShaper::layout(one, true))) alone.push_back(g);
        }
        EXPECT_NE(ours, alone);
        EXPECT_GT(line.width, 0.0f);
    }
}

TEST_F(TextShaperTest, AMixedLineIsInFriBidisVisualOrder) {
    struct Case {
        std::string text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"الأفضل ١٢٠٠", true},
        {"جولة اليوم 34 م", true},
        {"Space الآن: قفز", true},
        {"ترقية ٢\u00a0٥٠٠", true},
        {"PLAY", true},
        {"Best 1200 (الأفضل)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::u32string text = decode(c.text);
        const auto n = static_cast<FriBidiStrIndex>(text.size());
        std::vector<FriBidiChar> visual(text.size() + 1);
        std::vector<FriBidiStrIndex> toLogical(text.size());
        // FriBidi writes the direction it resolved back through this pointer, so each case needs
        // its own variable.
        FriBidiParType base = c.rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        ASSERT_TRUE(fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(text.data()), n, &base, visual.data(), nullptr,
                                    toLogical.data(), nullptr));
        // Ours: the first character each glyph draws, left to right. A ligature (lam with alef)
        // draws two letters as one glyph: FriBidi's order is compared without the second.
        std::vector<std::uint32_t> ours;
        for (const ShapedGlyph& g : TextShaper::layout(c.text, c.rightToLeft).glyphs) ours.push_back(g.cluster);
        std::vector<std::uint32_t> fribidi;
        // toLogical gives, for each place on screen from the left, the index of the character in
        // the text, the same numbering the glyphs' clusters are checked against.
        for (FriBidiStrIndex i : toLogical) {
            if (std::find(ours.begin(), ours.end(), static_cast<std::uint32_t>(i)) != ours.end()) fribidi.push_back(static_cast<std::uint32_t>(i));
            else EXPECT_TRUE(TextShaper::isArabic(text[static_cast<size_t>(i)])) << "only a joined letter may share a glyph: " << i;
        }
        EXPECT_EQ(ours, fribidi);
        // At most two characters may go without a glyph of their own: the 11 characters of the
        // first case need at least 9 glyphs. Without this bound, dropped Arabic letters would pass
        // the loop above.
        EXPECT_GE(ours.size() + 2, text.size());
    }
}

TEST_F(TextShaperTest, ALineIsShapedOnceAndKept) {
    // Counts are compared with this starting value, since the counter belongs to the class and not
    // to one line.
    const std::uint64_t before = TextShaper::shapedCount();
    const std::string text = "اهرب من حارس السلطان!";
    const ShapedLine& first = TextShaper::shape(text, true);
    // Equal addresses show that the kept line itself is returned, not an equal one laid out anew.
    for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(&TextShaper::shape(text, true), &first);
    EXPECT_EQ(TextShaper::shapedCount(), before + 1);
    TextShaper::shape(text, false);  // the same words in a left-to-right paragraph are laid out again
    EXPECT_EQ(TextShaper::shapedCount(), before + 2);
}

TEST_F(TextShaperTest, WantsRightToLeftParagraphsAndArabicWordsOnly) {
    EXPECT_FALSE(TextShaper::wanted("Day 1", false));
    EXPECT_FALSE(TextShaper::wanted("День 1", false));
    EXPECT_TRUE(TextShaper::wanted("Day 1", true));
    EXPECT_TRUE(TextShaper::wanted("Space الآن", false));
    // Arabic digits are enough, with no Arabic letter beside them.
    EXPECT_TRUE(TextShaper::wanted("١٢", false));
}

// The atlas rasterises the Arabic face's glyphs that arabicGlyphs names: every glyph a text of
// the list draws must be among them, whatever else the list holds.
TEST_F(TextShaperTest, TheArabicGlyphsCoverEveryGlyphTheTextsDraw) {
    const std::vector<std::string> texts = {"Best 1200", "День 1", "اللغة: العربية", "Space الآن", "لا ١٢٣", "(مرحبا) abc"};
    // The result must be sorted, because the check below finds glyphs by binary search.
    const std::vector<std::uint32_t> ids = TextShaper::arabicGlyphs(texts);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Both paragraph directions are tried, as brackets and other neutral characters can be
        // drawn differently in each, and one glyph list has to serve both.
        for (const bool rightToLeft : {true, false})
            for (const ShapedGlyph& g : TextShaper::layout(text, rightToLeft).glyphs)
                if (g.key >= TextShaper::kArabicGlyphs) {
                    EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), g.key - TextShaper::kArabicGlyphs)) << g.key;
                }
    }
}
