#include "ui/UiFonts.h"

#include <filesystem>

#include <fmt/format.h>
#include <imgui.h>

#include "log/Log.h"

void UiFonts::build() {
    count_ = 0;
    if (!ImGui::GetCurrentContext()) {
        Log::line("UI fonts: no ImGui context yet; labels use ImGui's own font");
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    if (!std::filesystem::exists(kFontFile, ec)) {
        Log::line(fmt::format("UI fonts: {} is missing (package fonts-dejavu-core); labels use ImGui's own font "
                              "without Cyrillic",
                              kFontFile));
        io.Fonts->AddFontDefault();
        return;
    }
    // Basic Latin, Latin-1 and Cyrillic ("1 День").
    const ImWchar* ranges = io.Fonts->GetGlyphRangesCyrillic();
    for (float size : {16.0f, 24.0f, 32.0f, 48.0f, 72.0f}) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(kFontFile, size, &cfg, ranges)) fonts_[count_++] = {size, f};
    }
    if (count_ > 0) io.FontDefault = fonts_[1 < count_ ? 1 : 0].font;
}

ImFont* UiFonts::pick(float px) {
    if (count_ == 0) return nullptr;
    for (int i = 0; i < count_; ++i)
        if (fonts_[i].size >= px) return fonts_[i].font;
    return fonts_[count_ - 1].font;
}
