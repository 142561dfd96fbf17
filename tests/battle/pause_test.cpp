// The pause: the battle held (nothing moves, nothing is lost or won) while game time runs
// in slow motion at a fifth of the speed with physics stepping 50 times per real second,
// the keyboard hidden; Escape and a lost window focus; a held battle going on exactly
// where it stopped; and a battle that always starts at normal speed, however the last one
// was left.
#include "battle/pause.hpp"

#include <string>
#include <vector>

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

TEST_F(PauseTest, PauseHoldsTheBattleInSlowMotionAndContinueRestoresIt) {
    Arg::battle.wordshipSpeed = 1;
    Wordship& ship = Ship("комета", {0, 4.5f, 0});
    EXPECT_NEAR(FlownInOneSecond(ship), 1, 1e-3f);

    pause().GamePause();
    EXPECT_TRUE(Obj("PausePanel").activeSelf());
    EXPECT_FALSE(Obj("KeyboardPanel").activeSelf());
    const auto steps = engine.time().fixedStepCount;
    EXPECT_FLOAT_EQ(FlownInOneSecond(ship), 0);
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
                // Held, the ship at the base waits; the battle is lost once it goes on.
                Arg::battle.health = 1;
                Arg::battle.wordshipSpeed = 4;
                Ship("комета", {0, -1, 0});
                Run(1);
                EXPECT_FALSE(BattleLog::Current().gameOver);
                pause().GameContinue();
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

namespace {
// What of a battle may change only while it runs.
struct Standing {
    std::int32_t health = 0, hitsRow = 0, coins = 0, wave = 0, quota = 0;
    std::vector<std::string> words;
    std::vector<platform::Vec3> places;
    std::uint64_t shipsDestroyed = 0, livesLost = 0, hits = 0, misses = 0;
};
Standing StandingNow() {
    Standing s{Arg::battle.health,
               Arg::battle.hitsRow,
               Arg::battle.coinsInLevel,
               Arg::battle.waveNum,
               Arg::battle.wordshipCount,
               {},
               {},
               0,
               0,
               0,
               0};
    for (const auto& ref : WordshipsManager::words) {
        if (!ref) continue;
        s.words.push_back(ref->wholeWord());
        s.places.push_back(ref->transform().position());
    }
    const BattleRecord& log = BattleLog::Current();
    s.shipsDestroyed = static_cast<std::uint64_t>(log.shipsDestroyed);
    s.livesLost = static_cast<std::uint64_t>(log.livesLost);
    s.hits = static_cast<std::uint64_t>(log.hits);
    s.misses = static_cast<std::uint64_t>(log.misses);
    return s;
}
void ExpectSame(const Standing& a, const Standing& b, float tolerance) {
    EXPECT_EQ(a.health, b.health);
    EXPECT_EQ(a.hitsRow, b.hitsRow);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.wave, b.wave);
    EXPECT_EQ(a.quota, b.quota);
    EXPECT_EQ(a.words, b.words);
    EXPECT_EQ(a.shipsDestroyed, b.shipsDestroyed);
    EXPECT_EQ(a.livesLost, b.livesLost);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.misses, b.misses);
    ASSERT_EQ(a.places.size(), b.places.size());
    for (std::size_t i = 0; i < a.places.size(); ++i) {
        EXPECT_NEAR(a.places[i].x, b.places[i].x, tolerance) << a.words[i];
        EXPECT_NEAR(a.places[i].y, b.places[i].y, tolerance) << a.words[i];
    }
}
}  // namespace

// A real battle with its wave director, flown by the same seed: to a moment with ships
// on the way, a word begun and a knock-back under way; then, when `pauseSeconds` > 0,
// paused for that long (real seconds, at the pause's slow motion); then on for `after`.
class DirectedBattle : public BattleTest {
public:
    void TestBody() override {}
    Standing before, held, end;
    void Play(double pauseSeconds, double after) {
        engine.RegisterScene(scenes::kMainScene, scenes::BuildMainScene);
        engine.RegisterScene(scenes::kMenu, [](platform::Engine&) {});
        Arg::storage.language = "eng";
        Arg::StartBattle({});
        engine.LoadScene(scenes::kMainScene);
        engine.Frame(0);
        Run(4);  // the first pack is well on its way
        ASSERT_FALSE(WordshipsManager::words.empty());
        Type(WordshipsManager::words.front()->NextLetter());
        // Paused just after the hit: a knock-back under way, a streak of one.
        for (int i = 0; i < 100 && Arg::battle.hitsRow == 0; ++i) engine.Frame(kFrame);
        engine.Frame(kFrame);
        Pause& pause = *Obj("PauseControl").GetComponent<Pause>();
        before = StandingNow();
        if (pauseSeconds > 0) {
            Press(platform::KeyPress::Kind::Escape);
            engine.Frame(kFrame);
            EXPECT_TRUE(pause.paused());
            Run(pauseSeconds);
            held = StandingNow();
            Press(platform::KeyPress::Kind::Escape);
        }
        Run(after);
        EXPECT_FALSE(pause.paused());
        end = StandingNow();
    }
};

// Paused at three lives for 120 s of game time, the battle loses and gains nothing; after
// the pause it goes on as the same battle never paused does.
TEST(PauseProtects, AHeldBattleGoesOnExactlyWhereItStopped) {
    constexpr double kAfter = 12;  // the next pack and its ships reaching the base
    Standing straight;
    {
        DirectedBattle battle;
        battle.Play(0, kAfter);
        straight = battle.end;
    }
    DirectedBattle battle;
    battle.Play(120 / Pause::kSlowScale, kAfter);
    EXPECT_EQ(battle.before.health, 3);
    EXPECT_EQ(battle.before.hitsRow, 1);
    ExpectSame(battle.before, battle.held, 0.02f);
    ExpectSame(straight, battle.end, 0.02f);
    // The battle went on after the pause: more ships came and some reached the base.
    EXPECT_GT(straight.livesLost + straight.shipsDestroyed,
              battle.before.livesLost + battle.before.shipsDestroyed);
}
