// The typing statistics in the preferences store: kept across processes, written at each
// battle's end, an unusable text copied aside, an unreadable file left alone.
#include "coach/typing_stats_store.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"

namespace {
class TypingStatsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        NewProcess();
    }
    void TearDown() override { TypingStatsStore::Reset(); }
    /// The folder of the preferences files.
    std::filesystem::path Folder() const { return dir.path() / "prefs"; }
    /// The store as a new process of the game finds it.
    void NewProcess() {
        TypingStatsStore::Reset();
        prefs = std::make_unique<platform::Prefs>(dir.str());
        TypingStatsStore::prefs = prefs.get();
    }
    void Battle(const std::string& language) {
        const std::vector<KeyStroke> keys = {{"a", "a", "ant", KeyOutcome::Right, 0}};
        TypingStatsStore::RecordBattle(language, keys, SummariseTyping(keys, 1), 2);
    }
    ScratchDir dir;
    std::unique_ptr<platform::Prefs> prefs;
};
}  // namespace

TEST_F(TypingStatsStoreTest, BattlesSurviveANewProcessAndAResetForgetsOneLanguage) {
    EXPECT_TRUE(TypingStatsStore::Stats().languages.empty());  // first start: nothing stored
    Battle("eng");
    Battle("eng");
    NewProcess();
    Battle("eng");
    Battle("rus");
    NewProcess();
    EXPECT_EQ(TypingStatsStore::Stats().Of("eng").history.size(), 3u);
    TypingStatsStore::ResetLanguage("eng");
    NewProcess();
    EXPECT_TRUE(TypingStatsStore::Stats().Of("eng").history.empty());
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 1);
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(TypingStatsStoreTest, UnusableTextIsCopiedAsideAndTheStatisticsStartEmpty) {
    ASSERT_TRUE(prefs->Set(TypingStatsStore::kKey, "{\"version\": 1, \"languages\": 7}"));
    EXPECT_TRUE(TypingStatsStore::Stats().languages.empty());
    EXPECT_EQ(ReadFileText(OnlyAsideCopy(Folder(), "typing")),
              "{\"version\": 1, \"languages\": 7}");
    ASSERT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_NE(platform::Log::Lines()[0].find("typing.unreadable"), std::string::npos);
    Battle("rus");
    NewProcess();
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 1);
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
}

TEST_F(TypingStatsStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // A file that is there, but the disk fails to read it.
    ASSERT_TRUE(prefs->Set(TypingStatsStore::kKey, "{\"version\": 1, \"languages\": {}}"));
    const std::filesystem::path stored = prefs->PathOf(TypingStatsStore::kKey);
    platform::SetFileReadForTesting(OpenFailingWithEio, nullptr);
    Battle("rus");
    platform::SetFileReadForTesting(nullptr, nullptr);
    EXPECT_EQ(ReadFileText(stored), "{\"version\": 1, \"languages\": {}}");
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 1);  // the session still counts
    platform::Notices::Reset();
}

TEST_F(TypingStatsStoreTest, AFolderWhereTheFileShouldBeIsSetAside) {
    const std::filesystem::path stored = prefs->PathOf(TypingStatsStore::kKey);
    std::filesystem::create_directories(stored / "inside");
    Battle("rus");
    EXPECT_TRUE(std::filesystem::is_directory(OnlyAsideCopy(Folder(), "typing") / "inside"));
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
    NewProcess();
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 1);
}
