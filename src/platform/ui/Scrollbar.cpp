/*
 * Converts between value and handle position over the travel, the track width left beside the
 * handle.
 */
#include "ui/Scrollbar.h"

#include "ui/UiLayout.h"
#include "ui/UiPainter.h"

Rect Scrollbar::handleRect(const Rect& r) const {
    const float w = r.width * ui::clamp01(size);
    return Rect{r.x + (r.width - w) * ui::clamp01(value), r.y, w, r.height};
}

void Scrollbar::dragTo(float x, const Rect& r) {
    const float w = r.width * ui::clamp01(size);
    const float travel = r.width - w;
    if (travel <= 0.0f) return;  // a full-size handle cannot move
    // Inverse of handleRect: with r.x 0, width 200 and size 0.2, the handle is 40 and travel 160,
    // so x 100 gives 0.5.
    value = ui::clamp01((x - r.x - w * 0.5f) / travel);
}

void Scrollbar::paint(UiPainter& p, const Rect& r) const {
    p.image(r, nullptr, backgroundColor, ImageFill{});
    if (size > 0.0f) p.image(handleRect(r), nullptr, handleColor, ImageFill{});
}
