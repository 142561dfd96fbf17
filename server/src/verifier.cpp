/*
 * Checks claimed runs by replaying them in a separate program and turns its exit into a verdict.
 * WorkLoop claims a run from the store, decodes its replay and hands it to RunVerifier, which
 * writes it to a temporary folder, starts the program in a child process under limits and waits
 * for it. The child's exit code and its JSON output decide between verified and rejected, while
 * trouble in starting the program decides nothing. WorkLoop then compares the replayed wave with
 * the claimed one and closes the run.
 */
#include "verifier.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "crypto.hpp"

namespace server {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, as when the child ended before it made its
// output files.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the soft and the hard limit alike, so an unprivileged program cannot raise it again.
void Limit(int resource, rlim_t value) {
    const rlimit r{value, value};
    setrlimit(resource, &r);
}

// Wall-clock seconds, because leases are compared across processes through the database; the
// deadline in RunVerifier uses the steady clock, which a clock change does not move.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::once_flag networkWarning;

}  // namespace

// Returns with the kind left as constructed when the check itself could not be made, so that
// WorkLoop leaves the run for another try. Rejected is set only once the program has run.
Verdict RunVerifier(const VerifierLimits& limits, const std::string& replayBytes) {
    Verdict v;
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("keystrike-verify-" + RandomHex(8));
    // create_directory also returns false when the folder is already there, so one left by another
    // check is never shared.
    if (!fs::create_directory(dir, ec)) {
        v.reason = "cannot make a folder for the verifier";
        return v;
    }
    const fs::path file = dir / "run.ksr";
    {
        // The inner scope closes the stream, and so flushes it, before the fork; otherwise the
        // child could read a file cut short.
        std::ofstream out(file, std::ios::binary);
        out.write(replayBytes.data(), static_cast<std::streamsize>(replayBytes.size()));
    }
    // These strings are made before the fork because the child of a process with several threads
    // may hang if it allocates: another thread may have held the heap's lock.
    const std::string out = (dir / "out").string();
    const std::string err = (dir / "err").string();
    const std::string fileText = file.string();
    const std::string home = "HOME=" + dir.string();
    const std::string dataDir = "KEYSTRIKE_DATA_DIR=" + dir.string();
    const pid_t pid = fork();
    if (pid < 0) {
        fs::remove_all(dir, ec);
        v.reason = "cannot start the verifier";
        return v;
    }
    if (pid == 0) {
        // The child: no network where a namespace of its own can be had, then the limits.
        if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) _exit(125);
        // This counts processor time only. A child that sleeps uses none, so the parent keeps a
        // deadline by the clock as well.
        Limit(RLIMIT_CPU, static_cast<rlim_t>(limits.seconds));
#ifndef KEYSTRIKE_SANITIZED_BUILD
        // AddressSanitizer reserves terabytes of address space: no limit to give it.
        Limit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryMiB) * 1024 * 1024);
#endif
        // Caps each file the child writes at 1 MiB, its captured output included.
        Limit(RLIMIT_FSIZE, 1 << 20);
        Limit(RLIMIT_NOFILE, 64);
        Limit(RLIMIT_CORE, 0);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int n = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || n < 0) _exit(126);
        dup2(n, 0);
        dup2(o, 1);
        dup2(e, 2);
        char* const argv[] = {const_cast<char*>(limits.program.c_str()),
                              const_cast<char*>("--verify"), const_cast<char*>(fileText.c_str()),
                              nullptr};
        // This is the whole environment of the program; nothing of the server's own is passed on.
        // HOME lies in the temporary folder, so what is written there goes when the folder does.
        char* const envp[] = {const_cast<char*>(home.c_str()),
                              const_cast<char*>(dataDir.c_str()),
                              const_cast<char*>("SDL_VIDEODRIVER=dummy"),
                              const_cast<char*>("SDL_AUDIODRIVER=dummy"),
                              const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"),
                              nullptr};
        execve(limits.program.c_str(), argv, envp);
        // execve returns only when it fails. 125, 126 and 127 tell the parent which step went
        // wrong, and _exit leaves out the exit handlers and buffers copied from the server.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
    int status = 0;
    bool timedOut = false;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            // The second waitpid blocks until the killed child is gone, which leaves no zombie and
            // sets `status`.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string said = ReadAll(out);
    std::string complaint = ReadAll(err);
    fs::remove_all(dir, ec);
    while (!complaint.empty() && complaint.back() == '\n') complaint.pop_back();
    // With soft and hard CPU limits equal, the kernel may end the child with SIGXCPU or SIGKILL,
    // so both count as running out of time.
    if (timedOut ||
        (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))) {
        v.kind = Verdict::Kind::Rejected;
        v.reason = "the replay took longer than " + std::to_string(limits.seconds) + " s to verify";
        return v;
    }
    // A crash rejects the run, so a replay that brings the program down is not tried over and
    // over.
    if (WIFSIGNALED(status)) {
        v.kind = Verdict::Kind::Rejected;
        v.reason = "the verifier stopped on signal " + std::to_string(WTERMSIG(status));
        return v;
    }
    const int code = WEXITSTATUS(status);
    if (code == 125) {
        // No namespace could be had (a container without the right): said once, run on.
        std::call_once(networkWarning, [] {
            std::fprintf(stderr,
                         "keystrike-server: the verifier cannot have a network namespace of its "
                         "own here; run the service as root or allow user namespaces\n");
        });
        v.reason = "the verifier cannot be isolated from the network";
        return v;
    }
    if (code >= 126) {
        v.reason = "the verifier " + limits.program + " cannot be run";
        return v;
    }
    if (code == 2) {
        v.kind = Verdict::Kind::Rejected;
        // Keeps what follows the last ": ", so "verify: run.ksr: bad header" becomes "bad header"
        // and the temporary path stays out of the stored reason.
        const auto colon = complaint.rfind(": ");
        v.reason = "not a replay: " +
                   (colon == std::string::npos ? complaint : complaint.substr(colon + 2));
        return v;
    }
    // With exceptions turned off, text that is not JSON gives a discarded value, which the next
    // check catches.
    const auto j = nlohmann::json::parse(said, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("replayed") ||
        !j["replayed"].contains("waves")) {
        v.kind = Verdict::Kind::Rejected;
        v.reason = "the verifier said nothing readable";
        return v;
    }
    v.wave = j["replayed"]["waves"].get<std::int64_t>();
    if (code == 0) {
        v.kind = Verdict::Kind::Verified;
        return v;
    }
    v.kind = Verdict::Kind::Rejected;
    v.reason = "the replayed battle differs from the recorded one";
    if (j.contains("differences") && j["differences"].is_array()) {
        std::string list;
        for (const auto& d : j["differences"])
            if (d.is_string()) list += (list.empty() ? "" : "; ") + d.get<std::string>();
        if (!list.empty()) v.reason += " (" + list + ")";
    }
    return v;
}

// `stop` is looked at between runs, so a check under way is finished first. leaseSeconds should
// exceed the verifier's time limit: otherwise another worker can claim the run meanwhile, and this
// result is dropped.
void WorkLoop(Store& store, const VerifierLimits& limits, std::int64_t leaseSeconds,
              const std::atomic<bool>& stop, int idleMs) {
    std::int64_t lastSweep = 0;
    while (!stop) {
        std::optional<ClaimedRun> run;
        try {
            run = store.ClaimRun(Now(), leaseSeconds);
            if (Now() - lastSweep > 60) {
                // Set before the delete, so a sweep that fails waits a minute like any other. Hits
                // older than 7200 seconds go, so a rate window longer than two hours could lose
                // its count while still open. A run claimed above is still handled if the sweep
                // throws.
                lastSweep = Now();
                store.ForgetOldHits(lastSweep - 7200);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "keystrike-server: worker: %s\n", e.what());
        }
        if (!run) {
            std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
            continue;
        }
        const auto bytes = Base64Decode(run->replayBase64);
        Verdict v;
        // Rejected at once, as decoding the same text again would fail in the same way.
        if (!bytes) {
            v.kind = Verdict::Kind::Rejected;
            v.reason = "the stored replay is damaged";
        } else {
            v = RunVerifier(limits, *bytes);
        }
        if (v.kind == Verdict::Kind::Unavailable) {
            // Nothing is decided: the run waits for its lease to expire and another try.
            std::fprintf(stderr, "keystrike-server: run %s waits: %s\n", run->id.c_str(),
                         v.reason.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(idleMs * 10));
            continue;
        }
        // The waves must be equal: a claim of 12 is rejected for a replay that reached 14 just as
        // for one that reached 10.
        if (v.kind == Verdict::Kind::Verified && v.wave != run->claimedWave) {
            v.kind = Verdict::Kind::Rejected;
            v.reason = "the replay reached wave " + std::to_string(v.wave) + ", not the claimed " +
                       std::to_string(run->claimedWave);
        }
        try {
            // A false result is ignored, since the worker that took the run over gives the
            // verdict. After an exception, a run still pending is claimed again when its lease
            // ends.
            store.FinishRun(*run, v.kind == Verdict::Kind::Verified, v.wave, v.reason);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "keystrike-server: worker: %s\n", e.what());
        }
    }
}

}  // namespace server
