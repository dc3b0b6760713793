#pragma once
#include <memory>
#include <string_view>

#include "scene/GuiPainter.h"

class Component;

enum class FillMethod { None, Horizontal, Radial };

// How much of an image shows (see ui::horizontalFill and ui::radialFill).
struct ImageFill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;  // drawn clamped to [0, 1]
    int origin = 0;
    bool clockwise = true;
};

// What the canvas draws with: GuiPainter plus filled images, labels with a vertical alignment
// and circles. The window paints through ImGui draw lists, a headless run into a recorder.
class UiPainter : public GuiPainter {
public:
    // The component drawing now (tests read it from the recorder).
    const Component* source = nullptr;

    virtual void image(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& color, const ImageFill& fill) = 0;
    // halign 0 left, 1 centre, 2 right; valign 0 top, 1 middle, 2 bottom. fontPx in pixels.
    virtual void text(const Rect& r, std::string_view s, float fontPx, const Vec4& color, int halign, int valign) = 0;
    virtual void circle(Vec2 centre, float radius, const Vec4& color) = 0;

    // A null texture fills the rectangle with the tint.
    void drawTexture(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& tint = Vec4(1.0f)) override {
        image(r, texture, tint, ImageFill{});
    }
    // Immediate-mode labels start at the rectangle's top edge.
    void label(const Rect& r, std::string_view s, int fontSize = 24, const Vec4& color = Vec4(1.0f), int align = 0) override {
        text(r, s, static_cast<float>(fontSize), color, align, 0);
    }
};
