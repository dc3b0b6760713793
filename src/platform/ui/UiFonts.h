#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

// The labels' fonts in ImGui's font atlas at a few sizes; labels pick the closest size at or
// above the wanted one and ImGui scales it to the exact size. DejaVu Sans draws Latin, Cyrillic
// and punctuation by character; the Arabic face's glyphs that shaped texts use (joined forms no
// character names) are rasterised into the same atlas by glyph id (TextShaper's keys). Both
// come from the build's content (lang/fonts), never from a fixed system path.
class UiFonts {
public:
    static constexpr const char* kLatinFont = "DejaVuSans.ttf";
    static constexpr const char* kArabicFont = "NotoSansArabic-Regular.ttf";
    // The characters DejaVu Sans is rasterised for: Basic Latin and Latin-1, the dashes, quotes
    // and ellipsis, the Cyrillic block. (ImGui's own Cyrillic ranges add the supplement and both
    // extensions, which nearly double the atlas for glyphs no text shows.)
    static constexpr std::uint16_t kLatinRanges[] = {0x0020, 0x00FF, 0x0400, 0x04FF, 0x2010, 0x2026, 0};

    // The fonts' folder (CONTENT/lang/fonts as installed, else lang/fonts beside the executable).
    static std::filesystem::path fontDir();
    static void setFontDir(const std::filesystem::path& dir);

    // Reads the fonts for shaping (TextShaper), once; headless runs measure their labels with it.
    static void startShaping();

    // Adds the fonts to the current ImGui context's own atlas (needs a context; call before the
    // atlas texture is built).
    static void build();

    // The window's atlas, shared with its ImGui context: rasterising every size takes about a
    // tenth of a second, so it is built on a worker thread while the window opens. `atlas`
    // waits for the build and returns the atlas with its pixels (one byte a texel); it stays
    // alive until `releaseAtlas`, which is called after the context is destroyed.
    static void startAtlas();
    static ImFontAtlas* atlas();
    static void releaseAtlas();

    // Null when no font was built (ImGui's own font is then used).
    static ImFont* pick(float px);
    // The font of labels that ask for none.
    static ImFont* defaultFont();

private:
    // Adds the sizes to `atlas`, with the Arabic glyphs of `texts` shaped; a line for the log
    // when a font file is missing.
    static std::string addFonts(ImFontAtlas& atlas, const std::vector<std::string>& texts);
    // Draws the Arabic glyphs into the built atlas's pixels.
    static void rasteriseArabic(ImFontAtlas& atlas);
    struct Entry {
        float size;
        ImFont* font;
    };
    static inline Entry fonts_[8]{};
    static inline int count_ = 0;
};
