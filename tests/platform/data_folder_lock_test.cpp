// One game per data folder: the lock is exclusive while held, free again once released, and
// taking it clears what interrupted writes left behind.
#include "platform/data_folder_lock.hpp"

#include <gtest/gtest.h>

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
    std::unique_ptr<DataFolderLock> first, second;
    std::string problem;
    ASSERT_EQ(DataFolderLock::Take(dir.str(), first, problem), DataFolderLock::Outcome::Held)
        << problem;
    EXPECT_TRUE(first);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs" / "save.77.3.tmp"));
    EXPECT_EQ(ReadFileText(dir.path() / "prefs" / "save"), "{}");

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

}  // namespace
