// The same floating point in every build: a replay recorded by the GCC build at a fixed seed
// (tests/data/replays/seed7-endless.ksr: two minutes of the endless battle typed at five
// keys a second) verifies in this build, the trace of every ship's position at every step
// included, and this build records the very same battle from the same seed. A build whose
// arithmetic rounds differently anywhere (a contracted multiply-add, fast-math, another
// Box2D) fails here: the clang, -march=native and browser builds run it too.
// A change to the rules changes the battle: the GCC build records it again with
//   keystrike --headless --seed 7 --endless --autoplay --cps 5 --seconds 120
//     --data-dir <an empty folder> --record tests/data/replays/seed7-endless.ksr
// (it then ends on wave 5 with 3 lives, 31 ships destroyed, 210 hits, 5 misses, 104 coins).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/game_run.hpp"
#include "app/player_options.hpp"
#include "app/verify.hpp"
#include "battle/battle_setup.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "state/process_start.hpp"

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
    BackToProcessStart();
    AppOptions o = PlayerOptions({.endless = true, .cps = 5});
    o.headless = true;
    o.seed = 7;
    o.seedGiven = true;
    o.seconds = 120;
    o.dataDir = scratch.path().string();
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    ASSERT_TRUE(run) << error;
    while (run->Step()) {
    }
    EXPECT_EQ(run->Finish(), 0);
    // The replay is the run's: read before the run and its session end.
    const std::string recorded = BattleSetup::LastReplay();
    run.reset();
    replay::Replay now;
    ASSERT_TRUE(replay::Decode(recorded, now, error)) << error;
    EXPECT_EQ(now.inputs.seed, v.recorded.inputs.seed);
    EXPECT_EQ(now.events, v.recorded.events);
    EXPECT_EQ(now.outcome, v.recorded.outcome);
    BackToProcessStart();
}
