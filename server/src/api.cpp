/*
 * Answers the HTTP API by turning requests into Store calls and the Store's records into JSON. A
 * request meets the per-address brake first, then its route's handler, whose checks run in order;
 * the first that fails writes its own refusal and the handler returns. The handlers go on running
 * after InstallApi returns: they hold copies of the limits and the clock and share one brake, but
 * refer to the caller's Store, which must therefore outlive the server's last request.
 */
#include "api.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "crypto.hpp"
#include "request.hpp"

namespace server {

namespace {

using Json = nlohmann::json;

void Send(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The other Refuse and TooMany end here, so a change to the error body reaches every refusal.
void Refuse(httplib::Response& res, const Refusal& r) {
    Send(res, r.status, Json{{"error", r.code}, {"message", r.message}});
}

void Refuse(httplib::Response& res, int status, const char* code, const std::string& message) {
    Refuse(res, Refusal{status, code, message});
}

void TooMany(httplib::Response& res, std::int64_t seconds, const std::string& message) {
    // A wait below one second is sent as 1, so that no client is told to come back at once.
    res.set_header("Retry-After", std::to_string(seconds < 1 ? 1 : seconds));
    Refuse(res, 429, "rate_limited", message);
}

// Clients must take verified_wave and reason as optional: the first appears once the record holds
// a verified wave, the second only for a rejected run.
Json RunJson(const RunRecord& r) {
    // The double braces make claimed an object, {"wave": 12}; single ones would give the array
    // ["wave", 12].
    Json j{{"run_id", r.id},     {"status", r.status},
           {"board", r.board},   {"claimed", {{"wave", r.claimedWave}}},
           {"ranked", r.ranked}, {"submitted_at", IsoUtc(r.createdAt)}};
    if (r.verifiedWave) j["verified_wave"] = *r.verifiedWave;
    if (r.status == "rejected") j["reason"] = r.reason;
    return j;
}

Json EntryJson(const BoardEntry& e) {
    return Json{{"rank", e.rank}, {"name", e.name}, {"wave", e.wave}, {"at", IsoUtc(e.at)}};
}

// A whole number from a query parameter in [lo, hi]; `fallback` when absent.
std::optional<std::int64_t> Number(const httplib::Request& req, const char* name,
                                   std::int64_t fallback, std::int64_t lo, std::int64_t hi) {
    if (!req.has_param(name)) return fallback;
    const std::string t = req.get_param_value(name);
    // Nine digits at most keep the value below what stoll can hold, so it cannot throw for range.
    // A parameter that is present but empty is refused and does not get the fallback.
    if (t.empty() || t.size() > 9) return std::nullopt;
    // stoll alone would take "-1", " 5" or "5x"; here each of them is refused.
    for (char c : t)
        if (c < '0' || c > '9') return std::nullopt;
    const std::int64_t v = std::stoll(t);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

// Counts in fixed windows of one second. With perSecond 50, the 50th request of a second returns 0
// and the 51st returns 1, which is wait enough, as the next window is at most a second away. The
// steady clock keeps changes of the system time out of it.
int AddressBrake::Take(const std::string& address, std::int64_t perSecond) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    // The server handles requests on several threads, and the window and its counts must change
    // together.
    std::lock_guard lock(mutex_);
    if (now != second_) {
        second_ = now;
        // Clearing also bounds the memory: the map holds just the addresses seen in the current
        // window.
        counts_.clear();
    }
    return ++counts_[address] > perSecond ? 1 : 0;
}

void InstallApi(httplib::Server& http, Store& store, const ApiLimits& limits,
                std::function<std::int64_t()> clock, std::function<void()> submitted) {
    // The handler below is copied into the server and outlives this function, and a mutex cannot
    // be copied, so the copies share one brake through the pointer.
    auto brake = std::make_shared<AddressBrake>();
    // Takes the last entry of the header because the nearest proxy appends it, while earlier ones
    // may be whatever the client sent. The header counts only when behindProxy is set.
    auto addressOf = [limits](const httplib::Request& req) {
        if (limits.behindProxy && req.has_header("X-Forwarded-For")) {
            const std::string f = req.get_header_value("X-Forwarded-For");
            const auto comma = f.rfind(',');
            // "a, b" gives " b", and the loop below strips the space; a header without a comma is
            // taken whole.
            std::string last = comma == std::string::npos ? f : f.substr(comma + 1);
            while (!last.empty() && last.front() == ' ') last.erase(0, 1);
            // An empty or overlong entry falls back to the connection's own address, which also
            // keeps the counters' keys short.
            if (!last.empty() && last.size() <= 64) return last;
        }
        return req.remote_addr;
    };

    // Runs before routing, so requests for unknown paths count too. Handled ends the request with
    // the 429 just written.
    http.set_pre_routing_handler([=](const httplib::Request& req, httplib::Response& res) {
        if (const int wait = brake->Take(addressOf(req), limits.requestsPerSecond)) {
            TooMany(res, wait, "Too many requests from this address.");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for every error status, also those the routes set themselves;
        // their bodies must stay as written.
        if (!res.body.empty()) return;
        if (res.status == 413)
            Refuse(res, 413, "too_large", "A request body is at most 72 KiB.");
        else if (res.status == 404)
            Refuse(res, 404, "not_found", "There is no such resource.");
        else
            Refuse(res, res.status, "error", "The request cannot be served.");
    });
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                // The exception's text goes to the log only; the client gets the general 503
                // below.
                std::fprintf(stderr, "keystrike-server: %s\n", ex.what());
            } catch (...) {
            }
            Refuse(res, 503, "unavailable", "The service cannot answer now; try again later.");
        });

    // The signed-in player, or an answer of 401 already written.
    auto signedIn = [&store](const httplib::Request& req,
                             httplib::Response& res) -> std::optional<Player> {
        const auto token = BearerToken(req.get_header_value("Authorization"));
        if (!token) {
            Refuse(res, 401, "unauthorized", "Sign in: Authorization: Bearer <token>.");
            return std::nullopt;
        }
        // The lookup goes by hash because the token itself is not stored.
        auto player = store.PlayerByTokenHash(Sha256Hex(*token));
        // The empty optional is still returned, so a caller only has to return when it gets one.
        if (!player) Refuse(res, 401, "unauthorized", "The token is not known here.");
        return player;
    };

    http.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
        Send(res, 200, Json{{"ok", true}, {"version", KEYSTRIKE_VERSION}});
    });

    http.Post("/v1/players", [=, &store](const httplib::Request& req, httplib::Response& res) {
        std::string name;
        // Checked before the hit is counted, so a malformed body uses up none of the address's
        // sign-ups.
        if (auto r = ParseName(req.body, false, name)) return Refuse(res, *r);
        const std::int64_t now = clock();
        // The wait runs to the next full hour of the clock: at now = 7300, 7300 % 3600 is 100 and
        // the answer says 3500 seconds.
        if (store.Hit("signup:" + addressOf(req), now, 3600) > limits.signUpsPerHour)
            return TooMany(res, 3600 - now % 3600, "Too many sign-ups from this address.");
        // The token is shown once, here; the service keeps only its hash.
        const std::string token = RandomHex(32);
        Player p{RandomHex(16), name, false};
        if (!store.CreatePlayer(p, Sha256Hex(token), now))
            return Refuse(res, 503, "unavailable", "Try again.");
        Send(res, 201, Json{{"player_id", p.id}, {"token", token}, {"name", p.name}});
    });

    http.Patch("/v1/players/me", [=, &store](const httplib::Request& req, httplib::Response& res) {
        const auto player = signedIn(req, res);
        if (!player) return;
        std::string name;
        if (auto r = ParseName(req.body, true, name)) return Refuse(res, *r);
        store.Rename(player->id, name);
        Send(res, 200, Json{{"player_id", player->id}, {"name", name}});
    });

    http.Post("/v1/runs", [=, &store](const httplib::Request& req, httplib::Response& res) {
        const auto player = signedIn(req, res);
        if (!player) return;
        // The key is looked up per player, so two players may use the same one.
        const std::string key = req.get_header_value("Idempotency-Key");
        if (!IsValidIdempotencyKey(key))
            return Refuse(res, 400, "malformed",
                          "An Idempotency-Key header of 1 to 64 letters, digits, '_' or '-' "
                          "names the battle.");
        // A resend of a battle already taken gets the same answer, and counts nothing.
        if (auto had = store.RunByKey(player->id, key)) return Send(res, 202, RunJson(*had));
        const std::int64_t now = clock();
        // The count covers runs already stored, without this one, hence >=: with a limit of 10,
        // nine earlier runs let the tenth in and ten refuse the next. The window slides, so 60
        // seconds is the longest wait needed.
        if (store.RunsSince(player->id, now - 60) >= limits.runsPerMinute)
            return TooMany(res, 60, "Too many runs from this player in a minute.");
        Submission s;
        // Parsing comes after the limit, so a player over it costs no decoding.
        if (auto r = ParseSubmission(req.body, s)) return Refuse(res, *r);
        if (s.replay.gameVersion != KEYSTRIKE_VERSION)
            return Refuse(res, 422, "other_version",
                          "The run was played on version " + s.replay.gameVersion +
                              "; this service verifies version " KEYSTRIKE_VERSION " only.");
        if (s.replay.player != player->id)
            return Refuse(res, 403, "not_yours", "The replay was played by another player.");
        if (!s.replay.inputs.playerListId.empty())
            return Refuse(res, 422, "own_list",
                          "Runs on a player's own word list stay on the device.");
        // The content hash leaves out who played it: a copy under another name is the same run.
        replay::Replay anonymous = s.replay;
        anonymous.player.clear();
        // The values are positional and must keep the order of NewRun's fields. The hash is taken
        // from the anonymous copy, the Base64 text from the bytes as submitted.
        NewRun run{player->id,
                   key,
                   Sha256Hex(replay::Encode(anonymous)),
                   s.board.Text(),
                   s.replay.inputs.practised.empty(),
                   s.claimedWave,
                   Base64Encode(s.replayBytes)};
        RunRecord stored;
        // AddRun has the last word on repeats: a resend can pass the RunByKey check above while
        // the first request is still being stored, and then comes out as Resent.
        switch (store.AddRun(run, now, stored)) {
            case Store::Added::Duplicate:
                return Refuse(res, 409, "duplicate", "This replay was submitted before.");
            case Store::Added::New:
                // Called for new runs only, and only when set, since calling an empty
                // std::function throws.
                if (submitted) submitted();
                break;
            case Store::Added::Resent:
                break;
        }
        Send(res, 202, RunJson(stored));
    });

    http.Get(R"(/v1/runs/([^/]+))",
             [=, &store](const httplib::Request& req, httplib::Response& res) {
                 const auto player = signedIn(req, res);
                 if (!player) return;
                 const std::string id = req.matches[1];
                 // A malformed id never reaches the store and gets the same 404 as an unknown one.
                 const auto run = IsValidId(id) ? store.RunById(id) : std::nullopt;
                 if (!run) return Refuse(res, 404, "not_found", "There is no such run.");
                 if (run->playerId != player->id)
                     return Refuse(res, 403, "not_yours", "The run is another player's.");
                 Send(res, 200, RunJson(*run));
             });

    auto boardOf = [](const httplib::Request& req, httplib::Response& res, std::string& board,
                      Period& period) {
        const auto key = ParseBoardKey(req.matches[1].str());
        const auto p = PeriodNamed(req.matches[2]);
        if (!key || !p) {
            Refuse(res, 400, "malformed",
                   "Boards are /v1/boards/<mode>-<language>-<list>/<daily|weekly|all>.");
            return false;
        }
        // The board's name is rebuilt from the parsed key, as it is for a submitted run, so both
        // sides name a board alike.
        board = key->Text();
        period = *p;
        return true;
    };
    auto windowJson = [](Json& j, Period p, std::int64_t now) {
        j["window"] = PeriodName(p);
        // A period without an end has no resets_at in the answer.
        if (const auto end = PeriodEnd(p, now)) j["resets_at"] = IsoUtc(*end);
    };

    http.Get(R"(/v1/boards/([^/]+)/([^/]+))", [=, &store](const httplib::Request& req,
                                                          httplib::Response& res) {
        std::string board;
        Period p;
        if (!boardOf(req, res, board, p)) return;
        const auto limit = Number(req, "limit", 10, 1, kMaxPage);
        const auto offset = Number(req, "offset", 0, 0, 10000);
        if (!limit || !offset)
            return Refuse(res, 400, "malformed", "limit is 1 to 50 and offset 0 to 10000.");
        // One reading of the clock serves both the entries and resets_at, so they describe the
        // same window even when a period ends during the request.
        const std::int64_t now = clock();
        Json entries = Json::array();
        for (const BoardEntry& e : store.Top(board, p, PeriodStart(p, now), *limit, *offset))
            entries.push_back(EntryJson(e));
        Json j{{"board", board}, {"entries", std::move(entries)}};
        windowJson(j, p, now);
        Send(res, 200, j);
    });

    http.Get(R"(/v1/boards/([^/]+)/([^/]+)/me)", [=, &store](const httplib::Request& req,
                                                             httplib::Response& res) {
        const auto player = signedIn(req, res);
        if (!player) return;
        std::string board;
        Period p;
        if (!boardOf(req, res, board, p)) return;
        // A page holds the player and as many entries on each side: with kMaxPage 50, (50 - 1) / 2
        // is 24, and 24 + 1 + 24 = 49 fits.
        const auto around = Number(req, "around", 5, 0, (kMaxPage - 1) / 2);
        if (!around) return Refuse(res, 400, "malformed", "around is 0 to 24.");
        const std::int64_t now = clock();
        std::vector<BoardEntry> list;
        const auto me = store.Around(board, p, PeriodStart(p, now), player->id, *around, list);
        Json entries = Json::array();
        for (const BoardEntry& e : list) {
            Json item = EntryJson(e);
            // Only the player's own entry carries the me mark; the others lack the key.
            if (e.playerId == player->id) item["me"] = true;
            entries.push_back(std::move(item));
        }
        Json j{{"board", board},
               {"entries", std::move(entries)},
               {"me", me ? EntryJson(*me) : Json(nullptr)}};
        windowJson(j, p, now);
        Send(res, 200, j);
    });
}

}  // namespace server
