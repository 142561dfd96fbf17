// Test harness: the real keystrike-server and a real PostgreSQL cluster, started and stopped
// by the tests on free loopback ports, and replays recorded by the real game.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace harness {

using Json = nlohmann::json;

/// A child process; stopped with SIGTERM (then SIGKILL) when destroyed.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& user = "");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    /// Reads stdout until a line holding `marker`; that line, or "" when it exited first.
    std::string WaitForLine(const std::string& marker, int seconds = 20);
    void Kill(int signal);
    int Wait();
    int pid() const { return pid_; }

private:
    int pid_ = -1;
    int out_ = -1;
    std::string pending_;
    bool waited_ = false;
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// keystrike-server on 127.0.0.1, port 0.
class Server {
public:
    explicit Server(const std::string& db, std::vector<std::string> extra = {});
    std::string url() const { return url_; }
    httplib::Client Client() const;
    Child& process() { return *child_; }

private:
    std::unique_ptr<Child> child_;
    std::string url_;
};

/// A PostgreSQL 15 cluster in a temporary folder, run by an unprivileged user.
class Postgres {
public:
    /// Empty `skipReason` when it runs.
    Postgres();
    ~Postgres();
    std::string skipReason;
    std::string uri;

private:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<Child> server_;
};

struct Signed {
    std::string id;
    std::string token;
};
Signed SignUp(const Server& s, const std::string& name);

/// A battle the real game played: the endless battle for `seconds`, or level 1 when 0.
std::string Recorded(std::uint64_t seed, int seconds);
/// The same battle's replay with `player` in its header.
std::string PlayedBy(const std::string& replay, const std::string& player);
/// The wave a replay recorded.
std::int64_t WaveOf(const std::string& replay);
std::string BoardOf(const std::string& replay);

httplib::Result Submit(const Server& s, const std::string& token, const std::string& key,
                       const std::string& replay, std::int64_t claimedWave,
                       const std::string& board = "");
/// Polls a run until it is no longer pending (at most 60 s); its last status document.
Json WaitForRun(const Server& s, const std::string& token, const std::string& runId);

}  // namespace harness
