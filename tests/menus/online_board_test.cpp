// The leaderboard screen with an online service: one board of the chosen mode in the window
// of its tab, asked for when it opens, when a tab or the mode changes and every so often,
// never every frame; the player's row marked, their neighbours shown only when they are not
// in the top rows; runs waiting or refused; the service's answer, its wait and its absence.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/leaderboard_overlay.hpp"
#include "menu_fixture.hpp"
#include "menus/fake_board_services.hpp"
#include "state/mode_records.hpp"

using namespace platform;
using Source = BoardView::Source;

namespace {

constexpr std::int64_t kNow = 1714566896;  // 2024-05-01 12:34:56 UTC, a Wednesday

BoardRow Row(std::int64_t rank, const std::string& name, std::int64_t wave, bool me = false) {
    return {rank, name, wave, "2024-04-29T08:05:00Z", me};
}

std::vector<BoardRow> Ten(int meAt = 0) {
    std::vector<BoardRow> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back(Row(i, "p" + std::to_string(i), 50 - i, i == meAt));
    return rows;
}

class OnlineBoard : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        auto owned = std::make_unique<FakeBoardServices>(dir.str());
        fake = owned.get();
        engine->SetServices(std::move(owned));
    }

    LeaderboardOverlay& Overlay() {
        for (GameObject* obj : engine->Objects())
            if (auto* o = obj->GetComponent<LeaderboardOverlay>(); o && !obj->isDestroyed())
                return *o;
        throw std::runtime_error("no leaderboard overlay");
    }
    /// The menu, and the leaderboard opened from its home page at kNow.
    void OpenBoard() {
        if (!engine->Find("Home")) OpenMenu();
        Overlay().clock = [] { return kNow; };
        Tap("LeaderboardButton");
    }
    std::string Text(const std::string& name) { return Obj(name).GetComponent<Label>()->text; }
    std::string Cell(const std::string& row, const std::string& column) {
        return Child(row, column).GetComponent<Label>()->text;
    }
    bool Shown(const std::string& name) { return engine->Find(name) != nullptr; }
    Color StripeOf(const std::string& row) { return Obj(row).GetComponent<Image>()->color; }
    void English() {
        if (!engine->Find("Home")) OpenMenu();
        Tap("LanguageButton");
    }
    FakeBoardServices::Ask LastAsk() {
        if (fake->asks.empty()) return {"(none)", BoardWindow::AllTime};
        return fake->asks.back();
    }

    FakeBoardServices* fake = nullptr;
};

TEST_F(OnlineBoard, EachSourceShowsItsViewInBothLanguages) {
    // This device's best wave in level 1, for the board shown when the service cannot be
    // reached.
    LocalGameServices local(dir.str(), "Anna");
    local.ReportScore(8, ModeRecords::LeaderboardOf(Arg::waveLeaderboard, 1, false), nullptr);
    struct Case {
        Source source;
        bool english;
        std::string note;     // over the rows; empty: none
        std::string offline;  // the offline line; empty: not shown
        std::string firstName;
    };
    const Case cases[] = {
        {Source::Loading, false, "Загружаем таблицу…", "", ""},
        {Source::Loading, true, "Loading the board…", "", ""},
        {Source::Online, false, "", "", "p1"},
        {Source::Online, true, "", "", "p1"},
        {Source::Offline, false, "", "Нет связи — таблица этого устройства", "Anna"},
        {Source::Offline, true, "", "Offline — this device's board", "Anna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.source)) + (c.english ? " eng" : " rus"));
        Arg::storage.language = c.english ? Language::English() : Language::Russian();
        fake->otherwise = {.source = c.source,
                           .top = c.source == Source::Online ? Ten() : std::vector<BoardRow>{}};
        OpenBoard();
        ASSERT_TRUE(Shown("BoardCard"));
        EXPECT_FALSE(Shown("Card"));
        EXPECT_EQ(Shown("Note"), !c.note.empty());
        if (!c.note.empty()) {
            EXPECT_EQ(Text("Note"), c.note);
        }
        EXPECT_EQ(Shown("Offline"), !c.offline.empty());
        if (!c.offline.empty()) {
            EXPECT_EQ(Text("Offline"), c.offline);
        }
        EXPECT_EQ(Shown("ResetLine"), c.offline.empty());  // today's board resets at midnight
        EXPECT_EQ(Shown("Top1"), !c.firstName.empty());
        if (!c.firstName.empty()) {
            EXPECT_EQ(Cell("Top1", "Name"), c.firstName);
        }
        EXPECT_EQ(Text("BoardName"),
                  c.english ? "Level 1 · English · Space" : "Уровень 1 · русский · Космос");
        Escape();
        EXPECT_FALSE(Shown("BoardCard"));
    }

    // Without an online service the screen is this device's list across the modes.
    engine->SetServices(std::make_unique<LocalGameServices>(dir.str()));
    Tap("LeaderboardButton");
    EXPECT_TRUE(Shown("Card"));
    EXPECT_FALSE(Shown("BoardCard"));
    EXPECT_EQ(Cell("Row1", "Mode"), "Level 1");
}

TEST_F(OnlineBoard, AsksForTheChosenBoardAndWindowOnlyWhenTheyChangeOrAfterAWhile) {
    OpenBoard();
    // The menu's carousel shows levels 1 to 3; nothing was played: level 1's board, today.
    const std::vector<FakeBoardServices::Ask> first = {{"level1-rus-1", BoardWindow::Daily}};
    EXPECT_EQ(fake->asks, first);
    Frame(200);
    EXPECT_EQ(fake->asks.size(), 1u) << "asked again without a change";

    Tap("TabWeekly");
    EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{"level1-rus-1", BoardWindow::Weekly}));
    Tap("PrevMode");  // wraps around to the endless battle
    EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{"endless-rus-1", BoardWindow::Weekly}));
    Tap("PrevMode");
    EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{"level6-rus-1", BoardWindow::Weekly}));
    Tap("NextMode");
    Tap("TabAllTime");
    EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{"endless-rus-1", BoardWindow::AllTime}));
    EXPECT_EQ(fake->asks.size(), 6u);

    // Open, it asks again every half minute of real time.
    Frame(static_cast<int>(LeaderboardOverlay::kRefreshSeconds / kStep) - 10);
    EXPECT_EQ(fake->asks.size(), 6u);
    Frame(20);
    EXPECT_EQ(fake->asks.size(), 7u);
    EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{"endless-rus-1", BoardWindow::AllTime}));
    Escape();
    Frame(static_cast<int>(LeaderboardOverlay::kRefreshSeconds / kStep) + 10);
    EXPECT_EQ(fake->asks.size(), 7u) << "asked while closed";

    // The carousel's endless page, the English words of the nature list.
    English();
    Arg::storage.indexOfDictionary = 2;
    Tap("PlayTabButton");
    Tap("ModeRight");
    Tap("ModeRight");
    Escape();
    OpenBoard();
    EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{"endless-eng-2", BoardWindow::AllTime}));
    EXPECT_EQ(Text("BoardName"), "Endless · English · Nature");
    // The second page, after a battle of level 5: that level's board.
    Escape();
    Arg::battle.level = 5;
    Tap("PlayTabButton");
    Tap("ModeLeft");
    Escape();
    OpenBoard();
    EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{"level5-eng-2", BoardWindow::AllTime}));
}

TEST_F(OnlineBoard, AfterABattleItShowsThatBattlesBoard) {
    engine->RegisterScene("Other", [](Engine& e) { AddLeaderboardOverlay(e); });
    engine->LoadScene("Other");
    Frame();
    struct Case {
        int level;
        bool endless;
        const char* board;
    };
    for (const Case c : {Case{3, false, "level3-rus-1"}, Case{0, true, "endless-rus-1"},
                         Case{0, false, "level1-rus-1"}}) {  // the training: level 1's
        Arg::battle.level = c.level;
        Arg::battle.infinityMode = c.endless;
        engine->services().ShowLeaderboardUI();  // as the game-over panel asks
        Frame();
        EXPECT_EQ(LastAsk(), (FakeBoardServices::Ask{c.board, BoardWindow::Daily}));
        Overlay().Close();
    }
    // A service that has no online board yet: this device's list, until the board comes.
    fake->otherwise = {.source = Source::ThisDevice};
    engine->services().ShowLeaderboardUI();
    Frame();
    EXPECT_TRUE(Shown("Card"));
    EXPECT_FALSE(Shown("BoardCard"));
    fake->otherwise = {.source = Source::Online, .top = Ten()};
    Frame();
    EXPECT_FALSE(Shown("Card"));
    EXPECT_EQ(Cell("Top1", "Name"), "p1");
}

TEST_F(OnlineBoard, MarksThePlayerAndShowsNeighboursOnlyOutsideTheTop) {
    const std::vector<BoardRow> around = {
        Row(1230, "a", 9),        Row(1231, "b", 8), Row(1232, "c", 8), Row(1233, "d", 7),
        Row(1234, "me", 6, true), Row(1235, "e", 6), Row(1236, "f", 5)};
    fake->otherwise = {.source = Source::Online, .top = Ten(4), .aroundMe = around};
    OpenBoard();
    EXPECT_NE(StripeOf("Top4"), StripeOf("Top3"));
    EXPECT_NE(StripeOf("Top4"), StripeOf("Top5"));
    EXPECT_FALSE(Shown("Near")) << "the player is in the top rows";

    fake->otherwise.top = Ten();
    Frame();
    ASSERT_TRUE(Shown("Near"));
    // The player in the middle of the few rows around them.
    EXPECT_EQ(Cell("Near1", "Rank"), "1233");
    EXPECT_EQ(Cell("Near2", "Name"), "me");
    EXPECT_EQ(Cell("Near3", "Rank"), "1235");
    EXPECT_NE(StripeOf("Near2"), StripeOf("Near1"));
    for (int i = 1; i <= 10; ++i) EXPECT_NE(StripeOf("Top" + std::to_string(i)), StripeOf("Near2"));

    // The player last on the board: the rows before them.
    fake->otherwise.aroundMe = {around[3], around[4]};
    Frame();
    EXPECT_EQ(Cell("Near1", "Rank"), "1233");
    EXPECT_EQ(Cell("Near2", "Name"), "me");
    EXPECT_FALSE(Shown("Near3"));
}

TEST_F(OnlineBoard, TellsRunsWaitingAndTheReasonsOfRefusedOnes) {
    fake->otherwise = {
        .source = Source::Online,
        .top = Ten(),
        .waiting = 2,
        .rejected = {"the replayed battle ended on wave 5\nnot on wave 9 as claimed, "
                     "with a reason much longer than a line can hold",
                     "this replay was submitted before", "another version"}};
    OpenBoard();
    const std::string rus = Text("Runs");
    EXPECT_EQ(rus.substr(0, rus.find('\n')), "Ваши бои ждут проверки: 2");
    EXPECT_NE(rus.find("Не засчитано: the replayed battle ended on wave 5 not on"),
              std::string::npos)
        << rus;
    EXPECT_NE(rus.find("… (и ещё 2)"), std::string::npos) << rus;
    Escape();

    English();
    fake->otherwise.waiting = 0;
    fake->otherwise.rejected = {"another version"};
    OpenBoard();
    EXPECT_EQ(Text("Runs"), "Not ranked: another version");
    fake->otherwise.rejected.clear();
    Frame();
    EXPECT_FALSE(Shown("Runs"));
}

TEST_F(OnlineBoard, WhileAskedAgainTheBoardKeepsItsRows) {
    fake->otherwise = {.source = Source::Online, .top = Ten()};
    OpenBoard();
    ASSERT_EQ(Cell("Top1", "Name"), "p1");
    fake->otherwise = {.source = Source::Loading};
    Frame(5);
    EXPECT_EQ(Cell("Top1", "Name"), "p1");
    EXPECT_FALSE(Shown("Note"));
    // Another window has rows of its own: none until they come.
    Tap("TabWeekly");
    EXPECT_FALSE(Shown("Top1"));
    EXPECT_EQ(Text("Note"), "Загружаем таблицу…");
    // An answer with nobody on the board says so.
    fake->otherwise = {.source = Source::Online};
    Frame();
    EXPECT_EQ(Text("Note"), "На этой доске пока никого. Станьте первым!");
}

TEST_F(OnlineBoard, SaysWhenTheWindowResets) {
    fake->otherwise = {.source = Source::Online, .top = Ten()};
    OpenBoard();
    EXPECT_EQ(Text("ResetLine"), "Сброс через 11\u00a0ч 26\u00a0мин");  // to midnight UTC
    Tap("TabWeekly");
    EXPECT_EQ(Text("ResetLine"), "Сброс через 4\u00a0д 11\u00a0ч");  // to Monday
    Tap("TabAllTime");
    EXPECT_FALSE(Shown("ResetLine"));
    // The service's own time wins.
    fake->otherwise.resetsAt = kNow + 59;
    Tap("TabDaily");
    EXPECT_EQ(Text("ResetLine"), "Сброс через 1\u00a0мин");
}

}  // namespace
