// The runner of desktop builds: steps the run until it is over, pacing a window to the
// display (the present's vsync when it is real, else a frame cap at the display's refresh
// rate), sleeping while the screen is still, and stopping cleanly on SIGINT or SIGTERM
// (the report is still written). It is this build's RunGame (runner.hpp).
#pragma once

#include "app/game_run.hpp"

/// Longest sleep of a still screen: frame handlers that count time stay within a few frames
/// of the wall clock (and one frame's time is capped at 1/3 s anyway).
inline constexpr double kLongestIdleWait = 0.25;
/// Real seconds the screen must have been still before the runner sleeps: a few physics
/// steps at the current time scale (what moves at the steps leaves the frames between them
/// unchanged), at least kShortestStill, at most kLongestIdleWait.
inline constexpr double kShortestStill = 0.1;
double StillBeforeSleepSeconds(const platform::Engine& engine);
/// Real seconds a still screen may sleep: until the engine's next routine, delayed call or
/// delayed destruction is due at the current time scale, at most kLongestIdleWait.
double IdleWaitSeconds(const platform::Engine& engine);
