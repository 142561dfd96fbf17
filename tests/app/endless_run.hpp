// A headless run of endless battles played by the built-in player and restarted at every
// game over, as `keystrike --headless --autoplay --endless --after-game-over restart` runs
// them: shared by the memory test and the headless benchmark.
#pragma once

#include <cstdint>
#include <string>

#include "app/options.hpp"

inline AppOptions EndlessRunOptions(std::uint64_t seed, double seconds,
                                    const std::string& dataDir) {
    AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.seedGiven = true;
    o.autoplay = true;
    o.endless = true;
    o.cps = 5;
    o.accuracy = 0.97;
    o.afterGameOver = AfterGameOver::Restart;
    o.seconds = seconds;
    o.dataDir = dataDir;
    return o;
}
