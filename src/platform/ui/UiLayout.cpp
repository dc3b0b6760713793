/*
 * Works out where canvas boxes land on screen and which part of a rectangle a partial fill covers.
 * Boxes are placed in canvas units with y up; a scale drawn from the screen size and toScreen then
 * turn them into pixels with y down, which the fills work in. Nothing is kept between calls, so
 * results depend on the arguments alone.
 */
#include "ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

LayoutBox layout(const LayoutBox& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                 Vec2 sizeDelta) {
    const Vec2 ps = parent.size();
    const Vec2 aMin = parent.min + anchorMin * ps;
    const Vec2 aMax = parent.min + anchorMax * ps;
    // The delta adds to the anchors' span: in a parent 100 wide, anchors 0 and 1 with delta -20
    // and pivot 0.5 give 10 to 90.
    const Vec2 size = (aMax - aMin) + sizeDelta;
    const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    LayoutBox out;
    out.min = pivotAt - pivot * size;
    out.max = out.min + size;
    return out;
}

float canvasScale(Vec2 screen, Vec2 ref, float match, Vec2 minUnits) {
    if (ref.x <= 0.0f || ref.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float m = clamp01(match);
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    // Blending logarithms multiplies the ratios: twice the reference width at the same height,
    // match 0.5, gives about 1.41.
    float scale = std::exp2(logW + (logH - logW) * m);
    // Capping the scale keeps at least minUnits canvas units across the screen.
    if (minUnits.x > 0.0f) scale = std::min(scale, screen.x / minUnits.x);
    if (minUnits.y > 0.0f) scale = std::min(scale, screen.y / minUnits.y);
    return scale;
}

Rect toScreen(const LayoutBox& box, float scale, float screenHeight) {
    const Vec2 size = box.size() * scale;
    // The box's top edge, max.y, becomes the rectangle's y.
    return Rect{box.min.x * scale, screenHeight - box.max.y * scale, size.x, size.y};
}

Rect horizontalFill(const Rect& r, float amount, int origin) {
    const float w = r.width * clamp01(amount);
    return origin == 1 ? Rect{r.x + r.width - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height};
}

namespace {
// Point of the border of `r` in direction `a` (radians, 0 = up, growing clockwise on screen).
Vec2 borderPoint(const Rect& r, float a) {
    const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const Vec2 d{std::sin(a), -std::cos(a)};
    const float hw = std::max(r.width * 0.5f, 1e-6f), hh = std::max(r.height * 0.5f, 1e-6f);
    // The side reached first sets the length; the floors above avoid dividing by zero on an empty
    // rectangle.
    const float t = 1.0f / std::max(std::abs(d.x) / hw, std::abs(d.y) / hh);
    return c + d * t;
}
}  // namespace

std::vector<Vec2> radialFill(const Rect& r, float amount, int origin, bool clockwise) {
    const float a = clamp01(amount);
    if (a <= 0.0f) return {};
    constexpr float kTurn = 6.283185307f;
    const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float start = static_cast<float>(((origin % 4) + 4) % 4) * kTurn * 0.25f;
    const float sweep = a * kTurn * (clockwise ? 1.0f : -1.0f);
    // Corner directions, clockwise from the top.
    const float cornerAngles[4] = {std::atan2(r.width * 0.5f, r.height * 0.5f),
                                   kTurn * 0.5f - std::atan2(r.width * 0.5f, r.height * 0.5f),
                                   kTurn * 0.5f + std::atan2(r.width * 0.5f, r.height * 0.5f),
                                   kTurn - std::atan2(r.width * 0.5f, r.height * 0.5f)};
    std::vector<float> angles{0.0f};
    for (float corner : cornerAngles) {
        // distance from the start to the corner along the sweep's direction
        float d = clockwise ? corner - start : start - corner;
        // fmod keeps its argument's sign, so whole turns are added first.
        d = std::fmod(d + 2.0f * kTurn, kTurn);
        if (d > 0.0f && d < std::abs(sweep)) angles.push_back(d);
    }
    angles.push_back(std::abs(sweep));
    std::sort(angles.begin(), angles.end());
    // The centre leads, then border points in sweep order; corners inside the sweep keep the
    // outline on the rectangle.
    std::vector<Vec2> fan{c};
    for (float d : angles) fan.push_back(borderPoint(r, start + (clockwise ? d : -d)));
    return fan;
}

}  // namespace ui
