// Whole-number arithmetic that stops at the ends of int instead of overflowing. Stored
// counts (the level, the coin total) can be edited with any tool that speaks SQLite, so a
// sum of them may meet the end of the range; there it stays.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

constexpr int SaturatingSubtract(int a, int b) {
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Truncated toward zero, as a cast would, but ends of the range for what lies beyond them
// and 0 for NaN (a cast of either is undefined).
inline int SaturatingTruncate(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exact in a float; the largest int is not.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace engine
