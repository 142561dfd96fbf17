// What a run writes for whoever started it (the report, a screenshot): a path that cannot
// take it (a folder, a FIFO, a missing folder) is refused before the run with exit 2; a write
// that fails later (a full disk) is named with its reason and the run ends non-zero; a write
// that waits for ever (a terminal nobody reads) never keeps SIGTERM from ending the game; a
// write that works leaves the whole file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/run_game.hpp"
#include "platform/scratch_dir.hpp"

extern char** environ;

namespace {

TEST(RunOutputs, APathThatCannotTakeTheFileIsRefusedBeforeTheRun) {
    ScratchDir dir;
    const std::string missing = (dir.path() / "no-such-folder" / "out").string();
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    WriteFileText(dir.path() / "a-file", "kept");
    struct Case {
        std::string option, path, reason;
    };
    const Case cases[] = {
        {"--report", missing, "does not exist"},
        {"--report", dir.str(), "it is a folder"},
        {"--report", fifo, "it is a FIFO"},
        {"--report", (dir.path() / "a-file" / "r.json").string(), "is not a folder"},
        {"--screenshot", missing, "does not exist"},
        {"--screenshot", fifo, "it is a FIFO"},
        {"--log-file", fifo, "it is a FIFO"},
        {"--log-file", dir.str(), "it is a folder"},
        {"--log-file", missing, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.path);
        // The run would take a minute of game time: the refusal comes before it.
        const Ran ran = RunGame("--headless --autoplay --seconds 60 --at 0.5 --data-dir " +
                                dir.str() + "/data " + c.option + " " + c.path);
        EXPECT_EQ(ran.exitCode, 2);
        EXPECT_EQ(ran.err, "keystrike: " + c.option + " cannot write to \"" + c.path +
                               "\": " + ran.err.substr(ran.err.find("\": ") + 3));
        EXPECT_NE(ran.err.find(c.reason), std::string::npos) << ran.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));  // nothing ran
    }
    EXPECT_EQ(ReadFileText(dir.path() / "a-file"), "kept");
}

TEST(RunOutputs, AFailedWriteSaysWhyAndEndsNonZero) {
    ScratchDir dir;
    for (const std::string option : {"--report", "--screenshot"}) {
        SCOPED_TRACE(option);
        const Ran ran = RunGame("--headless --seconds 1 --at 0.5 --data-dir " + dir.str() +
                                "/data " + option + " /dev/full");
        EXPECT_EQ(ran.exitCode, 1);
        EXPECT_NE(ran.err.find("/dev/full"), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find("No space left on device"), std::string::npos) << ran.err;
    }
}

TEST(RunOutputs, SigtermEndsAGameWhoseScreenshotWaitsOnATerminalNobodyReads) {
    ScratchDir dir;
    // A terminal whose other side never reads: a write of a few hundred kilobytes waits.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    // A large screen makes a picture far larger than the terminal's buffer.
    std::vector<std::string> args = {
        kGame,        "--headless",        "--size",       "4000x7000", "--at", "1",
        "--data-dir", dir.str() + "/data", "--screenshot", terminal};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t game = 0;
    ASSERT_EQ(::posix_spawn(&game, kGame.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    // The write has begun once the terminal has something to read; then it waits.
    pollfd reading{master, POLLIN, 0};
    ASSERT_EQ(::poll(&reading, 1, 60000), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    ASSERT_EQ(::waitpid(game, &status, WNOHANG), 0) << "the write did not wait";
    ::kill(game, SIGTERM);
    pid_t ended = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = ::waitpid(game, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(game, SIGKILL);
        ::waitpid(game, &status, 0);
    }
    ::close(master);
    ASSERT_NE(ended, 0) << "SIGTERM did not end the game within 5 s";
    // It ended as a run whose screenshot could not be written, not killed by the signal.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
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
