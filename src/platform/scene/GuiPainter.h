#pragma once
#include <memory>
#include <string_view>

#include "scene/Math.h"

class Texture;

// A rectangle in screen pixels, from the top-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// What an onGui hook draws with: textures stretched into rectangles (alpha blended) and labels,
// in pixels from the top-left. Headless runs get a painter that only keeps count.
class GuiPainter {
public:
    virtual ~GuiPainter() = default;
    virtual Vec2 screenSize() const = 0;
    virtual void drawTexture(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& tint = Vec4(1.0f)) = 0;
    // align: 0 left, 1 centre, 2 right
    virtual void label(const Rect& r, std::string_view text, int fontSize = 24, const Vec4& color = Vec4(1.0f), int align = 0) = 0;
};
