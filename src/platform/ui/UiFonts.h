#pragma once
#include <string>

struct ImFont;
struct ImFontAtlas;

// DejaVu Sans in ImGui's font atlas at a few sizes; labels pick the closest size at or above
// the wanted one and ImGui scales it to the exact size.
class UiFonts {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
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
    // Adds the sizes to `atlas`; a line for the log when the font file is missing.
    static std::string addFonts(ImFontAtlas& atlas);
    struct Entry {
        float size;
        ImFont* font;
    };
    static inline Entry fonts_[8]{};
    static inline int count_ = 0;
};
