// What a run writes for whoever started it (the report, a screenshot): a write that fails,
// at the open or later at a full disk, is named with its reason and the run ends non-zero;
// a write that works leaves the whole file.
#include <gtest/gtest.h>

#include <string>

#include "app/run_game.hpp"
#include "platform/scratch_dir.hpp"

namespace {

TEST(RunOutputs, AFailedWriteSaysWhyAndEndsNonZero) {
    ScratchDir dir;
    const std::string missing = (dir.path() / "no-such-folder" / "out").string();
    struct Case {
        std::string option, path, reason;
    };
    const Case cases[] = {
        {"--report", missing, "No such file or directory"},
        {"--report", dir.str(), "Is a directory"},
        {"--report", "/dev/full", "No space left on device"},
        {"--screenshot", missing, "No such file or directory"},
        {"--screenshot", "/dev/full", "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.path);
        const Ran ran = RunGame("--headless --seconds 1 --at 0.5 --data-dir " + dir.str() +
                                "/data " + c.option + " " + c.path);
        EXPECT_EQ(ran.exitCode, 1);
        EXPECT_NE(ran.err.find(c.path), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find(c.reason), std::string::npos) << ran.err;
    }
}

TEST(RunOutputs, AScreenshotAndAReportAreWrittenWhole) {
    ScratchDir dir;
    const Ran ran =
        RunGame("--headless --seconds 1 --at 0.5 --data-dir " + dir.str() + "/data --screenshot " +
                dir.str() + "/shot.png --report " + dir.str() + "/run.json");
    ASSERT_EQ(ran.exitCode, 0) << ran.err;
    const std::string png = ReadFileText(dir.path() / "shot.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The last chunk of a whole PNG file: IEND and its checksum.
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    const std::string report = ReadFileText(dir.path() / "run.json");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), '\n');
    EXPECT_EQ(report.front(), '{');
}

}  // namespace
