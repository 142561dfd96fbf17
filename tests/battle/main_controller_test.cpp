// The player's side of the battle scene: lives lost at the base, the game-over state, the
// streak bar and its coin level, the display's texts.
#include <string>

#include "battle/defender.hpp"
#include "battle/game_controller.hpp"
#include "battle/pause.hpp"
#include "battle_fixture.hpp"
#include "platform/ui.hpp"

using namespace platform;

class MainSceneTest : public BattleTest {
protected:
    void SetUp() override {
        Arg::storage.language = "eng";
        LoadBattle();
    }
    std::string HealthColors() const {
        std::string out;
        for (const Ref<Image>& img : display->healthImg)
            out += img->color == display->normalColorHealth ? "+"
                   : img->color == display->failColorHealth ? "-"
                                                            : "?";
        return out;
    }
};

TEST_F(MainSceneTest, ShipAtTheBaseCostsALifeAndLeavesAnotherShipTargeted) {
    Arg::battle.wordshipSpeed = 2;
    Wordship& targeted = Ship("rocket", {1.5f, 4, 0});
    Wordship& raider = Ship("comet", {0, -0.8f, 0});  // same template, so the same name
    ASSERT_EQ(targeted.gameObject().name(), raider.gameObject().name());
    Type("r");
    engine.Frame(kFrame);
    ASSERT_EQ(WordshipsManager::activeWordship.get(), &targeted);
    Ref<GameObject> raiderRef(&raider.gameObject());
    Run(0.6);
    EXPECT_FALSE(raiderRef);
    EXPECT_EQ(Arg::battle.health, 2);
    EXPECT_EQ(HealthColors(), "++-");
    EXPECT_EQ(WordshipsManager::activeWordship.get(), &targeted);
    EXPECT_EQ(Count("CoinPopup"), 0);  // a ship that reaches the base pays nothing
    EXPECT_EQ(BattleLog::Current().livesLost, 1);
    EXPECT_TRUE(Obj("KeyboardPanel").activeSelf());
}

TEST_F(MainSceneTest, ThirdShipAtTheBaseDestroysEveryShipAndEndsTheBattle) {
    Arg::battle.coinsInLevel = 0;
    Arg::battle.wordshipSpeed = 1;
    for (float y : {-1.2f, -0.6f, 0.0f}) Ship("comet", {0, y, 0});
    Arg::battle.wordshipSpeed = 0;
    Ship("rocket", {-1.5f, 3, 0});
    Ship("rain", {1.5f, 3, 0});
    Run(1.0);  // the first two have arrived
    EXPECT_EQ(Arg::battle.health, 1);
    EXPECT_FALSE(Obj("LosePanel").activeSelf());
    Run(1.0);
    EXPECT_EQ(Arg::battle.health, 0);
    EXPECT_TRUE(WordshipsManager::words.empty());
    EXPECT_EQ(Arg::battle.coinsInLevel, 0);  // none was shot down: no ship paid
    EXPECT_EQ(Count("CoinPopup"), 0);
    EXPECT_EQ(Played("Взрыв"), 5);
    EXPECT_EQ(HealthColors(), "---");
    EXPECT_FALSE(Obj("KeyboardPanel").activeSelf());
    EXPECT_FALSE(Obj("WordshipController").activeSelf());
    EXPECT_FALSE(Obj("PauseControl").activeSelf());
    EXPECT_FALSE(Obj("Defender").activeSelf());
    EXPECT_TRUE(Obj("LosePanel").activeSelf());
    EXPECT_TRUE(BattleLog::Current().gameOver);
    // The display keeps refreshing after the end.
    Arg::battle.coinsInLevel = 9;
    Run(0.1);
    EXPECT_EQ(display->coinsText->text, "9$");
}

// The coins the HUD shows, the panel's "Earned" and the coins banked into the save agree,
// whatever explodes at the end: the ships that crash and those cleaned up pay nothing.
TEST_F(MainSceneTest, HudPanelAndSaveAgreeOnTheCoinsOfALostBattle) {
    Arg::battle.coinsInLevel = 0;
    Arg::storage.coins = 100;
    Arg::battle.coinLevel = 2;
    Ship("ab", {1.5f, 3, 0});
    Type("a");
    Type("b");
    Run(0.8);
    ASSERT_EQ(Arg::battle.coinsInLevel, 2);
    Arg::battle.wordshipSpeed = 1;
    for (float y : {-1.2f, -0.6f, 0.0f}) Ship("comet", {0, y, 0});
    Arg::battle.wordshipSpeed = 0;
    Ship("rocket", {-1.5f, 3, 0});  // still on screen when the last life goes
    Ship("rain", {1.5f, 3, 0});
    for (int i = 0; i < 200 && !Obj("LosePanel").activeSelf(); ++i) engine.Frame(kFrame);
    ASSERT_TRUE(Obj("LosePanel").activeSelf());
    EXPECT_EQ(display->coinsText->text, "2$");
    EXPECT_EQ(Obj("Text2").GetComponent<Label>()->text, "Earned: 2$");
    EXPECT_EQ(Arg::storage.coins, 102);
    EXPECT_EQ(BattleLog::Current().coinsOnHud, 2);
    Run(1.5);  // nothing pays later either
    EXPECT_EQ(display->coinsText->text, "2$");
    EXPECT_EQ(Arg::storage.coins, 102);
}

TEST_F(MainSceneTest, DisplayShowsWaveCoinsAndStreak) {
    Arg::battle.waveNum = 4;
    Arg::battle.coinsInLevel = 37;
    Arg::battle.hitsRow = 7;
    engine.Frame(kFrame);
    EXPECT_EQ(display->waveText->text, "4");
    EXPECT_EQ(display->coinsText->text, "37$");
    EXPECT_EQ(display->sliderCoinLevel->value(), 7);
    EXPECT_EQ(display->textCoinLevel->text, "1");
    // The bar says what it fills, just above it and across it.
    GameObject& caption = Obj("StreakCaption");
    EXPECT_NE(caption.GetComponent<Label>()->text.find("→"), std::string::npos);
    const Rect said = engine.ui().PlacementOf(caption).rect;
    const Rect bar = engine.ui().PlacementOf(display->sliderCoinLevel->gameObject()).rect;
    EXPECT_LE(said.y + said.h, bar.y);
    EXPECT_GT(said.y + said.h, bar.y - 20);
    EXPECT_LE(said.x, bar.x);
    EXPECT_GE(said.x + said.w, bar.x + bar.w);
}

TEST_F(MainSceneTest, FullStreakBarRaisesTheCoinLevel) {
    Slider& bar = *display->sliderCoinLevel;
    EXPECT_EQ(bar.maxValue, 25);
    auto* pulse = display->textCoinLevel->gameObject().GetComponent<UiAnimation>();
    struct Step {
        int hitsRow;
        int coinLevel;
        float max;
        bool levelUp;
    };
    for (const Step& s : {Step{24, 1, 25, false}, Step{25, 2, 30, true}, Step{29, 2, 30, false},
                          Step{31, 3, 35, true}}) {
        SCOPED_TRACE(s.hitsRow);
        Run(0.5);
        const float pulsedFor = pulse->elapsed();
        Arg::battle.hitsRow = s.hitsRow;
        engine.Frame(kFrame);
        EXPECT_EQ(Arg::battle.coinLevel, s.coinLevel);
        EXPECT_EQ(bar.maxValue, s.max);
        EXPECT_EQ(display->textCoinLevel->text, std::to_string(s.coinLevel));
        EXPECT_EQ(Arg::battle.hitsRow, s.levelUp ? 0 : s.hitsRow);
        EXPECT_EQ(pulse->elapsed() < pulsedFor, s.levelUp);  // the pulse replays
    }
    engine.Frame(kFrame);
    EXPECT_EQ(bar.value(), 0);  // the emptied streak reaches the bar
}
