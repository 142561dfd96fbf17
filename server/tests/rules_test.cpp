// The service's small rules: the windows' edges in UTC, which board keys exist, and base64
// read with one spelling.
#include <gtest/gtest.h>

#include "crypto.hpp"
#include "periods.hpp"
#include "request.hpp"

using namespace server;

TEST(ServerRules, WindowsStartAtUtcMidnightAndOnMondays) {
    struct Case {
        const char* at;  ///< the moment
        std::int64_t t;
        const char* day;
        const char* week;
    };
    const Case cases[] = {
        // Saturday 2027-01-02 01:00: the week began on Monday 2026-12-28.
        {"a Saturday", 1798851600, "2027-01-02T00:00:00Z", "2026-12-28T00:00:00Z"},
        // Monday 2027-01-04 00:00:00 is the first second of its day and week.
        {"Monday midnight", 1799020800, "2027-01-04T00:00:00Z", "2027-01-04T00:00:00Z"},
        // One second before: Sunday, still the week before.
        {"Sunday's last second", 1799020799, "2027-01-03T00:00:00Z", "2026-12-28T00:00:00Z"},
        {"1970-01-01, a Thursday", 0, "1970-01-01T00:00:00Z", "1969-12-29T00:00:00Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsoUtc(PeriodStart(Period::Daily, c.t)), c.day) << c.at;
        EXPECT_EQ(IsoUtc(PeriodStart(Period::Weekly, c.t)), c.week) << c.at;
        EXPECT_EQ(*PeriodEnd(Period::Daily, c.t), PeriodStart(Period::Daily, c.t) + 86400);
        EXPECT_EQ(*PeriodEnd(Period::Weekly, c.t), PeriodStart(Period::Weekly, c.t) + 604800);
    }
    EXPECT_EQ(PeriodStart(Period::All, 1799020800), 0);
    EXPECT_FALSE(PeriodEnd(Period::All, 1799020800));
}

TEST(ServerRules, BoardKeysAreModeLanguageAndBuiltInList) {
    for (const char* key : {"level1-rus-0", "level6-eng-3", "endless-rus-1"}) {
        const auto b = ParseBoardKey(key);
        ASSERT_TRUE(b) << key;
        EXPECT_EQ(b->Text(), key);
    }
    for (const char* key : {"", "level0-rus-0", "level7-rus-0", "level10-rus-0", "endless-RUS-0",
                            "endless-deu-0", "endless-rus-4", "endless-rus--1", "endless-rus-0 ",
                            "endless-rus-00", "endless_rus_0", "Endless-rus-0"})
        EXPECT_FALSE(ParseBoardKey(key)) << key;
}

TEST(ServerRules, Base64HasOneSpelling) {
    for (const char* bytes : {"", "K", "KS", "KSR", "KSRP\xff\x00"}) {
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(Base64Decode(text), std::string(bytes)) << text;
    }
    EXPECT_EQ(Base64Encode("KSR"), "S1NS");
    // Whitespace, missing padding, letters after padding, bits under the padding: refused.
    for (const char* text :
         {"S1NS\n", "S1M", "S1M=S1NS", "S1N=", "S1==", "S===", "S1NS====", "@@@@"})
        EXPECT_FALSE(Base64Decode(text)) << text;
}
