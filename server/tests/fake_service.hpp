// A stand-in for the online boards' service, on a raw socket on 127.0.0.1, for the game's
// client: it answers sign-ups, runs and their states, and the runs it is told to with a 500,
// a 429 with Retry-After, an answer later than the client waits, a dropped connection or no
// answer at all. It keeps every run it took by idempotency key, as the real service does, so
// that a test can see that nothing was lost and nothing counted twice.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake {

enum class Reply {
    Normal,         ///< 202, the run kept
    ServerError,    ///< 500, nothing kept
    TooMany,        ///< 429 with Retry-After: 1, nothing kept
    Slow,           ///< the run kept, 202 after `slowSeconds`
    Drop,           ///< the run kept, the connection closed without an answer
    Hold,           ///< the run kept, no answer until the service stops
    Unauthorized,   ///< 401: the token is forgotten, nothing kept
    Unprocessable,  ///< 422 with a reason, nothing kept
};

struct Post {
    std::string key;
    std::string player;  ///< the replay header's player
    std::string token;
    double at = 0;  ///< seconds since the service started
    Reply reply = Reply::Normal;
};

class Service {
public:
    Service();
    ~Service();
    std::string url() const { return url_; }
    /// The replies to the next runs posted, in order; Normal after them.
    void Script(std::vector<Reply> replies);
    /// While down every connection is closed at once, unanswered.
    void SetDown(bool down) { down_ = down; }
    double slowSeconds = 1.5;

    std::vector<Post> Posts() const;
    /// The runs kept: idempotency key → times it was kept (1 for each, when all is well).
    std::map<std::string, int> Kept() const;
    int SignUps() const;
    /// Waits until `n` runs were posted, at most `seconds`.
    bool WaitForPosts(std::size_t n, double seconds);

private:
    void Accept();
    void Serve(int fd);

    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    int listen_ = -1;
    std::string url_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> down_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Reply> script_;
    std::vector<Post> posts_;
    std::map<std::string, int> kept_;
    std::map<std::string, std::string> runOfKey_;
    std::vector<std::string> tokens_;
    int signUps_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace fake
