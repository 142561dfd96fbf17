/*
 * Turns a window's name and a moment into the window's first second and the first second after it.
 * Times are reduced to whole UTC days since 1970, and PeriodEnd adds the window's length to
 * PeriodStart.
 */
#include "periods.hpp"

#include <ctime>

namespace server {

namespace {
constexpr std::int64_t kDay = 86400;
// Division in C++ rounds towards zero, so a negative remainder takes one off: -1 / 86400 is 0 and
// becomes day -1. b must be positive.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }
}  // namespace

std::optional<Period> PeriodNamed(const std::string& name) {
    if (name == "daily") return Period::Daily;
    if (name == "weekly") return Period::Weekly;
    if (name == "all") return Period::All;
    return std::nullopt;
}

const char* PeriodName(Period p) {
    switch (p) {
        case Period::Daily:
            return "daily";
        case Period::Weekly:
            return "weekly";
        default:
            return "all";
    }
}

std::int64_t PeriodStart(Period p, std::int64_t t) {
    const std::int64_t day = FloorDiv(t, kDay);
    switch (p) {
        case Period::Daily:
            return day * kDay;
        // 1970-01-01 was a Thursday: Monday is three days further on.
        case Period::Weekly:
            // Day 0 gives (0 + 3) % 7 = 3 days since Monday, so its week starts on day -3. Adding
            // 7 and taking % 7 again keeps the count within 0 to 6 for days before 1970.
            return (day - ((day + 3) % 7 + 7) % 7) * kDay;
        default:
            return 0;
    }
}

std::optional<std::int64_t> PeriodEnd(Period p, std::int64_t t) {
    switch (p) {
        case Period::Daily:
            return PeriodStart(p, t) + kDay;
        case Period::Weekly:
            return PeriodStart(p, t) + 7 * kDay;
        default:
            return std::nullopt;
    }
}

std::string IsoUtc(std::int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace server
