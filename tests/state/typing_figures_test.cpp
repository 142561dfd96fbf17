// A battle's typing figures from its key strokes, and the meter that collects the strokes.
#include "state/typing_figures.hpp"

#include <gtest/gtest.h>

#include "coach/typing_meter.hpp"
#include "platform/engine.hpp"

namespace {
KeyStroke Key(const std::string& typed, KeyOutcome outcome, const std::string& expected, double at,
              const std::string& word = "rocket") {
    return {typed, expected, outcome == KeyOutcome::Misfire ? "" : word, outcome, at};
}
}  // namespace

TEST(TypingFigures, CountsJudgesLettersAndRanksConfusions) {
    const std::vector<KeyStroke> keys = {
        Key("r", KeyOutcome::Right, "r", 0.0),  Key("p", KeyOutcome::Wrong, "o", 0.5),
        Key("o", KeyOutcome::Right, "o", 1.0),  Key("c", KeyOutcome::Right, "c", 1.2),
        Key("z", KeyOutcome::Misfire, "", 1.4), Key("x", KeyOutcome::Wrong, "k", 1.6),
        Key("l", KeyOutcome::Wrong, "k", 1.8),  Key("l", KeyOutcome::Wrong, "k", 2.0, "lake"),
        Key("k", KeyOutcome::Right, "k", 2.4),  Key("e", KeyOutcome::Pending, "", 2.6),
    };
    const TypingFigures f = SummariseTyping(keys, 60);
    EXPECT_EQ(f.lettersTyped, 10);
    EXPECT_EQ(f.correct, 4);
    EXPECT_EQ(f.wrong, 4);
    EXPECT_EQ(f.misfires, 1);
    EXPECT_DOUBLE_EQ(f.accuracy, 0.4);
    EXPECT_DOUBLE_EQ(f.wpm, 4.0 / 5);  // four letters in a minute
    EXPECT_EQ(f.bestStreak, 2);        // "o", "c"; the misfire ends the run
    ASSERT_EQ(f.perLetter.count("k"), 1u);
    const LetterFigures& k = f.perLetter.at("k");
    EXPECT_EQ(k.presses, 4);
    EXPECT_EQ(k.correct, 1);
    EXPECT_NEAR(k.MeanInterval(), (0.2 + 0.2 + 0.2 + 0.4) / 4, 1e-9);
    EXPECT_EQ(k.typedInstead.at("l"), 2);
    EXPECT_EQ(f.perLetter.count("z"), 0u);  // a misfire wanted no letter
    EXPECT_EQ(f.perLetter.at("r").intervals, 0);
    ASSERT_EQ(f.confusions.size(), 3u);
    EXPECT_EQ(f.confusions[0], (Confusion{"k", "l", 2}));
    EXPECT_EQ(f.confusions[1], (Confusion{"k", "x", 1}));
    EXPECT_EQ(f.confusions[2], (Confusion{"o", "p", 1}));
    EXPECT_EQ(f.missedWords.at("rocket"), 3);
    EXPECT_EQ(f.missedWords.at("lake"), 1);
}

TEST(TypingFigures, NothingTypedIsNoSpeedAndNoAccuracy) {
    const TypingFigures f = SummariseTyping({}, 0);
    EXPECT_EQ(f.lettersTyped, 0);
    EXPECT_EQ(f.accuracy, 0);
    EXPECT_EQ(f.wpm, 0);
    EXPECT_DOUBLE_EQ(WordsPerMinute(300, 60), 60);
}

class TypingMeterTest : public ::testing::Test {
protected:
    platform::Engine engine{platform::Engine::Options{}};  // the meter lives in its session
};

// A battle's length is counted from its own start, whatever time the game had run before.
TEST_F(TypingMeterTest, BattleSecondsRunFromTheBattlesOwnStart) {
    TypingMeter::BeginBattle(100);
    EXPECT_TRUE(TypingMeter::EndBattle(130));
    EXPECT_DOUBLE_EQ(TypingMeter::battleSeconds(), 30);
    TypingMeter::BeginBattle(200);
    EXPECT_TRUE(TypingMeter::EndBattle(245));
    EXPECT_DOUBLE_EQ(TypingMeter::battleSeconds(), 45);
}

TEST_F(TypingMeterTest, FirstVerdictCountsAndTheEndFreezesTheBattle) {
    EXPECT_EQ(TypingMeter::Press("a").battle, 0u);  // no battle begun: not recorded
    TypingMeter::BeginBattle();
    TypingMeter::AddTypingTime(1.5);
    const StrokeId a = TypingMeter::Press("a");
    TypingMeter::AddTypingTime(0.5);
    const StrokeId b = TypingMeter::Press("b");
    TypingMeter::Resolve(a, KeyOutcome::Right, "a", "ab");
    TypingMeter::Resolve(a, KeyOutcome::Misfire);  // the shell's end after its hit
    TypingMeter::Resolve(b, KeyOutcome::Misfire, "b", "ab");
    ASSERT_EQ(TypingMeter::strokes().size(), 2u);
    EXPECT_EQ(TypingMeter::strokes()[0].outcome, KeyOutcome::Right);
    EXPECT_DOUBLE_EQ(TypingMeter::strokes()[1].typingAt, 2.0);
    EXPECT_EQ(TypingMeter::strokes()[1].expected, "");  // a misfire wanted nothing

    const StrokeId late = TypingMeter::Press("c");
    EXPECT_TRUE(TypingMeter::EndBattle());
    EXPECT_FALSE(TypingMeter::EndBattle());
    TypingMeter::Resolve(late, KeyOutcome::Right, "c");
    TypingMeter::AddTypingTime(10);
    EXPECT_EQ(TypingMeter::Press("d").battle, 0u);
    const TypingFigures f = TypingMeter::Figures();
    EXPECT_EQ(f.lettersTyped, 3);
    EXPECT_EQ(f.correct, 1);
    EXPECT_DOUBLE_EQ(f.typingSeconds, 2.0);

    // A shell of the last battle that ends in the next one changes nothing there.
    TypingMeter::BeginBattle();
    const StrokeId fresh = TypingMeter::Press("e");
    TypingMeter::Resolve(late, KeyOutcome::Wrong, "x");
    TypingMeter::Resolve({late.battle + 1, 0}, KeyOutcome::Right, "e");
    EXPECT_EQ(TypingMeter::strokes()[fresh.index].outcome, KeyOutcome::Right);
    EXPECT_EQ(TypingMeter::strokes().size(), 1u);
}
