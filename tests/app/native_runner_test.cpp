// When the native runner may sleep: only after the screen has been still for a few physics
// steps at the current time scale, and never past the next timer.
#include "app/native_runner.hpp"

#include <gtest/gtest.h>

using platform::Engine;

TEST(NativeRunner, StillScreenSleepsOnlyAfterAFewPhysicsStepsAndUntilTheNextTimer) {
    Engine engine(Engine::Options{"", 1, {}});
    EXPECT_DOUBLE_EQ(StillBeforeSleepSeconds(engine), kShortestStill);
    engine.time().timeScale = 0.2f;  // the pause: the world still moves, five times slower
    EXPECT_NEAR(StillBeforeSleepSeconds(engine), 0.25, 1e-6);
    engine.time().timeScale = 0;
    EXPECT_DOUBLE_EQ(StillBeforeSleepSeconds(engine), kShortestStill);
    engine.time().timeScale = 1;

    EXPECT_DOUBLE_EQ(IdleWaitSeconds(engine), kLongestIdleWait);  // nothing waits
    auto& owner = engine.CreateObject("Timer");
    engine.StartRoutine(owner, 0.1f, [] {});
    EXPECT_NEAR(IdleWaitSeconds(engine), 0.1, 1e-6);
    engine.time().timeScale = 0.5f;  // game time runs slower: the timer is further away
    EXPECT_NEAR(IdleWaitSeconds(engine), 0.2, 1e-6);
    engine.Destroy(owner, 0.05f);  // a delayed destruction is a timer too
    EXPECT_NEAR(IdleWaitSeconds(engine), 0.1, 1e-6);
}
