#pragma once
#include <string>

#include "scene/Component.h"
#include "scene/GuiPainter.h"
#include "scene/Math.h"

class UiPainter;

// A text label in its object's rectangle, vertically centred. UTF-8; Latin and Cyrillic glyphs.
class Text : public Component {
public:
    std::string text;
    int fontSize = 24;                 // canvas units (scaled with the canvas)
    Vec4 color{1.0f};
    std::string alignment = "left";    // "left" | "center" | "right"

    void start() override;
    // 0 left, 1 centre, 2 right (an unknown word reads as left).
    int horizontalAlignment() const;
    void paint(UiPainter& p, const Rect& r, float scale) const;
};
