// Durable whole-file writes: after a failed flush the same file is never flushed again;
// temporary files are the writer's own; links are written through. Stored-file reads tell
// absent from unreadable and never open what is not a regular file.
#include "platform/durable_file.hpp"

#include <fcntl.h>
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
#include "platform/under_node.hpp"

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

// Stands in for fsync: the first failFirst calls fail with EIO and later ones go to the real
// fsync. Files are told apart by device and inode, since a temporary file's name says nothing
// about which file is behind the descriptor.
int FakeFsync(int fd) {
    ++g_fsync.calls;
    struct stat st {};
    ::fstat(fd, &st);
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    // Looked up before this call's own failure is recorded, so a first failure does not count as a
    // repeat.
    if (g_fsync.filesFailed.contains(id)) g_fsync.flushedAFailedFileAgain = true;
    if (g_fsync.calls <= g_fsync.failFirst) {
        g_fsync.filesFailed.insert(id);
        g_fsync.heldOpen.push_back(::dup(fd));
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// The held descriptors are closed before the log is replaced; assigning first would lose their
// numbers and leak them.
void ResetFsyncLog() {
    for (int fd : g_fsync.heldOpen) ::close(fd);
    g_fsync = {};
}

// The temporary files left in a folder.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    // Looks at direct entries only and goes by name alone, so a folder with a temporary name is
    // listed too.
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (platform::IsTemporaryName(name)) found.push_back(name);
    }
    return found;
}

// Each test starts with a file "record" holding "old", the fake flush installed and its counters
// at zero.
class DurableFile : public testing::Test {
  protected:
    void SetUp() override {
        ResetFsyncLog();
        platform::SetFileFsyncForTesting(FakeFsync);
        path_ = (dir_.path() / "record").string();
        std::string problem;
        ASSERT_TRUE(platform::WriteFileDurably(path_, "old", problem)) << problem;
        // Reset a second time so that the flush of this first write counts neither in calls nor
        // against failFirst.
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
    SKIP_UNDER_NODE("the fake flush cannot tell a fresh file from the failed one by its inode");
    // Call 1 fails and call 2 passes, so a total of 2 means one retry; the inode check shows that
    // the retry used another file.
    g_fsync.failFirst = 1;
    std::string problem;
    EXPECT_TRUE(platform::WriteFileDurably(path_, "new", problem)) << problem;
    EXPECT_EQ(g_fsync.calls, 2);
    EXPECT_FALSE(g_fsync.flushedAFailedFileAgain);
    EXPECT_EQ(ReadFileText(path_), "new");
    EXPECT_FALSE(std::filesystem::exists(platform::TempPathFor(path_)));
    // Each write has its own temporary name, so the path asked for above need not be the one just
    // used. Scanning the folder finds a leftover under any name.
    EXPECT_TRUE(Temporaries(dir_.path()).empty());
}

TEST_F(DurableFile, FlushFailingTwiceKeepsTheOldTextAndStops) {
    SKIP_UNDER_NODE("the fake flush cannot tell a fresh file from the failed one by its inode");
    // Far more failures than the writer has attempts, so the call count shows where it gives up by
    // itself.
    g_fsync.failFirst = 100;
    std::string problem;
    EXPECT_FALSE(platform::WriteFileDurably(path_, "new", problem));
    EXPECT_EQ(g_fsync.calls, 2);  // one fresh file, no more
    EXPECT_FALSE(g_fsync.flushedAFailedFileAgain);
    EXPECT_NE(problem.find("again on a fresh file"), std::string::npos) << problem;
    EXPECT_EQ(ReadFileText(path_), "old");
    EXPECT_FALSE(std::filesystem::exists(platform::TempPathFor(path_)));
    EXPECT_TRUE(Temporaries(dir_.path()).empty());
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
    // Planted at the name asked for just before the write. A writer that opened this path and
    // followed the link would overwrite victim.
    std::filesystem::create_symlink(victim, platform::TempPathFor(path_));
    std::string problem;
    EXPECT_TRUE(platform::WriteFileDurably(path_, "new", problem)) << problem;
    EXPECT_EQ(ReadFileText(victim), "keep me");
    EXPECT_EQ(ReadFileText(path_), "new");
    // Renaming the planted link into place would leave the record itself a link, even with the
    // right text behind it.
    EXPECT_FALSE(std::filesystem::is_symlink(path_));
}

TEST_F(DurableFile, TemporaryNamesAreThisProcesssOwnAndStaleOnesAreCleaned) {
    const std::string next = platform::TempPathFor(path_);
    EXPECT_NE(next.find("." + std::to_string(::getpid()) + "."), std::string::npos) << next;
    EXPECT_TRUE(platform::IsTemporaryName(std::filesystem::path(next).filename().string()));
    std::string problem;
    ASSERT_TRUE(platform::WriteFileDurably(path_, "one", problem));
    EXPECT_NE(platform::TempPathFor(path_), next);  // each write a name of its own

    // Left by interrupted writes of other processes, of this version and an earlier one.
    WriteFileText(dir_.path() / "record.4242.7.tmp", "{\"coins\":1");
    WriteFileText(dir_.path() / "record.tmp", "{\"coins\":2");
    // Matches the temporary pattern by name but is a folder, which the cleaning must leave alone.
    std::filesystem::create_directories(dir_.path() / "folder.tmp");
    EXPECT_EQ(platform::ReadWholeFile(path_), "one");  // ignored on reading
    platform::RemoveStaleTemporaries(dir_.str());
    EXPECT_EQ(Temporaries(dir_.path()).size(), 1u);  // only the folder, never removed
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "folder.tmp"));
    EXPECT_EQ(ReadFileText(path_), "one");
}

TEST_F(DurableFile, LinkedFileIsWrittenThroughToItsTarget) {
    // The target lies in a different folder from the link, so a leftover could be in either; both
    // are scanned below.
    const auto target = dir_.path() / "elsewhere" / "real";
    WriteFileText(target, "old");
    const auto link = dir_.path() / "linked";
    std::filesystem::create_symlink(target, link);
    std::string problem;
    ASSERT_TRUE(platform::WriteFileDurably(link.string(), "new", problem)) << problem;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_EQ(platform::ReadWholeFile(link.string()), "new");
    EXPECT_TRUE(Temporaries(dir_.path()).empty());
    EXPECT_TRUE(Temporaries(target.parent_path()).empty());

    // A link to a folder, a FIFO or nothing is refused, and what it points at stays.
    const auto fifo = dir_.path() / "fifo";
    // The first is an existing folder; the second does not exist, so the link to it dangles.
    std::vector<std::filesystem::path> refused{dir_.path() / "elsewhere", dir_.path() / "nothing"};
    if (!kUnderNode) {  // node makes no FIFOs
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        refused.push_back(fifo);
    }
    for (const auto& to : refused) {
        SCOPED_TRACE(to.string());
        const auto bad = dir_.path() / "bad";
        // Removes the link itself and not what it points at; on the first pass there is nothing to
        // remove, which is no error.
        std::filesystem::remove(bad);
        std::filesystem::create_symlink(to, bad);
        EXPECT_FALSE(platform::WriteFileDurably(bad.string(), "new", problem));
        EXPECT_NE(problem.find("not replaced"), std::string::npos) << problem;
        EXPECT_TRUE(std::filesystem::is_symlink(bad));
    }
    // Where a FIFO was made it must still be there; under node none was made, so the expected
    // answer is false.
    EXPECT_EQ(std::filesystem::is_fifo(fifo), !kUnderNode);
    EXPECT_EQ(ReadFileText(target), "new");
}

// Reads that fail the way a failing disk does.
int g_failOpenWith = 0;
// Kept apart from the open error so that a case can open the file normally and fail only at the
// read.
int g_failReadWith = 0;
// Zero in g_failOpenWith passes the call on to the real open; any other value becomes errno with a
// result of -1, as a failed system call reports it.
int FailingOpen(const char* path, int flags) {
    if (g_failOpenWith != 0) {
        errno = g_failOpenWith;
        return -1;
    }
    return ::open(path, flags);
}
ssize_t FailingRead(int fd, void* buf, std::size_t count) {
    if (g_failReadWith != 0) {
        errno = g_failReadWith;
        return -1;
    }
    return ::read(fd, buf, count);
}

TEST_F(DurableFile, StoredReadsTellAbsentFromWrongKindFromUnreadable) {
    using Outcome = platform::StoredFile::Outcome;
    const auto at = [&](const char* name) { return (dir_.path() / name).string(); };
    std::filesystem::create_directories(at("folder"));
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);  // opening it to read would hang
    std::filesystem::create_symlink(at("nowhere"), at("dangling"));
    std::filesystem::create_symlink("/dev/zero", at("device"));  // would never end
    std::filesystem::create_symlink(path_, at("link"));
    // The limit is inclusive: exactly kMaxStoredText bytes are read, and one byte more is
    // TooLarge.
    WriteFileText(at("limit"), std::string(platform::kMaxStoredText, 'x'));
    WriteFileText(at("huge"), std::string(platform::kMaxStoredText + 1, 'x'));

    // Error codes left out of a row are zero, meaning no failure. {path_, Failed, 0, EIO}
    // therefore opens the file and fails at its first read.
    struct Case {
        std::string path;
        Outcome outcome;
        int failOpen = 0;
        int failRead = 0;
    };
    // Absent means that nothing has the name, which includes a path below a regular file. A
    // dangling link is WrongKind instead, because the link itself exists.
    const std::vector<Case> cases = {
        {path_, Outcome::Read},
        {at("link"), Outcome::Read},
        {at("limit"), Outcome::Read},
        {at("absent"), Outcome::Absent},
        {at("record") + "/under-a-file", Outcome::Absent},
        {at("folder"), Outcome::WrongKind},
        {at("fifo"), Outcome::WrongKind},
        {at("dangling"), Outcome::WrongKind},
        {at("device"), Outcome::WrongKind},
        {at("huge"), Outcome::TooLarge},
        {path_, Outcome::Failed, EIO},
        {path_, Outcome::Failed, EACCES},
        {path_, Outcome::Failed, 0, EIO},
    };
    // Installed once for the whole table; the two globals, set anew for each case, decide whether
    // a call fails.
    platform::SetFileReadForTesting(FailingOpen, FailingRead);
    for (const Case& c : cases) {
        if (kUnderNode && c.path == at("fifo")) continue;  // node makes no FIFOs
        SCOPED_TRACE(c.path + " open errno " + std::to_string(c.failOpen) + " read errno " +
                     std::to_string(c.failRead));
        g_failOpenWith = c.failOpen;
        g_failReadWith = c.failRead;
        const platform::StoredFile read = platform::ReadStoredFile(c.path);
        EXPECT_EQ(read.outcome, c.outcome);
        if (c.outcome == Outcome::Read) {
            EXPECT_FALSE(read.text.empty());
        } else {
            EXPECT_TRUE(read.text.empty());
        }
        // An absent file is an ordinary answer and carries no problem text, just like a successful
        // read. Every other outcome must explain itself.
        EXPECT_EQ(read.problem.empty(), c.outcome == Outcome::Read || c.outcome == Outcome::Absent)
            << read.problem;
    }
    // With the codes cleared and the real calls back, the last read shows that the simulated
    // failures left the record as it was.
    g_failOpenWith = g_failReadWith = 0;
    platform::SetFileReadForTesting(nullptr, nullptr);
    EXPECT_EQ(platform::ReadWholeFile(path_), "old");
}

}  // namespace
