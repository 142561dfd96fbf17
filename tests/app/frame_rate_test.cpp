// A seeded battle is a function of its steps: at 30, 60 and 144 headless frames per second
// the same ship words come in the same order, the report is the same, typing figures
// included, and so is every ship's position at every step to the last bit, whether the
// battle ends by itself or is cut off by --seconds.
// A run of S seconds is S × N frames at N fps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "app/player_options.hpp"
#include "battle/battle_setup.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "state/process_start.hpp"

namespace {

struct Battle {
    std::uint64_t seed;
    int level;  // 0: endless
    double cps;
    double accuracy;
    double seconds;
};

struct Played {
    std::vector<std::string> words;  // each ship's whole word, in order of appearance
    nlohmann::json battles;
    replay::Outcome outcome;  // with the trace of every ship's position at every step
};

Played PlayAt(const Battle& b, int fps, const std::string& dataDir, const std::string& reportPath) {
    BackToProcessStart();
    AppOptions o = PlayerOptions({.level = b.level > 0 ? b.level : 1,
                                  .endless = b.level == 0,
                                  .cps = b.cps,
                                  .accuracy = b.accuracy});
    o.headless = true;
    o.fps = fps;
    o.seed = b.seed;
    o.seedGiven = true;
    o.seconds = b.seconds;
    o.dataDir = dataDir;
    o.reportPath = reportPath;
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    EXPECT_TRUE(run) << error;
    Played played;
    if (!run) return played;
    // A ship is new when it was not registered at the previous step boundary (an address
    // can come back for a later ship). Ships are looked for between steps, since one frame
    // may hold several steps.
    std::vector<const Wordship*> before, now;
    std::uint64_t lookedAt = ~std::uint64_t{0};
    platform::Engine& engine = run->engine();
    engine.onBoundary = [&] {
        if (engine.time().fixedStepCount == lookedAt) return;
        lookedAt = engine.time().fixedStepCount;
        now.clear();
        for (const auto& ref : WordshipsManager::words) {
            const Wordship* ship = ref.get();
            if (!ship) continue;
            now.push_back(ship);
            if (std::find(before.begin(), before.end(), ship) == before.end())
                played.words.push_back(ship->word);  // no letter hit yet
        }
        before.swap(now);
    };
    while (run->Step()) {
    }
    EXPECT_EQ(run->Finish(), 0);
    played.outcome = BattleSetup::LastOutcome();
    run.reset();
    std::ifstream in(reportPath);
    played.battles = nlohmann::json::parse(in, nullptr, false)["battles"];
    BackToProcessStart();
    return played;
}

}  // namespace

TEST(FrameRate, SeededBattlesPlayTheSameAt30_60And144Fps) {
    platform::Log::SetEcho(false);
    ScratchDir scratch;
    // The endless run cut off at 600 s, then level battles of every level: some end by
    // themselves, some are cut off mid-wave by --seconds.
    std::vector<Battle> battles{{7, 0, 5, 0.95, 600}};
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
        battles.push_back(
            {seed, static_cast<int>(1 + seed % 6), 3.0 + static_cast<double>(seed % 4),
             0.85 + 0.01 * static_cast<double>(seed % 10), seed % 3 == 0 ? 73.3 : 400});
    int endedByThemselves = 0;
    for (const Battle& b : battles) {
        SCOPED_TRACE("seed " + std::to_string(b.seed) + " level " + std::to_string(b.level));
        auto play = [&](int fps) {
            const std::string name = std::to_string(b.seed) + "-" + std::to_string(fps);
            return PlayAt(b, fps, (scratch.path() / ("d" + name)).string(),
                          (scratch.path() / (name + ".json")).string());
        };
        const Played at60 = play(60);
        ASSERT_GT(at60.words.size(), 3u);
        ASSERT_EQ(at60.battles.size(), 1u);
        EXPECT_GT(at60.battles[0]["hits"].get<int>(), 10);
        if (at60.battles[0]["gameOver"].get<bool>()) ++endedByThemselves;
        for (int fps : {30, 144}) {
            const Played other = play(fps);
            EXPECT_EQ(other.words, at60.words) << fps << " fps";
            EXPECT_EQ(other.battles, at60.battles) << fps << " fps";
            EXPECT_EQ(other.outcome, at60.outcome) << fps << " fps";
        }
    }
    // Both ends are met: battles over by themselves and battles cut off.
    EXPECT_GT(endedByThemselves, 0);
    EXPECT_LT(endedByThemselves, static_cast<int>(battles.size()));
}

// Time adds up one step at a time, so it may fall a hair short of the second the run ends
// at: that frame is the last one all the same, at any rate.
TEST(FrameRate, ARunOfSomeSecondsPlaysThatManyFrames) {
    platform::Log::SetEcho(false);
    ScratchDir scratch;
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        BackToProcessStart();
        AppOptions o;
        o.headless = true;
        o.fps = fps;
        o.seconds = 3;
        o.dataDir = (scratch.path() / std::to_string(fps)).string();
        std::string error;
        auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
        ASSERT_TRUE(run) << error;
        int frames = 1;
        while (run->Step()) ++frames;
        EXPECT_EQ(frames, 3 * fps);
        EXPECT_EQ(run->Finish(), 0);
    }
    BackToProcessStart();
}
