// Plays a replay: the battle it records starts with the inputs of its header, and its
// events reach the battle at the step boundaries they were made at, as the player's own
// did. While it plays the player's keys and taps are ignored; Escape calls `leave`. Once
// the battle is over the game takes input again (its game-over panel works as ever).
#pragma once

#include <functional>
#include <string>

#include "state/replay.hpp"

namespace platform {
class Engine;
}

namespace replay_feed {

/// Checks that the replay can be played here: its built-in list exists, or the player's
/// list it names is in `dataDir` with the same words. False with one sentence in `error`.
bool Prepare(const replay::Replay& replay, const std::string& dataDir,
             std::vector<std::string>& words, std::string& error);

/// Asks for the battle scene with the replay's inputs and hands its events in at their
/// steps. `words` from Prepare. `leave` runs when the player presses Escape, once (it
/// must not call Stop); the game takes every input again after it.
void Play(platform::Engine& engine, const replay::Replay& replay, std::vector<std::string> words,
          std::function<void()> leave);

/// Plays the battle that just finished again (the game-over panel's "Watch replay");
/// Escape leaves for the menu. False, with one log line, when there is none to play.
bool WatchLast(platform::Engine& engine);

/// The replay plays, or its battle is over and the game takes input again.
bool Playing();

/// Lets go of the engine's hooks (a run's end, tests).
void Stop(platform::Engine& engine);

}  // namespace replay_feed
