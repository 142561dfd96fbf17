// Dates in 64-bit seconds, so that they stay right after 2038 where time_t has 32 bits
// (the browser build's C library): the wall clock, and a UTC date and time as text.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// Seconds since 1970-01-01T00:00:00Z now.
std::int64_t SecondsSinceEpochNow();

/// "YYYY-MM-DDThh:mm:ssZ" for a number of seconds since 1970 (negative ones before it),
/// from year 1 to year 9999; outside those years the nearest of the two ends.
std::string FormatUtcSeconds(std::int64_t secondsSinceEpoch);

}  // namespace platform
