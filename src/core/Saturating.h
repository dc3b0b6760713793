#pragma once
#include <cstdint>
#include <limits>

// Adds to a purse, a count or a mission total. A saved value is a 32-bit integer: near its end
// the sum stays at the largest (or smallest) value instead of wrapping round to one of the
// opposite sign, which would then be saved.
constexpr int32_t saturatingAdd(int32_t total, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(total) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
