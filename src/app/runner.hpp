// The runner steps a GameRun to its end. Each build has one: `native_runner.cpp` on the
// desktop (paces a window to the display, stops cleanly on SIGINT or SIGTERM) and
// `browser_runner.cpp` in the browser (the page's animation frames step the run).
#pragma once

#include <functional>
#include <memory>

#include "app/game_run.hpp"

/// Opens the run with `open` (nullptr: it could not be, and `open` has said why) and runs
/// it to the end; returns the exit code of GameRun::Finish, or 1 when it did not open. In
/// the browser it returns at once: the run opens in a task of its own, so that the page
/// is not blocked by the command line and the run's start together, and goes on from the
/// page's animation frames until Step says it is over; Finish then runs there.
int RunGame(std::function<std::unique_ptr<GameRun>()> open);
