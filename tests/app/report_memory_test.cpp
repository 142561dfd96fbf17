// Twenty minutes of endless play keep the run report's memory flat: frame times go into a
// histogram of fixed size, and a run without --report collects nothing for it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/endless_run.hpp"
#include "app/game_run.hpp"
#include "content/scenes.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "state/battle_log.hpp"
#include "state/process_start.hpp"

namespace {

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Memory {
    std::size_t reportBytes = 0;
    long peakRssKiB = 0;
};

class ReportMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        BackToProcessStart();
    }
    void TearDown() override { BackToProcessStart(); }

    // Plays `seconds` of endless battles (restarted at every game over) and notes the
    // memory after the first minute and at the end.
    void Play(double seconds, bool report, Memory& afterAMinute, Memory& atTheEnd) {
        Play(EndlessRunOptions(3, seconds, dir.str()), report, afterAMinute, atTheEnd);
    }
    void Play(AppOptions o, bool report, Memory& afterAMinute, Memory& atTheEnd) {
        const double seconds = o.seconds.value_or(60);
        if (report) o.reportPath = dir.str() + "/report.json";
        std::string error;
        auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
        ASSERT_TRUE(run) << error;
        bool noted = false;
        battlesBegun = 0;
        auto reported = run->engine().onSceneLoaded;  // the report's, when there is one
        run->engine().onSceneLoaded = [&](const std::string& name) {
            if (name == scenes::kMainScene) ++battlesBegun;
            if (reported) reported(name);
        };
        while (run->Step()) {
            if (!noted && run->engine().time().time >= std::min(60.0, seconds / 10)) {
                afterAMinute = {run->report().bytesHeld(), PeakRssKiB()};
                noted = true;
            }
        }
        atTheEnd = {run->report().bytesHeld(), PeakRssKiB()};
        battlesKept = BattleLog::battles().size();
        frames = run->report().framesSeen();
        EXPECT_EQ(run->Finish(), 0);
    }

    ScratchDir dir;
    std::uint64_t frames = 0;
    int battlesBegun = 0;
    std::size_t battlesKept = 0;
};

}  // namespace

TEST_F(ReportMemoryTest, TwentyMinutesOfEndlessPlayKeepMemoryFlat) {
    Memory minute, end;
    Play(20 * 60, true, minute, end);
    EXPECT_GE(frames, 20u * 60 * 60);
    // The scenes visited are the report's only list (a few entries more at most); the
    // frame times of 72,000 frames take no room beyond the histogram's fixed size.
    EXPECT_LE(end.reportBytes, minute.reportBytes + 4096);
#if !defined(KEYSTRIKE_SANITIZED_BUILD)  // the sanitizers hold freed memory back on purpose
    EXPECT_LE(end.peakRssKiB, minute.peakRssKiB + 1024);
#endif
}

TEST_F(ReportMemoryTest, WithoutReportNothingIsCollected) {
    Memory minute, end;
    Play(90, false, minute, end);
    EXPECT_EQ(frames, 0u);
    EXPECT_EQ(end.reportBytes, 0u);
}

// Level battles back to back, lost by a slow player and restarted: the run keeps a bounded
// number of battles, and its memory stays flat over hundreds of them.
TEST_F(ReportMemoryTest, HundredsOfBattlesWithoutReportKeepMemoryFlat) {
    AppOptions o = EndlessRunOptions(5, 4 * 60 * 60, dir.str());
    o.endless = false;
    o.level = 1;
    o.cps = 1;
    o.accuracy = 0.5;
    Memory early, end;
    Play(o, false, early, end);
    EXPECT_GE(battlesBegun, 200);
    EXPECT_LE(battlesKept, BattleLog::kKeptBattles);
#if !defined(KEYSTRIKE_SANITIZED_BUILD)  // the sanitizers hold freed memory back on purpose
    EXPECT_LE(end.peakRssKiB, early.peakRssKiB + 1024);
#endif
}
