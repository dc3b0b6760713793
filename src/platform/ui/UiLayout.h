#pragma once
// The canvas's layout math, free of the scene so it can be checked on its own.
//
// Layout runs in canvas units with y up (0,0 at the bottom-left), as the anchors read:
// anchor (0,0) is the parent's bottom-left corner, (1,1) its top-right. Screen rectangles come
// out in pixels from the top-left, as drawing and GuiPainter use them.
#include <vector>

#include "scene/GuiPainter.h"
#include "scene/Math.h"

// A rectangle in canvas units, y up.
struct LayoutBox {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 size() const { return max - min; }
};

namespace ui {

// Where a child lands in its parent: the anchors pick a point (or, when min and max differ, a
// stretch) of the parent; sizeDelta is added to the anchored span; the pivot, a fraction of the
// child's own size, sits at the anchor point moved by anchoredPosition.
LayoutBox layout(const LayoutBox& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                 Vec2 sizeDelta);

// `box` in the mirror place of `parent` (left and right swapped).
inline LayoutBox mirrored(const LayoutBox& box, const LayoutBox& parent) {
    return LayoutBox{Vec2(parent.min.x + parent.max.x - box.max.x, box.min.y), Vec2(parent.min.x + parent.max.x - box.min.x, box.max.y)};
}

// Pixels per canvas unit for a screen: 1 without a reference resolution; otherwise the
// width and height ratios blended geometrically by `match` (0 follows the width, 1 the height),
// so a portrait layout still fits a landscape window. With `minUnits` (a side of 0: none) the
// scale is at most what leaves the screen that many units wide and high.
float canvasScale(Vec2 screen, Vec2 referenceResolution, float match, Vec2 minUnits = Vec2(0.0f));

// Canvas units (y up) to screen pixels from the top-left.
Rect toScreen(const LayoutBox& box, float scale, float screenHeight);

// The part of `r` a horizontal fill shows: from the left (origin 0) or the right (origin 1).
Rect horizontalFill(const Rect& r, float amount, int origin);

// A radial fill as a triangle fan: the centre first, then points on the rectangle's border
// from the start angle through `amount` of a full turn (corners included, so the fan follows
// the edges). Origin 0 starts at the top, 1 right, 2 bottom, 3 left; clockwise as seen on screen.
// Empty when amount <= 0.
std::vector<Vec2> radialFill(const Rect& r, float amount, int origin, bool clockwise);

// The font size a one-line label of `width` pixels at `px` is drawn at to fit `available`
// pixels: smaller when it would not fit (never cut), the asked size otherwise or without a width.
inline float fittedFontSize(float px, float width, float available) {
    if (available <= 0.0f || width <= available + 0.5f || width <= 0.0f) return px;
    return px * available / width;
}

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace ui
