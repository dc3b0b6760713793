#include "ui/ImGuiPainter.h"

#include <cfloat>

#include <imgui.h>

#include "lang/Lang.h"
#include "render/Texture.h"
#include "ui/UiFonts.h"
#include "ui/UiLayout.h"

namespace {
ImU32 toColor(const Vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(ui::clamp01(c.x), ui::clamp01(c.y), ui::clamp01(c.z), ui::clamp01(c.w)));
}
ImVec2 im(Vec2 v) { return ImVec2(v.x, v.y); }
}  // namespace

void ImGuiPainter::image(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& color, const ImageFill& fill) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const ImU32 col = toColor(color);
    if ((col & IM_COL32_A_MASK) == 0) return;
    const ImTextureID id = texture ? texture->imguiId() : nullptr;
    auto quad = [&](const Rect& part) {
        const ImVec2 a(part.x, part.y), b(part.x + part.width, part.y + part.height);
        if (!id) {
            dl_->AddRectFilled(a, b, col);
            return;
        }
        const ImVec2 uv0((part.x - r.x) / r.width, (part.y - r.y) / r.height);
        const ImVec2 uv1((part.x + part.width - r.x) / r.width, (part.y + part.height - r.y) / r.height);
        dl_->AddImage(id, a, b, uv0, uv1, col);
    };
    switch (fill.method) {
    case FillMethod::None:
        quad(r);
        break;
    case FillMethod::Horizontal:
        if (ui::clamp01(fill.amount) > 0.0f) quad(ui::horizontalFill(r, fill.amount, fill.origin));
        break;
    case FillMethod::Radial: {
        const std::vector<Vec2> fan = ui::radialFill(r, fill.amount, fill.origin, fill.clockwise);
        if (fan.size() < 3) break;
        if (id) dl_->PushTextureID(id);
        const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        const int n = static_cast<int>(fan.size());
        dl_->PrimReserve((n - 2) * 3, n);
        const auto base = static_cast<ImDrawIdx>(dl_->_VtxCurrentIdx);
        for (const Vec2& p : fan) {
            const ImVec2 uv = id ? ImVec2((p.x - r.x) / r.width, (p.y - r.y) / r.height) : white;
            dl_->PrimWriteVtx(im(p), uv, col);
        }
        for (int i = 1; i + 1 < n; ++i) {
            dl_->PrimWriteIdx(base);
            dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        }
        if (id) dl_->PopTextureID();
        break;
    }
    }
}

void ImGuiPainter::text(const Rect& r, std::string_view s, float fontPx, const Vec4& color, int halign, int valign) {
    if (s.empty() || fontPx <= 0.0f) return;
    ImFont* font = UiFonts::pick(fontPx);
    if (!font) font = ImGui::GetFont();
    const std::string shown = Lang::text(s);
    const char* begin = shown.data();
    const char* end = shown.data() + shown.size();
    const ImVec2 size = font->CalcTextSizeA(fontPx, FLT_MAX, 0.0f, begin, end);
    float x = r.x, y = r.y;
    if (halign == 1) x += (r.width - size.x) * 0.5f;
    else if (halign == 2) x += r.width - size.x;
    if (valign == 1) y += (r.height - size.y) * 0.5f;
    else if (valign == 2) y += r.height - size.y;
    dl_->AddText(font, fontPx, ImVec2(x, y), toColor(color), begin, end);
}

void ImGuiPainter::circle(Vec2 centre, float radius, const Vec4& color) {
    if (radius > 0.0f) dl_->AddCircleFilled(im(centre), radius, toColor(color), 0);
}
