// Twenty minutes of endless play keep the run report's memory flat: frame times go into a
// histogram of fixed size, and a run without --report collects nothing for it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "app/endless_run.hpp"
#include "app/game_run.hpp"
#include "content/game_statics.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"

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
        ResetGameStatics();
    }
    void TearDown() override { ResetGameStatics(); }

    // Plays `seconds` of endless battles (restarted at every game over) and notes the
    // memory after the first minute and at the end.
    void Play(double seconds, bool report, Memory& afterAMinute, Memory& atTheEnd) {
        AppOptions o = EndlessRunOptions(3, seconds, dir.str());
        if (report) o.reportPath = dir.str() + "/report.json";
        std::string error;
        auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
        ASSERT_TRUE(run) << error;
        bool noted = false;
        while (run->Step()) {
            if (!noted && run->engine().time().time >= 60) {
                afterAMinute = {run->report().bytesHeld(), PeakRssKiB()};
                noted = true;
            }
        }
        atTheEnd = {run->report().bytesHeld(), PeakRssKiB()};
        frames = run->report().framesSeen();
        EXPECT_EQ(run->Finish(), 0);
    }

    ScratchDir dir;
    std::uint64_t frames = 0;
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
