// The game services with an online boards service behind them. This device's board stays
// as it is (ReportScore and Entries go to the local services, so offline play is exactly as
// without a service); the online part signs in, sends each finished battle from a durable
// outbox, follows its verification and fetches the boards, never holding up a frame: every
// request goes through `Http`, whose answers come back from Poll.
//
// Files, in `<dataDir>/online/<address>/` (online/server_address.hpp): `account.json` (the
// player id and token, mode 0600), `outbox/` (runs not yet taken, online/outbox.hpp) and
// `runs.json` (runs taken but not yet verified, the latest refusals).
//
// Retries: sign-up, sending and the runs' states each wait `firstRetry` after a failure,
// doubling to `maxRetry`; a 429 waits its Retry-After. A refusal for good (400, 403, 409,
// 413, 422) takes the run out of the outbox and keeps its reason; a 401 signs up again.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "online/account.hpp"
#include "online/http.hpp"
#include "online/outbox.hpp"
#include "online/sent_runs.hpp"
#include "platform/notices.hpp"
#include "platform/services.hpp"

namespace online {

struct OnlineOptions {
    /// The service's address ("https://boards.example.org"); empty: this page's origin.
    std::string server;
    std::string dataDir;  ///< must not be empty
    double firstRetry = 2;
    double maxRetry = 300;
    double statusEvery = 5;  ///< seconds between asking for a pending run's state
    std::size_t outboxLimit = 300;
    HttpLimits http;
};

class OnlineGameServices : public platform::GameServices {
public:
    /// `http` null: the platform's (MakeHttp). `clock`: seconds of a steady clock.
    OnlineGameServices(std::unique_ptr<platform::GameServices> local, OnlineOptions options,
                       platform::Notices& notices, std::unique_ptr<Http> http = nullptr,
                       std::function<double()> clock = nullptr);

    void Activate() override;
    void SignIn(std::function<void(bool)> done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void ShowLeaderboardUI() override;
    std::vector<platform::LeaderboardEntry> Entries(
        const std::string& leaderboardId) const override;
    void Poll() override;

    void SubmitRun(platform::RunToSend run) override;
    void RequestBoard(const std::string& board, platform::BoardWindow window) override;
    platform::BoardView Board(const std::string& board,
                              platform::BoardWindow window) const override;

    /// Runs in the outbox, and runs taken but not yet verified.
    std::size_t Unsent() const { return outbox_.Count(); }
    std::size_t Pending() const { return sent_.pending.size(); }
    /// Requests in flight (none: nothing is on its way).
    std::size_t InFlight() const { return http_->InFlight(); }

private:
    struct View {
        platform::BoardView view;
        int asked = 0;  ///< answers of older requests are dropped
        std::optional<std::vector<platform::BoardRow>> around;
        std::optional<platform::BoardRow> me;
    };

    std::string Url(const std::string& path) const;
    std::string Where() const;  ///< the service, for the log
    void LoadFiles();
    void Pump();
    void SignUp();
    void SendOldest();
    void AskStatus();
    void SignedUp(const HttpResponse& r);
    void Sent(const std::string& name, const HttpResponse& r);
    void StatusCame(const std::string& runId, const HttpResponse& r);
    void AccountLost();
    void StoreSentRuns();
    double Backoff(int failures) const;
    double WaitAfter(const HttpResponse& r, int& failures) const;
    void CallSignInDone(bool ok);
    void BoardCame(const std::string& viewKey, int asked, bool aroundMe, const HttpResponse& r);

    std::unique_ptr<platform::GameServices> local_;
    OnlineOptions options_;
    platform::Notices& notices_;
    std::unique_ptr<Http> http_;
    std::function<double()> clock_;
    std::string folder_;
    std::optional<Account> account_;
    bool accountUnreadable_ = false;  ///< left alone: no new account is written this session
    Outbox outbox_;
    SentRuns sent_;
    bool sentUnreadable_ = false;
    std::function<void(bool)> signInDone_;

    bool signUpInFlight_ = false, sendInFlight_ = false, statusInFlight_ = false;
    double signUpAt_ = 0, sendAt_ = 0, statusAt_ = 0;
    int signUpFailures_ = 0, sendFailures_ = 0, statusFailures_ = 0;
    std::size_t statusNext_ = 0;
    std::map<std::string, View> views_;
};

}  // namespace online
