#include "platform/civil_time.hpp"

#include <chrono>
#include <cstdio>

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace platform {

std::int64_t SecondsSinceEpochNow() {
#if defined(__EMSCRIPTEN__)
    // The C library's clock returns a 32-bit time_t; the browser's clock has no such limit.
    return static_cast<std::int64_t>(emscripten_date_now() / 1000.0);
#else
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
#endif
}

std::string FormatUtcSeconds(std::int64_t t) {
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kFirst = -62135596800;  // 0001-01-01T00:00:00Z
    constexpr std::int64_t kLast = 253402300799;   // 9999-12-31T23:59:59Z
    t = t < kFirst ? kFirst : t > kLast ? kLast : t;
    std::int64_t days = t / kDay, secs = t % kDay;
    if (secs < 0) {
        secs += kDay;
        --days;
    }
    // Days to a civil date in the proleptic Gregorian calendar (eras of 400 years).
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buf[128];  // room for any long long the compiler imagines
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    return buf;
}

}  // namespace platform
