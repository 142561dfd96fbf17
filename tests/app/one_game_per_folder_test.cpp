// The real program on one data folder: a second copy, or a word-list import, refuses while
// the first copy runs, also where the lock entry was something else than a regular file; a
// lock that cannot be taken at all refuses the game; and a run whose progress could not be
// saved does not end as a clean one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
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

// Starts a long headless game on `data` and returns once it holds the folder's lock (its lock
// file is a regular file).
pid_t StartFirstCopy(const std::string& data) {
    std::vector<std::string> args = {kGame,     "--headless", "--seconds",
                                     "1000000", "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    if (::posix_spawn(&first, kGame.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
    const std::filesystem::path lock = std::filesystem::path(data) / "keystrike.lock";
    for (int i = 0;
         i < 200 && !std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return first;
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST(OneGamePerFolder, WhileAGameRunsASecondCopyOrAnImportOnItsFolderRefuses) {
    ScratchDir dir;
    const std::string data = (dir.path() / "data").string();
    const pid_t first = StartFirstCopy(data);
    ASSERT_NE(first, 0);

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

    Stop(first);
    // The folder is free again.
    const Ran after = RunGame("--headless --seconds 1 --data-dir " + data);
    EXPECT_EQ(after.exitCode, 0) << after.err;
    const Ran imported = RunGame(import);
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "words"));
}

TEST(OneGamePerFolder, ALockEntryThatIsNotARegularFileIsRepairedAndHolds) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)(const fs::path& lock);
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }},
        {"a link to nothing", [](const fs::path& lock) { fs::create_symlink("nowhere", lock); }},
        {"a link to itself",
         [](const fs::path& lock) { fs::create_symlink(lock.filename(), lock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directories(data);
        c.make(data / "keystrike.lock");
        const pid_t first = StartFirstCopy(data.string());
        ASSERT_NE(first, 0);
        const Ran second = RunGame("--headless --seconds 1 --data-dir " + data.string());
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
        Stop(first);
    }
}

TEST(OneGamePerFolder, ALockThatCannotBeOpenedRefusesTheGameSayingWhy) {
    ScratchDir dir;
    const std::filesystem::path data = dir.path() / "data";
    WriteFileText(data / "keystrike.lock", "");
    ASSERT_EQ(::chmod((data / "keystrike.lock").c_str(), 0), 0);
    // Root opens any file: the game runs without the capabilities that let it.
    const std::string asUser =
        ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search" : "";
    const Ran ran = RunGame("--headless --seconds 1 --data-dir " + data.string(), asUser);
    EXPECT_EQ(ran.exitCode, 1);
    EXPECT_NE(ran.err.find("cannot open the lock file " + (data / "keystrike.lock").string() +
                           ": Permission denied"),
              std::string::npos)
        << ran.err;
    EXPECT_FALSE(std::filesystem::exists(data / "prefs"));  // nothing was played or saved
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
