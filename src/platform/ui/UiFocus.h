#pragma once
#include <vector>

#include "scene/GuiPainter.h"

// Where the keyboard's (and the pad's) focus goes among the controls of the open panel, from
// their rectangles alone (screen pixels, y down), so every panel gets a sensible order without
// one of its own.
namespace ui {

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// The control a move from `from` lands on (an index into `rects`); `from` itself when there
// is nothing that way. Arrows go to the nearest control whose centre lies that way, straight
// lines counting over diagonal ones; Next and Previous follow the reading order, round.
int focusNeighbour(const std::vector<Rect>& rects, int from, FocusMove move);

// Rows from the top, each from the left: controls whose centres lie within half the smaller
// one's height of each other share a row.
std::vector<int> readingOrder(const std::vector<Rect>& rects);

}  // namespace ui
