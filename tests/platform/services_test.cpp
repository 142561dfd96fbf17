// The local game services: leaderboards kept best first in the data folder, and completion
// callbacks that run only from Poll.
#include "platform/services.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"
#include "platform/under_node.hpp"

namespace {

using platform::LeaderboardEntry;
using platform::LocalGameServices;
using platform::Log;

// The id mixes upper and lower case, a digit, an underscore and a hyphen, so the tests that store
// scores under it also show that these characters are accepted. BoardFile() uses it unchanged as
// the file's stem.
constexpr const char* kBoard = "CgkIwaves_best-1";

// Keeps the order of the entries, so one comparison checks the ranking, the values and the number
// of rows together.
std::vector<std::int64_t> Scores(const std::vector<LeaderboardEntry>& entries) {
    std::vector<std::int64_t> scores;
    for (const auto& e : entries) scores.push_back(e.score);
    return scores;
}

// Services made in the same test share one scratch folder and one clock count. A second
// Make(dir_.str()) therefore acts as a restart: it can know of earlier scores only through the
// files, while time goes on from where it was.
class ServicesLocal : public StoreTest {
protected:
    // Services whose clock moves one minute per submission, from 2024-05-01T12:34:56Z.
    LocalGameServices Make(const std::string& dataDir, const std::string& player = "Tester") {
        LocalGameServices services(dataDir, player);
        // The lambda captures the fixture and not the local `services`, so it stays valid once the
        // services are returned. The count goes up after use: the first submission is dated
        // 12:34:56, the fourth 12:37:56.
        services.SetClock([this] { return 1714566896 + 60 * tick_++; });
        return services;
    }
    // Spells out the layout on disk by hand, so a change of folder, file name or extension shows
    // up as a failing test.
    std::filesystem::path BoardFile() const {
        return dir_.path() / "leaderboards" / (std::string(kBoard) + ".json");
    }

    ScratchDir dir_;
    int tick_ = 0;
};

// Both requests are made before the first Poll, which must answer them in the order they were
// made. The request made inside the second callback is answered by the second Poll, and the third
// Poll finds nothing left to run.
TEST_F(ServicesLocal, CallbacksRunOnlyFromPoll) {
    auto services = Make(dir_.str());
    std::vector<std::string> calls;
    services.SignIn([&](bool ok) { calls.push_back(ok ? "signed in" : "sign-in failed"); });
    services.ReportScore(5, kBoard, [&](bool ok) {
        calls.push_back(ok ? "stored" : "refused");
        // A callback's own request waits for the next Poll.
        services.ReportScore(6, kBoard, [&](bool ok2) { calls.push_back(ok2 ? "again" : "?"); });
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(services.signedIn);

    services.Poll();
    EXPECT_EQ(calls, (std::vector<std::string>{"signed in", "stored"}));
    EXPECT_TRUE(services.signedIn);
    services.Poll();
    EXPECT_EQ(calls.back(), "again");
    services.Poll();
    // Still three calls: a callback that has run is not run again by a later Poll.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(services.scoresSubmitted, 2);
    services.ReportScore(1, kBoard, nullptr);  // no callback is fine
    services.Poll();
}

TEST_F(ServicesLocal, BestFirstDatedAndKeptAcrossRestarts) {
    {
        int n = 0;
        // Each score comes from a new services object with its own player name; under one name,
        // only the best score would keep a row. The dates run 12:34:56 for 5, 12:35:56 for the
        // first 9, 12:36:56 for 7 and 12:37:56 for the second 9.
        for (std::int64_t score : {5, 9, 7, 9}) {
            auto services = Make(dir_.str(), "Player" + std::to_string(n++));
            services.ReportScore(score, kBoard, nullptr);
            services.Poll();
        }
    }
    ASSERT_TRUE(std::filesystem::exists(BoardFile()));
    EXPECT_FALSE(std::filesystem::exists(BoardFile().string() + ".tmp"));

    auto again = Make(dir_.str());
    const auto entries = again.Entries(kBoard);
    EXPECT_EQ(Scores(entries), (std::vector<std::int64_t>{9, 9, 7, 5}));
    ASSERT_EQ(entries.size(), 4u);
    // Equal scores: the earlier one stays ahead.
    EXPECT_EQ(entries[0].date, "2024-05-01T12:35:56Z");
    EXPECT_EQ(entries[1].date, "2024-05-01T12:37:56Z");
    EXPECT_EQ(entries[3].date, "2024-05-01T12:34:56Z");
    EXPECT_EQ(entries[0].player, "Player1");
    EXPECT_TRUE(again.Entries("otherBoard").empty());
}

TEST_F(ServicesLocal, EachBoardKeepsOnlyTheBestPlayers) {
    const auto total = static_cast<std::int64_t>(LocalGameServices::kMaxEntries) + 5;
    for (std::int64_t score = 1; score <= total; ++score) {
        // The services object is gone at the end of this statement and Poll is never called, so
        // the score has to reach the file within ReportScore itself. Poll only delivers the
        // answer.
        Make(dir_.str(), "Player" + std::to_string(score)).ReportScore(score, kBoard, nullptr);
    }
    const auto entries = Make(dir_.str()).Entries(kBoard);
    ASSERT_EQ(entries.size(), LocalGameServices::kMaxEntries);
    EXPECT_EQ(entries.front().score, total);
    // Scores run from 1 to kMaxEntries + 5, each by a different player, so the five lowest, 1 to
    // 5, fall off and 6 is the last one kept.
    EXPECT_EQ(entries.back().score, 6);
}

// As platform leaderboards do: one row per player, their best; a lower or equal score
// changes nothing, not even the date. In memory and in files alike.
TEST_F(ServicesLocal, EachPlayerKeepsTheirBestOnce) {
    // An empty data folder means a board held in memory only; the same steps must give the same
    // results both ways.
    for (const std::string& where : {std::string(), dir_.str()}) {
        SCOPED_TRACE(where.empty() ? "in memory" : "in files");
        auto services = Make(where);
        for (std::int64_t score : {2, 3, 4, 5}) services.ReportScore(score, kBoard, nullptr);
        auto entries = services.Entries(kBoard);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].score, 5);
        const std::string date = entries[0].date;
        bool ok = false;
        services.ReportScore(5, kBoard, nullptr);
        services.ReportScore(3, kBoard, [&](bool stored) { ok = stored; });
        services.Poll();
        // A score that does not beat the player's best still counts as a success for the caller,
        // although the board stays as it was.
        EXPECT_TRUE(ok);
        entries = services.Entries(kBoard);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].score, 5);
        // The clock has moved on since the 5 was first stored, so an unchanged date shows that the
        // equal score did not replace the row.
        EXPECT_EQ(entries[0].date, date);
        services.ReportScore(8, kBoard, nullptr);
        EXPECT_EQ(Scores(services.Entries(kBoard)), (std::vector<std::int64_t>{8}));
    }
    // With an empty data folder, a path joined carelessly would become relative and leave a board
    // in the working directory.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "leaderboards" /
                                         (std::string(kBoard) + ".json")));
}

// A file written before players kept one row: the next submission leaves each one's best.
TEST_F(ServicesLocal, OlderFileWithRepeatedPlayersIsTidiedOnTheNextScore) {
    WriteFileText(BoardFile(),
                  R"({"entries": [{"score": 4, "player": "Tester", "date": "a"},
                                  {"score": 3, "player": "Other", "date": "b"},
                                  {"score": 2, "player": "Other", "date": "c"},
                                  {"score": 2, "player": "Tester", "date": "d"}]})");
    auto services = Make(dir_.str(), "Newcomer");
    services.ReportScore(1, kBoard, nullptr);
    const auto entries = services.Entries(kBoard);
    EXPECT_EQ(Scores(entries), (std::vector<std::int64_t>{4, 3, 1}));
    ASSERT_EQ(entries.size(), 3u);
    // Of Other's two rows, 3 dated "b" and 2 dated "c", the better one survives with its own date.
    EXPECT_EQ(entries[1].date, "b");
}

TEST_F(ServicesLocal, InvalidIdsAreRefusedAndLogged) {
    auto services = Make(dir_.str());
    // One id for each way to fail: empty, climbing out of the folder, a slash, a space, a dot,
    // letters outside ASCII, and one character more than the 64 allowed.
    const std::vector<std::string> ids = {"",      "../escape",         "a/b", "a b", "board.json",
                                          "доска", std::string(65, 'x')};
    int refused = 0;
    for (const auto& id : ids) {
        services.ReportScore(3, id, [&](bool ok) { refused += ok ? 0 : 1; });
        EXPECT_TRUE(services.Entries(id).empty());
    }
    EXPECT_EQ(refused, 0);  // not before Poll
    services.Poll();
    EXPECT_EQ(refused, static_cast<int>(ids.size()));
    // Each id went through both ReportScore and Entries, yet leaves a single line in the log.
    EXPECT_EQ(Log::Lines().size(), ids.size());
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "leaderboards"));
    // This is where "../escape" would land if it were joined to the leaderboards folder.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "escape.json"));
    EXPECT_TRUE(LocalGameServices::IsValidLeaderboardId(std::string(64, 'x')));
}

// The board's JSON is cut short. It reads as empty, and the next score starts a new board while
// the old bytes live on in a copy set aside.
TEST_F(ServicesLocal, UnreadableBoardIsMovedAsideNotDestroyed) {
    WriteFileText(BoardFile(), "{\"entries\": [");
    auto services = Make(dir_.str());
    EXPECT_TRUE(services.Entries(kBoard).empty());
    EXPECT_TRUE(services.Entries(kBoard).empty());
    EXPECT_EQ(Log::Lines().size(), 1u);  // said once, not every frame

    bool stored = false;
    services.ReportScore(4, kBoard, [&](bool ok) { stored = ok; });
    services.Poll();
    EXPECT_TRUE(stored);
    EXPECT_EQ(ReadFileText(OnlyAsideCopy(BoardFile().parent_path(), BoardFile().filename())),
              "{\"entries\": [");
    EXPECT_EQ(Scores(services.Entries(kBoard)), (std::vector<std::int64_t>{4}));
}

TEST_F(ServicesLocal, FailedWriteReportsFalse) {
    // A folder where the next temporary file would go blocks the write.
    std::filesystem::create_directories(platform::TempPathFor(BoardFile().string()));
    auto services = Make(dir_.str());
    // Starts as true, so the false expected below can only have come from the callback.
    bool result = true;
    services.ReportScore(4, kBoard, [&](bool ok) { result = ok; });
    services.Poll();
    EXPECT_FALSE(result);
    // The board itself must not appear: a failed temporary file is not followed by a direct write
    // to the final path.
    EXPECT_FALSE(std::filesystem::exists(BoardFile()));
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(ServicesLocal, LeaderboardScreenAndDates) {
    auto services = Make("");
    services.Activate();
    EXPECT_TRUE(services.activated);
    services.ShowLeaderboardUI();
    EXPECT_TRUE(services.leaderboardRequested);
    EXPECT_EQ(services.leaderboardRequests, 1);
    EXPECT_EQ(LocalGameServices::FormatUtc(0), "1970-01-01T00:00:00Z");
    // This time does not fit in a signed 32-bit count of seconds, which ends in 2038.
    EXPECT_EQ(LocalGameServices::FormatUtc(4102444800), "2100-01-01T00:00:00Z");
}

// A read error says nothing about the content, so unlike a board with broken JSON this one is
// neither moved aside nor replaced: its scores may still be good. The services object remembers
// the failure and refuses to store to that board from then on.
TEST_F(ServicesLocal, BoardThatCannotBeReadIsLeftAloneAllSession) {
    const std::string ten =
        "{\"entries\":[{\"score\":10,\"player\":\"A\",\"date\":\"2024-01-01T00:00:00Z\"}]}";
    WriteFileText(BoardFile(), ten);
    auto services = Make(dir_.str());
    platform::SetFileReadForTesting(OpenFailingWithEio, nullptr);
    EXPECT_TRUE(services.Entries(kBoard).empty());
    bool stored = true;
    services.ReportScore(3, kBoard, [&](bool ok) { stored = ok; });
    services.Poll();
    platform::SetFileReadForTesting(nullptr, nullptr);
    services.ReportScore(4, kBoard, nullptr);  // the disk recovered: still left alone
    services.Poll();
    EXPECT_FALSE(stored);
    EXPECT_EQ(ReadFileText(BoardFile()), ten);
    EXPECT_TRUE(AsideCopies(BoardFile().parent_path(), BoardFile().filename()).empty());
    EXPECT_TRUE(services.notices().Raised(platform::Notice::ProgressNotSaved));
    EXPECT_EQ(Log::Lines().size(), 1u);
    // A new services object reads the file afresh and finds the old score, with neither 3 nor 4
    // added.
    EXPECT_EQ(Scores(Make(dir_.str()).Entries(kBoard)), (std::vector<std::int64_t>{10}));
}

TEST_F(ServicesLocal, OneBadNameOrScoreCostsThatEntryOnly) {
    // The first name holds two bytes that are not UTF-8, the second score is beyond the range of a
    // double, and the third name is valid Cyrillic. Only the second entry is lost.
    WriteFileText(BoardFile(),
                  "{\"entries\":["
                  "{\"score\":9,\"player\":\"Bad\xff\xfe name\",\"date\":\"2024-01-01T00:00:00Z\"},"
                  "{\"score\":1e400,\"player\":\"Huge\",\"date\":\"2024-01-01T00:00:00Z\"},"
                  "{\"score\":7,\"player\":\"\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba\","
                  "\"date\":\"2024-01-02T00:00:00Z\"}]}");
    auto services = Make(dir_.str());
    const auto entries = services.Entries(kBoard);
    ASSERT_EQ(Scores(entries), (std::vector<std::int64_t>{9, 7}));
    // Each bad byte becomes one U+FFFD, written EF BF BD in UTF-8, so two bytes give two of them.
    EXPECT_EQ(entries[0].player, "Bad\xEF\xBF\xBD\xEF\xBF\xBD name");
    EXPECT_EQ(entries[1].player, "\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba");
    services.ReportScore(8, kBoard, nullptr);
    services.Poll();
    // Storing a new score writes the repaired board back, and a fresh reader gets all three rows.
    EXPECT_EQ(Scores(Make(dir_.str()).Entries(kBoard)), (std::vector<std::int64_t>{9, 8, 7}));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ServicesLocal, BoardThatIsNoFileIsMovedAsideUnopened) {
    SKIP_UNDER_NODE("there are no FIFOs");
    std::filesystem::create_directories(BoardFile().parent_path());
    ASSERT_EQ(::mkfifo(BoardFile().c_str(), 0600), 0);  // opening it to read would hang
    auto services = Make(dir_.str());
    EXPECT_TRUE(services.Entries(kBoard).empty());
    services.ReportScore(5, kBoard, nullptr);
    services.Poll();
    // What was set aside is still the FIFO itself, which shows it was renamed and not copied; a
    // regular board file can then take its place.
    EXPECT_TRUE(
        std::filesystem::is_fifo(OnlyAsideCopy(BoardFile().parent_path(), BoardFile().filename())));
    EXPECT_EQ(Scores(services.Entries(kBoard)), (std::vector<std::int64_t>{5}));
    // The new score was saved, so the player has nothing to be told, unlike after a read error.
    EXPECT_FALSE(services.notices().AnyRaised());
}

}  // namespace
