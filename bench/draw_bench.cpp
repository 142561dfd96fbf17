// How long drawing a busy battle takes, per renderer: 100 ships and 100 shells, drawn into
// SDL's offscreen software renderer (the renderer of headless screenshots, and the one a
// machine without a GPU gets). The engine's frame runs outside the timing.
#if defined(KEYSTRIKE_HAVE_SDL)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "busy_battle.hpp"
#include "platform/sdl/backend.hpp"

using namespace platform;

namespace {

void DrawBusyBattle(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine engine({"", 11, {std::string(KEYSTRIKE_BUILD_DIR)}});
    sdl::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.offscreen = true;
    options.audio = false;
    std::string error;
    auto backend = sdl::Backend::Open(options, engine, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    BusyBattle battle(engine, 100, 100);
    for (int i = 0; i < 120; ++i) {
        engine.Frame(1.0 / 60);
        battle.TopUp();
        backend->Draw();
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine.Frame(1.0 / 60);
        battle.TopUp();
        state.ResumeTiming();
        backend->Draw();
    }
    state.SetLabel(backend->rendererName() + " (offscreen)");
    state.counters["textRasters"] = static_cast<double>(backend->textRasterCount());
    state.counters["pictureRasters"] = static_cast<double>(backend->pictureRasterCount());
    backend.reset();
}

}  // namespace

BENCHMARK(DrawBusyBattle)->Unit(benchmark::kMicrosecond);
#endif
