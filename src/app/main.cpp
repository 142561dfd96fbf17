// Entry point: the command line, the backend (a window, or none), the frame loop, the
// built-in player and the run report.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <random>

#include "app/autoplay.hpp"
#include "app/options.hpp"
#include "app/report.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

#if defined(KEYSTRIKE_HAVE_SDL)
#include "platform/sdl/backend.hpp"
#endif

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    AppOptions o;
    if (auto exitCode = ParseOptions(argc, argv, o)) return *exitCode;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (!o.seedGiven) o.seed = (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    platform::Engine engine({ResolveDataDir(o.dataDir), o.seed, platform::Resources::DefaultRoots(argv[0])});
    scenes::RegisterScenes(engine);
    RunReport report;
    report.Attach(engine);

    const bool drawing = !o.headless || !o.screenshotPath.empty();
#if defined(KEYSTRIKE_HAVE_SDL)
    std::unique_ptr<platform::sdl::Backend> backend;
    if (drawing) {
        platform::sdl::WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.fullscreen = o.fullscreen;
        w.offscreen = o.headless;
        w.audio = !o.headless;
        std::string error;
        backend = platform::sdl::Backend::Open(w, engine, error);
        if (!backend) {
            std::fprintf(stderr, "keystrike: %s\n", error.c_str());
            return 1;
        }
    }
#else
    if (drawing) {
        std::fprintf(stderr, "keystrike: this build has no window; run it with --headless\n");
        return 1;
    }
#endif

    Autoplayer* autoplayer = nullptr;
    if (o.autoplay) autoplayer = &AddAutoplayer(engine, o);
    engine.LoadScene(scenes::kStartup);

    const auto wallStart = std::chrono::steady_clock::now();
    auto last = wallStart;
    bool screenshotTaken = o.screenshotPath.empty();
    int exitCode = 0;
    while (!g_stop) {
#if defined(KEYSTRIKE_HAVE_SDL)
        if (backend && !o.headless && !backend->PumpEvents()) break;
#endif
        double dt = 1.0 / 60;
        if (!o.headless) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.Frame(dt);
        double drawMicros = -1;
#if defined(KEYSTRIKE_HAVE_SDL)
        if (backend && !o.headless) {
            backend->Draw();
            drawMicros = backend->lastDrawMicros();
        }
        if (!screenshotTaken && engine.time().time + 1e-9 >= o.screenshotAt) {
            screenshotTaken = true;
            backend->Draw();
            std::string error;
            if (!backend->SaveScreenshot(o.screenshotPath, error)) {
                std::fprintf(stderr, "keystrike: %s\n", error.c_str());
                exitCode = 1;
            }
            if (o.headless && !o.seconds && !o.autoplay) break;
        }
#endif
        report.AddFrame(engine.lastFrameMicros(), drawMicros);
        if (o.seconds && engine.time().time >= *o.seconds) break;
        if (autoplayer && autoplayer->finished()) break;
#if defined(KEYSTRIKE_HAVE_SDL)
        if (backend && !o.headless) backend->WaitForNextFrame();
#endif
    }

#if defined(KEYSTRIKE_HAVE_SDL)
    if (!screenshotTaken) {
        std::fprintf(stderr, "keystrike: the run ended at %.2f s of game time, before the screenshot at %.2f s\n",
                     engine.time().time, o.screenshotAt);
        exitCode = 1;
    }
#endif
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!o.reportPath.empty() && !report.Write(o.reportPath, engine, o.seed, o.headless, wall)) exitCode = 1;
    return exitCode;
}
