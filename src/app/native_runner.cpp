#include "app/native_runner.hpp"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include "app/runner.hpp"
#include "app/screen_probe_file.hpp"
#include "platform/output_file.hpp"

namespace {

volatile std::sig_atomic_t g_stop = 0;
pthread_t g_mainThread;

// The first SIGINT or SIGTERM ends the run at the next frame (the report and the last saves
// still written); a second ends the process at once. No system call is restarted after
// them, so a write to a device that waits (a terminal nobody reads) gives up too. The
// signal may reach any thread (the audio's, the display's): it is passed on to the main
// thread, whose wait it must end.
void OnSignal(int signal) {
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        pthread_kill(g_mainThread, signal);
        return;
    }
    if (g_stop) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_stop = 1;
    platform::InterruptOutputWrite();
}

void CatchStopSignals() {
    g_mainThread = pthread_self();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

using Clock = std::chrono::steady_clock;

// Keeps a window at most `fps` frames per second when the present does not wait for the
// display. A frame that comes late restarts the count instead of rushing to catch up.
class FrameCap {
public:
    explicit FrameCap(double fps)
        : period_(
              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / fps))) {
    }

    void Wait() {
        const Clock::time_point now = Clock::now();
        if (next_ == Clock::time_point{}) next_ = now;
        next_ += period_;
        if (now < next_)
            std::this_thread::sleep_until(next_);
        else if (now - next_ > period_)
            next_ = now;
    }

private:
    Clock::duration period_;
    Clock::time_point next_{};
};

// Whether the present really waits for the display. A renderer can promise vsync and not
// keep it (a software GL, a virtual display), so the promise is checked on the intervals
// between consecutive presents: when most of the first ones are much shorter than the
// display's period, the frame cap takes over for the rest of the run.
class VsyncCheck {
public:
    VsyncCheck(bool promised, double fps)
        : real_(promised),
          half_(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(0.5 / fps))) {}

    bool real() const { return real_; }

    void Step(bool presented) {
        const Clock::time_point now = Clock::now();
        if (real_ && presented && lastPresent_ != Clock::time_point{} && samples_ < kSamples) {
            ++samples_;
            if (now - lastPresent_ < half_) ++fast_;
            if (samples_ == kSamples && fast_ * 2 > kSamples) real_ = false;
        }
        lastPresent_ = presented ? now : Clock::time_point{};
    }

private:
    static constexpr int kSamples = 20;
    bool real_;
    Clock::duration half_;
    Clock::time_point lastPresent_{};
    int samples_ = 0, fast_ = 0;
};

}  // namespace

int RunGame(GameRun& run) {
    CatchStopSignals();
    RunBackend& backend = run.backend();
    const double fps = backend.refreshRate();
    FrameCap cap(fps);
    VsyncCheck vsync(backend.vsync(), fps);
    Clock::time_point lastChange = Clock::now();
    const auto probe = ScreenProbeFile::FromEnvironment();
    while (!g_stop && run.Step()) {
        if (probe && run.presented()) probe->Write(run.engine(), backend);
        if (!backend.realTime()) continue;  // fixed steps: as fast as the machine goes
        vsync.Step(run.presented());
        const Clock::time_point now = Clock::now();
        if (run.presented()) {
            lastChange = now;
            if (!vsync.real()) cap.Wait();  // with vsync the present waited already
            continue;
        }
        // Nothing on the screen changed. Once it has been still for a few physics steps
        // (things that move at the steps leave frames between them unchanged), sleep until
        // input arrives or the next timer is due instead of drawing the same picture again.
        const double still = std::chrono::duration<double>(now - lastChange).count();
        const double idle = IdleWaitSeconds(run.engine());
        if (still >= StillBeforeSleepSeconds(run.engine()) && idle > 1.5 / fps)
            backend.WaitForInput(idle);
        else
            cap.Wait();
    }
    return run.Finish();
}
