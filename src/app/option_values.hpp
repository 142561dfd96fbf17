// Strict readers for the values of command-line options. Each takes the whole text or
// nothing: no leading blanks, no trailing junk, no NaN or infinity, nothing out of range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace option_values {

/// A decimal number (digits, one optional sign, point and exponent) that is finite and
/// within [lo, hi]; `lowOpen` excludes `lo` itself.
std::optional<double> Number(const std::string& text, double lo, double hi, bool lowOpen = false);

/// A whole number written in decimal digits (an optional leading '-'), within [lo, hi].
std::optional<std::int64_t> Integer(const std::string& text, std::int64_t lo, std::int64_t hi);

/// 0 to 2^64-1 written in decimal digits only.
std::optional<std::uint64_t> Unsigned64(const std::string& text);

struct Size {
    int width = 0;
    int height = 0;
};
/// "WxH" exactly (an 'x' or 'X' between two decimal numbers), each within [lo, hi].
std::optional<Size> WindowSize(const std::string& text, int lo, int hi);

}  // namespace option_values
