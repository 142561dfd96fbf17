#include "app/native_runner.hpp"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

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

}  // namespace

int RunNative(GameRun& run) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    RunBackend& backend = run.backend();
    FrameCap cap(backend.refreshRate());
    while (!g_stop && run.Step()) {
        if (!backend.realTime()) continue;  // fixed steps: as fast as the machine goes
        if (backend.vsync() && run.presented()) continue;  // the present waited already
        cap.Wait();
    }
    return run.Finish();
}
