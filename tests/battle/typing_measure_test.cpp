// The battle tells the coach about every key: what was wanted, what was typed and how the
// shell ended; and it runs the typing clock only while there is something to type.
#include "battle/pause.hpp"
#include "battle_fixture.hpp"
#include "coach/typing_meter.hpp"

using namespace platform;

class TypingMeasureTest : public BattleTest {
protected:
    void SetUp() override {
        Arg::storage.language = "eng";
        LoadBattle();
        TypingMeter::BeginBattle();
    }
    void RunUntilShellsGone() {
        engine.Frame(kFrame);  // keys typed are read at the next frame
        for (int i = 0; i < 200 && Count("Shell") > 0; ++i) engine.Frame(kFrame);
        ASSERT_EQ(Count("Shell"), 0);
    }
    struct Seen {
        std::string typed, expected, word;
        KeyOutcome outcome;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> Strokes() {
        std::vector<Seen> out;
        for (const KeyStroke& k : TypingMeter::strokes())
            out.push_back({k.typed, k.expected, k.word, k.outcome});
        return out;
    }
};

TEST_F(TypingMeasureTest, EveryKeyIsJudgedByTheLetterItsTargetShowed) {
    Type("z");  // nothing on the field
    engine.Frame(kFrame);
    Ship("ox", {0, 3, 0});
    // One key a frame, so that the shells land one by one.
    for (const char* letter : {"o",     // picks the ship
                               "p",     // flies to it: wrong
                               "x",     // the last letter
                               "q"}) {  // after the last: its target goes before it lands
        Type(letter);
        engine.Frame(kFrame);
    }
    RunUntilShellsGone();
    const std::vector<Seen> expected = {
        {"z", "", "", KeyOutcome::Misfire},  {"o", "o", "ox", KeyOutcome::Right},
        {"p", "x", "ox", KeyOutcome::Wrong}, {"x", "x", "ox", KeyOutcome::Right},
        {"q", "", "", KeyOutcome::Misfire},
    };
    EXPECT_EQ(Strokes(), expected);

    display->Lose();
    const TypingFigures& f = BattleLog::Current().typing;
    EXPECT_TRUE(TypingMeter::battleOver());
    EXPECT_EQ(f.lettersTyped, 5);
    EXPECT_EQ(f.correct, 2);
    EXPECT_EQ(f.wrong, 1);
    EXPECT_EQ(f.misfires, 2);
    ASSERT_EQ(f.confusions.size(), 1u);
    EXPECT_EQ(f.confusions[0], (Confusion{"x", "p", 1}));
}

TEST_F(TypingMeasureTest, TypingTimeRunsOnlyWithSomethingToTypeAndNotInThePause) {
    Run(1);
    EXPECT_EQ(TypingMeter::typingSeconds(), 0);  // an empty field
    const Ref<Wordship> ship(&Ship("ab", {0, 4, 0}));
    Run(1);
    EXPECT_NEAR(TypingMeter::typingSeconds(), 1, 0.05);
    Pause& pause = *Obj("PauseControl").GetComponent<Pause>();
    pause.GamePause();
    Run(1);
    EXPECT_NEAR(TypingMeter::typingSeconds(), 1, 0.05);
    pause.GameContinue();
    Type("a");
    Type("b");  // both letters on their way: nothing left to type until the ship goes
    engine.Frame(kFrame);
    const double fired = TypingMeter::typingSeconds();
    engine.Frame(kFrame);
    EXPECT_EQ(TypingMeter::typingSeconds(), fired);
    RunUntilShellsGone();
    EXPECT_FALSE(ship);
    EXPECT_EQ(TypingMeter::typingSeconds(), fired);
    Ship("cd", {0, 4, 0});
    display->Lose();  // the keyboard goes with the battle's end
    Run(1);
    EXPECT_EQ(TypingMeter::typingSeconds(), fired);
}
