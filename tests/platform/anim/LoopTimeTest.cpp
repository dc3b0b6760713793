// A looping clip's place in its loop must be std::fmod's to the last bit: seeded runs and
// replays sample every part from it.
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "anim/LoopTime.h"

namespace {
void expectFmod(float time, float length) {
    const float want = std::fmod(time, length);
    const float got = loopTime(time, length);
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << time << " in " << length;
        return;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
        << std::hexfloat << time << " in " << length << ": " << got << " against " << want;
}
}  // namespace

TEST(LoopTime, IsFmodBitForBit) {
    const float inf = INFINITY, nan = NAN;
    const float edges[][2] = {
        {0.0f, 1.0f}, {-0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {0.999999940f, 1.0f}, {1.00000012f, 1.0f},
        {3.0f, 0.1f}, {0.3f, 0.1f}, {1e-30f, 0.5f}, {1e-45f, 1.0f}, {1.0f, 1e-45f},
        {16777215.0f, 1.0f}, {16777216.0f, 1.0f}, {16777218.0f, 1.0f}, {1e30f, 0.7f},
        {-2.5f, 1.0f}, {2.5f, -1.0f}, {2.5f, 0.0f}, {inf, 1.0f}, {2.5f, inf}, {nan, 1.0f}, {2.5f, nan},
    };
    for (const auto& e : edges) expectFmod(e[0], e[1]);
    // Clips' lengths and times a long run reaches, and times just off whole lengths, where the
    // division rounds onto the next whole number.
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> lengths(0.05f, 5.0f), times(0.0f, 4000.0f);
    std::uniform_int_distribution<int> wholes(1, 1 << 22), nudge(-3, 3);
    for (int i = 0; i < 200000; ++i) {
        const float y = lengths(rng);
        expectFmod(times(rng), y);
        float x = static_cast<float>(wholes(rng)) * y;
        for (int k = nudge(rng); k < 0; ++k) x = std::nextafter(x, 0.0f);
        for (int k = nudge(rng); k > 0; --k) x = std::nextafter(x, INFINITY);
        expectFmod(x, y);
    }
}
