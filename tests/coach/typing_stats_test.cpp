// Typing statistics across battles: what a battle adds, the bounded windows, the weakest
// letters and most-missed words, and the stored form with its refusals.
#include "coach/typing_stats.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "coach/typing_stats_json.hpp"

namespace {
// Gives its stroke the expected word "слово" whatever the letter, so misses made through this
// helper add up under one word: 80 wrong strokes make 80 misses of "слово".
KeyStroke Key(const std::string& typed, const std::string& expected, bool right) {
    return {typed, expected, "слово", right ? KeyOutcome::Right : KeyOutcome::Wrong, 0};
}
/// A battle in which `letter` was wanted `presses` times, `right` of them typed right (the
/// wrong ones as `instead`), after the right ones.
std::vector<KeyStroke> Presses(const std::string& letter, int presses, int right,
                               const std::string& instead = "л") {
    // The order matters once a window of recent presses overflows, because the oldest presses,
    // here the right ones, are the first to drop out.
    std::vector<KeyStroke> keys;
    for (int i = 0; i < presses; ++i)
        keys.push_back(i < right ? Key(letter, letter, true) : Key(instead, letter, false));
    return keys;
}
// Played time is five seconds longer than typing time, so the two totals can't be mixed up
// unnoticed: two battles of 60 seconds give 120 typed and 130 played.
void Add(TypingStats& stats, const std::vector<KeyStroke>& keys, double seconds = 60) {
    stats.AddBattle("rus", keys, SummariseTyping(keys, seconds), seconds + 5);
}
}  // namespace

TEST(TypingStats, BattlesAddUpAndWindowsStayBounded) {
    TypingStats stats;
    Add(stats, Presses("к", 150, 150));
    Add(stats, Presses("к", 100, 20, "у"));
    const LanguageStats& rus = stats.Of("rus");
    EXPECT_EQ(rus.battles, 2);
    EXPECT_EQ(rus.lettersTyped, 250);
    EXPECT_EQ(rus.correct, 170);
    EXPECT_DOUBLE_EQ(rus.typingSeconds, 120);
    EXPECT_DOUBLE_EQ(rus.secondsPlayed, 130);
    // 150 letters in one minute, at five letters to a word, is 30 words a minute. The second
    // battle has fewer letters in the same time, so the best stays.
    EXPECT_DOUBLE_EQ(rus.bestWpm, 150 / 5.0);
    const LetterRecord& k = rus.letters.at("к");
    // The lifetime count goes on growing while the window below stops at 200.
    EXPECT_EQ(k.presses, 250);
    EXPECT_EQ(k.recent.size(), 200u);  // the last 200: 100 + 20 right, 80 wrong
    // The 50 presses pushed out were all right, which leaves 100 + 20 right of 200, or 0.6. The
    // lifetime figure would be 170 / 250 = 0.68, so this tells the two apart.
    EXPECT_DOUBLE_EQ(k.RecentAccuracy(), 120.0 / 200);
    EXPECT_EQ(k.MostTypedInstead(), "у");
    EXPECT_EQ(rus.missedWords.at("слово"), 80);
    ASSERT_EQ(rus.history.size(), 2u);
    // A history entry holds its own battle's accuracy, 20 of 100, not the running one.
    EXPECT_DOUBLE_EQ(rus.history[1].accuracy, 0.2);
    EXPECT_TRUE(stats.Of("eng").letters.empty());

    // A battle without a key typed counts, but has nothing to chart.
    Add(stats, {});
    EXPECT_EQ(stats.Of("rus").battles, 3);
    EXPECT_EQ(stats.Of("rus").history.size(), 2u);

    // With the two battles already charted, 207 are offered to the history, which keeps kHistory
    // of them. The battle count has no such limit: 3 + 205 = 208.
    for (int i = 0; i < 205; ++i) Add(stats, Presses("а", 1, 1));
    EXPECT_EQ(stats.Of("rus").history.size(), LanguageStats::kHistory);
    EXPECT_EQ(stats.Of("rus").battles, 208);
}

TEST(TypingStats, WeakestLettersNeedEnoughPressesAndSomeMistake) {
    TypingStats stats;
    std::vector<KeyStroke> keys;
    // The parts are joined into one battle, so the language's record and the battle's summary
    // judge the same presses.
    for (const auto& part : {Presses("к", 20, 10), Presses("ш", 10, 7), Presses("а", 30, 30),
                             Presses("щ", 9, 0), Presses("о", 40, 28)})
        keys.insert(keys.end(), part.begin(), part.end());
    Add(stats, keys);
    // Five are asked for but three qualify, so the list comes back shorter and is not padded. "ш"
    // with 10 presses is judged and "щ" with 9 is not, which pins the threshold.
    const std::vector<WeakLetter> weakest = WeakestLetters(stats.Of("rus"), 5);
    // "щ" has too few presses to judge; "а" was never wrong; "ш" and "о" tie on 70 %, the
    // one with more presses first.
    const std::vector<WeakLetter> expected = {{"к", 0.5}, {"о", 0.7}, {"ш", 0.7}};
    EXPECT_EQ(weakest, expected);
    // A single battle is judged without that threshold, so "щ" with 0 of 9 leads, then "к" with 10
    // of 20. The limit of two cuts off "о" and "ш".
    EXPECT_EQ(WeakestInBattle(SummariseTyping(keys, 60), 2), (std::vector<std::string>{"щ", "к"}));
}

TEST(TypingStats, StoredFormRoundTripsAndRefusesWhatItCannotUse) {
    TypingStats stats;
    Add(stats, Presses("к", 12, 9));
    // One right and one wrong stroke give the second language misses of its own, so the round trip
    // carries mistakes in both.
    const std::vector<KeyStroke> eng = {Key("a", "a", true), Key("s", "d", false)};
    stats.AddBattle("eng", eng, SummariseTyping(eng, 2), 3);
    std::string problem;
    const auto back = TypingStatsFromJson(TypingStatsToJson(stats), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(*back, stats);

    // LETTERS is a placeholder, not JSON; the text can be parsed once `with` has put a value
    // there. The search is case-sensitive, so the "letters" keys don't match it.
    const std::string lang =
        R"({"battles":1,"lettersTyped":1,"correct":1,"typingSeconds":1,)"
        R"("secondsPlayed":1,"bestWpm":1,"letters":LETTERS,"missedWords":{},"history":[]})";
    auto with = [&](const std::string& letters) {
        std::string l = lang;
        l.replace(l.find("LETTERS"), 7, letters);
        return R"({"version":1,"languages":{"rus":)" + l + "}}";
    };
    // The template itself must be accepted, or the refusals below could come from the frame
    // instead of the letters put into it.
    EXPECT_TRUE(TypingStatsFromJson(with("{}"), problem)) << problem;
    for (
        const std::string& bad : {
            // The strict reader refuses the whole text for one bad part: wrong syntax or top-level
            // type, another or no version, an unknown language, a key that is no letter, a
            // negative count, a bad recent string, a count too big for 64 bits, a count given as a
            // string.
            std::string("not json"),
            std::string("[1,2]"),
            std::string(R"({"version":2,"languages":{}})"),
            std::string(R"({"languages":{}})"),
            std::string(R"({"version":1,"languages":{"deu":{}}})"),
            with(R"({"7":{"presses":1,"correct":1,"recent":"1","typedInstead":{}}})"),
            with(R"({"к":{"presses":-1,"correct":1,"recent":"1","typedInstead":{}}})"),
            with(R"({"к":{"presses":1,"correct":1,"recent":"12","typedInstead":{}}})"),
            with(
                R"({"к":{"presses":99999999999999999999,"correct":1,"recent":"1","typedInstead":{}}})"),
            with(R"({"к":{"presses":1,"correct":1,"recent":"1","typedInstead":{"л":"3"}}})"),
        }) {
        EXPECT_FALSE(TypingStatsFromJson(bad, problem)) << bad;
        EXPECT_FALSE(problem.empty());
    }
}

// One bad value costs that value only, in its own language: the other language and the rest
// of the same one stay, and what was mended is named.
TEST(TypingStats, AStoredTextIsReadValueByValueAndLanguageByLanguage) {
    TypingStats stats;
    Add(stats, Presses("к", 12, 9));
    const std::vector<KeyStroke> eng = {Key("a", "a", true), Key("s", "d", false)};
    stats.AddBattle("eng", eng, SummariseTyping(eng, 2), 3);
    const std::string good = TypingStatsToJson(stats);
    // Edits the first match, which lies in "eng" for keys both languages have, as that language is
    // written first. A missing `from` fails the check and returns the text unchanged, since
    // replacing at npos would throw.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        // Paths of what the reader had to mend, from the language down to the value, joined by
        // dots.
        std::vector<std::string> mended;
        // Turns a copy of the original statistics into what should be left after the mending.
        std::function<void(TypingStats&)> expect;
    };
    // The added "x" key takes over the original value, so the text stays valid JSON. Damage costs
    // as little as it can: a bad bestWpm, or 1e400, which no double can hold, becomes 0; a bad
    // recent string is emptied; but a negative press count drops that letter's record. An unknown
    // key inside a language goes unreported, while one among the languages is named.
    const std::vector<Case> cases = {
        {with("\"bestWpm\":", "\"bestWpm\":\"fast\",\"x\":"),
         {"eng.bestWpm"},
         [](TypingStats& s) { s.languages["eng"].bestWpm = 0; }},
        {with("\"bestWpm\":", "\"bestWpm\":1e400,\"x\":"),
         {"eng.bestWpm"},
         [](TypingStats& s) { s.languages["eng"].bestWpm = 0; }},
        {with("\"recent\":\"", "\"recent\":\"2"),
         {"eng.letters.a.recent"},
         [](TypingStats& s) { s.languages["eng"].letters["a"].recent.clear(); }},
        {with("\"presses\":", "\"presses\":-"),
         {"eng.letters.a"},
         [](TypingStats& s) { s.languages["eng"].letters.erase("a"); }},
        {with("\"history\":[[", "\"history\":[null,["), {"eng.history"}, [](TypingStats&) {}},
        {with("\"eng\":", "\"deu\":{},\"eng\":"), {"deu"}, [](TypingStats&) {}},
        {with("\"eng\":", "\"eng\":7,\"x\":"),  // the statistics that were eng go to "x"
         {"eng", "x"},
         [](TypingStats& s) { s.languages["eng"] = LanguageStats{}; }},
        {with("\"к\":", "\"\xFF\":{},\"к\":"), {"rus.letters.\xEF\xBF\xBD"}, [](TypingStats&) {}},
        {good, {}, [](TypingStats&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TypingStats expected = stats;
        c.expect(expected);
        const TypingStatsRead read = ReadTypingStats(c.text);
        // Must stop the test here, because the statistics are dereferenced below.
        ASSERT_TRUE(read.stats) << read.problem;
        EXPECT_EQ(read.mended, c.mended);
        EXPECT_EQ(*read.stats, expected);
        EXPECT_EQ(read.stats->Of("rus"), stats.Of("rus"));  // the other language whole
    }
    // Without a JSON object and a numeric version there is nothing to mend, so no statistics come
    // back at all.
    for (const std::string& none : {std::string("not json"), std::string("[]"),
                                    std::string(R"({"version":"1","languages":{}})")})
        EXPECT_FALSE(ReadTypingStats(none).stats) << none;
}
