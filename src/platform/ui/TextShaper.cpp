/*
 * Turns a line of UTF-8 into glyphs placed from left to right, measured in ems. layout decodes the
 * text, gets its bidirectional levels from FriBidi, cuts it into runs of one level and one face,
 * puts the runs in screen order and lets HarfBuzz shape each, with one pen moving across them.
 * shape keeps the results by text and direction. The faces, the em ratio and the table are shared
 * state without a lock, and load must succeed before there is anything to shape with.
 */
#include "ui/TextShaper.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

#include <fribidi.h>
#include <hb.h>

namespace {

// The lead byte sets the length: 0xD8 0xA7 is two bytes, 0x18 shifted by 6 plus 0x27, so U+0627. A
// byte that cannot lead becomes U+FFFD and decoding moves on by one; a sequence cut off at the end
// is dropped.
std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size()) break;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(len == 1 && c >= 0x80 ? U'\uFFFD' : cp);
        i += len;
    }
    return out;
}

// A file that cannot be opened reads as empty, so Face::load reports both cases alike.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The finished lines, keyed by direction and text, and how many layouts shape has made since the
// last load.
struct Shaped {
    std::unordered_map<std::string, ShapedLine> lines;
    std::uint64_t count = 0;
};
Shaped& kept() {
    static Shaped s;
    return s;
}

}  // namespace

bool TextShaper::isArabic(std::uint32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

namespace {
// One font file and the HarfBuzz objects built on it. The blob points into data, so data must stay
// unchanged while they exist.
struct Face {
    std::string data;  // the file, kept: HarfBuzz and the rasteriser read it in place
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    unsigned upem = 1000;
    // The objects go before the bytes they read. Nulling the pointers allows repeated calls and
    // makes loaded() false.
    void release() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
        if (blob) hb_blob_destroy(blob);
        font = nullptr;
        face = nullptr;
        blob = nullptr;
        data.clear();
    }
    bool load(const std::filesystem::path& p, std::string& error) {
        release();
        data = readFile(p);
        if (data.empty()) {
            error = fmt::format("{}: missing or empty", p.string());
            return false;
        }
        blob = hb_blob_create(data.data(), static_cast<unsigned>(data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        face = hb_face_create(blob, 0);
        // HarfBuzz returns an empty face, not null, for data it cannot read, so a glyph count of 0
        // is the sign of failure.
        if (hb_face_get_glyph_count(face) == 0) {
            error = fmt::format("{}: not a font HarfBuzz reads", p.string());
            release();
            return false;
        }
        upem = hb_face_get_upem(face);
        font = hb_font_create(face);  // in font units: positions are divided by upem
        return true;
    }
};

Face latin, arabic;
float emsPerPx = 0.0f;

// FriBidi's embedding level of each character, for a paragraph of that direction.
std::vector<FriBidiLevel> levelsOf(const std::u32string& text, bool rightToLeft) {
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    // Both character types are 32 bits wide, so FriBidi reads the text in place.
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // 0 means failure: the whole line then takes the paragraph's own level.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
        std::fill(levels.begin(), levels.end(), FriBidiLevel(rightToLeft ? 1 : 0));
    return levels;
}

// A stretch of the decoded text, counted in characters, not bytes. An odd level reads right to
// left.
struct Run {
    size_t start, length;
    FriBidiLevel level;
    bool arabicFace;
};

// The runs of one level and one face, in the order they read.
std::vector<Run> runsOf(const std::u32string& text, const std::vector<FriBidiLevel>& levels) {
    std::vector<Run> runs;
    for (size_t i = 0; i < text.size(); ++i) {
        // A space is not Arabic, so two Arabic words with a space between them make three runs,
        // the middle one in the Latin face.
        const bool face = TextShaper::isArabic(text[i]);
        if (!runs.empty() && runs.back().level == levels[i] && runs.back().arabicFace == face) {
            ++runs.back().length;
            continue;
        }
        runs.push_back({i, 1, levels[i], face});
    }
    return runs;
}

// The runs in their order on screen (the reversal of the bidirectional algorithm's rule L2:
// from the highest level down to the lowest odd one, every stretch at that level or above turns).
void toVisualOrder(std::vector<Run>& runs) {
    if (runs.empty()) return;
    FriBidiLevel highest = 0, lowestOdd = 255;
    for (const Run& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A B C D at levels 1 2 2 1: level 2 gives A C B D, then level 1 gives D B C A. The outer
    // runs read from the right while B and C keep their left-to-right order.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
            i = j;
        }
    }
}
}  // namespace

bool TextShaper::load(const std::filesystem::path& latinFont, const std::filesystem::path& arabicFont, std::string& error) {
    // Kept lines hold glyph keys and widths of the previous faces, so they cannot outlive them.
    kept().lines.clear();
    kept().count = 0;
    // Both faces or neither: when one fails, the other is released too, and error names the file
    // that failed.
    if (!latin.load(latinFont, error) || !arabic.load(arabicFont, error)) {
        unload();
        return false;
    }
    hb_font_extents_t e{};
    hb_font_get_h_extents(latin.font, &e);
    // The descender is normally negative, so subtracting it adds the part below the baseline: 900
    // and -300 in a 1000-unit face make a height of 1200, or 0.83 ems per pixel.
    const int height = e.ascender - e.descender;
    emsPerPx = height > 0 ? static_cast<float>(latin.upem) / static_cast<float>(height) : 1.0f;
    return true;
}

bool TextShaper::loaded() { return latin.font && arabic.font; }

// The layout count is left as it is; load sets it back to 0.
void TextShaper::unload() {
    latin.release();
    arabic.release();
    kept().lines.clear();
}

bool TextShaper::wanted(std::string_view utf8, bool rightToLeft) {
    if (!loaded()) return false;
    // Right to left, even a plain Latin or numeric text is shaped, since its runs may change order
    // and its brackets mirror.
    if (rightToLeft) return true;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Arabic's characters (and its presentation forms) begin with these lead bytes in UTF-8
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A cheap filter that spares most Latin and Cyrillic text the decoding. 0xE0 and 0xEF lead
        // other scripts' characters too, so a hit is settled by the decoded characters.
        if (c == 0xD8 || c == 0xD9 || c == 0xDA || c == 0xDB || c == 0xDD || c == 0xE0 || c == 0xEF)
            for (char32_t cp : decode(utf8))
                if (isArabic(cp)) return true;
    }
    return false;
}

ShapedLine TextShaper::layout(std::string_view utf8, bool rightToLeft) {
    ShapedLine line;
    // The result is then a line with no glyphs and width 0.
    if (!loaded() || utf8.empty()) return line;
    const std::u32string text = decode(utf8);
    const std::vector<FriBidiLevel> levels = levelsOf(text, rightToLeft);
    std::vector<Run> runs = runsOf(text, levels);
    toVisualOrder(runs);
    hb_buffer_t* buf = hb_buffer_create();
    // A ligature would merge two characters, such as f and i, into one glyph. Since the key below
    // is the character at the glyph's cluster, the second one would vanish.
    static const hb_feature_t kOneGlyphPerCharacter[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u}, {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u}, {HB_TAG('d', 'l', 'i', 'g'), 0, 0, ~0u}};
    float pen = 0.0f;
    for (const Run& run : runs) {
        hb_buffer_clear_contents(buf);
        // the whole line as context, so letters join across a run's edge as they should
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                            static_cast<unsigned>(run.start), static_cast<int>(run.length));
        const bool rtl = run.level % 2 == 1;
        // Set before the guess, which fills in only what is still unset: the script and language
        // are guessed, the direction comes from the level.
        hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buf);
        const Face& face = run.arabicFace ? arabic : latin;
        // The Latin face is drawn by character from ImGui's atlas: one glyph per character.
        if (run.arabicFace) hb_shape(face.font, buf, nullptr, 0);
        else hb_shape(face.font, buf, kOneGlyphPerCharacter, 3);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        // Font units to ems: an advance of 600 in a 1000-unit Latin face is 0.6. Arabic offsets
        // and advances also take kArabicScale.
        const float unit = (run.arabicFace ? kArabicScale : 1.0f) / static_cast<float>(face.upem);
        for (unsigned i = 0; i < n; ++i) {
            ShapedGlyph g;
            if (run.arabicFace) {
                // After shaping, codepoint holds a glyph number. Joined forms are told apart by
                // it, so Arabic keys are that number above kArabicGlyphs, held within the range
                // set aside for them.
                g.key = kArabicGlyphs + std::min<std::uint32_t>(info[i].codepoint, kMaxArabicGlyphs - 1);
            } else {
                // The text went in as UTF-32, so a cluster is an index into the whole line, not
                // into the run.
                char32_t cp = text[std::min<size_t>(info[i].cluster, text.size() - 1)];
                FriBidiChar mirrored = 0;
                // In a right-to-left run an opening bracket has to show as its mirror image, so
                // "(" is keyed as ")".
                if (rtl && fribidi_get_mirror_char(cp, &mirrored)) cp = mirrored;
                g.key = cp;
            }
            // Offsets move this glyph alone; only the advance moves the pen. HarfBuzz hands out
            // right-to-left runs in screen order already, so the pen goes rightwards for both
            // directions.
            g.x = pen + static_cast<float>(pos[i].x_offset) * unit;
            g.y = static_cast<float>(pos[i].y_offset) * unit;
            g.advance = static_cast<float>(pos[i].x_advance) * unit;
            g.cluster = info[i].cluster;
            pen += g.advance;
            line.glyphs.push_back(g);
        }
    }
    hb_buffer_destroy(buf);
    line.width = pen;
    return line;
}

float TextShaper::emsPerPixel() { return emsPerPx; }

// Lists the Arabic face's glyph numbers the texts need, sorted and without repeats. The texts are
// laid out to find them, as a letter's form depends on its neighbours. Without loaded faces the
// list is empty.
std::vector<std::uint32_t> TextShaper::arabicGlyphs(const std::vector<std::string>& texts) {
    std::set<std::uint32_t> ids;
    std::vector<std::string> all = texts;
    // Up to three bytes are enough for the characters added below: U+060C becomes 0xD8 0x8C.
    auto utf8 = [](char32_t c) {
        std::string s;
        if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        s += static_cast<char>(0x80 | (c & 0x3F));
        return s;
    };
    // the digits and punctuation, which numbers and composed texts bring beside the catalogues'
    for (char32_t c = 0x0660; c <= 0x066D; ++c) all.push_back(utf8(c));
    for (char32_t c : {0x060C, 0x061B, 0x061F, 0x0640}) all.push_back(utf8(c));
    // Only texts with an Arabic letter draw from the Arabic face: the English and Russian ones
    // are not shaped for it (two thirds of the work, and the page's start waits for it).
    for (const std::string& s : all) {
        if (!wanted(s, false)) continue;
        // Calls layout rather than shape, so neither the kept lines nor their count change.
        for (const ShapedGlyph& g : layout(s, true).glyphs)
            if (g.key >= kArabicGlyphs) ids.insert(g.key - kArabicGlyphs);
    }
    return {ids.begin(), ids.end()};
}

// The reference stays, but the bytes behind it are replaced by load and cleared by unload.
const std::string& TextShaper::arabicFontData() { return arabic.data; }

int TextShaper::arabicUnitsPerEm() { return static_cast<int>(arabic.upem); }

// Face 1 is the Arabic one, any other number the Latin one. False while that face is not loaded.
bool TextShaper::hasGlyph(int face, std::uint32_t codepoint) {
    const Face& f = face == 1 ? arabic : latin;
    hb_codepoint_t g = 0;
    return f.font && hb_font_get_nominal_glyph(f.font, codepoint, &g);
}

// The returned line lives in the table. Adding entries does not move it, but the clearing below,
// load and unload destroy it, so use it before the next call or copy it.
const ShapedLine& TextShaper::shape(std::string_view utf8, bool rightToLeft) {
    Shaped& s = kept();
    std::string key;
    key.reserve(utf8.size() + 1);
    // The same text is laid out differently in each direction, so the direction is part of the
    // key.
    key += rightToLeft ? 'R' : 'L';
    key += utf8;
    if (const auto it = s.lines.find(key); it != s.lines.end()) return it->second;
    // Counters make a new text every frame or so: the table starts again rather than grow.
    if (s.lines.size() > 2048) s.lines.clear();
    // Counts only lines missing from the table: a count that stands still means the calls in
    // between were answered from it.
    ++s.count;
    return s.lines.emplace(std::move(key), layout(utf8, rightToLeft)).first->second;
}

std::uint64_t TextShaper::shapedCount() { return kept().count; }
