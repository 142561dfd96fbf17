// The save under faults: a saving process killed at random moments, two processes saving
// over each other, and a read that fails at the disk. Each time the stored record must be
// the old or the new one whole, and a record that could not be read must survive the
// session untouched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"
#include "platform/under_node.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"
#include "state/save_json.hpp"

namespace {

class SaveFaults : public testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        BackToProcessStart();
    }
    void TearDown() override {
        platform::SetFileReadForTesting(nullptr, nullptr);
        BackToProcessStart();
        platform::Log::SetEcho(true);
    }
    std::string SaveFile() const { return (dir_.path() / "prefs" / "save").string(); }

    /// The stored record, checked to be one whole record exactly as the game writes it.
    ::testing::AssertionResult StoredRecord(Arg::save& out) const {
        const platform::StoredFile file = platform::ReadStoredFile(SaveFile());
        if (file.outcome != platform::StoredFile::Outcome::Read) {
            return ::testing::AssertionFailure() << "no readable save: " << file.problem;
        }
        const SaveReadResult read = ReadSaveRecord(file.text);
        if (read.outcome != SaveReadResult::Outcome::Record || !read.rejectedKeys.empty() ||
            SaveRecordToJson(read.record) != file.text) {
            return ::testing::AssertionFailure() << "torn or mixed save: \"" << file.text << "\"";
        }
        out = read.record;
        return ::testing::AssertionSuccess();
    }

    /// A child process that saves a new record over and over, each with `coins` one higher,
    /// starting from what it finds stored (as a restarted game would) plus `offset`. Returns
    /// once the child has loaded and is about to save, so that what follows (a kill) lands
    /// among the saves and not in the child's start-up, which a sanitized build makes slow.
    pid_t StartSaver(std::int32_t offset) const {
        int ready[2];
        if (::pipe(ready) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid != 0) {
            ::close(ready[1]);
            char byte = 0;
            while (pid > 0 && ::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::close(ready[0]);
            return pid;
        }
        ::close(ready[0]);
        platform::Prefs prefs(dir_.str());
        Arg::prefs = &prefs;
        Arg::LoadTheGame();
        Arg::storage.coins += offset;
        const char loaded = 1;
        if (::write(ready[1], &loaded, 1) != 1) ::_exit(1);
        ::close(ready[1]);
        for (;;) {
            ++Arg::storage.coins;
            Arg::storage.waveRecord = Arg::storage.coins % 97;
            Arg::storage.language = Arg::storage.coins % 2 == 0 ? "rus" : "eng";
            Arg::SaveTheGame();
        }
    }

    static void Kill(pid_t pid) {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }

    ScratchDir dir_;
};

TEST_F(SaveFaults, KilledWhileSavingLeavesTheOldOrTheNewRecordWhole) {
    platform::Prefs prefs(dir_.str());
    Arg::prefs = &prefs;
    Arg::storage.coins = 0;
    Arg::SaveTheGame();
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    std::int32_t last = 0;
    SKIP_UNDER_NODE("a test cannot start processes");
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const pid_t saver = StartSaver(0);
        ASSERT_GT(saver, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        Kill(saver);
        Arg::save stored;
        ASSERT_TRUE(StoredRecord(stored));
        EXPECT_GE(stored.coins, last);  // never an older record than one already seen
        last = stored.coins;
    }
    EXPECT_GT(last, 0);  // the savers did save
}

TEST_F(SaveFaults, TwoProcessesSavingAtOnceNeverLeaveATornOrEmptySave) {
    {
        platform::Prefs prefs(dir_.str());
        Arg::prefs = &prefs;
        Arg::SaveTheGame();
        Arg::prefs = nullptr;
    }
    SKIP_UNDER_NODE("a test cannot start processes");
    const pid_t a = StartSaver(0);
    const pid_t b = StartSaver(1000000);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    bool whole = true;
    for (int i = 0; i < 400 && whole; ++i) {
        Arg::save stored;
        whole = StoredRecord(stored);
        EXPECT_TRUE(whole) << "read " << i;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Kill(a);
    Kill(b);
    Arg::save stored;
    EXPECT_TRUE(StoredRecord(stored));
}

TEST_F(SaveFaults, SaveThatCannotBeReadIsKeptIntactAndNothingIsSavedOverIt) {
    Arg::save progress;
    progress.coins = 5000;
    progress.waveRecord = 7;
    progress.haveWordship = {true, true, false, true, false, false};
    WriteFileText(SaveFile(), SaveRecordToJson(progress));
    const std::string before = ReadFileText(SaveFile());

    platform::Prefs prefs(dir_.str());
    Arg::prefs = &prefs;
    platform::SetFileReadForTesting(OpenFailingWithEio, nullptr);  // the disk fails once
    Arg::LoadTheGame();
    platform::SetFileReadForTesting(nullptr, nullptr);
    EXPECT_EQ(Arg::storage, Arg::save{});  // plays on with the defaults in memory
    EXPECT_TRUE(prefs.notices().Raised(platform::Notice::ProgressNotSaved));
    ASSERT_EQ(platform::Log::Lines().size(), 1u);

    // A battle banks coins, a look is bought, the language changes: each saves.
    Arg::storage.coins += 4;
    Arg::SaveTheGame();
    Arg::storage.language = "eng";
    Arg::SaveTheGame();
    EXPECT_EQ(ReadFileText(SaveFile()), before);
    EXPECT_TRUE(AsideCopies(dir_.path() / "prefs", "save").empty());
    EXPECT_EQ(platform::Log::Lines().size(), 1u);  // said once, not at every save

    // The next session, on a healthy disk, has all of it back.
    platform::Prefs next(dir_.str());
    Arg::prefs = &next;
    Arg::storage = Arg::save{};
    Arg::LoadTheGame();
    EXPECT_EQ(Arg::storage, progress);
}

}  // namespace
