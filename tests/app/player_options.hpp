// The built-in player's options for a test, named where they are set:
//   PlayerOptions({.level = 2, .cps = 12, .accuracy = 1, .typeAhead = true})
// What a test leaves out is as the command line leaves it.
#pragma once

#include <string>
#include <vector>

#include "app/options.hpp"

struct Player {
    int level = 1;
    bool endless = false;
    double cps = 4;  ///< keys per second
    double accuracy = 0.95;
    AfterGameOver afterGameOver = AfterGameOver::Stop;
    std::vector<std::string> weakLetters;
    bool typeAhead = false;
};

/// The options of a run played by `player` (`--autoplay` and its options).
inline AppOptions PlayerOptions(const Player& player) {
    AppOptions o;
    o.autoplay = true;
    o.level = player.level;
    o.endless = player.endless;
    o.cps = player.cps;
    o.accuracy = player.accuracy;
    o.afterGameOver = player.afterGameOver;
    o.weakLetters = player.weakLetters;
    o.typeAhead = player.typeAhead;
    return o;
}
