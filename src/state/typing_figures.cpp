/*
 * Works in one pass over the strokes that fills the totals and the per-letter counts together,
 * then derives accuracy, speed and the ranked confusions from them. Nothing is kept between calls,
 * so the result depends on the arguments alone.
 */
#include "state/typing_figures.hpp"

#include <algorithm>

namespace {
constexpr double kLettersPerWord = 5;
}  // namespace

double WordsPerMinute(int correctLetters, double seconds) {
    if (seconds <= 0) return 0;
    // For example, 50 correct letters in 30 seconds are 10 words in half a minute, so 20. The
    // constant is a double, so part words are not cut off.
    return correctLetters / kLettersPerWord / (seconds / 60.0);
}

TypingFigures SummariseTyping(const std::vector<KeyStroke>& strokes, double typingSeconds) {
    TypingFigures f;
    f.typingSeconds = typingSeconds;
    int streak = 0;
    const KeyStroke* previous = nullptr;
    for (const KeyStroke& k : strokes) {
        ++f.lettersTyped;
        switch (k.outcome) {
            case KeyOutcome::Right:
                ++f.correct;
                f.bestStreak = std::max(f.bestStreak, ++streak);
                break;
            case KeyOutcome::Wrong:
                ++f.wrong;
                streak = 0;
                break;
            case KeyOutcome::Misfire:
                ++f.misfires;
                streak = 0;
                break;
            // A pending key leaves the streak as it is, yet it is in lettersTyped and so lowers
            // accuracy.
            case KeyOutcome::Pending:
                break;
        }
        const bool judged = k.outcome == KeyOutcome::Right || k.outcome == KeyOutcome::Wrong;
        if (judged && !k.expected.empty()) {
            LetterFigures& letter = f.perLetter[k.expected];
            ++letter.presses;
            if (k.outcome == KeyOutcome::Right) ++letter.correct;
            if (k.outcome == KeyOutcome::Wrong) {
                ++letter.typedInstead[k.typed];
                if (!k.word.empty()) ++f.missedWords[k.word];
            }
            // The key before may be of any outcome, a misfire included. Times of 1.0 and 1.4 add
            // 0.4; a time that runs backwards adds 0.
            if (previous) {
                letter.intervalSum += std::max(0.0, k.typingAt - previous->typingAt);
                ++letter.intervals;
            }
        }
        previous = &k;
    }
    if (f.lettersTyped > 0) f.accuracy = static_cast<double>(f.correct) / f.lettersTyped;
    f.wpm = WordsPerMinute(f.correct, typingSeconds);
    for (const auto& [expected, letter] : f.perLetter)
        for (const auto& [typed, count] : letter.typedInstead)
            f.confusions.push_back({expected, typed, count});
    // The maps hand the pairs over in letter order, and a stable sort keeps that order among equal
    // counts.
    std::stable_sort(f.confusions.begin(), f.confusions.end(),
                     [](const Confusion& a, const Confusion& b) { return a.count > b.count; });
    return f;
}
