#include "anim/LoopTime.h"

#include <cmath>
#include <cstdint>

float loopTime(float time, float length) {
    if (!(time > 0.0f && length > 0.0f && std::isfinite(length) && time < length * 16777216.0f))
        return std::fmod(time, length);
    // The whole lengths by a division, the rest by a subtraction in double precision, where it
    // is exact (time and n lengths are whole multiples of the length's last bit, fewer than 2^49
    // of them). The rounded quotient is never off by a whole length: a time that is not a whole
    // number of lengths misses one by at least the length's last bit, 2^-24 of a length, and the
    // division is good to 2^-53 of a quotient below 2^24.
    const double x = time, y = length;
    const auto wholes = static_cast<int32_t>(x / y);  // positive: cut off is rounded down
    return static_cast<float>(x - wholes * y);
}
