/*
 * Holds a draw list it does not own and a screen size fixed at construction, so a painter is
 * usable only while that list lives, and a resized window needs a new painter.
 */
#pragma once
#include "ui/UiPainter.h"

struct ImDrawList;

// Paints into a Dear ImGui draw list (the window's frame), alpha blended.
class ImGuiPainter : public UiPainter {
public:
    ImGuiPainter(ImDrawList* drawList, Vec2 screen) : dl_(drawList), screen_(screen) {}
    Vec2 screenSize() const override { return screen_; }
    void image(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& color, const ImageFill& fill) override;
    void text(const Rect& r, std::string_view s, float fontPx, const Vec4& color, int halign, int valign) override;
    void circle(Vec2 centre, float radius, const Vec4& color) override;

private:
    ImDrawList* dl_;
    Vec2 screen_;
};
