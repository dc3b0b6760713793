/*
 * Converts between value and the handle's place: handleRect goes one way, dragTo the other. Both
 * mirror value in a right-to-left language, so they must change together.
 */
#include "ui/Scrollbar.h"

#include "lang/Lang.h"
#include "ui/UiLayout.h"
#include "ui/UiPainter.h"

Rect Scrollbar::handleRect(const Rect& r) const {
    const float w = r.width * ui::clamp01(size);
    const float along = Lang::rightToLeft() ? 1.0f - ui::clamp01(value) : ui::clamp01(value);
    return Rect{r.x + (r.width - w) * along, r.y, w, r.height};
}

void Scrollbar::dragTo(float x, const Rect& r) {
    const float w = r.width * ui::clamp01(size);
    const float travel = r.width - w;
    if (travel <= 0.0f) return;  // a full-size handle cannot move
    // On a 100 px track at 0 with size 0.2, w is 20 and travel 80: x = 50 gives (50 - 10) / 80 =
    // 0.5.
    const float fromLeft = ui::clamp01((x - r.x - w * 0.5f) / travel);
    value = Lang::rightToLeft() ? 1.0f - fromLeft : fromLeft;
}

void Scrollbar::paint(UiPainter& p, const Rect& r) const {
    p.image(r, nullptr, backgroundColor, ImageFill{});
    if (size > 0.0f) p.image(handleRect(r), nullptr, handleColor, ImageFill{});
}
