// How long the engine's frame takes in a busy battle: N ships descending and N shells in
// flight, with their rules, physics, routines and the UI model (one frame of 1/60 s, so
// about one physics step). Run by hand: build/ci/keystrike_bench (docs/performance.md).
#include <benchmark/benchmark.h>

#include "busy_battle.hpp"

using namespace platform;

namespace {

void UpdateAndPhysics(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine({"", 11, {}});
    BusyBattle battle(engine, n, n);
    for (int i = 0; i < 120; ++i) {  // settle: every object started, caches warm
        engine.Frame(1.0 / 60);
        battle.TopUp();
    }
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        state.PauseTiming();
        battle.TopUp();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(UpdateAndPhysics)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK_MAIN();
