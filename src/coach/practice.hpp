// Practice of weak letters: ordinary ships draw their words from the chosen list weighted
// towards the words that hold the player's weakest letters.
//
// The weighting, deterministic: a word weighs 1, plus kBoostPerLetter for each distinct
// weak letter it holds. A ship then takes one integer draw from the rules' seeded stream
// in [0, total weight) and the word whose cumulative weight first exceeds it, so a seed
// plays the same with the switch in the same position. With one weak letter held by a
// share p of the list's words, its share becomes 6p / (1 + 5p): at least 1.5 times p as
// long as p is at most 0.6 (a letter in more words than that cannot rise 1.5-fold).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace practice {

constexpr int kBoostPerLetter = 5;
/// How many of the weakest letters are practised.
constexpr std::size_t kLettersPractised = 5;

/// The weight of every word of `words` for `weakLetters`.
std::vector<std::int64_t> Weights(const std::vector<std::string>& words,
                                  const std::vector<std::string>& weakLetters);
/// The index whose cumulative weight first exceeds `draw` (0 <= draw < the total).
std::size_t Pick(const std::vector<std::int64_t>& cumulative, std::int64_t draw);
/// Running sums of `weights`.
std::vector<std::int64_t> Cumulative(const std::vector<std::int64_t>& weights);

}  // namespace practice
