/*
 * Checks the integer and float forms of Random::range and the replay of a seed. Each test seeds
 * first, since the generator is shared and the earlier draws would otherwise decide the later
 * ones; a fixed seed also keeps the statistical checks repeatable.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "time/Random.h"

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    Random::seed(1);
    struct Case {
        int a, b;
    } cases[] = {{0, 3}, {-2, 2}, {5, 6}, {0, 2}};
    for (const auto& c : cases) {
        std::set<int> got;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            got.insert(v);
        }
        // At most four values share 2000 draws, so a missing one means a faulty range and not bad
        // luck.
        EXPECT_EQ(static_cast<int>(got.size()), c.b - c.a);  // every value comes up
    }
    EXPECT_EQ(Random::range(4, 4), 4);  // an empty range gives its lower bound
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
    Random::seed(2);
    struct Case {
        float a, b;
    } cases[] = {{0.0f, 1.0f}, {0.1f, 0.7f}, {-3.3f, 1.1f}, {10.0f, 14.0f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        // Each starts at the opposite end so that the draws pull it over; for {2, 2} both margins
        // below are zero.
        float lo = c.b, hi = c.a;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LE(v, c.b);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Spread over the range (a uniform draw of 20000 gets within 0.1% of each end).
        EXPECT_LE(lo - c.a, (c.b - c.a) * 0.001f);
        EXPECT_LE(c.b - hi, (c.b - c.a) * 0.001f);
    }
}

TEST(RandomTest, SeedReplaysTheSameDraws) {
    auto draw = [] {
        std::vector<float> v;
        // The argument types pick the form: ints draw a whole number, floats a fraction, so both
        // are replayed.
        for (int i = 0; i < 50; ++i) v.push_back(Random::range(0, 1000) + Random::range(0.0f, 1.0f));
        return v;
    };
    Random::seed(12345);
    const auto a = draw();
    Random::seed(12345);
    const auto b = draw();
    Random::seed(54321);
    const auto c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}
