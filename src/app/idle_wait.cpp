/*
 * Converts the engine's game-time intervals into real seconds by dividing by the time scale,
 * within fixed bounds.
 */
#include "app/idle_wait.hpp"

#include <algorithm>
#include <cmath>

double StillBeforeSleepSeconds(const platform::Engine& engine) {
    const platform::Time& t = engine.time();
    if (t.timeScale <= 0) return kShortestStill;
    return std::clamp(2.5 * t.fixedDeltaTime / t.timeScale, kShortestStill, kLongestIdleWait);
}

double IdleWaitSeconds(const platform::Engine& engine) {
    const double due = engine.NextDueTime();
    const double scale = engine.time().timeScale;
    if (!std::isfinite(due) || scale <= 0) return kLongestIdleWait;
    // At scale 2, a timer due in 0.3 game seconds allows 0.15.
    return std::clamp((due - engine.time().time) / scale, 0.0, kLongestIdleWait);
}
