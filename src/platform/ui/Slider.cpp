/*
 * Drags and key presses both end in setValue, which keeps the range and the snapping, while paint
 * reads the value back as a fraction through normalizedValue. The range may run downwards, with
 * minValue above maxValue.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "lang/Lang.h"
#include "ui/UiLayout.h"
#include "ui/UiPainter.h"

void Slider::setValue(float v) {
    // std::clamp needs its bounds in rising order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can step out of a fractional range, so the result is held to the whole numbers
    // inside it: in 0.5 to 2.6, 2.6 rounds to 3 and comes back as 2.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    value = v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return ui::clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * ui::clamp01(t)); }

void Slider::dragTo(float x, const Rect& r) {
    if (r.width <= 0.0f) return;
    const float fromLeft = (x - r.x) / r.width;
    setNormalizedValue(Lang::rightToLeft() ? 1.0f - fromLeft : fromLeft);
}

void Slider::nudge(bool towardsRight) {
    float step = (maxValue - minValue) / 10.0f;
    // The sign is set aside while the size is raised to at least 1: 0 to 4 gives 0.4, which rounds
    // to 0 and becomes 1, and 4 to 0 gives -1.
    if (wholeNumbers) step = std::max(1.0f, std::round(std::abs(step))) * (step < 0 ? -1.0f : 1.0f);
    const bool more = towardsRight != Lang::rightToLeft();
    setValue(value + (more ? step : -step));
}

void Slider::paint(UiPainter& p, const Rect& r) const {
    const float t = normalizedValue();
    // The track is a band through the middle; the handle is as tall as the rectangle.
    const float band = r.height * 0.4f;
    const Rect track{r.x, r.y + (r.height - band) * 0.5f, r.width, band};
    p.image(track, nullptr, backgroundColor, ImageFill{});
    const bool fromRight = Lang::rightToLeft();
    const float filled = track.width * t;
    p.image(Rect{fromRight ? track.x + track.width - filled : track.x, track.y, filled, track.height}, nullptr, fillColor, ImageFill{});
    const float handleX = fromRight ? r.x + r.width * (1.0f - t) : r.x + r.width * t;
    p.circle(Vec2(handleX, r.y + r.height * 0.5f), r.height * 0.5f, handleColor);
}
