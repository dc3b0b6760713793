/*
 * Turns the UI's images, texts and circles into ImGui draw-list primitives. An image becomes a
 * quad or a triangle fan whose texture coordinates are measured against the full rectangle, so a
 * partial fill uncovers the picture instead of squeezing it. Text is translated first, then drawn
 * either from TextShaper's glyph positions or by ImGui's own text call; both ways shrink it to the
 * rectangle's width and align it through the same helper.
 */
#include "ui/ImGuiPainter.h"

#include <cfloat>

#include <fmt/format.h>
#include <imgui.h>

#include "lang/Lang.h"
#include "log/Log.h"
#include "render/Texture.h"
#include "ui/TextShaper.h"
#include "ui/UiFonts.h"
#include "ui/UiLayout.h"

namespace {
ImU32 toColor(const Vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(ui::clamp01(c.x), ui::clamp01(c.y), ui::clamp01(c.z), ui::clamp01(c.w)));
}
ImVec2 im(Vec2 v) { return ImVec2(v.x, v.y); }
}  // namespace

void ImGuiPainter::image(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& color, const ImageFill& fill) {
    // Besides skipping empty images, this keeps the divisions by width and height below away from
    // zero.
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
        // A part covering the right quarter of r gets u from 0.75 to 1.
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
        // Fewer than three points make no triangle.
        if (fan.size() < 3) break;
        if (id) dl_->PushTextureID(id);
        // Without a texture, the vertices sample the font atlas's white pixel, so the plain colour
        // comes out unchanged.
        const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        const int n = static_cast<int>(fan.size());
        // n points make n - 2 triangles around point 0: 5 points reserve 9 indices and 5 vertices.
        // The writes below must fill exactly what is reserved here.
        dl_->PrimReserve((n - 2) * 3, n);
        // Read after PrimReserve, which may restart the vertex numbering, and before PrimWriteVtx
        // moves it on.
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
    const bool rtl = Lang::rightToLeft();
    const ImU32 col = toColor(color);
    auto place = [&](ImVec2 size) {
        float x = r.x, y = r.y;
        if (halign == 1) x += (r.width - size.x) * 0.5f;
        else if (halign == 2) x += r.width - size.x;
        if (valign == 1) y += (r.height - size.y) * 0.5f;
        else if (valign == 2) y += r.height - size.y;
        return ImVec2(x, y);
    };
    if (TextShaper::wanted(shown, rtl)) {
        // Shaped once and kept; drawn glyph by glyph from the atlas.
        const ShapedLine& line = TextShaper::shape(shown, rtl);
        const float px = ui::fittedFontSize(fontPx, TextShaper::widthPx(line, fontPx), r.width);
        // The shaper measures in ems while px is a line height. With 0.8 ems per pixel, a 20 px
        // line has an em of 16 px.
        const float emPx = px * TextShaper::emsPerPixel();
        // The glyph boxes in the atlas are stored for FontSize, so they are scaled to the size
        // drawn.
        const float scale = px / font->FontSize;
        const ImVec2 at = place(ImVec2(line.width * emPx, px));
        // PrimRectUV draws with the current texture, so the font's atlas stays bound for the whole
        // line.
        dl_->PushTextureID(font->ContainerAtlas->TexID);
        for (const ShapedGlyph& g : line.glyphs) {
            // ImWchar can be 16 bits wide: a larger key counts as missing rather than being cut
            // down to another character's glyph.
            const ImFontGlyph* glyph = g.key <= 0xFFFF ? font->FindGlyphNoFallback(static_cast<ImWchar>(g.key)) : nullptr;
            if (!glyph) {
                Log::errorOnce("UI fonts", fmt::format("glyph {:x}", g.key),
                               fmt::format("UI fonts: no glyph in the atlas for U+{:04X} (or the Arabic face's glyph {}) of \"{}\"",
                                           g.key, g.key - TextShaper::kArabicGlyphs, shown));
                glyph = font->FallbackGlyph;
                // Skipping a glyph leaves no shift behind it, as each position comes from the
                // shaper and not from a running pen.
                if (!glyph) continue;
            }
            if (!glyph->Visible) continue;
            // Font offsets grow upwards and screen y downwards, hence the minus.
            const float x = at.x + g.x * emPx, y = at.y - g.y * emPx;
            dl_->PrimReserve(6, 4);
            dl_->PrimRectUV(ImVec2(x + glyph->X0 * scale, y + glyph->Y0 * scale), ImVec2(x + glyph->X1 * scale, y + glyph->Y1 * scale),
                            ImVec2(glyph->U0, glyph->V0), ImVec2(glyph->U1, glyph->V1), col);
        }
        dl_->PopTextureID();
        return;
    }
    const char* begin = shown.data();
    const char* end = shown.data() + shown.size();
    ImVec2 size = font->CalcTextSizeA(fontPx, FLT_MAX, 0.0f, begin, end);
    // A label wider than its place is drawn smaller to fit, never cut.
    const float px = ui::fittedFontSize(fontPx, size.x, r.width);
    // Alignment needs the width at the size drawn, so a shrunken text is measured again.
    if (px != fontPx) size = font->CalcTextSizeA(px, FLT_MAX, 0.0f, begin, end);
    dl_->AddText(font, px, place(size), col, begin, end);
}

void ImGuiPainter::circle(Vec2 centre, float radius, const Vec4& color) {
    if (radius > 0.0f) dl_->AddCircleFilled(im(centre), radius, toColor(color), 0);
}
