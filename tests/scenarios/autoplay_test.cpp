// Whole runs of the game, headless, from the start-up scene through the menu into a
// battle, played by the built-in player through the on-screen keys.
#include "app/autoplay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/player_options.hpp"
#include "audio/sound_manager.hpp"
#include "autoplay_fixture.hpp"
#include "battle/camera_shake.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/wordships_manager.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

// One check per frame of the battle, at the moment the game-over panel appears.
struct GameOverMoment {
    bool seen = false;
    std::string message;
    int waveNum = 0;
};

}  // namespace

TEST_F(AutoplayTest, FastAccuratePlayerWinsTheFiniteLevel) {
    Start(PlayerOptions({.level = 1, .cps = 12, .accuracy = 1}));
    GameOverMoment over;
    const std::int32_t coinsBefore = 0;
    for (int i = 0; i < 60 * 600 && !player->finished(); ++i) {
        Frame();
        if (!over.seen && engine->sceneName() == scenes::kMainScene && Visible("LosePanel") &&
            engine->time().time > 6) {
            over = {true, Text("MessageText"), Arg::battle.waveNum};
        }
    }
    ASSERT_TRUE(over.seen);
    // The panel comes at once when wave 5 is completed, before the next wave would open.
    EXPECT_EQ(over.message, "Wave completed!");
    EXPECT_EQ(over.waveNum, 5);
    EXPECT_EQ(Arg::battle.waveNum, 5);  // and no wave 6 ever opens
    EXPECT_EQ(Arg::storage.waveRecord, 5);
    // The best wave once as the battle ended on wave 5, and once on the level's own board.
    EXPECT_EQ(engine->services().scoresSubmitted, 2);
    ASSERT_EQ(engine->services().Entries(Arg::waveLeaderboard + "-level1").size(), 1u);
    EXPECT_EQ(engine->services().Entries(Arg::waveLeaderboard + "-level1").front().score, 5);
    // A win: its title and first line say so, and the next level is offered.
    EXPECT_EQ(Text("Title"), "Victory!");
    EXPECT_EQ(Text("Text0"), "Level 1 cleared!");
    EXPECT_NE(Visible("NextLevelButton"), nullptr);
    // The record leaves one row on the local leaderboard: the best.
    auto entries = engine->services().Entries(Arg::waveLeaderboard);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().score, 5);

    ASSERT_EQ(BattleLog::battles().size(), 1u);
    const BattleRecord& b = BattleLog::battles()[0];
    EXPECT_TRUE(b.gameOver);
    EXPECT_TRUE(b.won);
    EXPECT_EQ(b.livesLost, 0);
    EXPECT_EQ(b.misses, 0);
    EXPECT_GT(b.shipsDestroyed, 30);
    // The HUD, the panel and the save agree on the coins.
    EXPECT_EQ(b.coinsOnHud, b.coinsInLevelAtGameOver);
    EXPECT_EQ(Text("Text2"), "Earned: " + std::to_string(b.coinsInLevelAtGameOver) + "$");
    EXPECT_EQ(Arg::storage.coins, coinsBefore + b.coinsInLevelAtGameOver);
    Prefs prefs(dir.str());
    const std::string save = prefs.GetString("save");
    EXPECT_NE(save.find("\"coins\":" + std::to_string(Arg::storage.coins)), std::string::npos);
    // The cleared mark lives under its own key: the save record keeps exactly its ten.
    const auto record = nlohmann::json::parse(save, nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.size(), 10u);

    // A new process shows level 1 cleared on its button, and only level 1.
    engine.reset();
    BackToProcessStart();
    engine = std::make_unique<Engine>(Engine::Options{dir.str(), 22, {KEYSTRIKE_BUILD_DIR}});
    scenes::RegisterScenes(*engine);
    engine->LoadScene(scenes::kStartup);
    for (int i = 0; i < 60 * 6 && engine->sceneName() != scenes::kMenu; ++i) Frame();
    Frame();
    ASSERT_NE(Visible("PlayTabButton"), nullptr);
    Visible("PlayTabButton")->GetComponent<Button>()->Press();
    Frame();
    auto markOf = [&](const std::string& level) {
        for (GameObject* obj : engine->Objects())
            if (obj->name() == "ClearedMark" &&
                obj->transform().parent()->gameObject().name() == level)
                return obj->activeInHierarchy();
        ADD_FAILURE() << "no mark on " << level;
        return false;
    };
    EXPECT_TRUE(markOf("Level1"));
    EXPECT_FALSE(markOf("Level2"));
}

// A fast typist who starts each word as soon as the last one is fired wastes no key.
TEST_F(AutoplayTest, TypeAheadPlayerWastesNoKeyThroughAWholeLevel) {
    Start(PlayerOptions({.level = 2, .cps = 12, .accuracy = 1, .typeAhead = true}));
    for (int i = 0; i < 60 * 600 && !player->finished(); ++i) Frame();
    ASSERT_TRUE(player->finished());
    ASSERT_EQ(BattleLog::battles().size(), 1u);
    const BattleRecord& b = BattleLog::battles()[0];
    EXPECT_TRUE(b.won);
    EXPECT_GT(b.hits, 200);
    EXPECT_EQ(b.misses, 0);
    EXPECT_EQ(b.misfires, 0);
}

TEST_F(AutoplayTest, PlayerWhoNeverHitsLosesOnTheFirstWave) {
    Start(PlayerOptions({.level = 1, .cps = 3, .accuracy = 0}));
    for (int i = 0; i < 60 * 600 && !player->finished(); ++i) Frame();
    ASSERT_TRUE(player->finished());
    ASSERT_EQ(BattleLog::battles().size(), 1u);
    const BattleRecord& b = BattleLog::battles()[0];
    EXPECT_EQ(b.livesLost, 3);
    EXPECT_EQ(b.waveReached, 1);
    EXPECT_TRUE(WordshipsManager::words.empty());  // every remaining ship exploded
    EXPECT_EQ(Text("Text0"), "You were destroyed on wave 1!");
    EXPECT_EQ(Text("Text1"), "Reach wave 2 to set your first record!");  // no record: no zero
    EXPECT_EQ(Text("ModeBest"), "Best in level 1: wave 1");  // where a record would stand
    EXPECT_EQ(Text("Text2"), "Earned: " + std::to_string(b.coinsInLevelAtGameOver) + "$");
}

// The typing figures of a whole finite level follow the built-in player's pace and aim.
struct TypingCase {
    const char* name;
    const char* language;
    double accuracy;
    std::vector<std::string> weakLetters;
    double wantedAccuracy, accuracyTolerance;
    // The engine's seed. How many "к" start a word is the word draw's, so the share of
    // right presses of "к" depends on the battle drawn (0.56 to 0.73 over a dozen seeds):
    // a case that checks it names a battle with "к" inside words more often than first.
    std::uint64_t seed = 21;
};

class AutoplayTypingTest : public AutoplayTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(AutoplayTypingTest, FiguresFollowThePlayersPaceAndAim) {
    const TypingCase& c = GetParam();
    // A typist who never waits: the next word may start once the last letter is fired, so
    // the typing clock runs while the last shells fly.
    Start(PlayerOptions({.level = 1,
                         .cps = 5,
                         .accuracy = c.accuracy,
                         .weakLetters = c.weakLetters,
                         .typeAhead = true}),
          c.language, c.seed);
    for (int i = 0; i < 60 * 600 && !player->finished(); ++i) Frame();
    ASSERT_TRUE(player->finished());
    ASSERT_EQ(BattleLog::battles().size(), 1u);
    const TypingFigures& t = BattleLog::battles()[0].typing;
    EXPECT_GT(t.lettersTyped, 100);
    EXPECT_NEAR(t.accuracy, c.wantedAccuracy, c.accuracyTolerance);
    EXPECT_DOUBLE_EQ(t.accuracy, static_cast<double>(t.correct) / t.lettersTyped);
    EXPECT_EQ(t.lettersTyped, t.correct + t.wrong + t.misfires);
    // Five keys a second are sixty words a minute when every key lands.
    if (c.accuracy == 1 && c.weakLetters.empty()) {
        EXPECT_NEAR(t.wpm, 60, 6);
    }
    for (const std::string& weak : c.weakLetters) {
        ASSERT_EQ(t.perLetter.count(weak), 1u);
        const LetterFigures& f = t.perLetter.at(weak);
        // A slip before every "к" inside a word; one that starts a word picks its ship only
        // once typed right, so those count as right.
        EXPECT_LT(f.correct, 0.65 * f.presses);
        ASSERT_FALSE(f.typedInstead.empty());
        // "к" sits between "у" and "е" on the Russian keyboard.
        for (const auto& [typed, count] : f.typedInstead)
            EXPECT_TRUE(typed == "у" || typed == "е") << typed;
    }
}

INSTANTIATE_TEST_SUITE_P(Players, AutoplayTypingTest,
                         ::testing::Values(TypingCase{"Accurate", "eng", 1, {}, 1, 0},
                                           TypingCase{"EightInTen", "eng", 0.8, {}, 0.8, 0.05},
                                           TypingCase{"SlipsOnKa", "rus", 1, {"к"}, 0.9, 0.08, 1}),
                         [](const ::testing::TestParamInfo<TypingCase>& param) {
                             return std::string(param.param.name);
                         });

// An hour of endless battles, restarted at every game over: the number of live objects
// stays bounded by what a battle shows at once, and the log stays clean.
TEST_F(AutoplayTest, HourOfEndlessPlayLeavesNothingBehind) {
#if defined(KEYSTRIKE_SANITIZED_BUILD)
    const double seconds = 900;  // the sanitizers make every frame many times slower
#else
    const double seconds = 3600;
#endif
    Start(PlayerOptions(
        {.endless = true, .cps = 5, .accuracy = 0.97, .afterGameOver = AfterGameOver::Restart}));
    std::size_t firstHalfMax = 0, secondHalfMax = 0;
    std::size_t routinesMax = 0;
    while (engine->time().time < seconds) {
        Frame();
        if (engine->sceneName() != scenes::kMainScene) continue;
        std::size_t& m = engine->time().time < seconds / 2 ? firstHalfMax : secondHalfMax;
        m = std::max(m, engine->ObjectCount());
        routinesMax = std::max(routinesMax, engine->PendingRoutineCount());
    }
    EXPECT_GE(BattleLog::battles().size(), 2u);
    EXPECT_GT(firstHalfMax, 0u);
    // A busy late wave may hold a few more ships than an early one, nothing more.
    EXPECT_LE(secondHalfMax, firstHalfMax + 60);
    EXPECT_LT(routinesMax, 400u);
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{});
}
