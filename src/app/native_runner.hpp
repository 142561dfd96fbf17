// The runner of desktop builds: steps the run until it is over, pacing a window to the
// display (the present's vsync, else a frame cap at the display's rate), and stops cleanly
// on SIGINT or SIGTERM (the report is still written).
#pragma once

#include "app/game_run.hpp"

/// Runs to the end and returns the exit code of GameRun::Finish.
int RunNative(GameRun& run);
