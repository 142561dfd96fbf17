// Records per mode: each level its best wave and speed, the endless battle its own best
// wave, stored under a key of their own; an unreadable text is kept aside, not lost.
#include "state/mode_records.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"

using platform::Prefs;

TEST(ModeRecords, EachModeKeepsItsOwnBests) {
    platform::Log::SetEcho(false);
    ScratchDir dir;
    Prefs prefs(dir.str());
    EXPECT_EQ(ModeRecords::Read(prefs), ModeRecords{});
    EXPECT_TRUE(ModeRecords::Record(prefs, 1, false, 3, 30));
    EXPECT_FALSE(ModeRecords::Record(prefs, 1, false, 2, 41.25));  // a faster battle, no wave
    EXPECT_TRUE(ModeRecords::Record(prefs, 0, true, 5, 20));
    EXPECT_FALSE(ModeRecords::Record(prefs, 0, false, 9, 20));  // no level: nothing
    const ModeRecords r = ModeRecords::Read(Prefs(dir.str()));
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_EQ(r.levels.at(1).bestWave, 3);
    EXPECT_NEAR(r.levels.at(1).bestWpm, 41.3, 0.051);
    EXPECT_EQ(r.endless.bestWave, 5);
    EXPECT_EQ(ModeRecords::LeaderboardOf("B", 4, false), "B-level4");
    EXPECT_EQ(ModeRecords::LeaderboardOf("B", 0, true), "B-endless");
}

TEST(ModeRecords, AnUnreadableTextIsKeptAsideAndBadValuesAreDropped) {
    platform::Log::SetEcho(false);
    ScratchDir dir;
    Prefs prefs(dir.str());
    prefs.Set(
        ModeRecords::kKey,
        R"({"levels":{"2":{"bestWave":-4,"bestWpm":"fast"},"x":{"bestWave":3}},"endless":{"bestWave":7}})");
    const ModeRecords r = ModeRecords::Read(prefs);
    EXPECT_EQ(r.levels.at(2), ModeBest{});
    EXPECT_EQ(r.levels.count(0), 0u);
    EXPECT_EQ(r.endless.bestWave, 7);

    prefs.Set(ModeRecords::kKey, "{not json");
    EXPECT_EQ(ModeRecords::Read(prefs), ModeRecords{});
    EXPECT_TRUE(ModeRecords::Record(prefs, 3, false, 2, 25));
    // One copy kept aside, and it is the text that could not be read.
    EXPECT_EQ(prefs.notices().KeptAsideCount(), 1u);
    const std::optional<std::string> kept = prefs.KeepAside(ModeRecords::kKey, "{not json");
    ASSERT_TRUE(kept);
    EXPECT_EQ(prefs.GetString(*kept), "{not json");
    EXPECT_EQ(ModeRecords::Read(prefs).levels.at(3).bestWave, 2);
}
