/*
 * Adds online boards to a local set of game services: score reports pass through to the local one,
 * while sign-up, the sending of battles and the boards go over HTTP. Poll first delivers answers
 * to SignedUp, Sent, StatusCame and BoardCame, which update the account, outbox_, sent_ and
 * views_; Pump then starts the requests that are due. Sign-up, sending and status questions each
 * have one request under way at most, with a next time and a failure count of their own. Sending,
 * status questions and the player's own board rows need an account. A 401 to one of these drops
 * the account, and Pump signs up again.
 */
#include "online/online_services.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "online/answers.hpp"
#include "online/server_address.hpp"
#include "online/stored_text.hpp"
#include "platform/base64.hpp"
#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "state/board_key.hpp"
#include "state/replay.hpp"

namespace online {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccountFile = "account.json";
constexpr const char* kRunsFile = "runs.json";
// Seconds. Caps what a Retry-After header can ask for, so that one answer cannot silence the game
// for days.
constexpr double kLongestRetryAfter = 3600;

// A steady clock does not jump when the system time is changed. Its values only serve to compare
// times, and a next time of 0 means due at once.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The name goes into both the request path and the key of views_, so RequestBoard and Board have
// to use the same one.
const char* WindowName(platform::BoardWindow w) {
    switch (w) {
        case platform::BoardWindow::Daily:
            return "daily";
        case platform::BoardWindow::Weekly:
            return "weekly";
        case platform::BoardWindow::AllTime:
            return "all";
    }
    return "all";
}

// Answers that sending the same run again would not change: Sent drops the run from the outbox.
// Other failures, such as 0, 429 or 500, are tried again later.
bool Refused(int status) {
    return status == 400 || status == 403 || status == 409 || status == 413 || status == 422;
}

std::string Why(const HttpResponse& r) {
    return r.status == 0 ? "no answer (" + r.error + ")" : "answer " + std::to_string(r.status);
}

// The folder name is derived from the server address, so that an account and its runs stay with
// the service they belong to.
std::string FolderFor(const OnlineOptions& o) {
    return (fs::path(o.dataDir) / "online" / FolderNameOf(o.server)).string();
}

}  // namespace

// Later members are built from earlier ones: http_ and folder_ read options_, and outbox_ reads
// folder_. Members are initialised in the order the class declares them, so that order must match
// this one.
OnlineGameServices::OnlineGameServices(std::unique_ptr<platform::GameServices> local,
                                       OnlineOptions options, platform::Notices& notices,
                                       std::unique_ptr<Http> http, std::function<double()> clock)
    : local_(std::move(local)),
      options_(std::move(options)),
      notices_(notices),
      http_(http ? std::move(http) : MakeHttp(options_.http)),
      clock_(clock ? std::move(clock) : SteadySeconds),
      folder_(FolderFor(options_)),
      outbox_((fs::path(folder_) / "outbox").string(), notices, options_.outboxLimit) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The account's token is in here: this folder is its owner's alone.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    platform::RemoveStaleTemporaries(folder_);
    LoadFiles();
}

// With an empty server the result is a bare path such as "/v1/players", which a browser resolves
// against the page's origin.
std::string OnlineGameServices::Url(const std::string& path) const {
    return options_.server + path;
}

std::string OnlineGameServices::Where() const {
    return options_.server.empty() ? "this page's origin" : options_.server;
}

// Restores the account and the runs sent. A file that cannot be read is left where it is and
// blocks its own overwriting for the session, while one that was read but makes no sense is set
// aside so that a new one can take its place.
void OnlineGameServices::LoadFiles() {
    const std::string accountPath = (fs::path(folder_) / kAccountFile).string();
    const StoredText account = ReadStoredText(accountPath, "the account", notices_);
    if (account.state == StoredText::State::Unreadable) {
        // Pump does not sign up while this is set: a new account would overwrite a file that may
        // still hold a good one.
        accountUnreadable_ = true;
        notices_.Raise(platform::Notice::ProgressNotSaved);
    } else if (account.state == StoredText::State::Read) {
        auto parsed = ParseAccount(account.text);
        // An account made on another address is not used, since its token would then be sent to a
        // service it was not made for.
        if (parsed && parsed->server == options_.server)
            account_ = std::move(parsed);
        else
            SetAside(accountPath, "the account", notices_);
    }
    if (account_) {
        playerId = account_->playerId;
        signedIn = true;
    }
    const std::string runsPath = (fs::path(folder_) / kRunsFile).string();
    const StoredText runs = ReadStoredText(runsPath, "the runs sent", notices_);
    if (runs.state == StoredText::State::Unreadable) {
        // StoreSentRuns writes nothing from here on; the runs' states are kept in memory only.
        sentUnreadable_ = true;
        notices_.Raise(platform::Notice::ProgressNotSaved);
    } else if (runs.state == StoredText::State::Read) {
        if (auto parsed = ParseSentRuns(runs.text))
            sent_ = std::move(*parsed);
        else
            SetAside(runsPath, "the runs sent", notices_);
    }
}

void OnlineGameServices::Activate() {
    local_->Activate();
    activated = true;
}

void OnlineGameServices::SignIn(std::function<void(bool)> done) {
    // The local result is ignored: the caller is told how the online sign-in went. A second SignIn
    // before that replaces the waiting callback.
    local_->SignIn([](bool) {});
    // Told from a later Poll: at once when an account is kept, else once the service answers.
    signInDone_ = std::move(done);
}

// The callback is taken out before it is called, so it is told once and may itself call SignIn
// again.
void OnlineGameServices::CallSignInDone(bool ok) {
    if (!signInDone_) return;
    auto done = std::move(signInDone_);
    signInDone_ = nullptr;
    done(ok);
}

void OnlineGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                     std::function<void(bool)> done) {
    local_->ReportScore(score, leaderboardId, std::move(done));
    scoresSubmitted = local_->scoresSubmitted;
}

void OnlineGameServices::ShowLeaderboardUI() {
    ++leaderboardRequests;
    leaderboardRequested = true;
}

std::vector<platform::LeaderboardEntry> OnlineGameServices::Entries(
    const std::string& leaderboardId) const {
    return local_->Entries(leaderboardId);
}

// Answers come before Pump, so that a request they make possible starts in the same call. After a
// sign-up, for example, the oldest battle can go out at once.
void OnlineGameServices::Poll() {
    local_->Poll();
    http_->Poll();
    if (account_) CallSignInDone(true);
    if (accountUnreadable_) CallSignInDone(false);  // no sign-up this session
    Pump();
}

// Starts each kind of request whose time has come. The kinds do not wait for one another: a battle
// can be sent while another run's state is being asked about.
void OnlineGameServices::Pump() {
    const double now = clock_();
    if (!account_ && !accountUnreadable_ && !signUpInFlight_ && now >= signUpAt_) SignUp();
    if (account_ && !sendInFlight_ && now >= sendAt_ && outbox_.Count() > 0) SendOldest();
    if (account_ && !statusInFlight_ && now >= statusAt_ && !sent_.pending.empty()) AskStatus();
}

// Doubles the wait with each failure up to maxRetry. With firstRetry 2 and maxRetry 60, the first
// failure gives 2, the fourth 16, and the sixth 60 instead of 64. `failures` starts at 1, and the
// exponent stops at 30.
double OnlineGameServices::Backoff(int failures) const {
    const double wait = options_.firstRetry * std::pow(2.0, std::min(failures - 1, 30));
    return std::min(wait, options_.maxRetry);
}

// Counts the failure before working out the wait, as Backoff needs at least 1. A 429 with
// Retry-After follows the service's own number, even 0; one without it backs off like any other
// failure.
double OnlineGameServices::WaitAfter(const HttpResponse& r, int& failures) const {
    ++failures;
    if (r.status == 429 && r.retryAfter >= 0)
        return std::min<double>(static_cast<double>(r.retryAfter), kLongestRetryAfter);
    return Backoff(failures);
}

// --- sign-up ---------------------------------------------------------------------------

void OnlineGameServices::SignUp() {
    // Set before Send, so that Pump does not start a second sign-up while this one is under way.
    signUpInFlight_ = true;
    HttpRequest req;
    req.method = "POST";
    req.url = Url("/v1/players");
    req.headers = {{"Content-Type", "application/json"}};
    // The game asks nobody for a name: a number of the player's own tells the players of one
    // board apart ("Player-4821"), as the service's name rules allow.
    std::random_device entropy;
    // The number runs from 1000 to 9999: 12821 % 9000 is 3821, which gives "Player-4821". Only
    // digits are put in, so the JSON needs no escaping.
    req.body = "{\"name\": \"Player-" + std::to_string(1000 + entropy() % 9000) + "\"}";
    // Capturing `this` holds because http_ belongs to this object and calls back from its own
    // Poll.
    http_->Send(std::move(req), [this](HttpResponse r) { SignedUp(r); });
}

void OnlineGameServices::SignedUp(const HttpResponse& r) {
    signUpInFlight_ = false;
    // Only a 201 with a complete id and token counts. A 201 that cannot be read is treated as a
    // failure and tried again.
    const auto answer = r.status == 201 ? ParseSignUp(r.body) : std::nullopt;
    if (!answer) {
        signUpAt_ = clock_() + WaitAfter(r, signUpFailures_);
        // Logged for the first failure of a streak only, as the tries go on for as long as the
        // service is away.
        if (signUpFailures_ == 1)
            platform::Log::Write("online: cannot sign in at " + Where() + " yet: " + Why(r) +
                                 "; trying again later");
        // The caller hears of the first failure and does not wait for the tries that follow. If
        // one of them succeeds, account_ is set without another callback.
        CallSignInDone(false);
        return;
    }
    signUpFailures_ = 0;
    account_ = Account{options_.server, answer->playerId, answer->token};
    std::string problem;
    std::error_code ec;
    // Made again in case the folder has disappeared since the start.
    fs::create_directories(folder_, ec);
    if (!platform::WriteFileDurably((fs::path(folder_) / kAccountFile).string(),
                                    EncodeAccount(*account_), problem, 0600))
        platform::Log::Write("online: the account could not be kept (" + problem +
                             "); this session signs in with it all the same");
    playerId = account_->playerId;
    signedIn = true;
    platform::Log::Write("online: signed in at " + Where() + " as player " + playerId);
    // Lifts any wait left from before, so that battles kept without an account go out now.
    sendAt_ = statusAt_ = 0;
    CallSignInDone(true);
}

// Forgets the account in memory and lets Pump sign up at once. Battles in the outbox stay and go
// out under the next account, and the old account.json stays until that sign-up writes over it.
void OnlineGameServices::AccountLost() {
    platform::Log::Write(
        "online: the service no longer knows this device's account; signing up again");
    account_.reset();
    playerId.clear();
    signedIn = false;
    signUpAt_ = 0;
    // The old account's runs can no longer be asked about.
    sent_.pending.clear();
    StoreSentRuns();
}

void OnlineGameServices::StoreSentRuns() {
    if (sentUnreadable_) return;
    std::string problem;
    if (!platform::WriteFileDurably((fs::path(folder_) / kRunsFile).string(), EncodeSentRuns(sent_),
                                    problem))
        platform::Log::Write("online: the runs sent could not be kept: " + problem);
}

// --- the outbox ------------------------------------------------------------------------

void OnlineGameServices::SubmitRun(platform::RunToSend run) {
    // A battle without a replay has nothing the service could check, so it is not kept.
    if (run.replay.empty()) return;
    std::string problem;
    // The battle is only stored here. Pump sends it when an account exists and its turn comes, so
    // playing offline does not lose it.
    if (!outbox_.Add(std::move(run), problem)) {
        platform::Log::Write("online: the battle could not be kept for sending: " + problem);
        notices_.Raise(platform::Notice::SaveFailed);
    }
}

// Sends one battle and leaves it in the outbox until Sent knows the outcome, so a lost connection
// or a closed game costs nothing.
void OnlineGameServices::SendOldest() {
    auto oldest = outbox_.Oldest();
    if (!oldest) return;
    auto& [name, entry] = *oldest;
    // A battle played before the first sign-in, or under an account the service has since
    // forgotten, names the player who sends it: the service checks that the header does.
    replay::Replay r;
    std::string error;
    if (!replay::Decode(entry.run.replay, r, error)) return;  // checked when it was read
    r.player = account_->playerId;
    const nlohmann::json body{
        {"board", entry.run.board},
        {"claimed", {{"wave", entry.run.wave}, {"practice", entry.run.practice}}},
        {"replay", platform::Base64Encode(replay::Encode(r))}};
    HttpRequest req;
    req.method = "POST";
    req.url = Url("/v1/runs");
    // The idempotency key comes from the outbox entry and is not made up for each try, which lets
    // the service recognise a run it already has.
    req.headers = {{"Content-Type", "application/json"},
                   {"Authorization", "Bearer " + account_->token},
                   {"Idempotency-Key", entry.key}};
    req.body = body.dump();
    sendInFlight_ = true;
    // The name is copied into the callback, because `oldest` is gone by the time the answer comes.
    http_->Send(std::move(req), [this, name = name](HttpResponse answer) { Sent(name, answer); });
}

// Sorts the outcome: taken, account unknown, refused for good, or to be tried again. Only taken
// and refused runs leave the outbox.
void OnlineGameServices::Sent(const std::string& name, const HttpResponse& r) {
    sendInFlight_ = false;
    if (r.status >= 200 && r.status < 300) {
        sendFailures_ = 0;
        if (const auto run = ParseRun(r.body)) {
            // A pending run is remembered so that AskStatus can follow it. A verified one needs
            // nothing more here.
            if (run->status == RunAnswer::Status::Pending) sent_.AddPending(run->runId);
            if (run->status == RunAnswer::Status::Rejected) sent_.AddRejected(run->reason);
            StoreSentRuns();
        } else {
            // The run is removed below even so: the service has it, and keeping it would send it
            // again without end.
            platform::Log::Write("online: the service took run " + name +
                                 " with an answer that cannot be read");
        }
        outbox_.Remove(name);  // after the run's id is kept: a kill between resends it, once
        // Brings the next question forward but never pushes it back. At time 100 with statusEvery
        // 5, a statusAt_ of 400 becomes 105, while 102 stays.
        statusAt_ = std::min(statusAt_, clock_() + options_.statusEvery);
        return;
    }
    // The run stays in the outbox, and SendOldest puts the new player's id into it later.
    if (r.status == 401) return AccountLost();
    if (Refused(r.status)) {
        const std::string reason = RefusalOf(r.status, r.body);
        platform::Log::Write("online: run " + name + " refused: " + reason);
        sent_.AddRejected(reason);
        // The reason is stored before the run is removed, so a stop in between does not lose the
        // rejection.
        StoreSentRuns();
        outbox_.Remove(name);
        return;
    }
    sendAt_ = clock_() + WaitAfter(r, sendFailures_);
    if (sendFailures_ > 1 && r.status != 429) return;  // told once a streak; 429s each time
    char wait[32];
    std::snprintf(wait, sizeof wait, "%.1f", sendAt_ - clock_());
    platform::Log::Write("online: run " + name + " not sent: " + Why(r) + "; next try in " + wait +
                         " s");
}

// --- the runs' states ------------------------------------------------------------------

void OnlineGameServices::AskStatus() {
    // Takes the pending runs in turn: with 3 of them and statusNext_ at 4, it asks about index 1.
    // Pump calls this only when the list is not empty, as the remainder by 0 is undefined.
    const std::string id = sent_.pending[statusNext_ % sent_.pending.size()];
    HttpRequest req;
    req.url = Url("/v1/runs/" + id);
    req.headers = {{"Authorization", "Bearer " + account_->token}};
    statusInFlight_ = true;
    http_->Send(std::move(req), [this, id](HttpResponse r) { StatusCame(id, r); });
}

void OnlineGameServices::StatusCame(const std::string& runId, const HttpResponse& r) {
    statusInFlight_ = false;
    const double now = clock_();
    if (r.status == 200) {
        statusFailures_ = 0;
        statusAt_ = now + options_.statusEvery;
        const auto run = ParseRun(r.body);
        // Without a verdict the turn passes to the next run, so one that stays pending does not
        // hold up the others.
        if (!run || run->status == RunAnswer::Status::Pending) {
            ++statusNext_;
            return;
        }
        // The verdict is in, so the run is no longer asked about. Only a rejection leaves a trace,
        // for the board to show.
        sent_.Forget(runId);
        if (run->status == RunAnswer::Status::Rejected) sent_.AddRejected(run->reason);
        StoreSentRuns();
        statusAt_ = now;  // the next one at once
        return;
    }
    if (r.status == 401) return AccountLost();
    if (r.status == 403 || r.status == 404) {  // not this account's, or deleted
        // statusAt_ is already past, so the next pending run is asked about in the following Pump
        // without a wait.
        sent_.Forget(runId);
        StoreSentRuns();
        return;
    }
    // Other failures keep statusNext_ as it is and only put the question off.
    statusAt_ = now + WaitAfter(r, statusFailures_);
}

// --- boards ----------------------------------------------------------------------------

void OnlineGameServices::RequestBoard(const std::string& board, platform::BoardWindow window) {
    // The key becomes part of the URL, so text that is not a valid board key is dropped before any
    // request is made.
    if (!boards::ParseBoardKey(board)) return;
    statusAt_ = 0;  // the board is being looked at: the runs waiting are asked about now
    const std::string path = "/v1/boards/" + board + "/" + WindowName(window);
    const std::string key = board + "/" + WindowName(window);
    View& v = views_[key];
    // Numbers the requests for this view. Both callbacks carry the number, and BoardCame uses it
    // to tell a late answer from a current one.
    const int asked = ++v.asked;
    // Only the source changes: the top rows of an earlier answer stay in the view while the new
    // ones load.
    v.view.source = platform::BoardView::Source::Loading;
    v.around.reset();
    v.me.reset();
    HttpRequest top;
    top.url = Url(path + "?limit=10");
    http_->Send(std::move(top),
                [this, key, asked](HttpResponse r) { BoardCame(key, asked, false, r); });
    // The rows around the player need the token. Without an account only the top is asked for, and
    // the view has no own row.
    if (account_) {
        HttpRequest me;
        me.url = Url(path + "/me?around=2");
        me.headers = {{"Authorization", "Bearer " + account_->token}};
        http_->Send(std::move(me),
                    [this, key, asked](HttpResponse r) { BoardCame(key, asked, true, r); });
    }
}

// Takes both answers of a RequestBoard, in whichever order they come. The top decides whether the
// view is Online or Offline; the rows around the player only add to it.
void OnlineGameServices::BoardCame(const std::string& key, int asked, bool aroundMe,
                                   const HttpResponse& r) {
    View& v = views_[key];
    // If the board was asked for twice, an answer numbered 1 that comes after the second request
    // is dropped, so it cannot replace newer rows.
    if (asked != v.asked) return;
    // account_ is tested because another 401 in the same Poll may already have dropped the
    // account.
    if (r.status == 401 && aroundMe && account_) return AccountLost();
    const auto answer = r.status == 200 ? ParseBoard(r.body) : std::nullopt;
    if (aroundMe) {
        if (answer) {
            v.around = answer->entries;
            v.me = answer->me;
        }
        return;
    }
    if (!answer) {
        v.view.source = platform::BoardView::Source::Offline;
        return;
    }
    v.view.source = platform::BoardView::Source::Online;
    v.view.top = answer->entries;
    // ParseBoard lets up to 50 rows through, so the limit of ten is enforced here as well.
    if (v.view.top.size() > 10) v.view.top.resize(10);
    v.view.resetsAt = answer->resetsAt;
}

// Puts the view together from what has arrived and starts no request. Until RequestBoard is called
// for this board and window, it stays Loading.
platform::BoardView OnlineGameServices::Board(const std::string& board,
                                              platform::BoardWindow window) const {
    platform::BoardView view;
    view.source = platform::BoardView::Source::Loading;
    const auto it = views_.find(board + "/" + WindowName(window));
    if (it != views_.end()) {
        const View& v = it->second;
        view = v.view;
        bool inTop = false;
        if (v.me) {
            for (platform::BoardRow& row : view.top) {
                // The top is fetched without the token, so the player's row is found by comparing
                // it with the one from the "/me" answer. All four fields must agree, as a name
                // alone may be shared.
                if (row.rank == v.me->rank && row.name == v.me->name && row.wave == v.me->wave &&
                    row.at == v.me->at) {
                    row.me = true;
                    inTop = true;
                }
            }
        }
        // The rows around the player are given only when the top does not hold the player's row,
        // so it is not shown twice.
        if (!inTop && v.around) view.aroundMe = *v.around;
    }
    // Counts battles not yet sent and runs sent but not yet judged: 2 in the outbox and 3 pending
    // show as 5.
    view.waiting = static_cast<int>(outbox_.Count() + sent_.pending.size());
    view.rejected = sent_.rejected;
    return view;
}

}  // namespace online
