/*
 * Turns a battle's raw speed and accuracy into the numbers and text the player reads. Summary
 * takes speed and accuracy from the battle's own figures but the weakest letters from the
 * language's accumulated statistics, so the battle must be added to those first if it is to count
 * there.
 */
#include "coach/typing_line.hpp"

#include <algorithm>
#include <cmath>

#include "coach/typing_stats.hpp"
#include "state/texts.hpp"

namespace typing_line {

long ShownWpm(double wpm) { return std::lround(std::max(0.0, wpm)); }

long ShownPercent(double accuracy) {
    // A hair of slack, so that a share like 0.29 (28.999… in a double) shows as 29.
    return static_cast<long>(std::floor(std::clamp(accuracy, 0.0, 1.0) * 100 + 1e-9));
}

std::string SpeedAndAccuracy(double wpm, double accuracy, bool russian) {
    return texts::Get(TextId::SpeedAndAccuracy, russian,
                      {std::to_string(ShownWpm(wpm)), std::to_string(ShownPercent(accuracy))});
}

std::string Summary(const TypingFigures& figures, const LanguageStats& stats, bool russian) {
    if (figures.lettersTyped == 0) return std::string(texts::Get(TextId::NoKeyTyped, russian));
    std::string line = SpeedAndAccuracy(figures.wpm, figures.accuracy, russian);
    const std::vector<WeakLetter> weakest = WeakestLetters(stats, kWeakestNamed);
    for (std::size_t i = 0; i < weakest.size(); ++i)
        line += (i ? ", " : std::string(texts::Get(TextId::WeakestInBattle, russian))) +
                weakest[i].letter;
    // Reached with a name only when no letter could be judged; asking for a single one is enough,
    // since only whether the list is empty matters.
    if (weakest.empty() && !MistypedTooFewToJudge(stats, 1).empty())
        line += texts::Get(TextId::WeakestTooEarly, russian);
    return line;
}

}  // namespace typing_line
