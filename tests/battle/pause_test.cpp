// The pause: slow motion at a fifth of the speed with physics stepping 50 times per real
// second, the keyboard hidden; Escape and a lost window focus; and a battle that always
// starts at normal speed, however the last one was left.
#include <string>

#include "battle/pause.hpp"
#include "battle_fixture.hpp"

using namespace platform;

class PauseTest : public BattleTest {
protected:
    void SetUp() override { LoadBattle(); }
    Pause& pause() { return *Obj("PauseControl").GetComponent<Pause>(); }
    /// How far a ship of speed 1 flies in one real second.
    float FlownInOneSecond(Wordship& ship) {
        const float y = ship.transform().position().y;
        Run(1);
        return y - ship.transform().position().y;
    }
};

TEST_F(PauseTest, PauseSlowsTheBattleToAFifthAndContinueRestoresIt) {
    Arg::battle.wordshipSpeed = 1;
    Wordship& ship = Ship("комета", {0, 4.5f, 0});
    EXPECT_NEAR(FlownInOneSecond(ship), 1, 1e-3f);

    pause().GamePause();
    EXPECT_TRUE(Obj("PausePanel").activeSelf());
    EXPECT_FALSE(Obj("KeyboardPanel").activeSelf());
    const auto steps = engine.time().fixedStepCount;
    EXPECT_NEAR(FlownInOneSecond(ship), 0.2f, 1e-3f);
    EXPECT_EQ(engine.time().fixedStepCount - steps, 50u);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.2f);

    pause().GameContinue();
    EXPECT_FALSE(Obj("PausePanel").activeSelf());
    EXPECT_TRUE(Obj("KeyboardPanel").activeSelf());
    EXPECT_NEAR(FlownInOneSecond(ship), 1, 1e-3f);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
}

TEST_F(PauseTest, EscapeTogglesAndALostFocusPauses) {
    using Kind = KeyPress::Kind;
    struct Case {
        Kind key;
        bool pausedAfter;
    };
    for (const Case& c : {Case{Kind::Escape, true}, Case{Kind::Escape, false}, Case{Kind::FocusLost, true},
                          Case{Kind::FocusLost, true}, Case{Kind::Escape, false}}) {
        Press(c.key);
        engine.Frame(kFrame);
        EXPECT_EQ(pause().paused(), c.pausedAfter);
        EXPECT_EQ(Obj("PausePanel").activeSelf(), c.pausedAfter);
        EXPECT_FLOAT_EQ(engine.time().timeScale, c.pausedAfter ? 0.2f : 1.0f);
    }
}

// However the last battle ended (paused, or left through the pause menu), the next one
// runs at normal speed, and a battle left midway leaves no ship in the registry.
TEST_F(PauseTest, NextBattleStartsAtNormalSpeed) {
    enum class Exit { Restart, BackToMenu, LostWhilePaused };
    for (Exit exit : {Exit::Restart, Exit::BackToMenu, Exit::LostWhilePaused}) {
        SCOPED_TRACE(static_cast<int>(exit));
        LoadBattle();
        Ship("ракета", {0, 3, 0});
        Type("р");
        engine.Frame(kFrame);
        ASSERT_TRUE(WordshipsManager::activeWordship);
        pause().GamePause();
        Run(0.2);
        switch (exit) {
            case Exit::Restart:
                engine.ReloadScene();
                engine.Frame(0);
                break;
            case Exit::BackToMenu:
                Obj("PauseMenuButton").GetComponent<Button>()->Press();
                EXPECT_TRUE(WordshipsManager::words.empty());
                EXPECT_FALSE(WordshipsManager::activeWordship);
                engine.Frame(kFrame);
                EXPECT_EQ(engine.sceneName(), "Menu");
                break;
            case Exit::LostWhilePaused:
                Arg::battle.health = 1;
                Arg::battle.wordshipSpeed = 4;
                Ship("комета", {0, -1, 0});
                Run(1);
                EXPECT_TRUE(BattleLog::Current().gameOver);
                EXPECT_FALSE(Obj("PausePanel").activeInHierarchy());
                break;
        }
        EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
        EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime, 0.02f);
        Arg::battle.health = 3;
        Arg::battle.wordshipSpeed = 0;
    }
}
