// The service end to end: the real keystrike-server on SQLite and on a PostgreSQL cluster
// made for the test, fed with battles the real game played, verified by the real game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <thread>
#include <tuple>

#include "crypto.hpp"
#include "server_harness.hpp"
#include "state/replay.hpp"

using namespace harness;

namespace {

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// `query` includes its leading '?'. A wrong status is recorded without stopping the test, because
// a function that returns a value cannot use ASSERT; no answer at all gives null.
Json Board(const Server& s, const std::string& board, const std::string& window,
           const std::string& query = "") {
    auto res = s.Client().Get("/v1/boards/" + board + "/" + window + query);
    EXPECT_TRUE(res && res->status == 200);
    return res ? Json::parse(res->body) : Json();
}

// Opens its own read-only connection beside the running server's. -1 stands for any failure, so a
// missing table cannot pass for an empty one. The table name is pasted into the SQL, since names
// cannot be bound, and must be a literal from the test.
std::int64_t Count(const std::string& file, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    std::int64_t n = -1;
    if (s && sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// Runs an administrator's command as a second process on the database a server may be using.
// Returns its exit code, or -1 when a signal ended it.
int Admin(const std::string& db, const std::string& command, const std::string& id) {
    Child c(
        {std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike-server", "--db", db, "admin", command, id});
    c.WaitForLine("\x01", 10);
    const int status = c.Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The database a test runs on: a SQLite file, or a fresh PostgreSQL cluster.
struct Database {
    // Any engine name but "sqlite" starts a cluster. A non-empty `skip` means that there is no
    // database and the test must not go on to use `uri`.
    explicit Database(const std::string& engine) {
        if (engine == "sqlite") {
            uri = "sqlite:" + (dir.path() / "boards.db").string();
        } else {
            pg = std::make_unique<Postgres>();
            skip = pg->skipReason;
            uri = pg->uri;
        }
    }
    TempDir dir;
    std::unique_ptr<Postgres> pg;
    std::string uri;
    std::string skip;
};

// The parameter is the engine's name, handed to Database.
class OnEachEngine : public ::testing::TestWithParam<std::string> {};

}  // namespace

// Follows three runs from submission to the boards: sent twice, verified by workers, read by their
// owner and by others, then compared with the ranking in each window. The body runs once per
// engine, so both must give the same answers.
TEST_P(OnEachEngine, VerifiedRunsRankByWaveInEveryWindowAndStayTheirPlayers) {
    Database db(GetParam());
    if (!db.skip.empty()) GTEST_SKIP() << db.skip;
    // Declared after db, so the server stops before its database is taken away.
    Server server(db.uri, {"--workers", "2"});
    // Three players, three endless battles of different lengths.
    const int seconds[] = {8, 40, 20};
    std::vector<Signed> players;
    std::vector<std::string> runs;
    std::vector<std::int64_t> waves;
    for (int i = 0; i < 3; ++i) {
        players.push_back(SignUp(server, "player" + std::to_string(i)));
        // Seeds 11, 12 and 13 go with 8, 40 and 20 seconds, so player1 has the longest battle. The
        // header must name the submitting player, or the service answers 403.
        const std::string bytes = PlayedBy(Recorded(11 + i, seconds[i]), players[i].id);
        waves.push_back(WaveOf(bytes));
        // All three players use the key "battle-1" and must still get runs of their own, so a key
        // counts only within its player.
        auto res = Submit(server, players[i].token, "battle-1", bytes, waves[i]);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 202) << res->body;
        const Json j = Json::parse(res->body);
        EXPECT_EQ(j["status"], "pending");
        runs.push_back(j["run_id"]);
        // A resend of the same battle is the same run.
        auto again = Submit(server, players[i].token, "battle-1", bytes, waves[i]);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 202);
        EXPECT_EQ(Json::parse(again->body)["run_id"], runs[i]);
    }
    // Guards the ranking checks below: were the short and the long battle to reach the same wave,
    // the order would prove little.
    ASSERT_LT(waves[0], waves[1]);
    for (int i = 0; i < 3; ++i) {
        const Json j = WaitForRun(server, players[i].token, runs[i]);
        EXPECT_EQ(j["status"], "verified") << j.dump();
        // The wave found by the verifier must equal the one recorded in the replay.
        EXPECT_EQ(j["verified_wave"], waves[i]);
    }
    // A run is its player's only.
    auto other = server.Client().Get("/v1/runs/" + runs[0], Bearer(players[1].token));
    ASSERT_TRUE(other);
    // 403 is for a known player asking for another's run; the two requests below, without a token
    // and with an unknown one, get 401.
    EXPECT_EQ(other->status, 403);
    auto none = server.Client().Get("/v1/runs/" + runs[0]);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 401);
    auto wrong = server.Client().Get("/v1/runs/" + runs[0], Bearer(std::string(64, 'a')));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 401);

    // The endless battles share one board, so the key taken from the first serves for all three.
    const std::string board = BoardOf(Recorded(11, 8));
    for (const char* window : {"daily", "weekly", "all"}) {
        const Json j = Board(server, board, window);
        ASSERT_EQ(j["entries"].size(), 3u) << j.dump();
        // Starts at the largest value so that the first entry always passes; after it the waves
        // may not rise.
        std::int64_t last = INT64_MAX;
        for (std::size_t k = 0; k < 3; ++k) {
            const Json& e = j["entries"][k];
            EXPECT_LE(e["wave"].get<std::int64_t>(), last);
            last = e["wave"];
            // As many ahead as have more waves.
            std::int64_t ahead = 0;
            // Players with equal waves share a rank. Waves of 9, 9 and 4 would give ranks 1, 1 and
            // 3, since two are ahead of the last.
            for (std::int64_t w : waves) ahead += w > e["wave"].get<std::int64_t>();
            EXPECT_EQ(e["rank"], ahead + 1);
        }
        EXPECT_EQ(j["entries"][0]["name"], "player1");
        // Only the daily and weekly windows end, so only they say when they reset.
        EXPECT_EQ(j.contains("resets_at"), std::string(window) != "all");
    }
    auto me = server.Client().Get("/v1/boards/" + board + "/weekly/me?around=1",
                                  Bearer(players[0].token));
    ASSERT_TRUE(me);
    ASSERT_EQ(me->status, 200) << me->body;
    const Json mine = Json::parse(me->body);
    EXPECT_EQ(mine["me"]["name"], "player0");
    EXPECT_EQ(mine["me"]["wave"], waves[0]);
    // The slice of the whole board around the player, one each side.
    const Json whole = Board(server, board, "weekly")["entries"];
    std::size_t at = 0;
    while (at < whole.size() && whole[at]["name"] != "player0") ++at;
    ASSERT_LT(at, whole.size());
    // The slice is cut off at the board's ends. For the last of three, at = 2 gives the range 1 to
    // 3, two entries; for the first, at = 0 gives 0 to 2, also two.
    const std::size_t from = at == 0 ? 0 : at - 1;
    const std::size_t to = std::min(whole.size(), at + 2);
    ASSERT_EQ(mine["entries"].size(), to - from);
    for (std::size_t k = from; k < to; ++k) {
        EXPECT_EQ(mine["entries"][k - from]["name"], whole[k]["name"]);
        EXPECT_EQ(mine["entries"][k - from]["rank"], whole[k]["rank"]);
    }
    // The player's own entry is marked, at its shifted place within the slice.
    EXPECT_TRUE(mine["entries"][at - from]["me"].get<bool>());

    // A copy of the best run, rewritten under another player's id, is the same run.
    const Signed copier = SignUp(server, "copier");
    // Seed 12 with 40 seconds is player1's battle, served again from Recorded's cache. The header
    // names the copier and the claim is true, so only the check for a repeated battle can refuse
    // it.
    auto copy =
        Submit(server, copier.token, "copy", PlayedBy(Recorded(12, 40), copier.id), waves[1]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->status, 409) << copy->body;
    // The refused copy must not have added a fourth entry.
    EXPECT_EQ(Board(server, board, "all")["entries"].size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Engines, OnEachEngine, ::testing::Values("sqlite", "postgresql"));

// Sends submissions, names and board queries that are wrong in one respect each, and checks the
// status for each fault. The database is then counted directly, because a refusal must leave no
// row behind.
TEST(ServerRefuses, WhatIsNotARunOfThisPlayerAndStoresNothing) {
    TempDir dir;
    const std::string file = (dir.path() / "boards.db").string();
    // With no workers, nothing but the request handling itself can answer or change the database.
    Server server("sqlite:" + file, {"--workers", "0"});
    const Signed a = SignUp(server, "alice");
    const Signed b = SignUp(server, "bob");
    const std::string mine = PlayedBy(Recorded(21, 0), a.id);
    const std::int64_t wave = WaveOf(mine);
    replay::Replay old;
    std::string error;
    // Starts from a replay that is otherwise acceptable, so that the changed version alone leads
    // to the 422.
    ASSERT_TRUE(replay::Decode(mine, old, error));
    old.gameVersion = "0.0.1";
    // 49 KiB is over the replay's limit, yet its base64 is 66904 bytes, still under the 72 KiB
    // allowed for a body. The case therefore meets the replay's limit and not the body's.
    std::string junk(49 * 1024, 'x');
    struct Case {
        const char* name;
        std::string token;
        std::string body;  ///< a whole body, or empty for a submission of `replay`
        std::string replay;
        std::int64_t claimed;
        std::string board;
        int status;
    };
    // Builds the text of a body apart from Submit, so that the table can also hold bodies that are
    // malformed or too large.
    const auto body = [](const std::string& bytes, std::int64_t w, const std::string& board) {
        return Json{
            {"board", board}, {"claimed", {{"wave", w}}}, {"replay", server::Base64Encode(bytes)}}
            .dump();
    };
    const Case cases[] = {
        {"a raised claim", a.token, "", mine, wave + 1, "", 400},
        {"another player's replay", b.token, "", mine, wave, "", 403},
        {"another board", a.token, "", mine, wave, "level2-rus-0", 400},
        {"another game version", a.token, "", replay::Encode(old), wave, "", 422},
        {"no token", "", "", mine, wave, "", 401},
        {"a token not known", std::string(64, 'f'), "", mine, wave, "", 401},
        {"malformed JSON", a.token, "{\"board\": ", "", 0, "", 400},
        {"a JSON array", a.token, "[1,2]", "", 0, "", 400},
        {"no base64", a.token, R"({"board":"level1-rus-0","claimed":{"wave":5},"replay":"@@@@"})",
         "", 0, "", 400},
        {"no replay", a.token, "", "KSRP", wave, "level1-rus-0", 400},
        {"a replay over 48 KiB", a.token, body(junk, 5, "level1-rus-0"), "", 0, "", 413},
        {"a body over 72 KiB", a.token, std::string(80 * 1024, ' '), "", 0, "", 413},
    };
    for (const Case& c : cases) {
        httplib::Headers h{{"Idempotency-Key", "k1"}};
        // An empty token leaves the header out altogether, which is a different case from an
        // unknown token.
        if (!c.token.empty()) h.emplace("Authorization", "Bearer " + c.token);
        // A ready-made body is sent as it is. Otherwise one is built from the row, and an empty
        // board falls back to the valid replay's board.
        const std::string sent =
            c.body.empty() ? body(c.replay, c.claimed, c.board.empty() ? BoardOf(mine) : c.board)
                           : c.body;
        auto res = server.Client().Post("/v1/runs", h, sent, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name << ": " << res->body;
        // Refusals must explain themselves in JSON, except 413, whose body is not checked.
        if (res->status != 413) {
            EXPECT_TRUE(Json::parse(res->body).contains("error")) << c.name;
        }
    }
    // Not one of the refused submissions may have been stored.
    EXPECT_EQ(Count(file, "runs"), 0);

    // Names: only letters, digits, '_' and '-', 1 to 24 of them.
    const char* names[] = {"a'b",
                           "x\"; DROP TABLE players;--",
                           "Robert'); DROP TABLE runs;",
                           "tab\there",
                           "bell\x07",
                           "",
                           "abcdefghijklmnopqrstuvwxy",
                           "<b>hi</b>",
                           "имя"};
    // Each name is tried at sign-up and as a rename, since both must apply the same rule. The
    // alphabet up to 'y' is 25 letters, one too many.
    for (const char* n : names) {
        auto res =
            server.Client().Post("/v1/players", Json{{"name", n}}.dump(), "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << n;
        auto rename = server.Client().Patch("/v1/players/me", Bearer(a.token),
                                            Json{{"name", n}}.dump(), "application/json");
        ASSERT_TRUE(rename);
        EXPECT_EQ(rename->status, 400) << n;
    }
    // Only alice and bob, signed up at the start, may exist.
    EXPECT_EQ(Count(file, "players"), 2);
    // Each path has one bad part: the level, the language, the list, the window, a limit one above
    // the 50 used elsewhere, and a negative offset.
    for (const char* path :
         {"/v1/boards/level7-eng-0/daily", "/v1/boards/endless-deu-0/all",
          "/v1/boards/endless-eng-4/all", "/v1/boards/endless-eng-0/monthly",
          "/v1/boards/endless-eng-0/all?limit=51", "/v1/boards/endless-eng-0/all?offset=-1"}) {
        auto res = server.Client().Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << path;
    }
    // A valid name with a letter, a digit and '_' must pass, which shows that the renames above
    // failed because of their names.
    auto renamed = server.Client().Patch("/v1/players/me", Bearer(a.token), R"({"name":"Alice_2"})",
                                         "application/json");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->status, 200);
}

// A forged replay passes the checks made on arrival and is caught only when the battle is
// verified. The test then looks for it in three places: the run's status, the board and the
// administrator's list.
TEST(ServerRefuses, AForgedReplayIsRejectedWithItsReasonAndNotRanked) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "boards.db").string();
    Server server(db);
    const Signed a = SignUp(server, "forger");
    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::Decode(PlayedBy(Recorded(31, 10), a.id), r, error));
    r.outcome.waves += 3;  // the claim and the recorded outcome agree; the battle does not
    // Encoding again gives a well-formed replay, which is why the submission is still accepted
    // with 202.
    const std::string forged = replay::Encode(r);
    auto res = Submit(server, a.token, "forged", forged, r.outcome.waves);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 202) << res->body;
    const Json j = WaitForRun(server, a.token, Json::parse(res->body)["run_id"]);
    EXPECT_EQ(j["status"], "rejected");
    // The reason must name what differed, here the waves.
    EXPECT_NE(j["reason"].get<std::string>().find("waves"), std::string::npos) << j.dump();
    EXPECT_TRUE(Board(server, BoardOf(forged), "all")["entries"].empty());
    // Kept for the administrator, with its reason.
    Child admin(
        {std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike-server", "--db", db, "admin", "rejected"});
    // If no such line comes, WaitForLine returns "" and the parse throws, which fails the test.
    const Json listed = Json::parse(admin.WaitForLine("run_id", 10));
    EXPECT_EQ(listed["run_id"], j["run_id"]);
    EXPECT_EQ(listed["reason"], j["reason"]);
    EXPECT_EQ(admin.Wait(), 0);
}

// Gives each limit a small value and exceeds them in turn: requests, then sign-ups, then runs.
// Without workers, no verification takes place in between.
TEST(ServerRefuses, FloodsWithTooManyRequestsAndRetryAfter) {
    TempDir dir;
    const std::string file = (dir.path() / "boards.db").string();
    Server server("sqlite:" + file, {"--workers", "0", "--rate-requests", "30", "--rate-signups",
                                     "3", "--rate-runs", "2"});
    // Sixty requests go against a limit of 30. The exact number refused depends on timing, so the
    // test asks only for more than none.
    int limited = 0;
    for (int i = 0; i < 60; ++i) {
        auto res = server.Client().Get("/v1/boards/level1-eng-0/daily");
        ASSERT_TRUE(res);
        if (res->status == 429) {
            ++limited;
            EXPECT_FALSE(res->get_header_value("Retry-After").empty());
        }
    }
    EXPECT_GT(limited, 0);
    // The requests above used up the general limit. Without this pause SignUp could meet a 429,
    // and it throws on anything but 201.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::vector<Signed> made;
    for (int i = 0; i < 3; ++i) made.push_back(SignUp(server, "p" + std::to_string(i)));
    // The limit must answer first, whatever the body holds: this one has no name, and 429 is still
    // expected.
    auto fourth = server.Client().Post("/v1/players", "{}", "application/json");
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->status, 429);
    EXPECT_FALSE(fourth->get_header_value("Retry-After").empty());
    EXPECT_EQ(Count(file, "players"), 3);
    for (int i = 0; i < 3; ++i) {
        // Seeds 40 to 42 and lengths of 8 to 10 seconds give three different battles under three
        // keys, so the third can be refused only for the limit of two.
        const std::string bytes = PlayedBy(Recorded(40 + i, 8 + i), made[0].id);
        auto res = Submit(server, made[0].token, "b" + std::to_string(i), bytes, WaveOf(bytes));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, i < 2 ? 202 : 429) << i << res->body;
    }
    // The third run must not have been stored although it was refused after two good ones.
    EXPECT_EQ(Count(file, "runs"), 2);
}

// A server dies while it holds a run, and a second one on the same database must finish it. The
// first uses a verifier that outlasts the wait before the kill; the second uses the default one.
TEST(ServerWorkers, ARunWhoseWorkerWasKilledIsVerifiedByAnotherAfterTheLease) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "boards.db").string();
    const std::string hanging = (dir.path() / "hanging-verifier").string();
    {
        // The block closes the stream, so the script is fully written before a worker starts it.
        std::ofstream script(hanging);
        script << "#!/bin/sh\nsleep 4\n";
    }
    std::filesystem::permissions(hanging, std::filesystem::perms::owner_all);
    std::string runId;
    // Kept outside the block because the player and token live in the database and must work with
    // the second server too.
    Signed a;
    {
        Server first(db, {"--verifier", hanging, "--lease", "2"});
        a = SignUp(first, "patient");
        const std::string bytes = PlayedBy(Recorded(51, 0), a.id);
        auto res = Submit(first, a.token, "one", bytes, WaveOf(bytes));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 202);
        runId = Json::parse(res->body)["run_id"];
        // Half a second lets a worker take the run, while the script still has most of its 4 s to
        // sleep, so the kill comes in the middle of a verification.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // SIGKILL leaves no chance to hand the run back, so it stays taken until the 2 s lease
        // ends.
        first.process().Kill(SIGKILL);
        // Reaps the process, so that Child's destructor does not signal its pid again.
        first.process().Wait();
    }
    Server second(db, {"--lease", "2"});
    // Polling lasts up to a minute, which covers what is left of the lease and the verification
    // after it.
    const Json j = WaitForRun(second, a.token, runId);
    EXPECT_EQ(j["status"], "verified") << j.dump();
}

// The verifier's child has no network and no more time than it is given: a verifier that can
// reach the service's own port, or one that never ends, verifies nothing.
TEST(ServerWorkers, TheVerifierRunsWithoutNetworkAndWithinItsTime) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "boards.db").string();
    const std::string probe = (dir.path() / "probing-verifier").string();
    const std::string endless = (dir.path() / "endless-verifier").string();
    // Takes the submissions without verifying them and stays up throughout, so its port is open
    // when the probe tries to reach it.
    Server plain(db, {"--workers", "0"});
    const std::string port = plain.url().substr(plain.url().rfind(':') + 1);
    {
        std::ofstream script(probe);
        // Redirecting to /dev/tcp is a feature of bash, not of plain sh. If the connection opens,
        // the script exits with 3; otherwise it becomes the real game with the same arguments. A
        // verified run thus shows both that the port was out of reach and that the verifier
        // worked.
        script << "#!/bin/bash\n"
               << "if (exec 3<>/dev/tcp/127.0.0.1/" << port << ") 2>/dev/null; then exit 3; fi\n"
               << "exec " << KEYSTRIKE_BUILD_DIR << "/keystrike \"$@\"\n";
        std::ofstream loop(endless);
        loop << "#!/bin/bash\nwhile :; do :; done\n";
    }
    for (const std::string& f : {probe, endless})
        std::filesystem::permissions(f, std::filesystem::perms::owner_all);
    const Signed a = SignUp(plain, "isolated");
    // Uses different seeds and keys for each call, so the second run is neither a resend nor a
    // copy of the first.
    const auto submit = [&](int i) {
        const std::string bytes = PlayedBy(Recorded(81 + i, 0), a.id);
        auto res = Submit(plain, a.token, "k" + std::to_string(i), bytes, WaveOf(bytes));
        EXPECT_TRUE(res && res->status == 202);
        return res ? Json::parse(res->body)["run_id"].get<std::string>() : "";
    };
    const std::string first = submit(0);
    {
        // The block stops this server before the second run is submitted; its workers could
        // otherwise take that run with the wrong verifier.
        Server probing(db, {"--verifier", probe});
        EXPECT_EQ(WaitForRun(probing, a.token, first)["status"], "verified");
    }
    const std::string second = submit(1);
    // The script loops for ever, so only the limit of one second can end it. The run is then
    // rejected with the time as its reason, not left pending.
    Server looping(db, {"--verifier", endless, "--verify-seconds", "1"});
    const Json j = WaitForRun(looping, a.token, second);
    EXPECT_EQ(j["status"], "rejected");
    EXPECT_NE(j["reason"].get<std::string>().find("longer than 1 s"), std::string::npos)
        << j.dump();
}

// Alice has two runs and Bob one. Deleting Alice's best must bring back her other run, and hiding
// Bob must take him off the board, all while the server keeps running.
TEST(ServerAdmin, HidesAPlayerAndDeletesARunWhosePlaceFallsBackToTheNextBest) {
    TempDir dir;
    const std::string db = "sqlite:" + (dir.path() / "boards.db").string();
    Server server(db);
    const Signed a = SignUp(server, "alice");
    const Signed b = SignUp(server, "bob");
    const std::string shortRun = PlayedBy(Recorded(61, 8), a.id);
    const std::string longRun = PlayedBy(Recorded(62, 40), a.id);
    const std::string bobs = PlayedBy(Recorded(63, 20), b.id);
    // If the two runs reached the same wave, the fall back to the shorter one could not be seen.
    ASSERT_LT(WaveOf(shortRun), WaveOf(longRun));
    std::string longId;
    for (const auto& [who, key, bytes] :
         {std::tuple{a, "s", shortRun}, std::tuple{a, "l", longRun}, std::tuple{b, "b", bobs}}) {
        auto res = Submit(server, who.token, key, bytes, WaveOf(bytes));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 202);
        const std::string id = Json::parse(res->body)["run_id"];
        // Waits for each verdict before the next submission, so all three runs are ranked when the
        // loop ends.
        EXPECT_EQ(WaitForRun(server, who.token, id)["status"], "verified");
        if (bytes == longRun) longId = id;
    }
    const std::string board = BoardOf(longRun);
    // Three verified runs give two entries, because a board holds only the best run of each
    // player.
    EXPECT_EQ(Board(server, board, "daily")["entries"].size(), 2u);
    // Done by another process, so the server must show the change without a restart.
    ASSERT_EQ(Admin(db, "delete-run", longId), 0);
    for (const char* window : {"daily", "all"}) {
        const Json j = Board(server, board, window);
        ASSERT_EQ(j["entries"].size(), 2u);
        for (const Json& e : j["entries"])
            if (e["name"] == "alice") {
                // Her entry stays but now carries the shorter run's wave.
                EXPECT_EQ(e["wave"], WaveOf(shortRun));
            }
    }
    ASSERT_EQ(Admin(db, "hide-player", b.id), 0);
    const Json j = Board(server, board, "weekly");
    ASSERT_EQ(j["entries"].size(), 1u);
    EXPECT_EQ(j["entries"][0]["name"], "alice");
    // Ranks count only the players shown, so nobody hidden is ahead of her.
    EXPECT_EQ(j["entries"][0]["rank"], 1);
    // A run already deleted is an error for the command, not a silent success.
    EXPECT_NE(Admin(db, "delete-run", longId), 0);
}

// Two servers share one cluster and receive the same battles at the same moment. Each battle must
// become one run, and both servers must show the same board.
TEST(ServerOnPostgres, TwoInstancesTakingRunsAtOnceKeepOneBoard) {
    Postgres pg;
    if (!pg.skipReason.empty()) GTEST_SKIP() << pg.skipReason;
    Server one(pg.uri, {"--workers", "2"});
    Server two(pg.uri, {"--workers", "2"});
    const Server* both[] = {&one, &two};
    constexpr int kPlayers = 8;
    std::vector<Signed> players;
    std::vector<std::string> replays;
    for (int i = 0; i < kPlayers; ++i) {
        // Sign-ups alternate between the servers, yet each token is used on both below, so players
        // must be known through the database and not through one server's memory.
        players.push_back(SignUp(*both[i % 2], "racer" + std::to_string(i)));
        // Recorded before the threads start, with lengths from 8 to 36 seconds, so the senders
        // race on submitting and not on making replays.
        replays.push_back(PlayedBy(Recorded(70 + i, 8 + 4 * i), players[i].id));
    }
    // Sized in advance: each thread writes only its own element, which needs no lock.
    std::vector<std::string> ids(kPlayers);
    std::vector<std::thread> senders;
    for (int i = 0; i < kPlayers; ++i)
        senders.emplace_back([&, i] {
            // Each battle is sent to both instances at once: it counts once.
            std::string got[2];
            // Borrows this thread's locals by reference, so it must be joined before they go out
            // of scope. The two threads write different elements of `got`.
            std::thread other([&] {
                auto r = Submit(*both[1], players[i].token, "race", replays[i], WaveOf(replays[i]));
                if (r && r->status == 202) got[1] = Json::parse(r->body)["run_id"];
            });
            auto r = Submit(*both[0], players[i].token, "race", replays[i], WaveOf(replays[i]));
            if (r && r->status == 202) got[0] = Json::parse(r->body)["run_id"];
            other.join();
            // Both servers must name the same run, whichever stored it first. Two failures would
            // also compare equal, as empty strings, but then the wait for "verified" below fails.
            EXPECT_EQ(got[0], got[1]);
            ids[i] = got[0];
        });
    // The ids may be read only after every sender has finished.
    for (std::thread& t : senders) t.join();
    for (int i = 0; i < kPlayers; ++i)
        EXPECT_EQ(WaitForRun(*both[i % 2], players[i].token, ids[i])["status"], "verified");
    const std::string board = BoardOf(replays[0]);
    // The limit of 50 leaves room for all eight players in one answer.
    const Json a = Board(one, board, "all", "?limit=50");
    const Json b = Board(two, board, "all", "?limit=50");
    EXPECT_EQ(a["entries"], b["entries"]);
    ASSERT_EQ(a["entries"].size(), static_cast<std::size_t>(kPlayers));
    std::set<std::string> names;
    for (std::size_t k = 0; k < a["entries"].size(); ++k) {
        const Json& e = a["entries"][k];
        names.insert(e["name"]);
        std::int64_t ahead = 0;
        // The expected rank is worked out from the replays themselves, so it does not depend on
        // what either server says.
        for (const std::string& r : replays) ahead += WaveOf(r) > e["wave"].get<std::int64_t>();
        EXPECT_EQ(e["rank"], ahead + 1);
    }
    // Eight entries with eight different names: no player appears twice, even though each battle
    // was sent twice.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kPlayers));
}
