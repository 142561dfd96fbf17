// The preferences store: whole-text replacement through a temporary file, key checks, and
// failures that leave the old text in place.
#include "platform/prefs.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/read_only_folder.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"
#include "platform/under_node.hpp"

namespace {

using platform::Log;
using platform::Prefs;

// Each test builds its own stores over the scratch folder instead of sharing one from the fixture,
// so it can plant files before a store opens, or open a second store on the same folder to stand
// for the next run.
class PrefsStore : public StoreTest {
protected:
    // Mirrors the store's layout, one file per key under "prefs". Going around the store lets
    // tests plant or inspect names it refuses as keys, such as "save.tmp".
    std::filesystem::path File(const std::string& key) const { return dir_.path() / "prefs" / key; }

    ScratchDir dir_;
};

TEST_F(PrefsStore, TextIsReplacedWholeAndReadByTheNextProcess) {
    {
        Prefs prefs(dir_.str());
        EXPECT_EQ(prefs.Get("save"), std::nullopt);
        EXPECT_EQ(prefs.GetString("save"), "");
        ASSERT_TRUE(prefs.Set("save", std::string(5000, 'x')));
        ASSERT_TRUE(prefs.Set("save", "short"));  // no tail of the longer text is left
        ASSERT_TRUE(prefs.Set("empty", ""));
    }
    // The first store is gone by now, so these answers can only come from disk.
    Prefs again(dir_.str());
    EXPECT_EQ(again.Get("save"), "short");
    EXPECT_EQ(again.Get("empty"), "");  // present but empty is not absent
    EXPECT_EQ(ReadFileText(File("save")), "short");
    EXPECT_FALSE(std::filesystem::exists(File("save.tmp")));
    // Covers the lookups of absent keys as well: a missing key is a normal answer, not a logged
    // failure.
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(PrefsStore, StaleTemporaryFileIsIgnored) {
    // A crash between writing the temporary file and the rename leaves it behind.
    WriteFileText(File("save.tmp"), "{\"coins\":9999");
    // Only the rename makes a text current. The planted JSON lacks its closing brace, as a write
    // cut short would, so taking it for the value would hand out a broken save.
    Prefs prefs(dir_.str());
    EXPECT_EQ(prefs.Get("save"), std::nullopt);

    WriteFileText(File("save"), "old");
    EXPECT_EQ(prefs.Get("save"), "old");
    // The leftover must not block the next write. The new text goes through the same temporary
    // name, and the rename then takes that name away.
    ASSERT_TRUE(prefs.Set("save", "new"));
    EXPECT_EQ(prefs.Get("save"), "new");
    EXPECT_FALSE(std::filesystem::exists(File("save.tmp")));
}

TEST_F(PrefsStore, KeysAreFileNamesOfASafeSet) {
    // The last entry is the longest key allowed, 64 characters; the refused list ends with one of
    // 65.
    const std::vector<std::string> good = {"save", "save.unreadable", "a", "A-b_c.9",
                                           std::string(64, 'k')};
    // "save.tmp" has only permitted characters but is the temporary name of key "save", so storing
    // it would let two keys share a file. The key with a NUL is built with an explicit length,
    // since a plain literal would end at the NUL and become the valid key "s".
    const std::vector<std::string> bad = {
        "",
        "..",
        ".",
        ".hidden",
        "a..b",
        "../save",
        "a/b",
        "/save",
        "a\\b",
        "save.tmp",
        "sa ve",
        "sav\ne",
        std::string("s\0v", 3),
        "сохранение",
        std::string(65, 'k'),
    };
    Prefs prefs(dir_.str());
    for (const auto& key : good) {
        EXPECT_TRUE(Prefs::IsValidKey(key)) << key;
        EXPECT_TRUE(prefs.Set(key, "v")) << key;
        EXPECT_EQ(prefs.Get(key), "v") << key;
    }
    for (const auto& key : bad) {
        SCOPED_TRACE(testing::PrintToString(key));
        EXPECT_FALSE(Prefs::IsValidKey(key));
        // Cleared for each key, so the count below belongs to this one refused Set.
        Log::Clear();
        EXPECT_FALSE(prefs.Set(key, "v"));
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(prefs.Get(key), std::nullopt);
    }
    // Nothing was written outside the prefs folder, nor under a refused name.
    std::size_t files = 0;
    // The walk starts one level above "prefs", so a "../save" that got through would show up as a
    // file beside the folder. The exact count also proves that no temporary file stayed behind
    // after the successful writes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
        if (entry.is_regular_file()) {
            ++files;
            EXPECT_EQ(entry.path().parent_path(), dir_.path() / "prefs") << entry.path();
        }
    }
    EXPECT_EQ(files, good.size());
}

TEST_F(PrefsStore, FailedWriteKeepsTheOldTextAndLogsOnce) {
    Prefs prefs(dir_.str());
    ASSERT_TRUE(prefs.Set("save", "old"));
    // The temporary file cannot be created where a folder stands (root included).
    std::filesystem::create_directories(platform::TempPathFor(File("save").string()));
    EXPECT_FALSE(prefs.Set("save", "new"));
    EXPECT_EQ(prefs.Get("save"), "old");
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Lines()[0].starts_with("prefs: ")) << Log::Lines()[0];
}

TEST_F(PrefsStore, ReadOnlyFolderKeepsTheOldText) {
    Prefs prefs(dir_.str());
    ASSERT_TRUE(prefs.Set("save", "old"));
    Log::Clear();
    // For root the check runs in a child process: its results come back as its exit code.
    const ReadOnlyRun run = WithReadOnlyFolder(dir_.path() / "prefs", [&] {
        const bool refused = !prefs.Set("save", "new");
        EXPECT_TRUE(refused);
        EXPECT_EQ(prefs.Get("save"), "old");
        EXPECT_EQ(Log::Lines().size(), 1u);
        // The checks are repeated in the returned value because a failed EXPECT inside a child
        // process would not reach this one; only the exit code does.
        return refused && prefs.Get("save") == "old" && Log::Lines().size() == 1u;
    });
    if (run == ReadOnlyRun::Unavailable)
        GTEST_SKIP() << "root cannot be kept from writing here (or this is node)";
    EXPECT_EQ(run, ReadOnlyRun::Passed);
    EXPECT_EQ(ReadFileText(File("save")), "old");
}

TEST_F(PrefsStore, DataFolderThatIsAFileRefusesWrites) {
    WriteFileText(dir_.path() / "prefs", "not a folder");
    Prefs prefs(dir_.str());
    EXPECT_FALSE(prefs.Set("save", "new"));
    EXPECT_EQ(prefs.Get("save"), std::nullopt);
    // One line in total for opening the store, the refused Set and the Get.
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(PrefsStore, WithoutADataFolderTextsLiveInMemory) {
    const auto before = std::filesystem::current_path();
    Prefs prefs("");
    EXPECT_TRUE(prefs.inMemory());
    EXPECT_EQ(prefs.Get("save"), std::nullopt);
    EXPECT_TRUE(prefs.Set("save", "one"));
    EXPECT_TRUE(prefs.Set("save", "two"));
    EXPECT_EQ(prefs.Get("save"), "two");
    // Keys are checked in memory too, although no path is ever made from them here.
    EXPECT_FALSE(prefs.Set("../x", "v"));
    EXPECT_TRUE(prefs.Remove("save"));
    EXPECT_EQ(prefs.Get("save"), std::nullopt);
    EXPECT_EQ(prefs.PathOf("save"), "");
    EXPECT_EQ(Prefs("").Get("save"), std::nullopt);  // nothing shared between stores
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(PrefsStore, RemoveTakesTheKeyAndItsStaleTemporaryFile) {
    Prefs prefs(dir_.str());
    ASSERT_TRUE(prefs.Set("save", "v"));
    // Planted after the Set, which would otherwise have used up the temporary name itself.
    WriteFileText(File("save.tmp"), "stale");
    EXPECT_TRUE(prefs.Remove("save"));
    EXPECT_EQ(prefs.Get("save"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(File("save.tmp")));
    EXPECT_TRUE(prefs.Remove("save"));  // already gone is still gone
}

// Fails for every descriptor the way fsync does, with -1 and errno set. The errno matters: its
// message, "No space left", is what the log line is searched for.
int FsyncFailingWithEnospc(int) {
    errno = ENOSPC;
    return -1;
}

TEST_F(PrefsStore, UnreadableFileIsNeverWrittenOverThisSession) {
    WriteFileText(File("save"), "{\"coins\":5000}");
    Prefs prefs(dir_.str());
    platform::SetFileReadForTesting(OpenFailingWithEio, nullptr);
    EXPECT_EQ(prefs.Load("save").status, Prefs::Stored::Status::Unreadable);
    EXPECT_EQ(prefs.Get("save"), std::nullopt);
    EXPECT_TRUE(prefs.IsProtected("save"));
    EXPECT_TRUE(prefs.notices().Raised(platform::Notice::ProgressNotSaved));
    ASSERT_EQ(Log::Lines().size(), 1u);  // said once, however often it is asked
    EXPECT_NE(Log::Lines()[0].find("cannot be saved this session"), std::string::npos);

    platform::SetFileReadForTesting(nullptr, nullptr);  // the disk recovers: still left alone
    // A caller that was told there is no value may start from nothing and save that. Accepting it
    // would replace 5000 coins with 4, so the refusal outlasts the read error.
    EXPECT_FALSE(prefs.Set("save", "{\"coins\":4}"));
    EXPECT_FALSE(prefs.Remove("save"));
    EXPECT_EQ(ReadFileText(File("save")), "{\"coins\":5000}");
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(prefs.Set("other", "v"));  // other keys are stored as usual

    // The protection lives in the store object, not on disk, so a new store reads the untouched
    // file normally.
    Prefs nextSession(dir_.str());
    EXPECT_EQ(nextSession.Get("save"), "{\"coins\":5000}");
}

TEST_F(PrefsStore, WrongKindOrHugeFileIsSetAsideUnreadAndTheKeyWritable) {
    // One byte over the limit, the smallest size that counts as too large.
    const std::string huge(platform::kMaxStoredText + 1, ' ');
    // Each maker puts something other than a readable text where "save" belongs. The FIFO shows
    // why the kind must be checked first: a plain blocking open for reading would wait for a
    // writer that never comes.
    const std::vector<std::pair<std::string, std::function<void()>>> makers = {
        {"folder", [&] { std::filesystem::create_directories(File("save") / "inside"); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(File("save").c_str(), 0600), 0); }},
        {"dangling link", [&] { std::filesystem::create_symlink(File("gone"), File("save")); }},
        {"huge", [&] { WriteFileText(File("save"), huge); }},
    };
    platform::Notices notices;  // of every store below
    for (const auto& [kind, make] : makers) {
        if (kUnderNode && kind == "fifo") continue;  // node makes no FIFOs
        SCOPED_TRACE(kind);
        // Starts each kind with an empty folder, so that the only copy set aside is the one from
        // this round.
        std::filesystem::remove_all(dir_.path() / "prefs");
        std::filesystem::create_directories(dir_.path() / "prefs");
        make();
        Log::Clear();
        Prefs prefs(dir_.str(), &notices);
        EXPECT_EQ(prefs.Load("save").status, Prefs::Stored::Status::SetAside);
        EXPECT_EQ(Log::Lines().size(), 1u);
        // symlink_status looks at the link itself. A plain exists() would follow the dangling link
        // and report the moved copy as missing.
        EXPECT_TRUE(std::filesystem::exists(
            std::filesystem::symlink_status(OnlyAsideCopy(dir_.path() / "prefs", "save"))));
        EXPECT_EQ(prefs.Load("save").status, Prefs::Stored::Status::Absent);
        EXPECT_TRUE(prefs.Set("save", "new"));
        EXPECT_EQ(prefs.Get("save"), "new");
        // Again without following links: the new text must be a real file under the key, not
        // something written through a link to "gone".
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(File("save"))));
    }
    EXPECT_FALSE(notices.AnyRaised());
}

TEST_F(PrefsStore, CopiesKeptAsideNeverReplaceEachOtherAndTheNewestFiveStay) {
    Prefs prefs(dir_.str());
    const std::filesystem::path folder = dir_.path() / "prefs";
    // A file of the wrong kind moved aside, then seven texts copied aside, one after another.
    std::filesystem::create_directories(File("save"));
    ASSERT_EQ(prefs.Load("save").status, Prefs::Stored::Status::SetAside);
    for (int i = 1; i <= 7; ++i) {
        // Asked anew in each round, because every copy needs a key not yet used; a second Set on
        // the same one is refused below.
        const std::string key = Prefs::AsideKeyOf("save");
        EXPECT_NE(platform::AsideBaseOf(key), "");
        ASSERT_TRUE(prefs.Set(key, "copy " + std::to_string(i)));
        EXPECT_FALSE(prefs.Set(key, "again")) << "a copy is never written over";
    }
    const auto copies = AsideCopies(folder, "save");
    // Eight were set aside, the folder and seven texts, and five remain: the folder, "copy 1" and
    // "copy 2" were the oldest and have gone.
    ASSERT_EQ(copies.size(), platform::kAsideCopiesKept);
    std::set<std::string> texts;
    for (const auto& copy : copies) texts.insert(ReadFileText(copy));
    EXPECT_EQ(texts, (std::set<std::string>{"copy 3", "copy 4", "copy 5", "copy 6", "copy 7"}));
    EXPECT_TRUE(AsideCopies(folder, "cleared").empty());  // per key

    // Each copy was told, naming where it is; none of them means progress is lost.
    const auto& told = prefs.notices().KeptAside();
    // Eight paths, one for each thing set aside, including the three since removed. The refused
    // "again" writes add none.
    ASSERT_EQ(told.size(), 8u);
    EXPECT_NE(std::find(copies.begin(), copies.end(), std::filesystem::path(told.back())),
              copies.end());
    for (const std::string& path : told) EXPECT_EQ(path.rfind(folder.string(), 0), 0u) << path;
    EXPECT_TRUE(prefs.notices().Raised(platform::Notice::CopyKeptAside));
    // CopyKeptAside is raised yet AnyRaised stays false, so that notice is kept apart from those
    // that warn of lost progress.
    EXPECT_FALSE(prefs.notices().AnyRaised());
}

TEST_F(PrefsStore, FailingWritesAreSaidOnceUntilOneWorksAgain) {
    Prefs prefs(dir_.str());
    ASSERT_TRUE(prefs.Set("save", "old"));
    platform::SetFileFsyncForTesting(FsyncFailingWithEnospc);  // a full disk
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(prefs.Set("save", "new" + std::to_string(i)));
    // The failing fsync comes before the rename, so the old file is still the current one.
    EXPECT_EQ(prefs.Get("save"), "old");
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("No space left"), std::string::npos) << Log::Lines()[0];
    EXPECT_TRUE(prefs.notices().Raised(platform::Notice::SaveFailed));

    platform::SetFileFsyncForTesting(nullptr);
    EXPECT_TRUE(prefs.Set("save", "new"));
    EXPECT_EQ(Log::Lines().size(), 2u);  // "saved again"
    platform::SetFileFsyncForTesting(FsyncFailingWithEnospc);
    EXPECT_FALSE(prefs.Set("save", "newer"));
    // Three lines in all: the first failure, the recovery and the new failure. The success in
    // between is what makes the store speak up again.
    EXPECT_EQ(Log::Lines().size(), 3u);  // a new run of failures is said again
}

}  // namespace
