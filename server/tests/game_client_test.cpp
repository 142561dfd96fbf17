// The game as a client of the online boards: its services against a stand-in service that
// fails in the ways a network does, against the real keystrike-server, and the real game
// killed while it sends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "fake_service.hpp"
#include "online/online_services.hpp"
#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "server_harness.hpp"
#include "state/board_key.hpp"
#include "state/replay.hpp"

namespace {

namespace fs = std::filesystem;
using fake::Reply;
using online::OnlineGameServices;

// A battle's replay as the game writes it, nobody signed in yet: level 1, English, list 0.
platform::RunToSend Battle(std::uint64_t seed, std::int64_t wave = 2) {
    // The player is left empty, and the seed also changes the step count, so that battles of
    // different seeds differ in their outcome too.
    replay::Replay r;
    r.gameVersion = KEYSTRIKE_VERSION;
    r.inputs.seed = seed;
    r.inputs.start.level = 1;
    r.inputs.language = "eng";
    r.outcome.waves = wave;
    r.outcome.steps = 100 + seed;
    return {boards::BoardOf(r)->Text(), wave, false, replay::Encode(r)};
}

// One run of the game's online side over a data folder. Destroying it and making another on the
// same folder stands for a restart: only what was written to disk carries over.
struct Client {
    Client(const std::string& url, const fs::path& data) {
        online::OnlineOptions o;
        o.server = url;
        o.dataDir = data.string();
        // Retries come within 0.05 to 0.2 s, so that a test sees several of them in a fraction of
        // a second.
        o.firstRetry = 0.05;
        o.maxRetry = 0.2;
        o.statusEvery = 0.05;
        o.http.connectMillis = 1000;
        o.http.totalMillis = 500;  // shorter than the stand-in's slow answer
        auto local =
            std::make_unique<platform::LocalGameServices>(data.string(), "Player", &notices);
        services = std::make_unique<OnlineGameServices>(std::move(local), o, notices);
        // Every answer is kept, so that a test sees how often the game was told as well as what.
        services->SignIn([this](bool ok) { signInAnswers.push_back(ok); });
    }
    // Polls as the game's frames do until `done`, at most `seconds`.
    bool PollUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // Polled before the check, so that `done` sees what this round brought. A `done` that
            // is always false simply runs the client for the given time.
            services->Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool AllSent(double seconds = 20) {
        // Both counts must be zero at the same check: a run that has been sent may still be
        // pending.
        return PollUntil([&] { return services->Unsent() == 0 && services->Pending() == 0; },
                         seconds);
    }
    // Declared before `services`, which is given a reference to it: members are destroyed in
    // reverse order, so the notices outlive their user.
    platform::Notices notices;
    std::unique_ptr<OnlineGameServices> services;
    std::vector<bool> signInAnswers;
};

fs::path Folder(const fs::path& data, const std::string& url) {
    for (const auto& e : fs::directory_iterator(data / "online"))
        if (e.path().filename().string().find(url.substr(url.rfind(':') + 1)) != std::string::npos)
            return e.path();
    return {};
}

// Counts only the copies: the file under its plain name lacks the ".unreadable-" part.
std::size_t AsideCopies(const fs::path& folder, const std::string& name) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(name + ".unreadable-")) ++n;
    return n;
}

// With one run sent at a time, the first battle meets all four scripted replies. It is kept at its
// third post, found already kept at the fourth and answered at the fifth; the other three need one
// post each.
TEST(GameClient, FailuresLoseNoRunAndCountNoneTwice) {
    fake::Service service;
    harness::TempDir dir;
    // A 500, a 429 (Retry-After: 1), an answer after the client gave up, a dropped
    // connection; then all goes well.
    service.Script({Reply::ServerError, Reply::TooMany, Reply::Slow, Reply::Drop});
    Client client(service.url(), dir.path());
    for (std::uint64_t seed = 1; seed <= 4; ++seed) client.services->SubmitRun(Battle(seed));
    // Nothing has been polled since the battles were handed over, so all four still wait.
    EXPECT_EQ(client.services->Board("level1-eng-0", platform::BoardWindow::AllTime).waiting, 4);
    ASSERT_TRUE(client.AllSent());

    const auto posts = service.Posts();
    const auto kept = service.Kept();
    ASSERT_EQ(kept.size(), 4u);
    // The slow and the dropped reply both kept the run without the client hearing of it; the
    // resends under the same key must not count it again.
    for (const auto& [key, times] : kept) EXPECT_EQ(times, 1) << key;
    // Oldest first, one at a time: the keys in the order the battles ended.
    std::vector<std::string> order;
    // Keeps the first appearance of each key, so that resends do not disturb the order.
    for (const fake::Post& p : posts)
        if (std::find(order.begin(), order.end(), p.key) == order.end()) order.push_back(p.key);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(posts.front().key, order[0]);
    // Every replay names the player signed in, though the battles were played before.
    for (const fake::Post& p : posts) EXPECT_EQ(p.player, client.services->playerId);
    // The try after the 429 waited its Retry-After, not the 0.05 s backoff.
    for (std::size_t i = 0; i + 1 < posts.size(); ++i)
        if (posts[i].reply == Reply::TooMany) {
            // Just under the one second asked for, since the times are taken where the service
            // handles the posts and not where the client starts its wait. A retry by backoff alone
            // would come after 0.2 s at most.
            EXPECT_GE(posts[i + 1].at - posts[i].at, 0.95);
        }
    // One answer in all, however many requests failed after the sign-in.
    EXPECT_EQ(client.signInAnswers, std::vector<bool>{true});
    EXPECT_EQ(client.services->Board("level1-eng-0", platform::BoardWindow::AllTime).waiting, 0);
}

// The script applies to posted runs only, so the first sign-up goes through. The 401 then forgets
// the account, the same run comes back under a new one and is refused for good, and the second run
// is kept.
TEST(GameClient, ARefusedRunLeavesWithItsReasonAndAForgottenAccountSignsUpAgain) {
    fake::Service service;
    harness::TempDir dir;
    service.Script({Reply::Unauthorized, Reply::Unprocessable});
    Client client(service.url(), dir.path());
    // Waits for the first account, so that its id can be compared with the one that replaces it.
    ASSERT_TRUE(client.PollUntil([&] { return client.services->signedIn; }, 10));
    const std::string first = client.services->playerId;
    client.services->SubmitRun(Battle(1));
    client.services->SubmitRun(Battle(2));
    ASSERT_TRUE(client.AllSent());
    EXPECT_EQ(service.SignUps(), 2);
    EXPECT_NE(client.services->playerId, first);
    const auto view = client.services->Board("level1-eng-0", platform::BoardWindow::Daily);
    // The text is the message of the service's 422 answer, kept for the player to read.
    EXPECT_EQ(view.rejected, std::vector<std::string>{"Played on a list of the player's own."});
    const auto posts = service.Posts();
    ASSERT_EQ(posts.size(), 3u);  // 401, 422 (the same run again, under the new account), 202
    // A lost account does not give the run a new key: it is the same run, tried again.
    EXPECT_EQ(posts[0].key, posts[1].key);
    EXPECT_NE(posts[2].key, posts[1].key);
    EXPECT_EQ(posts[2].player, client.services->playerId);
    EXPECT_EQ(service.Kept().size(), 1u);
}

// Three clients over one data folder: the first finds the service down, the second sends what the
// first left, and the third only signs in.
TEST(GameClient, RunsAndTheAccountOutliveTheProcess) {
    fake::Service service;
    harness::TempDir dir;
    service.SetDown(true);
    {
        Client client(service.url(), dir.path());
        client.services->SubmitRun(Battle(1));
        client.services->SubmitRun(Battle(2));
        // Long enough for more than one try with these retry times, so a sign-in that reported
        // every failure would show up in the list below.
        client.PollUntil([] { return false; }, 0.3);
        EXPECT_FALSE(client.services->signedIn);
        EXPECT_EQ(client.signInAnswers, std::vector<bool>{false});  // told once; tried again
    }
    service.SetDown(false);
    std::string player;
    {
        Client client(service.url(), dir.path());
        // Checked before any poll: the runs were read from disk when the client was made.
        EXPECT_EQ(client.services->Unsent(), 2u);
        ASSERT_TRUE(client.AllSent());
        player = client.services->playerId;
    }
    EXPECT_EQ(service.Kept().size(), 2u);
    const fs::path account = Folder(dir.path(), service.url()) / "account.json";
    struct stat st {};
    ASSERT_EQ(::stat(account.c_str(), &st), 0);
    // The mask drops the bits for the file type. Only the owner may read or write the file, since
    // it holds the account's token.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The token is never written to the log.
    const std::string token = service.Posts().back().token;
    for (const std::string& line : platform::Log::Lines())
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    // Signed in at once with the kept account: no second sign-up.
    Client again(service.url(), dir.path());
    // Also before any poll, so the account comes from the file and not from an answer.
    EXPECT_TRUE(again.services->signedIn);
    EXPECT_EQ(again.services->playerId, player);
    // The callback may come later than `signedIn`, so it is polled for.
    again.PollUntil([&] { return !again.signInAnswers.empty(); }, 5);
    EXPECT_EQ(again.signInAnswers, std::vector<bool>{true});
    // The tries made while the service was down were closed before any request was read, so they
    // do not count.
    EXPECT_EQ(service.SignUps(), 1);
}

// Each of the three damaged files has to be moved aside under a new name, not deleted, and must
// not stop the rest from being used.
TEST(GameClient, FilesThatCannotBeUsedAreSetAsideAndTheRestIsSent) {
    fake::Service service;
    harness::TempDir dir;
    fs::path folder;
    {
        Client client(service.url(), dir.path());
        // The account has to exist before the service goes down; after that the three runs can
        // only stay in the outbox.
        ASSERT_TRUE(client.PollUntil([&] { return client.services->signedIn; }, 10));
        service.SetDown(true);
        for (std::uint64_t seed = 1; seed <= 3; ++seed) client.services->SubmitRun(Battle(seed));
        folder = Folder(dir.path(), service.url());
    }
    // Damaged after the first client is gone, and each in its own way: JSON cut off in the middle,
    // sound JSON of the wrong type, and an object without the rest of a run. The second of the
    // three runs is hit, so one before it and one after it must still go out.
    std::ofstream(folder / "account.json") << "{\"player_id\": 3";
    std::ofstream(folder / "runs.json") << "[]";
    std::ofstream(folder / "outbox" / "0000000002.json") << "{\"key\": \"x\"}";
    service.SetDown(false);
    Client client(service.url(), dir.path());
    ASSERT_TRUE(client.AllSent());
    EXPECT_EQ(service.Kept().size(), 2u);  // the two whole runs
    EXPECT_EQ(service.SignUps(), 2);       // the account could not be read: a new one
    EXPECT_EQ(AsideCopies(folder, "account.json"), 1u);
    EXPECT_EQ(AsideCopies(folder, "runs.json"), 1u);
    EXPECT_EQ(AsideCopies(folder / "outbox", "0000000002.json"), 1u);
    // The player is told that a copy was kept.
    EXPECT_TRUE(client.notices.Raised(platform::Notice::CopyKeptAside));
}

// Reads of the account fail as on a failing disk.
int FailingOpen(const char* path, int flags) {
    // Fails with EIO and not as a missing file would: a missing account means a new player, an
    // unreadable one does not. Every other path is opened as usual, so the outbox goes on working.
    if (std::string(path).ends_with("account.json")) {
        errno = EIO;
        return -1;
    }
    return ::open(path, flags);
}

// The counterpart of the damaged account: here the contents may be sound and only the reading
// fails, so signing up again would give up an account that still exists.
TEST(GameClient, AnAccountThatCannotBeReadIsLeftAsItIsAndTheRunsWait) {
    fake::Service service;
    harness::TempDir dir;
    {
        Client client(service.url(), dir.path());
        ASSERT_TRUE(client.PollUntil([&] { return client.services->signedIn; }, 10));
    }
    const fs::path account = Folder(dir.path(), service.url()) / "account.json";
    const std::string before = *platform::ReadWholeFile(account.string());
    // Holds for the whole process until it is reset. The block below uses only EXPECT, because a
    // failed ASSERT would return early and leave the failing open in place for later tests.
    platform::SetFileReadForTesting(FailingOpen, nullptr);
    {
        Client client(service.url(), dir.path());
        client.services->SubmitRun(Battle(1));
        client.PollUntil([] { return false; }, 0.3);
        EXPECT_FALSE(client.services->signedIn);
        EXPECT_EQ(client.signInAnswers, std::vector<bool>{false});
        EXPECT_TRUE(client.notices.Raised(platform::Notice::ProgressNotSaved));
        // The run is kept on disk until there is an account to send it under.
        EXPECT_EQ(client.services->Unsent(), 1u);
    }
    // Reset before the comparison, which reads the same account file.
    platform::SetFileReadForTesting(nullptr, nullptr);
    EXPECT_EQ(*platform::ReadWholeFile(account.string()), before);
    // The one sign-up is the first client's; the second neither made a new account nor sent its
    // run.
    EXPECT_EQ(service.SignUps(), 1);
    EXPECT_TRUE(service.Posts().empty());
}

// The whole way of a run with nothing faked: a recorded replay goes to a server with its own
// database, is verified there, and comes back as a row on its board.
TEST(GameClient, ARealReplayIsVerifiedByTheRealServiceAndShowsOnItsBoard) {
    harness::TempDir dir;
    harness::Server server("sqlite:" + (dir.path() / "boards.db").string());
    const std::string bytes = harness::Recorded(5, 0);  // level 1, nobody signed in
    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::Decode(bytes, r, error)) << error;
    // Board and wave are taken from the replay itself, so what is submitted agrees with what the
    // server finds on replaying it.
    const std::string board = boards::BoardOf(r)->Text();
    Client client(server.url(), dir.path() / "data");
    client.services->SubmitRun({board, r.outcome.waves, !r.inputs.practised.empty(), bytes});
    // Longer than usual, since the server has to replay the battle before the run is settled.
    ASSERT_TRUE(client.AllSent(60));
    EXPECT_TRUE(client.services->Board(board, platform::BoardWindow::Daily).rejected.empty());

    client.services->RequestBoard(board, platform::BoardWindow::Daily);
    // Asking only starts the request; the answer is taken in by a later poll, so until then the
    // board shows as loading.
    EXPECT_EQ(client.services->Board(board, platform::BoardWindow::Daily).source,
              platform::BoardView::Source::Loading);
    ASSERT_TRUE(client.PollUntil([&] { return client.services->InFlight() == 0; }, 10));
    const auto view = client.services->Board(board, platform::BoardWindow::Daily);
    EXPECT_EQ(view.source, platform::BoardView::Source::Online);
    ASSERT_EQ(view.top.size(), 1u);
    EXPECT_EQ(view.top[0].wave, r.outcome.waves);
    EXPECT_EQ(view.top[0].rank, 1);
    EXPECT_TRUE(view.top[0].me);
    // Signed up under a numbered name, so that players of one board can be told apart.
    EXPECT_TRUE(std::regex_match(view.top[0].name, std::regex("Player-[0-9]{4}")))
        << view.top[0].name;
    // The player is already among the top rows, so there are no neighbours to show apart.
    EXPECT_TRUE(view.aroundMe.empty());
    EXPECT_GT(view.resetsAt, 0);

    // The service gone: the board says so, and the screen shows this device's.
    server.process().Kill(SIGKILL);
    // Waits until the process has ended, so that the next request cannot still reach it.
    server.process().Wait();
    client.services->RequestBoard(board, platform::BoardWindow::Daily);
    ASSERT_TRUE(client.PollUntil([&] { return client.services->InFlight() == 0; }, 10));
    EXPECT_EQ(client.services->Board(board, platform::BoardWindow::Daily).source,
              platform::BoardView::Source::Offline);
}

TEST(GameClient, APlayerBelowTheTopTenSeesTheirNeighboursAndAnOfflineServiceIsTold) {
    harness::TempDir dir;
    // Outlives the service, so that the second client can ask at an address where nothing listens
    // any more.
    std::string url;
    {
        fake::Service service;
        url = service.url();
        Client client(service.url(), dir.path());
        ASSERT_TRUE(client.PollUntil([&] { return client.services->signedIn; }, 10));
        const auto weekly = platform::BoardWindow::Weekly;
        client.services->RequestBoard("endless-eng-2", weekly);
        ASSERT_TRUE(client.PollUntil([&] { return client.services->InFlight() == 0; }, 10));
        const auto view = client.services->Board("endless-eng-2", weekly);
        EXPECT_EQ(view.source, platform::BoardView::Source::Online);
        ASSERT_EQ(view.top.size(), 10u);
        // The player is eleventh, so none of the top ten rows may be marked as theirs.
        for (const auto& row : view.top) EXPECT_FALSE(row.me) << row.name;
        ASSERT_EQ(view.aroundMe.size(), 3u);
        // The middle one of the ranks 10, 11 and 12.
        EXPECT_TRUE(view.aroundMe[1].me);
        EXPECT_EQ(view.aroundMe[1].rank, 11);
        // Another window of the same board was never asked for.
        EXPECT_TRUE(client.services->Board("endless-eng-2", platform::BoardWindow::Daily).top.empty());
        // A board that is no board is not asked for at all.
        client.services->RequestBoard("endless-eng-9", weekly);
        // Checked without a poll in between: a request, had there been one, would still be under
        // way.
        EXPECT_EQ(client.services->InFlight(), 0u);
    }
    // The service gone: the board is told as offline (the screen shows this device's).
    Client client(url, dir.path());
    client.services->RequestBoard("endless-eng-2", platform::BoardWindow::Weekly);
    // A failed request also has to leave the count of those in flight, or this would wait in vain.
    ASSERT_TRUE(client.PollUntil([&] { return client.services->InFlight() == 0; }, 10));
    EXPECT_EQ(client.services->Board("endless-eng-2", platform::BoardWindow::Weekly).source,
              platform::BoardView::Source::Offline);
}

// The certificate is sound except for its signer: it names the address in use and has not expired,
// so only the missing authority can make the sign-in fail.
TEST(GameClient, AnHttpsServiceWhoseCertificateNoAuthoritySignedIsNotTrusted) {
    harness::TempDir dir;
    const fs::path key = dir.path() / "key.pem", cert = dir.path() / "cert.pem";
    // Needs the openssl program on the path. -nodes leaves the key without a passphrase, so that
    // the server can load it unattended.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                             key.string() + " -out " + cert.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    httplib::SSLServer https(cert.c_str(), key.c_str());
    int signUps = 0;
    https.Post("/v1/players", [&](const httplib::Request&, httplib::Response& res) {
        ++signUps;
        res.status = 201;
        // A complete sign-up answer, with an id of 32 characters and a token of 64: a client that
        // accepted the certificate would be signed in, and the checks below would fail.
        res.set_content(R"({"player_id":")" + std::string(32, 'a') + R"(","token":")" +
                            std::string(64, 'b') + "\"}",
                        "application/json");
    });
    // Bound before the thread starts, because the client needs the port in its address.
    const int port = https.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { https.listen_after_bind(); });
    Client client("https://127.0.0.1:" + std::to_string(port), dir.path() / "data");
    client.PollUntil([&] { return !client.signInAnswers.empty(); }, 10);
    EXPECT_EQ(client.signInAnswers, std::vector<bool>{false});
    EXPECT_FALSE(client.services->signedIn);
    EXPECT_EQ(signUps, 0);  // the handshake failed: no request was sent
    // Stop comes before join: listen_after_bind returns only when the server is stopped.
    https.stop();
    serving.join();
}

std::size_t OutboxFiles(const fs::path& data) {
    std::size_t n = 0;
    // Looks through the folders of all services. A copy set aside ends in ".unreadable-" and more,
    // so its extension is not .json and it is not counted.
    for (const auto& e : fs::recursive_directory_iterator(data / "online"))
        if (e.path().parent_path().filename() == "outbox" && e.path().extension() == ".json") ++n;
    return n;
}

// The hardest moment for a kill: the service has kept the run, but the game has not heard so. The
// game must send it again under the same key, for the service to see that it is the same run.
TEST(GameClient, TheGameKilledWhileSendingSendsTheRunOnceWhenStartedAgain) {
    fake::Service service;
    harness::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const std::string game = std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike";
    service.Script({Reply::Hold});  // the first run is taken, and no answer comes
    std::string held;
    {
        // The game plays by itself until its battle is lost and the run goes out. The huge number
        // of seconds keeps it from ending on its own before the kill.
        harness::Child first({game, "--headless", "--autoplay", "--level", "1", "--seed", "3",
                              "--after-game-over", "menu", "--seconds", "1000000", "--data-dir",
                              data, "--server", service.url(), "--log-file",
                              (dir.path() / "first.log").string()});
        // A whole battle is played before the first post, hence the long limit.
        ASSERT_TRUE(service.WaitForPosts(1, 120)) << "the game sent no run";
        // SIGKILL cannot be caught, so the game gets no chance to save or tidy up; what the second
        // one finds was on disk already.
        first.Kill(SIGKILL);
        first.Wait();
        held = service.Posts().front().key;
    }
    // At least one, as only the held run is certain to be there.
    ASSERT_GE(OutboxFiles(dir.path() / "data"), 1u);  // the held run is still there
    {
        // The same data folder but no --autoplay, so it has only the runs left behind to send. The
        // script is used up, so they get the normal answer.
        harness::Child second({game, "--headless", "--seconds", "1000000", "--data-dir", data,
                               "--log-file", (dir.path() / "second.log").string(), "--server",
                               service.url()});
        bool empty = false;
        // At most 600 waits of 100 ms, about a minute. The outbox is watched from outside, since
        // the game is another process.
        for (int i = 0; i < 600 && !empty; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            empty = OutboxFiles(dir.path() / "data") == 0;
        }
        EXPECT_TRUE(empty) << "the outbox was not sent";
        second.Kill(SIGKILL);
        second.Wait();
    }
    const auto kept = service.Kept();
    // Asserted first, as the counts below mean nothing if the held run was lost.
    ASSERT_TRUE(kept.contains(held));
    for (const auto& [key, times] : kept) EXPECT_EQ(times, 1) << key;
    std::size_t sendsOfHeld = 0;
    for (const fake::Post& p : service.Posts()) sendsOfHeld += p.key == held;
    EXPECT_EQ(sendsOfHeld, 2u);  // once before the kill, once after: kept once
    // The second game used the account the first one had saved.
    EXPECT_EQ(service.SignUps(), 1);
}

}  // namespace
