#pragma once
struct ImFont;

// DejaVu Sans in ImGui's font atlas at a few sizes; labels pick the closest size at or above
// the wanted one and ImGui scales it to the exact size.
class UiFonts {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Needs a current ImGui context; call before the atlas texture is built.
    static void build();
    // Null when no font was built (ImGui's own font is then used).
    static ImFont* pick(float px);

private:
    struct Entry {
        float size;
        ImFont* font;
    };
    static inline Entry fonts_[8]{};
    static inline int count_ = 0;
};
