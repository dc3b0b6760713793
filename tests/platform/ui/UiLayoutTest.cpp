/*
 * Checks the layout arithmetic on plain numbers, with no engine or scene. Boxes are computed with
 * y up from the parent's bottom-left corner, then toScreen scales them and flips them to pixels
 * from the top-left, which is the form the expected rectangles use. The same style of check covers
 * the canvas scale, the choice between a rectangle's portrait and landscape places, and the shapes
 * that partly filled pictures are cut to.
 */
#include "ui/UiLayout.h"

#include <gtest/gtest.h>

#include "ui/UiRect.h"

#include <cmath>

namespace {

// The tolerance absorbs float rounding; what names the failing case, since several share one test.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST(UiLayout, AnchorsPivotAndSizePlaceTheRect) {
    const LayoutBox parent{{0, 0}, {540, 960}};
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, size;
        Rect want;  // screen pixels from the top-left, scale 1
    };
    // In the stretched bar the size is added to the anchored span: 540 - 40 = 500 wide, starting
    // at x 20. Its bottom is 100 up and its top 140 up, so on screen it begins at 960 - 140 = 820.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {170, 430, 200, 100}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {430, 10, 100, 50}},
        {"bottom-left, y up", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {50, 40}, {20, 890, 50, 40}},
        {"stretched bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-40, 40}, {20, 820, 500, 40}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
    };
    for (const auto& c : cases) {
        const LayoutBox b = ui::layout(parent, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        expectRect(ui::toScreen(b, 1.0f, 960.0f), c.want, c.what);
    }
}

TEST(UiLayout, CanvasScaleBlendsWidthAndHeight) {
    EXPECT_FLOAT_EQ(ui::canvasScale({1280, 720}, {0, 0}, 0.5f), 1.0f) << "no reference: pixels";
    EXPECT_FLOAT_EQ(ui::canvasScale({1080, 1920}, {540, 960}, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(ui::canvasScale({1280, 720}, {540, 960}, 0.0f), 1280.0f / 540.0f);
    EXPECT_FLOAT_EQ(ui::canvasScale({1280, 720}, {540, 960}, 1.0f), 0.75f);
    // Halfway, the blend is the geometric mean of the two ratios: 2.370 and 0.75 give about 1.333,
    // not their average of 1.56.
    EXPECT_NEAR(ui::canvasScale({1280, 720}, {540, 960}, 0.5f), std::sqrt(1280.0f / 540.0f * 0.75f), 1e-5f);
    // A floor of canvas units: the scale drops where the window would hold fewer, and only there.
    const Vec2 floor{540, 640};
    EXPECT_FLOAT_EQ(ui::canvasScale({540, 960}, {540, 960}, 0.5f, floor), 1.0f);
    EXPECT_FLOAT_EQ(ui::canvasScale({1080, 1920}, {540, 960}, 0.5f, floor), 2.0f);
    // The blended scale of 1.333 would leave 720 / 1.333 = 540 units of height, under the floor of
    // 640, so height decides: 1.125. In the next line width falls short instead.
    EXPECT_FLOAT_EQ(ui::canvasScale({1280, 720}, {540, 960}, 0.5f, floor), 720.0f / 640.0f);
    EXPECT_FLOAT_EQ(ui::canvasScale({400, 1200}, {540, 960}, 0.5f, floor), 400.0f / 540.0f);
}

TEST(UiLayout, ALandscapeCanvasUsesTheRectsSecondPlace) {
    UiRect r;
    r.anchorMin = r.anchorMax = r.pivot = Vec2(0.5f, 0.0f);
    r.anchoredPosition = Vec2(0, 234);
    r.sizeDelta = Vec2(320, 96);
    const LayoutBox portrait{Vec2(0), Vec2(540, 960)}, landscape{Vec2(0), Vec2(1138, 640)}, squarish{Vec2(0), Vec2(700, 640)};
    // box takes the canvas size besides the parent box, since the canvas's shape decides which of
    // the two places applies.
    auto rectIn = [&](const LayoutBox& canvas) { return ui::toScreen(r.box(canvas, canvas.size()), 1.0f, canvas.size().y); };
    expectRect(rectIn(landscape), Rect{409, 310, 320, 96}, "no second place: the first everywhere");
    r.landscape = true;
    r.landscapeAnchorMin = r.landscapeAnchorMax = r.landscapePivot = Vec2(0.5f, 0.0f);
    r.landscapePosition = Vec2(0, 146);
    r.landscapeSize = Vec2(300, 84);
    expectRect(rectIn(portrait), Rect{110, 630, 320, 96}, "portrait");
    // 700 / 640 is about 1.09, too little for the landscape place, while 1138 / 640 is about 1.78.
    expectRect(rectIn(squarish), Rect{190, 310, 320, 96}, "not a fifth wider than tall");
    expectRect(rectIn(landscape), Rect{419, 410, 300, 84}, "landscape");
}

TEST(UiLayout, HorizontalFillFromEitherSideAndClamped) {
    const Rect r{10, 20, 200, 30};
    expectRect(ui::horizontalFill(r, 0.25f, 0), {10, 20, 50, 30}, "left");
    // A quarter of 200 is 50, and origin 1 keeps the right edge: 10 + 200 - 50 = 160.
    expectRect(ui::horizontalFill(r, 0.25f, 1), {160, 20, 50, 30}, "right");
    expectRect(ui::horizontalFill(r, 1.7f, 0), r, "over 1 draws full");
    expectRect(ui::horizontalFill(r, -0.3f, 0), {10, 20, 0, 30}, "under 0 draws nothing");
}

TEST(UiLayout, RadialFillFollowsTheEdgesClockwiseFromTheOrigin) {
    const Rect r{0, 0, 100, 100};
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };

    // The result is a fan: the centre first, then the outline points in drawing order. A quarter
    // turn from the top of the square passes one corner, hence four points.
    auto quarter = ui::radialFill(r, 0.25f, 0, true);
    ASSERT_EQ(quarter.size(), 4u);
    EXPECT_TRUE(near(quarter[0], {50, 50})) << "centre";
    EXPECT_TRUE(near(quarter[1], {50, 0})) << "starts at the top";
    EXPECT_TRUE(near(quarter[2], {100, 0})) << "top-right corner";
    EXPECT_TRUE(near(quarter[3], {100, 50})) << "ends at the right";

    auto ccw = ui::radialFill(r, 0.25f, 0, false);
    ASSERT_EQ(ccw.size(), 4u);
    EXPECT_TRUE(near(ccw[2], {0, 0})) << "anticlockwise passes the top-left corner";
    EXPECT_TRUE(near(ccw[3], {0, 50}));

    auto fromBottom = ui::radialFill(r, 0.5f, 2, true);
    EXPECT_TRUE(near(fromBottom[1], {50, 100}));
    EXPECT_TRUE(near(fromBottom.back(), {50, 0})) << "half a turn from the bottom ends at the top";

    auto full = ui::radialFill(r, 1.0f, 0, true);
    // The start point is repeated at the end; without it the fan would lack its last slice.
    EXPECT_EQ(full.size(), 7u) << "centre, start, four corners, back to start";
    EXPECT_TRUE(near(full.back(), full[1]));

    EXPECT_TRUE(ui::radialFill(r, 0.0f, 0, true).empty());
    EXPECT_EQ(ui::radialFill(r, 3.0f, 0, true).size(), 7u) << "over 1 draws as 1";
}

}  // namespace
