// The runner of desktop builds: steps the run until it is over, pacing a window to the
// display (the present's vsync when it is real, else a frame cap at the display's refresh
// rate), sleeping while the screen is still, and stopping cleanly on SIGINT or SIGTERM
// (the report is still written). It is this build's RunGame (runner.hpp).
#pragma once

#include "app/game_run.hpp"
#include "app/idle_wait.hpp"
