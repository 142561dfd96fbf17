// The local leaderboard screen: opened by the leaderboard button (or any request to the
// game services), listing the best waves with their dates, closed by Back or Escape.
#include "content/leaderboard_overlay.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/word_drop.hpp"
#include "menu_fixture.hpp"
#include "platform/services.hpp"

using namespace platform;

namespace {

class LeaderboardScreen : public MenuFixture {
protected:
    void Submit(std::int64_t wave) {
        engine->services().ReportScore(wave, Arg::waveLeaderboard, [](bool) {});
    }
    /// A score of another player on this machine's board (one row per player).
    void SubmitAs(const std::string& player, std::int64_t wave) {
        LocalGameServices other(dir.str(), player);
        other.SetClock([] { return std::int64_t{1714566896}; });
        other.ReportScore(wave, Arg::waveLeaderboard, nullptr);
    }
    bool Open() { return engine->Find("LeaderboardCanvas") != nullptr; }
    std::string RowText(int row, const std::string& column) {
        return Child("Row" + std::to_string(row), column).GetComponent<Label>()->text;
    }
};

TEST_F(LeaderboardScreen, ListsTheBestWavesWithTheirDatesBestFirst) {
    auto* services = dynamic_cast<LocalGameServices*>(&engine->services());
    ASSERT_NE(services, nullptr);
    services->SetClock([] { return std::int64_t{1714566896}; });  // 2024-05-01 12:34:56 UTC
    SubmitAs("Ann", 4);
    Submit(9);
    SubmitAs("Bob", 6);
    engine->services().ReportScore(50, "SomeOtherBoard", [](bool) {});
    OpenMenu();
    EXPECT_FALSE(Open());

    Tap("LeaderboardButton");
    EXPECT_TRUE(Open());
    EXPECT_FALSE(engine->services().leaderboardRequested);
    EXPECT_EQ(RowText(1, "Wave"), "Волна 9");
    EXPECT_EQ(RowText(2, "Wave"), "Волна 6");
    EXPECT_EQ(RowText(3, "Wave"), "Волна 4");
    EXPECT_EQ(RowText(1, "Rank"), "1");
    EXPECT_EQ(RowText(1, "Date"), "2024-05-01 12:34");
    EXPECT_EQ(engine->Find("Row4"), nullptr);  // only what was submitted
    EXPECT_EQ(engine->Find("Empty"), nullptr);
    EXPECT_EQ(Child("Card", "Title").GetComponent<Label>()->text, "Лучшие волны");

    Tap("Back");
    EXPECT_FALSE(Open());

    // In English, and closed with Escape.
    Tap("LanguageButton");
    Tap("LeaderboardButton");
    EXPECT_EQ(RowText(1, "Wave"), "Wave 9");
    EXPECT_EQ(Child("Card", "Title").GetComponent<Label>()->text, "Best waves");
    Escape();
    EXPECT_FALSE(Open());
}

TEST_F(LeaderboardScreen, SaysSoWhenNothingWasSubmitted) {
    OpenMenu();
    Tap("LeaderboardButton");
    EXPECT_TRUE(Open());
    EXPECT_NE(engine->Find("Empty"), nullptr);
    EXPECT_EQ(engine->Find("Row1"), nullptr);
}

TEST_F(LeaderboardScreen, EscapeClosesTheOverlayBeforeItLeavesATab) {
    OpenMenu();
    Tap("ShopTabButton");
    engine->services().ShowLeaderboardUI();  // as the battle's game-over panel asks
    Frame();
    ASSERT_TRUE(Open());
    // While it is open the shop below takes no press.
    TapAt(CentreOf(Child("Look3", "Buy")));
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Arg::storage.haveWordship[3]);
    Escape();
    EXPECT_FALSE(Open());
    EXPECT_NE(engine->Find("ShopTab"), nullptr);
    Escape();
    EXPECT_NE(engine->Find("Home"), nullptr);
}

TEST_F(LeaderboardScreen, AWordFileDroppedWhileItIsOpenIsToldAboveIt) {
    OpenMenu();
    Tap("LeaderboardButton");
    ASSERT_TRUE(Open());
    WriteFileText(dir.path() / "mine.txt", "comet\n");
    ImportDroppedFile(*engine, (dir.path() / "mine.txt").string());
    Frame();
    // Its OK takes the tap, not the overlay below; Escape then closes the overlay.
    Tap("ImportMessageOk");
    EXPECT_EQ(engine->Find("ImportMessage"), nullptr);
    EXPECT_TRUE(Open());
    ImportDroppedFile(*engine, (dir.path() / "missing.txt").string());
    Frame();
    Escape();
    EXPECT_EQ(engine->Find("ImportMessage"), nullptr);
    EXPECT_TRUE(Open());
    Escape();
    EXPECT_FALSE(Open());
}

TEST_F(LeaderboardScreen, WorksInAnySceneThatAddsIt) {
    engine->RegisterScene("Other", [](Engine& e) { AddLeaderboardOverlay(e); });
    engine->LoadScene("Other");
    Frame();
    Submit(3);
    engine->services().ShowLeaderboardUI();
    Frame(2);
    EXPECT_TRUE(Open());
    EXPECT_EQ(RowText(1, "Wave"), "Волна 3");
}

}  // namespace
