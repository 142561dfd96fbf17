// --verify FILE: the battle of a replay played again headless, as fast as it goes, and its
// outcome set beside the one recorded.
#pragma once

#include <string>

#include "app/options.hpp"
#include "state/replay.hpp"

/// What verifying found.
struct Verified {
    /// 0: the replayed outcome is the recorded one; 1: it is not; 2: the bytes are no
    /// replay that can be played here (`error` says why).
    int exitCode = 2;
    std::string error;
    replay::Replay recorded;
    replay::Outcome replayed;
};

/// Plays the replay in `bytes` headless; `dataDir` is where a player's word list it names
/// is looked for (read only; nothing is written anywhere).
Verified VerifyReplay(const std::string& bytes, const std::string& dataDir);

/// Reads options.verifyPath, verifies it and prints the outcome as one JSON object on
/// stdout (with the differences when it does not match). Returns the exit code.
int VerifyAndReport(const AppOptions& options);
