// The files a run writes for whoever started it (--report, --screenshot, --log-file) are
// checked before anything runs, so that a path that cannot take them is refused at once
// instead of after a whole run, or never, when a FIFO would hold the game.
#pragma once

#include <optional>

#include "app/options.hpp"
#include "app/startup_refusal.hpp"

/// A refusal (exit 2) naming the first output option whose path cannot be written.
std::optional<StartupRefusal> CheckOutputPaths(const AppOptions& o);
