#include "time/RandomStream.h"

#include <algorithm>

int RandomStream::range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw unbiased and the same on every standard library.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = engine_();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float RandomStream::range(float a, float b) {
    // 24 random bits over 2^24 steps, so both ends can come up.
    const uint64_t bits = engine_() >> 40;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    // a + (b - a) rounds past b for many pairs: keep the draw inside the bounds it promises.
    const float v = a + (b - a) * t;
    return std::clamp(v, std::min(a, b), std::max(a, b));
}
