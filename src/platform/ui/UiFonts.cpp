#include "ui/UiFonts.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

#include <fmt/format.h>
#include <imgui.h>
#include <stb/stb_truetype.h>

#include "lang/Lang.h"
#include "log/Log.h"
#include "scene/Assets.h"
#include "ui/TextShaper.h"

namespace {
constexpr float kSizes[] = {16.0f, 24.0f, 32.0f, 48.0f, 72.0f};
// When a face does not read for shaping, Arabic is drawn letter by letter from the same face.
constexpr ImWchar kArabicRanges[] = {0x0600, 0x06FF, 0};

std::unique_ptr<ImFontAtlas> sharedAtlas;
std::thread builder;
std::string builderNote;  // the worker's line for the log, written before it ends
std::filesystem::path fontFolder;

// A glyph of the Arabic face waiting for its pixels: its rectangle in the atlas and its scale.
struct Pending {
    int rect;
    std::uint32_t glyph;
    float scale;
    ImFont* font;
};
std::vector<Pending> pending;
}  // namespace

std::filesystem::path UiFonts::fontDir() {
    return fontFolder.empty() ? Lang::findDir(Assets::contentDir()) / "fonts" : fontFolder;
}

void UiFonts::setFontDir(const std::filesystem::path& dir) { fontFolder = dir; }

void UiFonts::startShaping() {
    if (TextShaper::loaded()) return;
    std::string error;
    const std::filesystem::path dir = fontDir();
    static bool said = false;  // the UI and the atlas both ask; once is enough
    if (!TextShaper::load(dir / kLatinFont, dir / kArabicFont, error) && !said) {
        Log::line("Text shaping is off (" + error + "): Arabic is drawn letter by letter, left to right");
        said = true;
    }
}

std::string UiFonts::addFonts(ImFontAtlas& atlas, const std::vector<std::string>& texts) {
    count_ = 0;
    pending.clear();
    const std::filesystem::path dir = fontDir();
    const std::string latinFile = (dir / kLatinFont).string();
    const std::string arabicFile = (dir / kArabicFont).string();
    std::error_code ec;
    if (!std::filesystem::exists(latinFile, ec)) {
        atlas.AddFontDefault();
        return fmt::format("UI fonts: {} is missing (the build copies it from fonts-dejavu-core); labels use ImGui's own font, Latin only",
                           latinFile);
    }
    const bool haveArabic = std::filesystem::exists(arabicFile, ec);
    // Shaped texts key the Arabic face's glyphs by id; unshaped, by character.
    const bool shaped = haveArabic && TextShaper::loaded();
    const std::vector<std::uint32_t> glyphs = shaped ? TextShaper::arabicGlyphs(texts) : std::vector<std::uint32_t>{};
    stbtt_fontinfo arabic{};
    const std::string& data = TextShaper::arabicFontData();
    const bool arabicReads =
        shaped && stbtt_InitFont(&arabic, reinterpret_cast<const unsigned char*>(data.data()), stbtt_GetFontOffsetForIndex(reinterpret_cast<const unsigned char*>(data.data()), 0));
    for (float size : kSizes) {
        // No horizontal oversampling: labels are drawn scaled from these sizes with linear
        // filtering, and at 2 the glyphs looked the same in the menu at twice the atlas.
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        ImFont* f = atlas.AddFontFromFileTTF(latinFile.c_str(), size, &cfg, reinterpret_cast<const ImWchar*>(kLatinRanges));
        if (!f) continue;
        fonts_[count_++] = {size, f};
        if (haveArabic && !shaped) {
            ImFontConfig merge;
            merge.OversampleH = 1;
            merge.OversampleV = 1;
            merge.MergeMode = true;
            atlas.AddFontFromFileTTF(arabicFile.c_str(), size, &merge, kArabicRanges);
        }
        if (!arabicReads) continue;
        // The em of this size as ImGui sizes DejaVu, and the Arabic face drawn to match it.
        const float emPx = size * TextShaper::emsPerPixel();
        const float scale = emPx * TextShaper::kArabicScale / static_cast<float>(TextShaper::arabicUnitsPerEm());
        for (std::uint32_t g : glyphs) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
            stbtt_GetGlyphBitmapBox(&arabic, static_cast<int>(g), scale, scale, &x0, &y0, &x1, &y1);
            stbtt_GetGlyphHMetrics(&arabic, static_cast<int>(g), &advance, &bearing);
            // y0 is from the baseline; the line's ascent is added once the atlas knows it
            const int rect = atlas.AddCustomRectFontGlyph(f, static_cast<ImWchar>(TextShaper::kArabicGlyphs + g), std::max(x1 - x0, 1),
                                                          std::max(y1 - y0, 1), static_cast<float>(advance) * scale,
                                                          ImVec2(static_cast<float>(x0), static_cast<float>(y0)));
            pending.push_back({rect, g, scale, f});
        }
    }
    if (!haveArabic) return fmt::format("UI fonts: {} is missing; Arabic texts cannot be drawn", arabicFile);
    return {};
}

void UiFonts::rasteriseArabic(ImFontAtlas& atlas) {
    if (pending.empty()) return;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    stbtt_fontinfo arabic{};
    const auto* data = reinterpret_cast<const unsigned char*>(TextShaper::arabicFontData().data());
    if (!pixels || !stbtt_InitFont(&arabic, data, stbtt_GetFontOffsetForIndex(data, 0))) return;
    for (const Pending& p : pending) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(p.rect);
        if (!r || !r->IsPacked()) continue;
        stbtt_MakeGlyphBitmap(&arabic, pixels + r->X + static_cast<size_t>(r->Y) * static_cast<size_t>(w), r->Width, r->Height, w,
                              p.scale, p.scale, static_cast<int>(p.glyph));
    }
    // Custom glyphs sit where their offset says, from the line's top: move them down by the
    // ascent, as ImGui does for the glyphs it rasterises itself.
    for (int i = 0; i < count_; ++i) {
        ImFont* f = fonts_[i].font;
        const float ascent = std::round(f->Ascent);
        for (ImFontGlyph& g : f->Glyphs)
            if (g.Codepoint >= TextShaper::kArabicGlyphs && g.Codepoint < TextShaper::kArabicGlyphs + TextShaper::kMaxArabicGlyphs) {
                g.Y0 += ascent;
                g.Y1 += ascent;
            }
    }
    pending.clear();
}

void UiFonts::build() {
    count_ = 0;
    if (!ImGui::GetCurrentContext()) {
        Log::line("UI fonts: no ImGui context yet; labels use ImGui's own font");
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    startShaping();
    if (const std::string note = addFonts(*io.Fonts, Lang::catalogueTexts()); !note.empty()) Log::line(note);
    rasteriseArabic(*io.Fonts);
    if (ImFont* f = defaultFont()) io.FontDefault = f;
}

void UiFonts::startAtlas() {
    releaseAtlas();
    startShaping();
    sharedAtlas = std::make_unique<ImFontAtlas>();
    // The worker touches only the atlas (and UiFonts' table, read after the join); no ImGui
    // context is made until atlas() has joined it.
    // As tall as the glyphs need, not the next power of two (which nearly doubled it).
    sharedAtlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    auto rasterise = [atlas = sharedAtlas.get(), texts = Lang::catalogueTexts()] {
        builderNote = addFonts(*atlas, texts);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
        rasteriseArabic(*atlas);
        // Each size kept its own copy of the font file (0.76 MB) to build from; the glyphs are
        // rasterised and their tables made now, so the copies go.
        atlas->ClearInputData();
    };
#ifdef __EMSCRIPTEN__
    // The page has one thread: the atlas is made here, before the window opens.
    rasterise();
#else
    builder = std::thread(rasterise);
#endif
}

ImFontAtlas* UiFonts::atlas() {
    if (builder.joinable()) builder.join();
    if (!builderNote.empty()) Log::line(builderNote);
    builderNote.clear();
    return sharedAtlas.get();
}

void UiFonts::releaseAtlas() {
    if (builder.joinable()) builder.join();
    builderNote.clear();
    if (sharedAtlas) {
        // A context that shares the atlas leaves it marked as in use by its last frame.
        sharedAtlas->Locked = false;
        sharedAtlas.reset();
        count_ = 0;
    }
}

ImFont* UiFonts::pick(float px) {
    if (count_ == 0) return nullptr;
    for (int i = 0; i < count_; ++i)
        if (fonts_[i].size >= px) return fonts_[i].font;
    return fonts_[count_ - 1].font;
}

ImFont* UiFonts::defaultFont() { return count_ == 0 ? nullptr : fonts_[1 < count_ ? 1 : 0].font; }
