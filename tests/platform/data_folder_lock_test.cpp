// One game per data folder: the lock is exclusive while held, free again once released, a
// lock entry that is not a regular file is replaced, and taking it clears what interrupted
// writes left behind.
#include "platform/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/scratch_dir.hpp"
#include "platform/under_node.hpp"

namespace {

using platform::DataFolderLock;

TEST(DataFolderLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    SKIP_UNDER_NODE("flock locks nothing: there is no other process to keep out");
    ScratchDir dir;
    WriteFileText(dir.path() / "prefs" / "save.77.3.tmp", "{\"coins\":");
    WriteFileText(dir.path() / "prefs" / "save", "{}");
    // Every folder written through temporary files is cleared, not only prefs/.
    for (const char* folder : {"leaderboards", "words", "replays"})
        WriteFileText(dir.path() / folder / "x.json.77.1.tmp", "{");
    std::unique_ptr<DataFolderLock> first, second;
    std::string problem;
    ASSERT_EQ(DataFolderLock::Take(dir.str(), first, problem), DataFolderLock::Outcome::Held)
        << problem;
    EXPECT_TRUE(first);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs" / "save.77.3.tmp"));
    EXPECT_EQ(ReadFileText(dir.path() / "prefs" / "save"), "{}");
    for (const char* folder : {"leaderboards", "words", "replays"})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / folder / "x.json.77.1.tmp")) << folder;

    // Another open of the lock file stands for another process: flock is per open file.
    EXPECT_EQ(DataFolderLock::Take(dir.str(), second, problem), DataFolderLock::Outcome::InUse);
    EXPECT_FALSE(second);
    EXPECT_NE(problem.find("already running with the data folder " + dir.str()), std::string::npos)
        << problem;

    first.reset();
    EXPECT_EQ(DataFolderLock::Take(dir.str(), second, problem), DataFolderLock::Outcome::Held);
}

TEST(DataFolderLock, NoLockFileMeansUnavailableNotInUse) {
    ScratchDir dir;
    std::unique_ptr<DataFolderLock> lock;
    std::string problem;
    EXPECT_EQ(DataFolderLock::Take((dir.path() / "missing").string(), lock, problem),
              DataFolderLock::Outcome::Unavailable);
    EXPECT_FALSE(lock);
    EXPECT_NE(problem.find("cannot open the lock file"), std::string::npos) << problem;
}

TEST(DataFolderLock, AnEntryThatIsNotARegularFileIsReplacedAndThenHolds) {
    SKIP_UNDER_NODE("no FIFOs, and flock locks nothing");
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)(const fs::path& lock, const fs::path& dir);
    };
    const Case cases[] = {
        {"an empty folder",
         [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
        {"a link to nothing",
         [](const fs::path& lock, const fs::path& dir) {
             fs::create_symlink(dir / "nowhere", lock);
         }},
        {"a link to a file elsewhere",
         [](const fs::path& lock, const fs::path& dir) {
             WriteFileText(dir / "elsewhere", "kept");
             fs::create_symlink(dir / "elsewhere", lock);
         }},
        {"a link to itself",
         [](const fs::path& lock, const fs::path&) { fs::create_symlink(lock, lock); }},
        {"a FIFO",
         [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const fs::path data = dir.path() / "data";
        fs::create_directory(data);
        c.make(data / DataFolderLock::kFileName, dir.path());
        std::unique_ptr<DataFolderLock> first, second;
        std::string problem;
        ASSERT_EQ(DataFolderLock::Take(data.string(), first, problem),
                  DataFolderLock::Outcome::Held)
            << problem;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / DataFolderLock::kFileName)));
        // The repaired lock holds against a second taker.
        EXPECT_EQ(DataFolderLock::Take(data.string(), second, problem),
                  DataFolderLock::Outcome::InUse);
        // A link is removed, never followed: its target stays as it was.
        if (fs::exists(dir.path() / "elsewhere")) {
            EXPECT_EQ(ReadFileText(dir.path() / "elsewhere"), "kept");
        }
    }
}

TEST(DataFolderLock, ALockThatCannotBeTakenIsUnavailableWithItsReason) {
    SKIP_UNDER_NODE("no flock");
    namespace fs = std::filesystem;
    ScratchDir dir;
    // A folder with something in it is the player's to look at: not removed.
    const fs::path full = dir.path() / "full";
    WriteFileText(full / DataFolderLock::kFileName / "note.txt", "mine");
    std::unique_ptr<DataFolderLock> lock;
    std::string problem;
    EXPECT_EQ(DataFolderLock::Take(full.string(), lock, problem),
              DataFolderLock::Outcome::Unavailable);
    EXPECT_FALSE(lock);
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
    EXPECT_EQ(ReadFileText(full / DataFolderLock::kFileName / "note.txt"), "mine");
}

}  // namespace
