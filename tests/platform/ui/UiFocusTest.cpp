// The focus order from rectangles alone: arrows to the nearest control that way, Tab in
// reading order round the panel.
#include <gtest/gtest.h>

#include "ui/UiFocus.h"

using ui::FocusMove;

TEST(UiFocus, ArrowsAndTabOverAMenuOfRows) {
    // y down:  [0 wide, top]
    //          [1] [2] [3]
    //            [4] [5]
    const std::vector<Rect> r = {
        {100, 100, 320, 100}, {20, 250, 160, 60}, {190, 250, 160, 60}, {360, 250, 160, 60}, {95, 330, 170, 60}, {275, 330, 170, 60},
    };
    struct Case {
        int from;
        FocusMove move;
        int to;
    };
    const Case cases[] = {
        {0, FocusMove::Down, 2},  {2, FocusMove::Up, 0},    {1, FocusMove::Up, 0},       {2, FocusMove::Left, 1},
        {1, FocusMove::Left, 1},  {3, FocusMove::Right, 3}, {0, FocusMove::Up, 0},       {3, FocusMove::Down, 5},
        {1, FocusMove::Down, 4},  {4, FocusMove::Right, 5}, {5, FocusMove::Up, 3},       {0, FocusMove::Next, 1},
        {3, FocusMove::Next, 4},  {5, FocusMove::Next, 0},  {0, FocusMove::Previous, 5}, {4, FocusMove::Previous, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::focusNeighbour(r, c.from, c.move), c.to) << c.from << " move " << static_cast<int>(c.move);
    EXPECT_EQ(ui::readingOrder(r), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(UiFocus, ReadingOrderGroupsUnevenRowsAndIgnoresListOrder) {
    // Listed bottom first; the middle row's second control sits a little lower than the first.
    const std::vector<Rect> r = {{0, 400, 100, 50}, {200, 212, 100, 50}, {0, 200, 100, 50}, {0, 0, 300, 80}};
    EXPECT_EQ(ui::readingOrder(r), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(ui::focusNeighbour(r, 0, FocusMove::Up), 2);  // straight up beats the nearer diagonal
    EXPECT_EQ(ui::focusNeighbour({}, -1, FocusMove::Down), -1);
    EXPECT_EQ(ui::focusNeighbour({{0, 0, 10, 10}}, 0, FocusMove::Next), 0);
}
