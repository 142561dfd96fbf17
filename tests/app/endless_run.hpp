// A headless run of endless battles played by the built-in player and restarted at every
// game over, as `keystrike --headless --autoplay --endless --after-game-over restart` runs
// them: shared by the memory test and the headless benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "app/options.hpp"
#include "app/player_options.hpp"

inline AppOptions EndlessRunOptions(std::uint64_t seed, double seconds,
                                    const std::string& dataDir) {
    AppOptions o = PlayerOptions(
        {.endless = true, .cps = 5, .accuracy = 0.97, .afterGameOver = AfterGameOver::Restart});
    o.headless = true;
    o.seed = seed;
    o.seedGiven = true;
    o.seconds = seconds;
    o.dataDir = dataDir;
    return o;
}
