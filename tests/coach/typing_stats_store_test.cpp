// The typing statistics in the preferences store: kept across processes, written at each
// battle's end, an unusable text copied aside, an unreadable file left alone.
#include "coach/typing_stats_store.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/durable_file.hpp"
#include "platform/engine.hpp"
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
    /// The folder of the preferences files.
    std::filesystem::path Folder() const { return dir.path() / "prefs"; }
    /// The store as a new process of the game finds it.
    void NewProcess() {
        TypingStatsStore::Reset();
        prefs = std::make_unique<platform::Prefs>(dir.str());
        TypingStatsStore::UseStore(prefs.get());
    }
    void Battle(const std::string& language) {
        const std::vector<KeyStroke> keys = {{"a", "a", "ant", KeyOutcome::Right, 0}};
        TypingStatsStore::RecordBattle(language, keys, SummariseTyping(keys, 1), 2);
    }
    ScratchDir dir;
    std::unique_ptr<platform::Prefs> prefs;
    platform::Engine engine{platform::Engine::Options{}};  // the statistics live in its session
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
    // Two battles before the restart and one after it: the third was added to the stored history,
    // not written over it.
    EXPECT_EQ(TypingStatsStore::Stats().Of("eng").history.size(), 3u);
    TypingStatsStore::ResetLanguage("eng");
    NewProcess();
    EXPECT_TRUE(TypingStatsStore::Stats().Of("eng").history.empty());
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 1);
    // A missing file on first start and ordinary saves are no reason to log.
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

// One bad value costs that value only: both languages keep what was read, and the text is
// kept aside once, the player told where, before the next battle writes the mended one.
TEST_F(TypingStatsStoreTest, OneBadValueCostsThatValueOnlyAndTheTextIsKeptAsideOnce) {
    const std::string text =
        R"({"version":1,"languages":{"rus":{"battles":"two","lettersTyped":30,"correct":27,)"
        R"("typingSeconds":41.5,"secondsPlayed":60,"bestWpm":22.5,"letters":{},)"
        R"("missedWords":{},"history":[[20.5,0.9,15]]},"eng":{"battles":1,"lettersTyped":2,)"
        R"("correct":1,"typingSeconds":2,"secondsPlayed":3,"bestWpm":6,"letters":{},)"
        R"("missedWords":{"dog":2},"history":[]}}})";
    ASSERT_TRUE(prefs->Set(TypingStatsStore::kKey, text));
    const TypingStats& read = TypingStatsStore::Stats();
    EXPECT_EQ(read.Of("rus").battles, 0);  // the bad value takes its default
    EXPECT_EQ(read.Of("rus").lettersTyped, 30);
    EXPECT_EQ(read.Of("rus").bestWpm, 22.5);
    ASSERT_EQ(read.Of("rus").history.size(), 1u);
    EXPECT_EQ(read.Of("eng").battles, 1);
    EXPECT_EQ(read.Of("eng").missedWords, (std::map<std::string, std::int64_t>{{"dog", 2}}));

    const std::filesystem::path copy = OnlyAsideCopy(Folder(), "typing");
    EXPECT_EQ(ReadFileText(copy), text);
    ASSERT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_NE(platform::Log::Lines()[0].find("rus.battles"), std::string::npos)
        << platform::Log::Lines()[0];
    ASSERT_EQ(prefs->notices().KeptAside(), (std::vector<std::string>{copy.string()}));
    EXPECT_FALSE(prefs->notices().AnyRaised());  // nothing of the player's is lost

    Battle("eng");
    NewProcess();
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").lettersTyped, 30);
    EXPECT_EQ(TypingStatsStore::Stats().Of("eng").battles, 2);
    EXPECT_EQ(AsideCopies(Folder(), "typing").size(), 1u);  // read whole now
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_EQ(prefs->notices().KeptAsideCount(), 0u);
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
