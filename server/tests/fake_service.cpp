/*
 * Runs a small HTTP server for tests, one thread accepting connections and one more for each
 * connection. A connection carries one request: it is read whole, judged under the mutex that
 * guards the accounts, the script and the record of posts, then answered and closed. A run posted
 * with a known token takes the next scripted reply, or the normal one when the script is empty,
 * and is recorded before the answer goes out. The condition variable tells waiting tests of new
 * posts and wakes delayed answers when the service stops.
 */
#include "fake_service.hpp"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/base64.hpp"
#include "state/replay.hpp"

namespace fake {
namespace {

using Clock = std::chrono::steady_clock;

// 24 fill characters and eight hex digits: n = 1 with 'a' gives 24 times a, then 00000001.
std::string Hex32(int n, char fill) {
    char id[40];
    std::snprintf(id, sizeof id, "%08x", n);
    return std::string(24, fill) + id;
}

// Sends in as many pieces as the socket takes. A client that gave up has closed its end;
// MSG_NOSIGNAL turns the SIGPIPE that would end the test process into an error, and the rest is
// dropped.
void SendAll(int fd, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

// `extra` holds whole header lines, each with its own line end, since it is put in just before
// Content-Length.
std::string Answer(int status, const std::string& body, const std::string& extra = "") {
    const char* reason = status < 300 ? "OK" : "Refused";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json\r\nConnection: close\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A header sent twice keeps its last value.
struct Request {
    std::string method, path, body;
    std::map<std::string, std::string> headers;  ///< names in lower case
};

// One request from the connection, or false when it closed first.
bool ReadRequest(int fd, Request& r) {
    std::string data;
    char buf[8192];
    std::size_t end = std::string::npos;
    // The head may come in pieces, so reading goes on until its blank line. The five seconds are
    // for each wait, not for the whole request.
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        data.append(buf, static_cast<std::size_t>(n));
    }
    const std::string head = data.substr(0, end);
    std::size_t line = head.find("\r\n");
    const std::string first = head.substr(0, line);
    // For "POST /v1/runs HTTP/1.1" the spaces are at 4 and 13, so the path is the 8 characters
    // from 5.
    const std::size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
    r.method = first.substr(0, sp1);
    r.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    // `line` stands on the line break before a header and `next` on the one after it. The head was
    // cut before its blank line, so the last header has no break after it and ends the loop.
    while (line != std::string::npos && line < head.size()) {
        const std::size_t next = head.find("\r\n", line + 2);
        const std::string h =
            head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
        const std::size_t colon = h.find(':');
        if (colon != std::string::npos) {
            std::string name = h.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t v = colon + 1;
            while (v < h.size() && h[v] == ' ') ++v;
            r.headers[name] = h.substr(v);
        }
        line = next;
    }
    const std::size_t length =
        r.headers.contains("content-length") ? std::stoul(r.headers["content-length"]) : 0;
    // What was read past the blank line is already the start of the body; only the remainder is
    // waited for.
    r.body = data.substr(end + 4);
    while (r.body.size() < length) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        r.body.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

Service::Service() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so that tests can run side by side; getsockname
    // then tells which it was.
    a.sin_port = 0;
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 16) != 0)
        throw std::runtime_error("the fake service cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    // Started last: the thread uses the listening socket at once.
    acceptor_ = std::thread([this] { Accept(); });
}

Service::~Service() {
    {
        // Set under the mutex, so that a delayed answer cannot check `stop_`, find it false and
        // then miss the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // The acceptor goes first: it adds to `connections_`, which no longer changes once it has
    // ended. The mutex is free during the joins because the connection threads need it to finish.
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listen_);
}

void Service::Script(std::vector<Reply> replies) {
    std::lock_guard lock(mutex_);
    // Replaces whatever was left of an earlier script.
    script_ = std::move(replies);
}

std::vector<Post> Service::Posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::map<std::string, int> Service::Kept() const {
    std::lock_guard lock(mutex_);
    return kept_;
}

int Service::SignUps() const {
    std::lock_guard lock(mutex_);
    return signUps_;
}

bool Service::WaitForPosts(std::size_t n, double seconds) {
    std::unique_lock lock(mutex_);
    // Refused posts count too. False means that the time ran out first.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return posts_.size() >= n; });
}

void Service::Accept() {
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        // The short wait makes the loop look at `stop_` about every 50 ms even when nobody
        // connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        if (down_) {
            ::close(fd);
            continue;
        }
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

void Service::Serve(int fd) {
    Request req;
    if (!ReadRequest(fd, req)) return;
    std::unique_lock lock(mutex_);
    const std::string auth = req.headers["authorization"];
    const std::string token = auth.starts_with("Bearer ") ? auth.substr(7) : "";
    // Tokens given out have 64 characters, so the empty token of a request without a Bearer header
    // is never known.
    const bool known = std::find(tokens_.begin(), tokens_.end(), token) != tokens_.end();
    if (req.method == "POST" && req.path == "/v1/players") {
        ++signUps_;
        const std::string id = Hex32(signUps_, 'a');
        tokens_.push_back(Hex32(signUps_, 'b') + std::string(32, 'c'));
        const std::string body =
            nlohmann::json{{"player_id", id}, {"token", tokens_.back()}, {"name", "Player"}}.dump();
        changed_.notify_all();
        // Unlocked before sending, so that a slow reader does not hold up the other connections.
        lock.unlock();
        return SendAll(fd, Answer(201, body));
    }
    if (req.method == "GET" && req.path.starts_with("/v1/runs/")) {
        // Any id is answered as verified, whether or not such a run was kept; 9 is the length of
        // "/v1/runs/".
        const std::string id = req.path.substr(9);
        lock.unlock();
        if (!known) return SendAll(fd, Answer(401, R"({"error":"unauthorized","message":"?"})"));
        return SendAll(fd,
                       Answer(200, nlohmann::json{{"run_id", id}, {"status", "verified"}}.dump()));
    }
    if (req.method == "GET" && req.path.starts_with("/v1/boards/")) {
        // Ten players ahead of the signed-in one, who is eleventh with their neighbours.
        lock.unlock();
        // The wave falls as the rank grows: rank 1 has wave 19, rank 11 has wave 9.
        auto row = [](int rank, const std::string& name) {
            return nlohmann::json{
                {"rank", rank}, {"name", name}, {"wave", 20 - rank}, {"at", "2027-01-02T03:04:05Z"}};
        };
        nlohmann::json page{{"entries", nlohmann::json::array()}, {"resets_at", "2027-01-03T00:00:00Z"}};
        if (req.path.find("/me?") != std::string::npos) {
            if (!known) return SendAll(fd, Answer(401, R"({"error":"unauthorized","message":"?"})"));
            page["entries"] = {row(10, "Tenth"), row(11, "Me"), row(12, "Twelfth")};
            page["entries"][1]["me"] = true;
            page["me"] = row(11, "Me");
        } else {
            for (int rank = 1; rank <= 10; ++rank) page["entries"].push_back(row(rank, "P" + std::to_string(rank)));
        }
        return SendAll(fd, Answer(200, page.dump()));
    }
    if (req.method != "POST" || req.path != "/v1/runs") {
        lock.unlock();
        return SendAll(fd, Answer(404, R"({"error":"not_found","message":"No such thing."})"));
    }
    Post post;
    post.key = req.headers["idempotency-key"];
    post.token = token;
    post.at = std::chrono::duration<double>(Clock::now() - started_).count();
    // Parsing without exceptions: a body that is no JSON still becomes a recorded post, with its
    // player left empty.
    const auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_object() && body.contains("replay") && body["replay"].is_string()) {
        replay::Replay r;
        std::string error;
        const auto bytes = platform::Base64Decode(body["replay"].get<std::string>());
        if (bytes && replay::Decode(*bytes, r, error)) post.player = r.player;
    }
    // An unknown token is refused without using up a scripted reply.
    if (!known) {
        post.reply = Reply::Unauthorized;
    } else if (!script_.empty()) {
        post.reply = script_.front();
        script_.erase(script_.begin());
    }
    posts_.push_back(post);
    // Every account is forgotten, so the client has to sign up again before a run can be kept.
    if (post.reply == Reply::Unauthorized) tokens_.clear();
    const bool keep = post.reply == Reply::Normal || post.reply == Reply::Slow ||
                      post.reply == Reply::Drop || post.reply == Reply::Hold;
    // A key sent again finds its first run id and adds nothing to the count, so a resend after a
    // lost answer gets the id it missed.
    if (keep && !runOfKey_.contains(post.key)) {
        runOfKey_[post.key] = Hex32(static_cast<int>(runOfKey_.size()) + 1, 'd');
        ++kept_[post.key];
    }
    const auto run = runOfKey_.find(post.key);
    // Built while the mutex is held, since it reads the run table; the refusals below do not use
    // it.
    const std::string answer = Answer(
        202,
        nlohmann::json{{"run_id", run != runOfKey_.end() ? run->second : ""}, {"status", "pending"}}
            .dump());
    // Told before any delay, so that a test waiting for the post goes on while its answer is held
    // back.
    changed_.notify_all();
    switch (post.reply) {
        case Reply::Normal:
            lock.unlock();
            return SendAll(fd, answer);
        case Reply::ServerError:
            lock.unlock();
            return SendAll(fd, Answer(500, R"({"error":"unavailable","message":"Down."})"));
        case Reply::TooMany:
            lock.unlock();
            return SendAll(fd, Answer(429, R"({"error":"rate_limited","message":"Slow down."})",
                                      "Retry-After: 1\r\n"));
        case Reply::Slow:
            // The wait releases the mutex, so other requests are served meanwhile, and a stopping
            // service cuts it short.
            changed_.wait_for(lock, std::chrono::duration<double>(slowSeconds),
                              [&] { return stop_.load(); });
            lock.unlock();
            return SendAll(fd, answer);
        case Reply::Drop:
            // Returning unanswered is enough: the connection's thread closes the socket.
            return;
        case Reply::Hold:
            changed_.wait(lock, [&] { return stop_.load(); });
            return;
        case Reply::Unauthorized:
            lock.unlock();
            return SendAll(fd,
                           Answer(401, R"({"error":"unauthorized","message":"Unknown token."})"));
        case Reply::Unprocessable:
            lock.unlock();
            return SendAll(
                fd,
                Answer(
                    422,
                    R"({"error":"own_list","message":"Played on a list of the player's own."})"));
    }
}

}  // namespace fake
