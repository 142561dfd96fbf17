// The runner steps a GameRun to its end. Each build has one: `native_runner.cpp` on the
// desktop (paces a window to the display, stops cleanly on SIGINT or SIGTERM) and
// `browser_runner.cpp` in the browser (the page's animation frames step the run).
#pragma once

#include "app/game_run.hpp"

/// Runs to the end and returns the exit code of GameRun::Finish. In the browser it never
/// returns: main's stack is left as it is (the run stays alive) and the run goes on from
/// the page's animation frames until Step says it is over; Finish then runs there.
int RunGame(GameRun& run);
