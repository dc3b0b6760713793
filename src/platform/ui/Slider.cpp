/*
 * Maps between a value and its fraction of the range; dragging goes through setNormalizedValue
 * into setValue, so clamping and snapping happen in one place.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "ui/UiLayout.h"
#include "ui/UiPainter.h"

void Slider::setValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Rounding can leave the range, so it is clamped again to the integers inside: in 0.5 to 3.5,
    // 3.5 rounds to 4 and becomes 3.
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    value = v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it reads as the left end.
    if (maxValue == minValue) return 0.0f;
    return ui::clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * ui::clamp01(t)); }

void Slider::dragTo(float x, const Rect& r) {
    if (r.width <= 0.0f) return;
    setNormalizedValue((x - r.x) / r.width);
}

void Slider::paint(UiPainter& p, const Rect& r) const {
    const float t = normalizedValue();
    // The track is a band through the middle; the handle is as tall as the rectangle.
    const float band = r.height * 0.4f;
    const Rect track{r.x, r.y + (r.height - band) * 0.5f, r.width, band};
    p.image(track, nullptr, backgroundColor, ImageFill{});
    p.image(Rect{track.x, track.y, track.width * t, track.height}, nullptr, fillColor, ImageFill{});
    p.circle(Vec2(r.x + r.width * t, r.y + r.height * 0.5f), r.height * 0.5f, handleColor);
}
