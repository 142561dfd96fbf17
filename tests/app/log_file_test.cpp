// The warnings of the last runs are kept in a log file after the game has closed: in the
// per-user state folder or where --log-file says, each run marked, a refusal at start too,
// and the file bounded by moving a full one aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_game.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"

namespace {

std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

TEST(LogFile, TheLastRunsWarningsAndRefusalsAreKeptInTheStateFolder) {
    ScratchDir dir;
    const std::string data = (dir.path() / "data").string();
    // A save that is a folder: the game says so in its log, and plays on.
    std::filesystem::create_directories(dir.path() / "data" / "prefs" / "save");
    const std::string env = "XDG_STATE_HOME=" + (dir.path() / "state").string();
    RunGame("--headless --seconds 1 --data-dir " + data, env);
    RunGame("--headless --seconds 1 --data-dir /dev/null", env);
    const std::string log = ReadFileText(dir.path() / "state" / "keystrike" / "keystrike.log");
    EXPECT_EQ(Count(log, "--- keystrike " KEYSTRIKE_VERSION " starts, "), 2u) << log;
    EXPECT_NE(log.find("prefs: "), std::string::npos) << log;
    EXPECT_NE(log.find("keystrike: --data-dir names \"/dev/null\""), std::string::npos) << log;
}

TEST(LogFile, LogFileChoosesTheFileAndAFullOneIsMovedAside) {
    ScratchDir dir;
    const std::filesystem::path log = dir.path() / "my.log";
    const std::string old(platform::Log::kMaxFileBytes, 'o');
    WriteFileText(log, old);
    const Ran ran =
        RunGame("--headless --seconds 1 --data-dir /dev/null --log-file " + log.string(),
                "XDG_STATE_HOME=" + (dir.path() / "state").string());
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ReadFileText(dir.path() / "my.log.1"), old);
    const std::string now = ReadFileText(log);
    EXPECT_LT(now.size(), 1000u);
    EXPECT_NE(now.find("--data-dir names \"/dev/null\""), std::string::npos) << now;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "state"));  // the default is not used
}

}  // namespace
