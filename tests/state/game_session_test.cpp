// The game session: each engine has its own, a new engine starts a fresh one, and the
// battle log it holds stays bounded unless a report needs every battle.
#include "state/game_session.hpp"

#include <gtest/gtest.h>

#include "coach/typing_meter.hpp"
#include "platform/engine.hpp"
#include "state/battle_log.hpp"

using platform::Engine;

TEST(GameSession, EachEngineHasItsOwnAndANewOneStartsAfresh) {
    auto first = std::make_unique<Engine>(Engine::Options{});
    BattleLog::BeginBattle();
    BattleLog::Current().hits = 3;
    TypingMeter::BeginBattle(0);
    TypingMeter::Press("a");
    {
        Engine second(Engine::Options{});  // current while it lives
        EXPECT_TRUE(BattleLog::battles().empty());
        EXPECT_TRUE(TypingMeter::strokes().empty());
        BattleLog::BeginBattle();
    }
    ASSERT_EQ(BattleLog::battles().size(), 1u);  // the first engine's session is untouched
    EXPECT_EQ(BattleLog::Current().hits, 3);
    EXPECT_EQ(TypingMeter::strokes().size(), 1u);
    first = std::make_unique<Engine>(Engine::Options{});  // a new run
    EXPECT_TRUE(BattleLog::battles().empty());
    EXPECT_TRUE(TypingMeter::strokes().empty());
}

TEST(GameSession, TheBattleLogKeepsABoundedNumberUnlessEveryBattleIsAskedFor) {
    for (const bool every : {false, true}) {
        SCOPED_TRACE(every ? "every battle" : "bounded");
        Engine engine(Engine::Options{});
        BattleLog::KeepEveryBattle(every);
        const std::size_t played = 3 * BattleLog::kKeptBattles;
        for (std::size_t i = 0; i < played; ++i) {
            BattleLog::BeginBattle();
            BattleLog::Current().shipsDestroyed = static_cast<int>(i);
            BattleLog::Current().typing.missedWords["comet"] = 1;
            BattleLog::Current().typing.lettersTyped = 10;
        }
        const auto& kept = BattleLog::battles();
        ASSERT_EQ(kept.size(), every ? played : BattleLog::kKeptBattles);
        EXPECT_EQ(kept.back().shipsDestroyed, static_cast<int>(played - 1));  // the newest stay
        EXPECT_EQ(kept.back().typing.missedWords.size(), 1u);  // the battle being played
        const BattleRecord& over = kept[kept.size() - 2];
        EXPECT_TRUE(over.typing.missedWords.empty());  // no report reads it
        EXPECT_EQ(over.typing.lettersTyped, 10);       // the report's figures stay
    }
}
