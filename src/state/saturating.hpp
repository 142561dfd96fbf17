// Coin and record arithmetic that stops at the 32-bit limits instead of wrapping round.
#pragma once

#include <cstdint>
#include <limits>

/// `a + b`, held to the range of a 32-bit signed integer.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    // Compare against the room left so that `a + b` itself never overflows 64 bits.
    if (b > kMax - a) return static_cast<std::int32_t>(kMax);
    if (b < kMin - a) return static_cast<std::int32_t>(kMin);
    return static_cast<std::int32_t>(a + b);
}
