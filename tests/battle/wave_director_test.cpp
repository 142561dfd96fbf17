// The wave director and the game-over panel in the real battle scene: packs at their
// times, the end of a wave, the next wave led by a big ship, the end of a finite battle,
// records, banking and restart.
#include "battle/big_wordship.hpp"
#include "battle/game_controller.hpp"
#include "battle/pause.hpp"
#include "battle_fixture.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"

using namespace platform;

namespace {

class WaveDirectorTest : public BattleTest {
protected:
    void SetUp() override { Arg::storage.language = "eng"; }

    /// The real battle scene with its director running.
    void StartBattle() {
        engine.RegisterScene(scenes::kMainScene, scenes::BuildMainScene);
        engine.RegisterScene(scenes::kMenu, [](Engine&) {});
        engine.LoadScene(scenes::kMainScene);
        engine.Frame(0);
        display = Obj("Display").GetComponent<MainController>();
    }
    int Ships() const {
        int n = 0;
        for (GameObject* o : engine.Objects())
            if (o->GetComponent<Wordship>() && !o->isDestroyed()) ++n;
        return n;
    }
    int BigShips() const {
        int n = 0;
        for (GameObject* o : engine.Objects())
            if (o->GetComponent<BigWordship>() && !o->isDestroyed()) ++n;
        return n;
    }
    std::string MessageText() { return Obj("MessageText").GetComponent<Label>()->text; }
    bool GameOverShown() { return Obj("LosePanel").activeInHierarchy(); }
    /// Runs until the game time reaches `t` (seconds since the battle started).
    void RunTo(double t) {
        while (engine.time().time < t - 1e-6) engine.Frame(kFrame);
    }
    /// Runs `seconds`, clearing every ship as soon as it appears.
    void RunClearing(double seconds) {
        const double end = engine.time().time + seconds;
        while (engine.time().time < end - 1e-6) {
            engine.Frame(kFrame);
            if (!WordshipsManager::words.empty()) WordshipsManager::DestroyAllWordships();
        }
    }
};

}  // namespace

TEST_F(WaveDirectorTest, FirstWaveSendsPacksAtTheIntervalThenTheNextWaveOpensWithABigShip) {
    StartBattle();
    EXPECT_EQ(MessageText(), "Wave 1 — THEY are approaching!");
    RunTo(0.96);
    EXPECT_EQ(Ships(), 0);
    RunTo(1.04);
    EXPECT_EQ(Ships(), 2);
    RunTo(7.96);
    EXPECT_EQ(Ships(), 2);
    RunTo(8.04);
    EXPECT_EQ(Ships(), 4);
    RunTo(15.04);
    EXPECT_EQ(Ships(), 6);
    EXPECT_EQ(Arg::battle.wordshipCount, -1);
    RunTo(20);
    EXPECT_EQ(Ships(), 6);  // the quota is spent
    WordshipsManager::DestroyAllWordships();
    // The step after the last pack comes an interval later and finds the field empty.
    RunTo(21.96);
    EXPECT_EQ(MessageText(), "Wave 1 — THEY are approaching!");
    RunTo(22.04);
    EXPECT_EQ(MessageText(), "Wave completed!");
    RunTo(24.96);
    EXPECT_EQ(Arg::battle.waveNum, 1);
    EXPECT_EQ(BigShips(), 0);
    RunTo(25.04);
    EXPECT_EQ(Arg::battle.waveNum, 2);
    EXPECT_EQ(MessageText(), "Wave 2!");
    EXPECT_EQ(BigShips(), 1);
    EXPECT_EQ(Arg::battle.wordshipCount, 6);
    EXPECT_NEAR(Arg::battle.wordshipSpeed, 0.1f, 1e-6);
    RunTo(25.96);
    EXPECT_EQ(Ships(), 1);
    RunTo(26.04);
    EXPECT_EQ(Ships(), 3);  // the big ship and the first pack
    EXPECT_EQ(Arg::battle.wordshipCount, 4);
}

TEST_F(WaveDirectorTest, WholePacksUseUpTheQuota) {
    struct Case {
        int quota, pack, ships;
    };
    for (const Case c : {Case{4, 2, 4}, Case{1, 2, 2}, Case{5, 2, 6}, Case{3, 3, 3}}) {
        SCOPED_TRACE(c.quota);
        WordshipsManager::ResetStatics();
        Arg::battle.wordshipCount = c.quota;
        Arg::battle.wordshipPackCount = c.pack;
        StartBattle();
        RunTo(engine.time().time + 20);
        EXPECT_EQ(Ships(), c.ships);
        engine.LoadScene(scenes::kMenu);
        engine.Frame(kFrame);
    }
}

TEST_F(WaveDirectorTest, CompletingWaveFiveOfAFiniteBattleEndsItAtOnce) {
    Arg::battle.waveNum = 5;
    Arg::battle.wordshipCount = 1;
    Arg::storage.waveRecord = 5;
    StartBattle();
    RunTo(1.04);
    ASSERT_EQ(Ships(), 2);
    WordshipsManager::DestroyAllWordships();
    RunTo(7.96);
    EXPECT_FALSE(GameOverShown());
    RunTo(8.04);
    EXPECT_EQ(MessageText(), "Wave completed!");
    EXPECT_TRUE(GameOverShown());  // before the pause before the next wave would end
    EXPECT_FALSE(Obj("WordshipController").activeInHierarchy());
    RunTo(20);
    EXPECT_EQ(Arg::battle.waveNum, 5);  // no wave 6
    EXPECT_EQ(BigShips(), 0);
    EXPECT_EQ(engine.services().scoresSubmitted, 0);
}

TEST_F(WaveDirectorTest, EndlessWavesGrowByOneShipAndGetFasterEveryWave) {
    Arg::battle.infinityMode = true;
    Arg::battle.waveNum = 5;
    Arg::battle.wordshipPackCount = 10;  // one pack a wave
    StartBattle();
    std::vector<int> quotas;
    int wave = Arg::battle.waveNum;
    const double end = engine.time().time + 60;
    while (engine.time().time < end && quotas.size() < 3) {
        RunClearing(kFrame);
        if (Arg::battle.waveNum != wave) {
            wave = Arg::battle.waveNum;
            quotas.push_back(Arg::battle.wordshipCount);
        }
    }
    EXPECT_EQ(quotas, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(Arg::battle.waveNum, 8);
    EXPECT_NEAR(Arg::battle.wordshipSpeed, 3 * 0.1f, 1e-5);
    EXPECT_FALSE(GameOverShown());
}

// A best wave is told once, as the battle that reached it ends, never while it runs.
TEST_F(WaveDirectorTest, NewRecordsAreSavedAndReportedOnceAsTheBattleEnds) {
    Arg::battle.wordshipPackCount = 10;
    StartBattle();
    while (Arg::battle.waveNum < 4) RunClearing(kFrame);
    EXPECT_EQ(Arg::storage.waveRecord, 0);
    EXPECT_EQ(engine.services().scoresSubmitted, 0);
    display->Lose();
    EXPECT_EQ(Arg::storage.waveRecord, 4);
    EXPECT_TRUE(Obj("RecordMarker").activeInHierarchy());
    EXPECT_EQ(engine.services().scoresSubmitted, 1);
    // The same level again, lost on the record's wave: nothing is told.
    Obj("LosePanel").GetComponent<LosePanelUI>()->Restart();
    engine.Frame(kFrame);
    display = Obj("Display").GetComponent<MainController>();
    while (Arg::battle.waveNum < 4) RunClearing(kFrame);
    display->Lose();
    EXPECT_EQ(engine.services().scoresSubmitted, 1);
    EXPECT_FALSE(Obj("RecordMarker").activeInHierarchy());
    // Once more, beyond it.
    Obj("LosePanel").GetComponent<LosePanelUI>()->Restart();
    engine.Frame(kFrame);
    display = Obj("Display").GetComponent<MainController>();
    while (Arg::battle.waveNum < 5) RunClearing(kFrame);
    EXPECT_EQ(engine.services().scoresSubmitted, 1);
    display->Lose();
    EXPECT_EQ(Arg::storage.waveRecord, 5);
    EXPECT_EQ(engine.services().scoresSubmitted, 2);
}

TEST_F(WaveDirectorTest, GameOverPanelShowsTheBattleAndBanksItsCoinsOnce) {
    Arg::storage.coins = 100;
    Arg::battle.coinsInLevel = 0;  // as a level start leaves it
    StartBattle();
    RunTo(0.5);
    EXPECT_FALSE(GameOverShown());  // its start hid it
    EXPECT_EQ(Arg::storage.coins, 100);  // nothing earned when the scene was created
    Arg::battle.waveNum = 4;
    Arg::battle.coinsInLevel = 37;
    Arg::storage.waveRecord = 6;
    LosePanelUI::record = true;
    display->Lose();
    EXPECT_EQ(Obj("Text0").GetComponent<Label>()->text, "You were destroyed on wave 4!");
    EXPECT_EQ(Obj("Text1").GetComponent<Label>()->text, "Wave record: 6");
    EXPECT_EQ(Obj("Text2").GetComponent<Label>()->text, "Earned: 37$");
    EXPECT_EQ(Arg::storage.coins, 137);
    EXPECT_TRUE(Obj("RecordMarker").activeInHierarchy());
    EXPECT_FALSE(LosePanelUI::record);
    // Its leaderboard button opens the leaderboard screen over the battle.
    EXPECT_FALSE(Obj("LeaderboardCanvas").activeInHierarchy());
    Obj("LeaderboardButton").GetComponent<Button>()->Press();
    RunTo(engine.time().time + 0.1);
    EXPECT_EQ(engine.services().leaderboardRequests, 1);
    EXPECT_TRUE(Obj("LeaderboardCanvas").activeInHierarchy());

    // The next battle's panel shows no record marker, and with an unknown language it
    // keeps its texts but still banks.
    Arg::storage.language = "deu";
    Obj("LosePanel").GetComponent<LosePanelUI>()->Restart();
    RunTo(engine.time().time + 0.5);
    Arg::battle.coinsInLevel = 5;
    display = Obj("Display").GetComponent<MainController>();  // the reloaded scene's
    display->Lose();
    EXPECT_EQ(Obj("Text0").GetComponent<Label>()->text, "");
    EXPECT_EQ(Arg::storage.coins, 142);
    EXPECT_FALSE(Obj("RecordMarker").activeInHierarchy());
}

TEST_F(WaveDirectorTest, RestartReplaysTheLevelAsItBegan) {
    Arg::battle.waveNum = 2;
    Arg::battle.wordshipCount = 7;
    Arg::battle.wordshipSpeed = 0.8f;
    Arg::battle.coinsInLevel = 0;
    StartBattle();
    RunTo(0.5);
    Arg::battle.waveNum = 4;
    Arg::battle.wordshipCount = -3;
    Arg::battle.wordshipSpeed = 1.3f;
    Arg::battle.health = 0;
    Arg::battle.coinLevel = 3;
    Arg::battle.coinsInLevel = 55;
    Arg::battle.hitsRow = 12;
    display->Lose();
    Obj("LosePanel").GetComponent<LosePanelUI>()->Restart();
    EXPECT_EQ(Arg::battle.waveNum, 2);
    EXPECT_EQ(Arg::battle.wordshipCount, 7);
    EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeed, 0.8f);
    EXPECT_EQ(Arg::battle.health, 3);
    EXPECT_EQ(Arg::battle.coinLevel, 1);
    EXPECT_EQ(Arg::battle.coinsInLevel, 0);
    EXPECT_EQ(Arg::battle.hitsRow, 12);  // the streak is not reset
    engine.Frame(kFrame);
    EXPECT_EQ(engine.sceneName(), scenes::kMainScene);
    EXPECT_FALSE(GameOverShown());
}

// With the window's focus lost (or the page hidden) the battle stands still, however long
// the player is away; back, the player finds it on its pause panel, the waves on time.
TEST_F(WaveDirectorTest, LostFocusStopsTheBattleUntilThePlayerIsBack) {
    Arg::battle.wordshipSpeed = 0.6f;
    StartBattle();
    RunTo(1.5);  // the first pack came at 1 s; the next is due at 8 s
    ASSERT_EQ(Ships(), 2);
    auto positions = [&] {
        std::vector<Vec3> out;
        for (auto& ref : WordshipsManager::words)
            if (ref) out.push_back(ref->transform().position());
        return out;
    };
    const std::vector<Vec3> before = positions();
    const double gameTime = engine.time().time;
    engine.SetFocused(false);
    for (int i = 0; i < 6000; ++i) engine.Frame(kFrame);  // 120 s of real time away
    EXPECT_EQ(engine.time().time, gameTime);
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(Arg::battle.health, 3);
    EXPECT_EQ(Ships(), 2);
    EXPECT_TRUE(Obj("PausePanel").activeInHierarchy());

    engine.SetFocused(true);
    engine.Frame(kFrame);
    EXPECT_TRUE(Obj("PausePanel").activeInHierarchy());
    Obj("PauseControl").GetComponent<Pause>()->GameContinue();
    RunTo(gameTime + 6.4);  // game time 7.9
    EXPECT_EQ(Ships(), 2);
    RunTo(gameTime + 6.7);
    EXPECT_EQ(Ships(), 4);
}
