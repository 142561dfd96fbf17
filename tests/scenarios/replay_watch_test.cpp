// "Watch replay" on the game-over panel plays the battle just played again: the same
// outcome, while the player's keys and taps (here the built-in player's, which go on
// tapping) are ignored; it earns nothing, and Escape leaves for the menu.
#include <gtest/gtest.h>

#include <limits>

#include "app/game_run.hpp"
#include "app/player_options.hpp"
#include "battle/battle_setup.hpp"
#include "content/scenes.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {
GameObject* Visible(Engine& engine, const std::string& name) {
    for (GameObject* o : engine.Objects())
        if (o->name() == name && !o->isDestroyed() && o->activeInHierarchy()) return o;
    return nullptr;
}
}  // namespace

TEST(ReplayWatch, TheBattleJustPlayedPlaysAgainAndEscapeLeaves) {
    Log::SetEcho(false);
    ScratchDir scratch;
    BackToProcessStart();
    AppOptions o = PlayerOptions({.level = 2, .cps = 4, .accuracy = 0.8});
    o.headless = true;
    o.seed = 5;
    o.seedGiven = true;
    o.dataDir = scratch.path().string();
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    ASSERT_TRUE(run) << error;
    while (run->Step()) {
    }
    Engine& engine = run->engine();
    // The built-in player ended the run at its last step; the game goes on here.
    engine.SetTimeLimit(std::numeric_limits<double>::infinity());
    const replay::Outcome played = BattleSetup::LastOutcome();
    ASSERT_TRUE(played.gameOver);
    const std::int32_t coins = Arg::storage.coins;

    GameObject* watch = Visible(engine, "WatchReplayButton");
    ASSERT_NE(watch, nullptr);
    watch->GetComponent<Button>()->Press();
    bool begun = false;
    for (int i = 0; i < 60 * 600; ++i) {
        engine.QueueKey({KeyPress::Kind::Text, "о", "j"});  // ignored
        engine.Frame(1.0 / 60);
        if (BattleSetup::Current()) begun = true;
        if (begun && !BattleSetup::Current()) break;
    }
    ASSERT_TRUE(begun);
    EXPECT_EQ(BattleSetup::LastOutcome(), played);
    EXPECT_EQ(Arg::storage.coins, coins);  // nothing banked twice
    EXPECT_NE(Visible(engine, "LosePanel"), nullptr);

    engine.QueueKey({KeyPress::Kind::Escape, "", ""});
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.sceneName(), scenes::kMenu);
    run->Finish();
    run.reset();
    BackToProcessStart();
}
