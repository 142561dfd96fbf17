// The one line that sums a battle's typing up on the panel that ends it, and the same
// figures on the statistics screen: "34 WPM · 92 % · weakest: к, ш". Speed is rounded to
// the nearest word per minute; accuracy is cut down to a whole percent, so that "100 %"
// means no key went wrong. A figure keeps its unit on its line (a no-break space). The
// weakest letters are the statistics screen's: judged over each letter's recent presses
// (the battle just played included), once a letter has enough of them.
#pragma once

#include <string>
#include <vector>

#include "coach/typing_stats.hpp"
#include "state/typing_figures.hpp"

namespace typing_line {

/// How many of the battle's weakest letters the line names.
constexpr std::size_t kWeakestNamed = 2;

/// Whole words per minute, as shown.
long ShownWpm(double wpm);
/// Whole percent of right keys, as shown (99.9 % is 99).
long ShownPercent(double accuracy);
/// "34 WPM · 92 %" (Russian: "34 сл/мин · 92 %").
std::string SpeedAndAccuracy(double wpm, double accuracy, bool russian);
/// The panel's line: speed, accuracy and the weakest letters of `stats` (the language's
/// statistics), or that the letters that went wrong have too few presses to judge yet;
/// a battle without a key says so.
std::string Summary(const TypingFigures& figures, const LanguageStats& stats, bool russian);

}  // namespace typing_line
