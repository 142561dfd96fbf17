// How fast the whole game runs headless: 600 game seconds of endless battles played by the
// built-in player (restarted at every game over), as `keystrike --headless --autoplay
// --endless` runs them. The counter is game seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/endless_run.hpp"
#include "app/game_run.hpp"
#include "platform/log.hpp"
#include "state/process_start.hpp"

namespace {

void HeadlessEndless(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const double gameSeconds = 600;
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / "keystrike-bench-data").string();
    double wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dataDir);
        BackToProcessStart();
        std::string error;
        auto run = GameRun::Open(EndlessRunOptions(9, gameSeconds, dataDir),
                                 std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
        if (!run) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (run->Step()) {
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        run->Finish();
        run.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dataDir);
    BackToProcessStart();
    if (wall > 0)
        state.counters["timesRealTime"] =
            gameSeconds * static_cast<double>(state.iterations()) / wall;
}

}  // namespace

BENCHMARK(HeadlessEndless)->Unit(benchmark::kMillisecond)->Iterations(3);
