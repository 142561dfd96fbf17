// The boards' windows, in UTC: a day from midnight, a week from Monday midnight, and all
// time. A run counts in the windows its submission falls in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

enum class Period { Daily, Weekly, All };

std::optional<Period> PeriodNamed(const std::string& name);
const char* PeriodName(Period p);
/// The start of the window that holds `t` (seconds since 1970, UTC); 0 for all time.
std::int64_t PeriodStart(Period p, std::int64_t t);
/// When the window that holds `t` ends; nullopt for all time.
std::optional<std::int64_t> PeriodEnd(Period p, std::int64_t t);
/// "2027-01-02T00:00:00Z".
std::string IsoUtc(std::int64_t t);

}  // namespace server
