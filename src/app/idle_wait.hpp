// When a runner may sleep instead of drawing: once the screen has been still for a few
// physics steps, until input arrives or the engine's next timer is due. Both runners, the
// desktop's and the browser's, sleep by these rules.
#pragma once

#include "platform/engine.hpp"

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
