// Dates from 64-bit seconds: right on both sides of 2038 (where a 32-bit time_t ends), on
// leap days and before 1970; the clock is in this century.
#include "platform/civil_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using platform::FormatUtcSeconds;

TEST(CivilTime, DatesAroundTheEndOf32BitTime) {
    EXPECT_EQ(FormatUtcSeconds(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(FormatUtcSeconds(2147483647), "2038-01-19T03:14:07Z");
    EXPECT_EQ(FormatUtcSeconds(2147483648), "2038-01-19T03:14:08Z");
    EXPECT_EQ(FormatUtcSeconds(4102444800), "2100-01-01T00:00:00Z");
    EXPECT_EQ(FormatUtcSeconds(1798070400 + 86399), "2026-12-24T23:59:59Z");
}

TEST(CivilTime, LeapDaysAndCenturies) {
    EXPECT_EQ(FormatUtcSeconds(951782400), "2000-02-29T00:00:00Z");  // 2000 is a leap year
    EXPECT_EQ(FormatUtcSeconds(4107456000), "2100-02-28T00:00:00Z");
    EXPECT_EQ(FormatUtcSeconds(4107456000 + 86400), "2100-03-01T00:00:00Z");  // 2100 is not
    EXPECT_EQ(FormatUtcSeconds(2208988800 + 86400 * 59), "2040-02-29T00:00:00Z");
}

TEST(CivilTime, BeforeTheEpochAndOutOfRange) {
    EXPECT_EQ(FormatUtcSeconds(-1), "1969-12-31T23:59:59Z");
    EXPECT_EQ(FormatUtcSeconds(-86400 * 365), "1969-01-01T00:00:00Z");
    EXPECT_EQ(FormatUtcSeconds(INT64_MIN), "0001-01-01T00:00:00Z");
    EXPECT_EQ(FormatUtcSeconds(INT64_MAX), "9999-12-31T23:59:59Z");
}

TEST(CivilTime, TheClockIsInThisCentury) {
    const std::int64_t now = platform::SecondsSinceEpochNow();
    EXPECT_GT(now, 1700000000);  // after November 2023
    EXPECT_LT(now, 4102444800);  // before 2100
}
