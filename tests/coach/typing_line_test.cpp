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

namespace {
// Statistics whose letters have these recent presses ('1' right, '0' wrong).
LanguageStats Recent(std::map<std::string, std::string> letters) {
    LanguageStats s;
    for (auto& [letter, recent] : letters) s.letters[letter].recent = recent;
    return s;
}
}  // namespace

// The panel names the statistics screen's weakest letters (judged once a letter has ten
// recent presses), or says that what went wrong is too few presses to judge; a figure keeps
// its unit (a no-break space).
TEST(TypingLine, SaysSpeedAccuracyAndTheWeakestLetters) {
    const LanguageStats judged = Recent(
        {{"к", "1010101010"}, {"ш", "1111111000"}, {"а", std::string(20, '1')}, {"о", "100"}});
    const LanguageStats fewOnly = Recent({{"z", "0"}, {"k", "10"}, {"e", std::string(12, '1')}});
    const LanguageStats clean = Recent({{"e", std::string(12, '1')}});
    struct Case {
        TypingFigures figures;
        const LanguageStats& stats;
        bool russian;
        std::string line;
    };
    const Case cases[] = {
        {Battle(100, 92, 34.4), judged, false, "34\u00a0WPM · 92\u00a0% · weakest: к, ш"},
        {Battle(100, 92, 34.5), judged, true, "35\u00a0сл/мин · 92\u00a0% · слабые: к, ш"},
        {Battle(20, 18, 30), fewOnly, false,
         "30\u00a0WPM · 90\u00a0% · weakest: too early to tell"},
        {Battle(20, 18, 30), fewOnly, true, "30\u00a0сл/мин · 90\u00a0% · слабые: рано судить"},
        // 99.9 % is not perfect; nothing mistyped names no letter.
        {Battle(1000, 999, 60), clean, false, "60\u00a0WPM · 99\u00a0%"},
        {Battle(50, 50, 59.96), clean, false, "60\u00a0WPM · 100\u00a0%"},
        {Battle(100, 29, 5), clean, false, "5\u00a0WPM · 29\u00a0%"},
        {Battle(0, 0, 0), judged, false, "No key typed"},
        {Battle(0, 0, 0), judged, true, "Ни одной нажатой клавиши"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typing_line::Summary(c.figures, c.stats, c.russian), c.line) << c.line;
    // The screen says the same of the same statistics.
    EXPECT_EQ(stats_texts::WeakestLetters(fewOnly, false),
              "Weakest letters: too few presses to judge");
    EXPECT_EQ(stats_texts::WeakestLetters(fewOnly, true), "Слабые буквы: мало нажатий для оценки");
    EXPECT_EQ(stats_texts::WeakestLetters(clean, false), "Weakest letters: none yet");
    EXPECT_EQ(
        stats_texts::WeakestLetters(judged, false).rfind("Weakest letters: к\u00a050\u00a0%, ш", 0),
        0u);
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
    LanguageStats s = WithLetter("к", "1010101010", {{"у", 5}});
    s.letters["а"].recent = std::string(12, '1');  // never wrong: not weak
    s.missedWords = {{"ракета", 3}, {"кот", 5}};
    s.battles = 3;
    s.lettersTyped = 1234;
    s.bestWpm = 44.6;
    s.secondsPlayed = 3725;
    EXPECT_EQ(stats_texts::WeakestLetters(s, false), "Weakest letters: к\u00a050\u00a0%");
    EXPECT_EQ(stats_texts::MissedWords(s, true), "Больше всего ошибок: кот\u00a05, ракета\u00a03");
    EXPECT_EQ(stats_texts::Totals(s, false),
              "Battles: 3 · letters typed: 1234 · best speed: 45\u00a0WPM · time played: "
              "1\u00a0h\u00a002\u00a0min");
    EXPECT_EQ(stats_texts::WeakestLetters(LanguageStats{}, true), "Слабые буквы: пока нет");
    EXPECT_EQ(stats_texts::LastBattle(LanguageStats{}, false), "No battles in English yet");
    s.history = {{20, 0.5, 10}, {34.4, 0.925, 100}};
    EXPECT_EQ(stats_texts::LastBattle(s, false), "Last battle: 34\u00a0WPM · 92\u00a0%");

    const std::pair<double, const char*> durations[] = {
        {0, "0 s"},       {59.9, "59 s"},       {60, "1 min"},
        {3599, "59 min"}, {3600, "1 h 00 min"}, {36000 + 600, "10 h 10 min"},
        {-5, "0 s"}};
    // Written with plain spaces here; shown with no-break ones, so never split.
    auto nbsp = [](std::string t) {
        for (std::size_t at; (at = t.find(' ')) != std::string::npos;) t.replace(at, 1, "\u00a0");
        return t;
    };
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(stats_texts::Duration(seconds, false), nbsp(text)) << seconds;
    EXPECT_EQ(stats_texts::Duration(3725, true), nbsp("1 ч 02 мин"));
}
