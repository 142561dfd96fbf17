// How long drawing a busy battle takes, per renderer: 100 ships and 100 shells, drawn into
// SDL's offscreen software renderer (the renderer of headless screenshots, and the one a
// machine without a GPU gets). The engine's frame runs outside the timing. And a battle as
// it is played (the endless battle, the built-in player at five keys a second, the camera
// shaking at every hit), drawn the way a window is: only where the frame changed.
#if defined(KEYSTRIKE_HAVE_SDL)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay.hpp"
#include "app/player_options.hpp"
#include "busy_battle.hpp"
#include "platform/sdl/backend.hpp"
#include "state/arg.hpp"

using namespace platform;

namespace {

// A phone-sized offscreen output with SDL's software renderer, silent; nullptr (the
// benchmark skipped) when it cannot be opened.
std::unique_ptr<sdl::Backend> OpenOffscreen(Engine& engine, benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sdl::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.offscreen = true;
    options.audio = false;
    std::string error;
    auto backend = sdl::Backend::Open(options, engine, error);
    if (!backend) state.SkipWithError(error.c_str());
    return backend;
}

void DrawBusyBattle(benchmark::State& state) {
    Engine engine({"", 11, {std::string(KEYSTRIKE_BUILD_DIR)}});
    auto backend = OpenOffscreen(engine, state);
    if (!backend) return;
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

void DrawPlayedBattle(benchmark::State& state) {
    Log::SetEcho(false);
    BackToProcessStart();
    // The player's progress goes to a folder of its own, removed afterwards.
    std::string folder =
        (std::filesystem::temp_directory_path() / "keystrike-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    struct Remove {
        std::string path;
        ~Remove() { std::filesystem::remove_all(path); }
    } remove{folder};
    Engine engine({folder, 7, {std::string(KEYSTRIKE_BUILD_DIR)}});
    Arg::prefs = &engine.prefs();
    auto backend = OpenOffscreen(engine, state);
    if (!backend) return;
    scenes::RegisterScenes(engine);
    AddAutoplayer(engine, PlayerOptions({.endless = true, .cps = 5}));
    engine.LoadScene(scenes::kStartup);
    for (int i = 0; i < 60 * 30 && engine.sceneName() != scenes::kMainScene; ++i) {
        engine.Frame(1.0 / 60);
        backend->Draw();
    }
    if (engine.sceneName() != scenes::kMainScene) {
        state.SkipWithError("the built-in player did not reach the battle");
        return;
    }
    for (int i = 0; i < 60 * 5; ++i) {  // the first ships on their way
        engine.Frame(1.0 / 60);
        backend->Draw();
    }
    const auto drawn = backend->framesDrawn(), inPart = backend->framesDrawnInPart();
    for (auto _ : state) {
        state.PauseTiming();
        engine.Frame(1.0 / 60);
        state.ResumeTiming();
        backend->Draw();
    }
    state.SetLabel(backend->rendererName() + " (offscreen, drawn where changed)");
    state.counters["drawnInPart"] = static_cast<double>(backend->framesDrawnInPart() - inPart) /
                                    std::max<double>(1, double(backend->framesDrawn() - drawn));
    backend.reset();
    BackToProcessStart();
}

}  // namespace

BENCHMARK(DrawBusyBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawPlayedBattle)->Unit(benchmark::kMicrosecond)->Iterations(1800);
#endif
