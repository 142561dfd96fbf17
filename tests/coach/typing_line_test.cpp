// The battle's typing line and the statistics screen's texts: rounding, the weakest
// letters, a key's figures, durations, in both languages. On the screen a letter or word
// keeps its figure on its line (a no-break space, U+00A0, between them).
#include "coach/typing_line.hpp"

#include <gtest/gtest.h>

#include "coach/stats_texts.hpp"

namespace {
// Makes figures directly, without strokes. `letters` maps a letter to its presses and correct
// presses; with nothing typed the accuracy is set to 0 rather than divided by zero.
TypingFigures Battle(int typed, int correct, double wpm,
                     std::map<std::string, std::pair<int, int>> letters = {}) {
    TypingFigures f;
    f.lettersTyped = typed;
    f.correct = correct;
    f.accuracy = typed ? static_cast<double>(correct) / typed : 0;
    f.wpm = wpm;
    for (const auto& [letter, pc] : letters) {
        f.perLetter[letter].presses = pc.first;
        f.perLetter[letter].correct = pc.second;
    }
    return f;
}
}  // namespace

TEST(TypingLine, SaysSpeedAccuracyAndTheWeakestLetters) {
    struct Case {
        TypingFigures figures;
        bool russian;
        std::string line;
    };
    // Speed rounds to the nearest whole number (34.4 to 34, 34.5 to 35, 59.96 to 60) but accuracy
    // rounds down, so 99.9 % never shows as 100. The 29 % case guards the rounding down itself:
    // 0.29 * 100 is slightly below 29 in a double, and a bare floor would print 28. In the first
    // case "о", at 75 %, is left out after the two weaker letters.
    const Case cases[] = {
        {Battle(100, 92, 34.4, {{"к", {10, 5}}, {"ш", {10, 7}}, {"а", {20, 20}}, {"о", {4, 3}}}),
         false, "34 WPM · 92 % · weakest: к, ш"},
        {Battle(100, 92, 34.5, {{"к", {10, 5}}, {"ш", {10, 7}}}), true,
         "35 сл/мин · 92 % · слабые: к, ш"},
        // 99.9 % is not perfect; nothing mistyped names no letter.
        {Battle(1000, 999, 60, {{"e", {10, 10}}}), false, "60 WPM · 99 %"},
        {Battle(50, 50, 59.96), false, "60 WPM · 100 %"},
        {Battle(100, 29, 5), false, "5 WPM · 29 %"},
        {Battle(0, 0, 0), false, "No key typed"},
        {Battle(0, 0, 0), true, "Ни одной нажатой клавиши"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typing_line::Summary(c.figures, c.russian), c.line) << c.line;
}

namespace {
// `recent` holds one character per press, '1' for right and '0' for wrong, so its size is the
// number of recent presses.
LanguageStats WithLetter(const std::string& letter, const std::string& recent,
                         std::map<std::string, std::int64_t> instead) {
    LanguageStats s;
    LetterRecord& r = s.letters[letter];
    r.recent = recent;
    // The extra 100 keeps the lifetime count apart from the recent window, so a text that mixes up
    // the two shows the wrong number.
    r.presses = static_cast<std::int64_t>(recent.size()) + 100;
    r.correct = 0;
    r.typedInstead = std::move(instead);
    return s;
}
}  // namespace

TEST(StatsTexts, KeyDetailTellsAccuracyPressesAndTheKeyHitInstead) {
    // Eight of the ten recent presses are right, hence 80 %. "л" was hit instead twice and "ж"
    // once, so "л" is the one named.
    const LanguageStats judged = WithLetter("д", "1111111100", {{"л", 2}, {"ж", 1}});
    EXPECT_EQ(stats_texts::KeyDetail("д", judged, false),
              "д: 80\u00a0% right over the last 10 presses · 110 in all · you often press л for д");
    EXPECT_EQ(stats_texts::KeyDetail("д", judged, true),
              "д: верно 80\u00a0% последних нажатий (10) · всего нажатий: 110 · вы часто нажимаете "
              "л вместо д");
    // Three recent presses are below the ten needed, so no percentage is given, although the
    // lifetime count is 103: the recent window decides.
    const LanguageStats few = WithLetter("q", "110", {});
    EXPECT_EQ(stats_texts::KeyDetail("q", few, false),
              "q: 3 presses so far, too few to judge (10 needed) · 103 in all");
    // Neither "z" nor "я" has a record in these statistics, which gets its own text instead of
    // zero presses.
    EXPECT_EQ(stats_texts::KeyDetail("z", few, false), "z: not typed yet");
    EXPECT_EQ(stats_texts::KeyDetail("я", few, true), "я: ещё не встречалась");
}

TEST(StatsTexts, ListsTotalsAndDurations) {
    // Five of ten recent presses are right, which is 50 % and just enough presses to be judged.
    LanguageStats s = WithLetter("к", "1010101010", {{"у", 5}});
    s.letters["а"].recent = std::string(12, '1');  // never wrong: not weak
    s.missedWords = {{"ракета", 3}, {"кот", 5}};
    s.battles = 3;
    s.lettersTyped = 1234;
    s.bestWpm = 44.6;
    s.secondsPlayed = 3725;
    EXPECT_EQ(stats_texts::WeakestLetters(s, false), "Weakest letters: к\u00a050\u00a0%");
    // The larger count comes first: 5 before 3.
    EXPECT_EQ(stats_texts::MissedWords(s, true), "Больше всего ошибок: кот\u00a05, ракета\u00a03");
    // 3725 s is 1 h, 2 min and 5 s; the seconds are dropped and the minutes padded to two digits.
    // The speed of 44.6 rounds to 45.
    EXPECT_EQ(stats_texts::Totals(s, false),
              "Battles: 3 · letters typed: 1234 · best speed: 45 WPM · time played: 1 h 02 min");
    EXPECT_EQ(stats_texts::WeakestLetters(LanguageStats{}, true), "Слабые буквы: пока нет");
    EXPECT_EQ(stats_texts::LastBattle(LanguageStats{}, false), "No battles in English yet");
    // An entry starts with speed and accuracy, and the newest is at the back. 0.925 becomes 92 %,
    // rounded down as on the typing line.
    s.history = {{20, 0.5, 10}, {34.4, 0.925, 100}};
    EXPECT_EQ(stats_texts::LastBattle(s, false), "Last battle: 34 WPM · 92 %");

    // Values are cut, not rounded, at each unit: 59.9 s must not read as 60 s, nor 3599 s as an
    // hour. From one hour on the minutes stay even when zero, and a negative time reads as 0 s.
    const std::pair<double, const char*> durations[] = {
        {0, "0 s"},       {59.9, "59 s"},       {60, "1 min"},
        {3599, "59 min"}, {3600, "1 h 00 min"}, {36000 + 600, "10 h 10 min"},
        {-5, "0 s"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(stats_texts::Duration(seconds, false), text) << seconds;
    EXPECT_EQ(stats_texts::Duration(3725, true), "1 ч 02 мин");
}
