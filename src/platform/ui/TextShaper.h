#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One glyph of a laid-out line: a character of the Latin face (DejaVu Sans: Latin, Cyrillic,
// punctuation, drawn from ImGui's atlas by character) or, at kArabicGlyphs + its glyph id, a
// glyph of the Arabic face (Noto Sans Arabic, rasterised into the atlas by id: joined letters
// are forms no character names).
struct ShapedGlyph {
    std::uint32_t key = 0;
    float x = 0.0f;        // pen position from the line's left edge, in ems
    float y = 0.0f;        // raised above the baseline, in ems
    float advance = 0.0f;  // in ems
    std::uint32_t cluster = 0;  // the first character it draws, by its place in the text
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // left to right on screen
    float width = 0.0f;               // in ems
};

// Lays out a line of text as its language reads: FriBidi finds the right-to-left and
// left-to-right runs and their order on screen, HarfBuzz shapes each run in its face (Arabic
// letters joined, marks placed, brackets mirrored). A laid-out line is kept, so shaping runs
// once per text, not every frame.
class TextShaper {
public:
    static constexpr std::uint32_t kArabicGlyphs = 0xE000;  // the private use area ImGui keys them by
    static constexpr std::uint32_t kMaxArabicGlyphs = 0xF900 - kArabicGlyphs;

    // Reads both faces; false, with the reason, when one is missing or does not read (texts are
    // then drawn by ImGui alone, unshaped).
    static bool load(const std::filesystem::path& latinFont, const std::filesystem::path& arabicFont, std::string& error);
    static bool loaded();
    static void unload();

    // Whether a text is laid out here: any text of a right-to-left paragraph, or one holding a
    // character of the Arabic script. Others are drawn by ImGui as they are.
    static bool wanted(std::string_view utf8, bool rightToLeft);
    // The laid-out line, kept for the next frames.
    static const ShapedLine& shape(std::string_view utf8, bool rightToLeft);
    // The same, worked out afresh and not kept.
    static ShapedLine layout(std::string_view utf8, bool rightToLeft);
    // How many lines were shaped (not found kept) since loading.
    static std::uint64_t shapedCount();

    // The em in pixels per pixel of font size, as ImGui sizes the Latin face (its ascent to
    // descent is the size).
    static float emsPerPixel();
    // A laid-out line's width in pixels at a font size, as the UI layer draws it.
    static float widthPx(const ShapedLine& line, float fontPx) { return line.width * fontPx * emsPerPixel(); }
    // The Arabic face is drawn this much larger than its em, to stand beside DejaVu's letters.
    static constexpr float kArabicScale = 1.56f;
    // The Arabic face's glyphs the texts use when shaped, with the Arabic digits and punctuation
    // (what the atlas rasterises: the catalogues hold every Arabic text the game shows).
    static std::vector<std::uint32_t> arabicGlyphs(const std::vector<std::string>& texts);
    // The Arabic face's file, for the rasteriser (empty when not loaded).
    static const std::string& arabicFontData();
    static int arabicUnitsPerEm();
    // Whether a face has a glyph for a character: 0 the Latin face, 1 the Arabic face.
    static bool hasGlyph(int face, std::uint32_t codepoint);
    // Whether a character is drawn from the Arabic face.
    static bool isArabic(std::uint32_t codepoint);
};
