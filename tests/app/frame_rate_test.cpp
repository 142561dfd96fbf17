// A seeded battle plays the same at any headless frame rate: the same ship words in the same
// order, and the same hits, coins and waves in the report.
// A run of S seconds is S × N frames at N fps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "app/player_options.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "state/process_start.hpp"

namespace {

struct Played {
    std::vector<std::string> words;  // each ship's whole word, in order of appearance
    nlohmann::json battles;
    std::vector<double> typingSeconds;
};

Played PlayAt(int fps, const std::string& dataDir, const std::string& reportPath) {
    BackToProcessStart();
    AppOptions o = PlayerOptions({.level = 2, .cps = 6, .accuracy = 0.9});
    o.headless = true;
    o.fps = fps;
    o.seed = 11;
    o.seedGiven = true;
    o.seconds = 400;
    o.dataDir = dataDir;
    o.reportPath = reportPath;
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    EXPECT_TRUE(run) << error;
    Played played;
    if (!run) return played;
    // A ship is new when it was not registered after the previous frame (an address can
    // come back for a later ship).
    std::vector<const Wordship*> before, now;
    while (run->Step()) {
        now.clear();
        for (const auto& ref : WordshipsManager::words) {
            const Wordship* ship = ref.get();
            if (!ship) continue;
            now.push_back(ship);
            if (std::find(before.begin(), before.end(), ship) == before.end())
                played.words.push_back(ship->word);  // no letter hit yet
        }
        before.swap(now);
    }
    EXPECT_EQ(run->Finish(), 0);
    run.reset();
    std::ifstream in(reportPath);
    played.battles = nlohmann::json::parse(in, nullptr, false)["battles"];
    // Typing time is measured between key presses, which come at frame boundaries: those
    // figures are compared apart, with a frame's tolerance per word.
    for (auto& b : played.battles) {
        auto& t = b["typing"];
        played.typingSeconds.push_back(t["typingSeconds"].get<double>());
        t.erase("typingSeconds");
        t.erase("wpm");
        for (auto& letter : t["perLetter"]) letter.erase("meanSecondsSincePreviousKey");
    }
    BackToProcessStart();
    return played;
}

}  // namespace

TEST(FrameRate, SeededBattlePlaysTheSameAt30_60And144Fps) {
    platform::Log::SetEcho(false);
    ScratchDir scratch;
    const Played at60 =
        PlayAt(60, (scratch.path() / "d60").string(), (scratch.path() / "60.json").string());
    ASSERT_GT(at60.words.size(), 20u);
    ASSERT_EQ(at60.battles.size(), 1u);
    EXPECT_GT(at60.battles[0]["hits"].get<int>(), 50);
    EXPECT_GT(at60.battles[0]["misses"].get<int>(), 0);  // the player's mistakes are part of it
    EXPECT_TRUE(at60.battles[0]["gameOver"].get<bool>());
    EXPECT_GT(at60.battles[0]["coinsBanked"].get<int>(), 0);
    for (int fps : {30, 144}) {
        const std::string name = std::to_string(fps);
        const Played other = PlayAt(fps, (scratch.path() / ("d" + name)).string(),
                                    (scratch.path() / (name + ".json")).string());
        EXPECT_EQ(other.words, at60.words) << fps << " fps";
        EXPECT_EQ(other.battles, at60.battles) << fps << " fps";
        ASSERT_EQ(other.typingSeconds.size(), at60.typingSeconds.size());
        for (std::size_t i = 0; i < other.typingSeconds.size(); ++i)
            EXPECT_NEAR(other.typingSeconds[i], at60.typingSeconds[i], 0.03 * at60.typingSeconds[i])
                << fps << " fps";
    }
}

// Time adds up one frame at a time, so it may fall a hair short of the second the run ends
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
