// The real program on one data folder: a second copy, or a word-list import, refuses while
// the first copy runs, and a run whose progress could not be saved does not end as a clean
// one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/run_game.hpp"
#include "platform/scratch_dir.hpp"

extern char** environ;

namespace {

TEST(OneGamePerFolder, WhileAGameRunsASecondCopyOrAnImportOnItsFolderRefuses) {
    ScratchDir dir;
    const std::string data = (dir.path() / "data").string();
    std::vector<std::string> args = {kGame,     "--headless", "--seconds",
                                     "1000000", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    ASSERT_EQ(::posix_spawn(&first, kGame.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    // The first copy holds the lock once its lock file is there.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir.path() / "data" / "keystrike.lock");
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const Ran second = RunGame("--headless --seconds 1 --data-dir " + data);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("already running with the data folder " + data), std::string::npos)
        << second.err;
    // An import of a word list waits its turn as well, and adds nothing meanwhile.
    WriteFileText(dir.path() / "birds.txt", "robin\nfinch\nheron\n");
    const std::string import =
        "--import-words " + (dir.path() / "birds.txt").string() + " --data-dir " + data;
    const Ran importing = RunGame(import);
    EXPECT_EQ(importing.exitCode, 1);
    EXPECT_NE(importing.err.find("already running with the data folder " + data), std::string::npos)
        << importing.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "words"));

    ::kill(first, SIGTERM);
    int status = 0;
    ::waitpid(first, &status, 0);
    // The folder is free again.
    const Ran after = RunGame("--headless --seconds 1 --data-dir " + data);
    EXPECT_EQ(after.exitCode, 0) << after.err;
    const Ran imported = RunGame(import);
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "words"));
}

TEST(OneGamePerFolder, RunThatCouldNotSaveEndsNonZero) {
    ScratchDir dir;
    // A save on a failing disk (a link to /proc/self/mem, whose first page fails every read
    // with EIO): the save is left alone, and nothing of this run can be kept.
    std::filesystem::create_directories(dir.path() / "prefs");
    std::filesystem::create_symlink("/proc/self/mem", dir.path() / "prefs" / "save");
    const Ran ran = RunGame("--headless --seconds 1 --data-dir " + dir.str());
    EXPECT_EQ(ran.exitCode, 1) << ran.err;
    EXPECT_NE(ran.err.find("could not all be saved"), std::string::npos) << ran.err;
}

}  // namespace
