#include "coach/typing_line.hpp"

#include <algorithm>
#include <cmath>

#include "coach/typing_stats.hpp"

namespace typing_line {

long ShownWpm(double wpm) { return std::lround(std::max(0.0, wpm)); }

long ShownPercent(double accuracy) {
    // A hair of slack, so that a share like 0.29 (28.999… in a double) shows as 29.
    return static_cast<long>(std::floor(std::clamp(accuracy, 0.0, 1.0) * 100 + 1e-9));
}

std::string SpeedAndAccuracy(double wpm, double accuracy, bool russian) {
    return std::to_string(ShownWpm(wpm)) + (russian ? "\u00a0сл/мин · " : "\u00a0WPM · ") +
           std::to_string(ShownPercent(accuracy)) + "\u00a0%";
}

std::string Summary(const TypingFigures& figures, const LanguageStats& stats, bool russian) {
    if (figures.lettersTyped == 0) return russian ? "Ни одной нажатой клавиши" : "No key typed";
    std::string line = SpeedAndAccuracy(figures.wpm, figures.accuracy, russian);
    const std::vector<WeakLetter> weakest = WeakestLetters(stats, kWeakestNamed);
    for (std::size_t i = 0; i < weakest.size(); ++i)
        line += (i ? ", " : (russian ? " · слабые: " : " · weakest: ")) + weakest[i].letter;
    if (weakest.empty() && !MistypedTooFewToJudge(stats, 1).empty())
        line += russian ? " · слабые: рано судить" : " · weakest: too early to tell";
    return line;
}

}  // namespace typing_line
