// Durable whole-file writes: after a failed flush the same file is never flushed again.
#include "platform/durable_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/scratch_dir.hpp"

namespace {

// What the fake fsync saw. A file whose flush failed is held open (a dup of its
// descriptor), so its inode cannot be reused and a fresh file is told apart from it.
struct FsyncLog {
    int calls = 0;
    int failFirst = 0;  ///< this many calls fail with EIO
    std::set<std::pair<dev_t, ino_t>> filesFailed;
    std::vector<int> heldOpen;
    bool flushedAFailedFileAgain = false;
};
FsyncLog g_fsync;

int FakeFsync(int fd) {
    ++g_fsync.calls;
    struct stat st {};
    ::fstat(fd, &st);
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (g_fsync.filesFailed.contains(id)) g_fsync.flushedAFailedFileAgain = true;
    if (g_fsync.calls <= g_fsync.failFirst) {
        g_fsync.filesFailed.insert(id);
        g_fsync.heldOpen.push_back(::dup(fd));
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

void ResetFsyncLog() {
    for (int fd : g_fsync.heldOpen) ::close(fd);
    g_fsync = {};
}

class DurableFile : public testing::Test {
  protected:
    void SetUp() override {
        ResetFsyncLog();
        platform::SetFileFsyncForTesting(FakeFsync);
        path_ = (dir_.path() / "record").string();
        std::string problem;
        ASSERT_TRUE(platform::WriteFileDurably(path_, "old", problem)) << problem;
        ResetFsyncLog();
    }
    void TearDown() override {
        platform::SetFileFsyncForTesting(nullptr);
        ResetFsyncLog();
    }

    ScratchDir dir_;
    std::string path_;
};

TEST_F(DurableFile, FailedFlushIsRetriedOnAFreshFile) {
    g_fsync.failFirst = 1;
    std::string problem;
    EXPECT_TRUE(platform::WriteFileDurably(path_, "new", problem)) << problem;
    EXPECT_EQ(g_fsync.calls, 2);
    EXPECT_FALSE(g_fsync.flushedAFailedFileAgain);
    EXPECT_EQ(ReadFileText(path_), "new");
    EXPECT_FALSE(std::filesystem::exists(platform::TempPathFor(path_)));
}

TEST_F(DurableFile, FlushFailingTwiceKeepsTheOldTextAndStops) {
    g_fsync.failFirst = 100;
    std::string problem;
    EXPECT_FALSE(platform::WriteFileDurably(path_, "new", problem));
    EXPECT_EQ(g_fsync.calls, 2);  // one fresh file, no more
    EXPECT_FALSE(g_fsync.flushedAFailedFileAgain);
    EXPECT_NE(problem.find("again on a fresh file"), std::string::npos) << problem;
    EXPECT_EQ(ReadFileText(path_), "old");
    EXPECT_FALSE(std::filesystem::exists(platform::TempPathFor(path_)));
}

TEST_F(DurableFile, ReadsWholeRegularFilesOnly) {
    EXPECT_EQ(platform::ReadWholeFile(path_), "old");
    const std::string big(100000, 'b');  // more than one read's worth
    std::string problem;
    ASSERT_TRUE(platform::WriteFileDurably(path_, big, problem));
    EXPECT_EQ(platform::ReadWholeFile(path_), big);
    EXPECT_EQ(platform::ReadWholeFile((dir_.path() / "absent").string()), std::nullopt);
    EXPECT_EQ(platform::ReadWholeFile(dir_.str()), std::nullopt);  // a folder
}

TEST_F(DurableFile, LinkLeftAtTheTemporaryNameIsNotFollowed) {
    const auto victim = dir_.path() / "victim";
    WriteFileText(victim, "keep me");
    std::filesystem::create_symlink(victim, platform::TempPathFor(path_));
    std::string problem;
    EXPECT_TRUE(platform::WriteFileDurably(path_, "new", problem)) << problem;
    EXPECT_EQ(ReadFileText(victim), "keep me");
    EXPECT_EQ(ReadFileText(path_), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(path_));
}

}  // namespace
