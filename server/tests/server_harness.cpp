/*
 * Runs the programs the tests need and talks to the service over HTTP. Child does the process
 * work: it forks, execs and pipes stdout back. Server and Postgres each keep one Child alive for
 * their own lifetime, while RunAs uses one to run a command to its end. The free functions at the
 * bottom sign players up, make replays by running the game, submit them and poll for the verdict.
 * Setup failures throw, except the ones Postgres reports through skipReason so that a test can be
 * skipped.
 */
#include "server_harness.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "crypto.hpp"
#include "request.hpp"
#include "state/replay.hpp"

namespace harness {

namespace fs = std::filesystem;

// Starts argv[0] with its stdout on a pipe. execv searches no PATH, so argv must be non-empty and
// begin with a full path. A failed exec shows up only as exit code 127 from Wait.
Child::Child(const std::vector<std::string>& argv, const std::string& user) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    // The ids are looked up before the fork, so an unknown user throws here in the parent.
    uid_t uid = 0;
    gid_t gid = 0;
    if (!user.empty()) {
        const passwd* pw = getpwnam(user.c_str());
        if (!pw) throw std::runtime_error("no user " + user);
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // The group has to change first: once setuid has given up root, setgid would be refused.
        if (!user.empty() && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process.
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file after the child
    // exits.
    close(pipeFds[1]);
    out_ = pipeFds[0];
}

Child::~Child() {
    // After Wait the pid is reaped and may belong to another process, so it must not be signalled.
    if (!waited_ && pid_ > 0) {
        kill(pid_, SIGTERM);
        // Grants 200 x 25 ms, about 5 s, for an orderly exit before SIGKILL.
        for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
}

// Lines without the marker are dropped, so a later call cannot find them; bytes after the returned
// line stay in pending_. The result is also "" when the time runs out.
std::string Child::WaitForLine(const std::string& marker, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            const std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            if (line.find(marker) != std::string::npos) return line;
            continue;
        }
        // Waiting in slices of 100 ms lets the deadline be checked while the child is silent.
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[512];
        const ssize_t n = read(out_, buf, sizeof buf);
        // End of file or an error: a last line without a newline is not returned.
        if (n <= 0) return "";
        pending_.append(buf, static_cast<std::size_t>(n));
    }
    return "";
}

void Child::Kill(int signal) { kill(pid_, signal); }

// Blocks and returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS. It does not
// read the pipe, so a talkative child must be drained first.
int Child::Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return status;
}

TempDir::TempDir() {
    std::string t = (fs::temp_directory_path() / "keystrike-server-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the mutable string.
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
    path_ = t;
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error_code a failed removal is ignored instead of throwing from a destructor.
    fs::remove_all(path_, ec);
}

// Port 0 lets the system choose; the real address is read from the line the server prints, so the
// constructor returns only once it listens.
Server::Server(const std::string& db, std::vector<std::string> extra) {
    std::vector<std::string> argv{std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike-server", "--db",
                                  db, "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    child_ = std::make_unique<Child>(argv);
    const std::string line = child_->WaitForLine("listening on ");
    if (line.empty()) throw std::runtime_error("keystrike-server did not start");
    url_ = line.substr(line.find("http://"));
}

httplib::Client Server::Client() const {
    httplib::Client c(url_);
    c.set_connection_timeout(5);
    c.set_read_timeout(30);
    return c;
}

namespace {
// Binds port 0 to learn a free number, then closes the socket because PostgreSQL must bind that
// port itself.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// Drains output with a marker no line is expected to hold, until it ends or a second passes, then
// waits. Returns the exit code, or -1 when a signal ended the program.
int RunAs(const std::vector<std::string>& argv, const std::string& user) {
    Child c(argv, user);
    while (!c.WaitForLine("\x01", 1).empty()) {
    }
    const int status = c.Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

Postgres::Postgres() {
    const fs::path bin = "/usr/lib/postgresql/15/bin";
    if (!fs::exists(bin / "initdb") || !fs::exists(bin / "postgres")) {
        skipReason = "PostgreSQL 15's programs are not installed (Debian: postgresql)";
        return;
    }
    // PostgreSQL refuses to run as root: the cluster belongs to an unprivileged user.
    std::string user;
    if (geteuid() == 0) {
        user = getpwnam("postgres") ? "postgres" : "nobody";
        if (!getpwnam(user.c_str())) {
            skipReason = "no unprivileged user to run PostgreSQL as";
            return;
        }
    }
    dir_ = std::make_unique<TempDir>();
    const fs::path data = dir_->path() / "data";
    if (!user.empty()) {
        const passwd* pw = getpwnam(user.c_str());
        // mkdtemp's folder is open to its owner only, so the other user could not create the
        // cluster in it.
        if (chown(dir_->path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            skipReason = "cannot give the cluster's folder to " + user;
            return;
        }
    }
    if (RunAs({(bin / "initdb").string(), "-D", data.string(), "-U", "ks", "--auth=trust",
               "--no-sync", "-E", "UTF8", "--locale=C"},
              user) != 0)
        throw std::runtime_error("initdb failed");
    const int port = FreePort();
    // The Unix socket goes into the temporary folder, which this user can write. fsync=off gives
    // up crash safety for speed, as the data is thrown away.
    server_ = std::make_unique<Child>(
        std::vector<std::string>{(bin / "postgres").string(), "-D", data.string(), "-p",
                                 std::to_string(port), "-k", dir_->path().string(), "-c",
                                 "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c",
                                 "max_connections=200", "-c", "log_min_messages=fatal"},
        user);
    uri = "postgresql://ks@127.0.0.1:" + std::to_string(port) + "/postgres";
    // Polls until connections are accepted, with up to 200 pauses of 50 ms, 10 s in all.
    for (int i = 0; i < 200; ++i) {
        if (RunAs({(bin / "pg_isready").string(), "-h", "127.0.0.1", "-p", std::to_string(port),
                   "-U", "ks", "-q"},
                  "") == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("PostgreSQL did not start");
}

Postgres::~Postgres() {
    if (server_) {
        // SIGINT makes PostgreSQL drop open connections rather than wait for clients to leave. The
        // Wait below ends it before dir_ is removed.
        server_->Kill(SIGINT);  // fast shutdown
        server_->Wait();
    }
}

Signed SignUp(const Server& s, const std::string& name) {
    auto res = s.Client().Post("/v1/players", Json{{"name", name}}.dump(), "application/json");
    if (!res || res->status != 201) throw std::runtime_error("sign-up failed");
    const Json j = Json::parse(res->body);
    return {j["player_id"], j["token"]};
}

// Each seed and length is recorded once per process. The lock is held while the game runs, so a
// second caller waits for the result instead of recording it again.
std::string Recorded(std::uint64_t seed, int seconds) {
    static std::mutex mutex;
    static std::map<std::pair<std::uint64_t, int>, std::string> made;
    std::lock_guard lock(mutex);
    // An empty entry means not recorded yet; a failed run leaves it empty, so the next call tries
    // again.
    auto& bytes = made[{seed, seconds}];
    if (!bytes.empty()) return bytes;
    TempDir dir;
    const fs::path file = dir.path() / "run.ksr";
    std::vector<std::string> argv{std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike",
                                  "--headless",
                                  "--autoplay",
                                  "--seed",
                                  std::to_string(seed),
                                  "--data-dir",
                                  (dir.path() / "data").string(),
                                  "--record",
                                  file.string()};
    if (seconds > 0) {
        argv.insert(argv.end(), {"--endless", "--seconds", std::to_string(seconds)});
    } else {
        argv.insert(argv.end(), {"--level", "1"});
    }
    if (RunAs(argv, "") != 0) throw std::runtime_error("the game did not record a replay");
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

std::string PlayedBy(const std::string& bytes, const std::string& player) {
    replay::Replay r;
    std::string error;
    if (!replay::Decode(bytes, r, error)) throw std::runtime_error(error);
    r.player = player;
    return replay::Encode(r);
}

// The bytes must decode: the result of Decode is not checked here.
std::int64_t WaveOf(const std::string& bytes) {
    replay::Replay r;
    std::string error;
    replay::Decode(bytes, r, error);
    return r.outcome.waves;
}

std::string BoardOf(const std::string& bytes) {
    replay::Replay r;
    std::string error;
    replay::Decode(bytes, r, error);
    // The qualifier picks the service's function for a decoded replay, not this one.
    return server::BoardOf(r)->Text();
}

// An empty board means the replay's own. The claim is a separate argument so that a test can send
// a false one, and the raw result is returned so that it can check refusals.
httplib::Result Submit(const Server& s, const std::string& token, const std::string& key,
                       const std::string& bytes, std::int64_t claimedWave,
                       const std::string& board) {
    const Json body{{"board", board.empty() ? BoardOf(bytes) : board},
                    {"claimed", {{"wave", claimedWave}}},
                    {"replay", server::Base64Encode(bytes)}};
    httplib::Headers h{{"Authorization", "Bearer " + token}, {"Idempotency-Key", key}};
    return s.Client().Post("/v1/runs", h, body.dump(), "application/json");
}

// After 600 polls the last document comes back still pending, or null if no poll got a 200;
// callers must check the status.
Json WaitForRun(const Server& s, const std::string& token, const std::string& runId) {
    httplib::Headers h{{"Authorization", "Bearer " + token}};
    Json j;
    for (int i = 0; i < 600; ++i) {
        auto res = s.Client().Get("/v1/runs/" + runId, h);
        if (res && res->status == 200) {
            j = Json::parse(res->body);
            if (j["status"] != "pending") return j;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return j;
}

}  // namespace harness
