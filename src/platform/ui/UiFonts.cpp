#include "ui/UiFonts.h"

#include <filesystem>
#include <memory>
#include <thread>

#include <fmt/format.h>
#include <imgui.h>

#include "log/Log.h"

namespace {
// Basic Latin, Latin-1 and the Cyrillic block ("1 День"): the glyphs the game's texts use.
// ImGui's own Cyrillic ranges add the supplement and both extensions (combining and historic
// letters), which nearly double the atlas for glyphs no text shows.
constexpr ImWchar kRanges[] = {0x0020, 0x00FF, 0x0400, 0x04FF, 0};
constexpr float kSizes[] = {16.0f, 24.0f, 32.0f, 48.0f, 72.0f};

std::unique_ptr<ImFontAtlas> sharedAtlas;
std::thread builder;
std::string builderNote;  // the worker's line for the log, written before it ends
}  // namespace

std::string UiFonts::addFonts(ImFontAtlas& atlas) {
    count_ = 0;
    std::error_code ec;
    if (!std::filesystem::exists(kFontFile, ec)) {
        atlas.AddFontDefault();
        return fmt::format("UI fonts: {} is missing (package fonts-dejavu-core); labels use ImGui's own font without Cyrillic",
                           kFontFile);
    }
    for (float size : kSizes) {
        // No horizontal oversampling: labels are drawn scaled from these sizes with linear
        // filtering, and at 2 the glyphs looked the same in the menu at twice the atlas.
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        if (ImFont* f = atlas.AddFontFromFileTTF(kFontFile, size, &cfg, kRanges)) fonts_[count_++] = {size, f};
    }
    return {};
}

void UiFonts::build() {
    count_ = 0;
    if (!ImGui::GetCurrentContext()) {
        Log::line("UI fonts: no ImGui context yet; labels use ImGui's own font");
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    if (const std::string note = addFonts(*io.Fonts); !note.empty()) Log::line(note);
    if (ImFont* f = defaultFont()) io.FontDefault = f;
}

void UiFonts::startAtlas() {
    releaseAtlas();
    sharedAtlas = std::make_unique<ImFontAtlas>();
    // The worker touches only the atlas (and UiFonts' table, read after the join); no ImGui
    // context is made until atlas() has joined it.
    // As tall as the glyphs need, not the next power of two (which nearly doubled it).
    sharedAtlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    auto rasterise = [atlas = sharedAtlas.get()] {
        builderNote = addFonts(*atlas);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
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
