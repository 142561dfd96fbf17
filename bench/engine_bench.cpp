// How long one frame of the engine takes in a busy battle: many ships descending, shells
// in flight, physics, routines and the UI model. Run by hand: build/ci/keystrike_bench.
#include <benchmark/benchmark.h>

#include "battle/wordships_manager.hpp"
#include "content/battle_templates.hpp"
#include "content/game_statics.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"

using namespace platform;

namespace {

void BusyBattle(benchmark::State& state) {
    const int ships = static_cast<int>(state.range(0));
    Log::SetEcho(false);
    ResetGameStatics();
    Engine engine({"", 11, {}});
    scenes::RegisterScenes(engine);
    engine.LoadScene(scenes::kMainScene);
    engine.Frame(1.0 / 60);
    const Template ship = battle_templates::Wordship();
    Random& rng = engine.random();
    auto refill = [&] {
        while (static_cast<int>(WordshipsManager::words.size()) < ships)
            engine.Instantiate(ship, {rng.Range(-2.5f, 2.5f), rng.Range(3, 6), 0});
    };
    refill();
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        state.PauseTiming();
        refill();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
    ResetGameStatics();
}

}  // namespace

BENCHMARK(BusyBattle)->Arg(10)->Arg(40)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
