// How fast --verify replays a battle: a ten-minute endless battle typed by the built-in
// player at five keys a second is recorded once, then played again headless from its
// replay. The counter is battle seconds replayed per wall second (the goal: 1000 or more).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_run.hpp"
#include "app/player_options.hpp"
#include "app/verify.hpp"
#include "battle/battle_setup.hpp"
#include "platform/log.hpp"
#include "state/process_start.hpp"

namespace {

void VerifyReplaySpeed(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / "keystrike-bench-verify").string();
    std::filesystem::remove_all(dataDir);
    BackToProcessStart();
    AppOptions o = PlayerOptions({.endless = true, .cps = 5});
    o.headless = true;
    o.seed = 7;
    o.seedGiven = true;
    o.seconds = 600;
    o.dataDir = dataDir;
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    if (!run) {
        state.SkipWithError(error.c_str());
        return;
    }
    while (run->Step()) {
    }
    run->Finish();
    const std::string bytes = BattleSetup::LastReplay();
    const double battleSeconds = static_cast<double>(BattleSetup::LastOutcome().steps) * 0.02;
    run.reset();
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Verified v = VerifyReplay(bytes, "");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (v.exitCode != 0) {
            state.SkipWithError("the replay did not verify");
            break;
        }
    }
    std::filesystem::remove_all(dataDir);
    BackToProcessStart();
    state.counters["replayBytes"] = static_cast<double>(bytes.size());
    if (wall > 0)
        state.counters["timesRealTime"] =
            battleSeconds * static_cast<double>(state.iterations()) / wall;
}

}  // namespace

BENCHMARK(VerifyReplaySpeed)->Unit(benchmark::kMillisecond)->Iterations(5);
