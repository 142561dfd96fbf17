// The same floating point in every build: a replay recorded by the GCC build at a fixed seed
// (tests/data/replays/seed7-endless.ksr: two minutes of the endless battle typed at five
// keys a second) verifies in this build, the trace of every ship's position at every step
// included, and this build records the very same battle from the same seed. A build whose
// arithmetic rounds differently anywhere (a contracted multiply-add, fast-math, another
// Box2D) fails here: the clang, -march=native and browser builds run it too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/game_run.hpp"
#include "app/verify.hpp"
#include "battle/battle_setup.hpp"
#include "content/game_statics.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"

TEST(ReplayEveryBuild, ACheckedInReplayVerifiesAndThisBuildPlaysItAlike) {
    platform::Log::SetEcho(false);
    std::ifstream in(std::string(KEYSTRIKE_SOURCE_DIR) + "/tests/data/replays/seed7-endless.ksr",
                     std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Verified v = VerifyReplay(bytes, "");
    ASSERT_NE(v.exitCode, 2) << v.error;
    EXPECT_EQ(v.replayed, v.recorded.outcome);
    for (const std::string& d : replay::Differences(v.recorded.outcome, v.replayed))
        ADD_FAILURE() << d;

    ScratchDir scratch;
    ResetGameStatics();
    AppOptions o;
    o.headless = true;
    o.seed = 7;
    o.seedGiven = true;
    o.autoplay = true;
    o.endless = true;
    o.cps = 5;
    o.seconds = 120;
    o.dataDir = scratch.path().string();
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    ASSERT_TRUE(run) << error;
    while (run->Step()) {
    }
    EXPECT_EQ(run->Finish(), 0);
    run.reset();
    replay::Replay now;
    ASSERT_TRUE(replay::Decode(BattleSetup::LastReplay(), now, error)) << error;
    EXPECT_EQ(now.inputs.seed, v.recorded.inputs.seed);
    EXPECT_EQ(now.events, v.recorded.events);
    EXPECT_EQ(now.outcome, v.recorded.outcome);
    ResetGameStatics();
}
