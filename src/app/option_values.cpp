/*
 * Checks the characters of an option's text first and converts it second, so a text is either read
 * whole or refused with nullopt. The two whole-number readers share a digit test and do their own
 * arithmetic, while the decimal reader hands screened text to strtod. A window size is split at
 * its separator and both halves go through the signed reader.
 */
#include "app/option_values.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace option_values {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// False when nothing is left from `from` on, which is how "" and a lone "-" are refused.
bool AllDigits(const std::string& text, std::size_t from) {
    if (from >= text.size()) return false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
    }
    return true;
}

// Decimal notation only: strtod alone would also take "nan", "inf", hex and leading blanks.
bool LooksDecimal(const std::string& text) {
    if (text.empty()) return false;
    bool digit = false;
    for (char c : text) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
            return false;
        }
    }
    // "+." has no digit and fails here. "1-2" passes, and Number refuses it because strtod stops
    // at the second sign.
    return digit;
}

}  // namespace

std::optional<double> Number(const std::string& text, double lo, double hi, bool lowOpen) {
    if (!LooksDecimal(text)) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (value < lo || value > hi || (lowOpen && value == lo)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> Integer(const std::string& text, std::int64_t lo, std::int64_t hi) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t from = negative ? 1 : 0;
    // Eighteen digits reach at most 999999999999999999, which fits in 64 signed bits, so the loop
    // below cannot overflow. Leading zeros count towards the eighteen.
    if (!AllDigits(text, from) || text.size() - from > 18) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = from; i < text.size(); ++i) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> Unsigned64(const std::string& text) {
    if (!AllDigits(text, 0)) return std::nullopt;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently. After
        // 1844674407370955161 a digit 5 still fits and gives the maximum, while a 6 lowers the
        // limit to 1844674407370955160 and is refused.
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<Size> WindowSize(const std::string& text, int lo, int hi) {
    // Splits at the first x, so "540x960x2" leaves "960x2" for the height, which Integer refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto w = Integer(text.substr(0, x), lo, hi);
    const auto h = Integer(text.substr(x + 1), lo, hi);
    // Integer() takes a sign; a size has none.
    if (!w || !h || text[0] == '-' || text[x + 1] == '-') return std::nullopt;
    return Size{static_cast<int>(*w), static_cast<int>(*h)};
}

}  // namespace option_values
