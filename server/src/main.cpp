// keystrike-server: the online boards. Serves the API on --listen, verifies pending runs with
// --workers threads (each running the game's binary per run), and answers the administrator's
// commands. All state is in the database named by --db.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "api.hpp"
#include "request.hpp"
#include "store.hpp"
#include "verifier.hpp"

namespace {

// The clock handed to InstallApi: whole seconds since 1970, the same unit that PeriodStart and
// IsoUtc take.
std::int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Follows /proc/self/exe to the running binary, so /opt/ks/keystrike-server gives
// /opt/ks/keystrike whatever the working directory is. When the link cannot be read the bare name
// is returned, which access() later looks up in the working directory, not in PATH.
std::string BesideThisProgram(const char* name) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return name;
    return (self.parent_path() / name).string();
}

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. host may already be written when the answer is false, so callers must look
// at the result first.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) return false;
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string p = listen.substr(colon + 1);
    // Five digits at most keep std::stoi from overflowing: the largest text it can meet is 99999,
    // which the range check below then refuses. Port 0 passes and asks for any free port.
    if (host.empty() || p.empty() || p.size() > 5 ||
        p.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(p);
    return port <= 65535;
}

}  // namespace

// Parses the options, opens and migrates the database, then either runs one admin command and
// returns or serves until it is stopped. Bad values of --listen and --db return 2, failures met
// while starting return 1.
int main(int argc, char** argv) {
    CLI::App app{"keystrike-server: the online boards of Keystrike, with every run verified"};
    app.set_version_flag("--version", KEYSTRIKE_VERSION);
    std::string db;
    std::string listen = "127.0.0.1:8080";
    std::string verifier = BesideThisProgram("keystrike");
    int workers = 1;
    int threads = 32;
    std::int64_t lease = 60;
    server::ApiLimits limits;
    server::VerifierLimits verifierLimits;
    app.add_option("--db", db, "sqlite:FILE or postgresql://…")->required();
    app.add_option("--listen", listen, "HOST:PORT to serve on (port 0: any free one)");
    app.add_option("--verifier", verifier, "the keystrike binary that replays runs");
    // With 0 workers the process only answers requests, and the verifier binary is not checked at
    // start.
    app.add_option("--workers", workers, "verification workers in this process")
        ->check(CLI::Range(0, 64));
    app.add_option("--threads", threads, "threads answering requests")->check(CLI::Range(1, 256));
    app.add_option("--lease", lease, "seconds a worker holds a run before another may take it")
        ->check(CLI::Range(1, 3600));
    app.add_option("--verify-seconds", verifierLimits.seconds, "CPU and wall time per replay")
        ->check(CLI::Range(1, 600));
    app.add_option("--verify-memory", verifierLimits.memoryMiB, "memory per replay, MiB")
        ->check(CLI::Range(64, 16384));
    app.add_option("--rate-requests", limits.requestsPerSecond, "requests per second per address")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--rate-signups", limits.signUpsPerHour, "sign-ups per hour per address")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--rate-runs", limits.runsPerMinute, "runs per minute per player")
        ->check(CLI::Range(1, 1000000));
    app.add_flag("--behind-proxy", limits.behindProxy,
                 "take the client's address from the last X-Forwarded-For entry");
    CLI::App* admin = app.add_subcommand("admin", "the administrator's commands");
    std::string hideId;
    std::string deleteId;
    admin->add_subcommand("hide-player", "hide a player from every board")
        ->add_option("ID", hideId, "the player's id")
        ->required();
    admin->add_subcommand("delete-run", "delete a run and its places on the boards")
        ->add_option("ID", deleteId, "the run's id")
        ->required();
    CLI::App* rejected =
        admin->add_subcommand("rejected", "list the latest rejected runs, one JSON a line");
    // Holds for `admin` alone: without any subcommand the program serves.
    admin->require_subcommand(1);
    // On a parse error, --help or --version this macro returns from main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    std::string host;
    int port = 0;
    if (!SplitListen(listen, host, port)) {
        std::fprintf(stderr, "keystrike-server: --listen takes HOST:PORT, not \"%s\"\n",
                     listen.c_str());
        return 2;
    }
    // Only the spelling is tested here, so a mistyped value gets a usage message before any
    // database is opened.
    if (!server::EngineOf(db)) {
        std::fprintf(stderr, "keystrike-server: --db takes sqlite:FILE or postgresql://…\n");
        return 2;
    }
    // Declared outside the try block because the API and the workers use it by reference until
    // main returns.
    std::unique_ptr<server::Store> store;
    try {
        // One connection for each request thread and each worker, and one more: 32 + 1 + 1 = 34
        // with the defaults. The pool opens them as they are needed.
        store =
            std::make_unique<server::Store>(db, static_cast<std::size_t>(threads + workers + 1));
        store->Migrate();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "keystrike-server: %s\n", e.what());
        return 1;
    }

    if (admin->parsed()) {
        if (rejected->parsed()) {
            // dump() without an indent writes no line breaks, which keeps each of the at most 100
            // runs on a line of its own.
            for (const server::RunRecord& r : store->Rejected(100))
                std::printf("%s\n", nlohmann::json{{"run_id", r.id},
                                                   {"player_id", r.playerId},
                                                   {"board", r.board},
                                                   {"claimed_wave", r.claimedWave},
                                                   {"submitted_at", server::IsoUtc(r.createdAt)},
                                                   {"reason", r.reason}}
                                        .dump()
                                        .c_str());
            return 0;
        }
        if (!hideId.empty()) {
            if (!store->HidePlayer(hideId)) {
                std::fprintf(stderr, "keystrike-server: there is no player %s\n", hideId.c_str());
                return 1;
            }
            std::printf("player %s is hidden from every board\n", hideId.c_str());
        } else {
            if (!store->DeleteRun(deleteId)) {
                std::fprintf(stderr, "keystrike-server: there is no run %s\n", deleteId.c_str());
                return 1;
            }
            std::printf("run %s is deleted\n", deleteId.c_str());
        }
        return 0;
    }

    // Tested before listening, so that a wrong path ends the program at start and not at the first
    // run to be verified.
    if (workers > 0 && access(verifier.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "keystrike-server: the verifier %s cannot be run (--verifier)\n",
                     verifier.c_str());
        return 1;
    }
    verifierLimits.program = verifier;

    // SIGINT and SIGTERM stop the service; they are taken by a thread of their own.
    sigset_t stopping;
    // The mask must be set before the threads below are started, because they inherit it. A thread
    // with these signals unblocked could receive one, and its default action would end the process
    // before sigwait saw it.
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);

    httplib::Server http;
    // httplib takes ownership of the queue returned here and deletes it when listening ends.
    http.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<size_t>(threads));
    };
    http.set_payload_max_length(server::kMaxBody);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_idle_interval(0, 0);
    // A kept-alive connection holds a thread: close idle ones soon. Small answers go out at
    // once, not after the peer's delayed acknowledgement.
    http.set_keep_alive_timeout(2);
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1000);
    server::InstallApi(http, *store, limits, WallSeconds, nullptr);

    // The two calls report differently: bind_to_any_port returns the chosen port or -1,
    // bind_to_port only true or false. Binding comes before any thread is started, so the return
    // below leaves none to join.
    const int bound =
        port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        std::fprintf(stderr, "keystrike-server: cannot listen on %s\n", listen.c_str());
        return 1;
    }
    // An IPv6 host gets back the brackets SplitListen removed, as a URL needs them.
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::printf("keystrike-server: listening on http://%s:%d\n", shown.c_str(), bound);
    // stdout is block buffered when it is a pipe or a file; without the flush a program waiting to
    // read the chosen port would not see this line.
    std::fflush(stdout);

    // Shared by main, the signal thread and the workers, and declared before the threads because
    // they hold references to it.
    std::atomic<bool> stop{false};
    std::vector<std::thread> pool;
    for (int i = 0; i < workers; ++i)
        pool.emplace_back([&] { server::WorkLoop(*store, verifierLimits, lease, stop); });
    // sigwait sleeps until a blocked signal arrives. stop is set first, for the workers, and
    // http.stop() then makes listen_after_bind() return in main.
    std::thread signals([&] {
        int sig = 0;
        sigwait(&stopping, &sig);
        stop = true;
        http.stop();
    });
    http.listen_after_bind();
    // Needed when listening ended without a signal: the workers would otherwise never be told to
    // finish.
    stop = true;
    if (signals.joinable()) {
        // Wake the signal thread when the server ended on its own.
        pthread_kill(signals.native_handle(), SIGTERM);
        signals.join();
    }
    // The workers use store, stop and verifierLimits, so they must end before main's locals go;
    // destroying a thread that is still joinable would also call std::terminate.
    for (std::thread& t : pool) t.join();
    return 0;
}
