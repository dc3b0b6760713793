#pragma once
#include <memory>
#include <string>

#include "scene/Component.h"
#include "scene/GuiPainter.h"
#include "scene/Math.h"
#include "ui/UiPainter.h"

class Texture;

// A picture (or a plain colour without one) stretched over its object's rectangle, optionally
// only partly shown: a horizontal bar or a radial (clock-hand) sweep of fillAmount.
class Image : public Component {
public:
    Vec4 color{1.0f};                   // tint, or the colour itself without a sprite
    std::shared_ptr<Texture> sprite;    // null: a plain colour
    std::string fillMethod = "none";    // "none" | "horizontal" | "radial"
    float fillAmount = 1.0f;            // 0 to 1; a value outside is drawn as the nearest bound
    int fillOrigin = 0;                 // horizontal: 0 left, 1 right; radial: 0 top, 1 right, 2 bottom, 3 left
    bool fillClockwise = true;          // radial sweep direction
    bool raycastTarget = true;          // blocks touches to what lies beneath it

    void start() override;
    FillMethod method() const;
    void paint(UiPainter& p, const Rect& r, const Vec4& tint = Vec4(1.0f)) const;
};
