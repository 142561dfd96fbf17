// Which word an ordinary ship takes: uniformly from its list, or, with the practice switch
// on, weighted towards the player's weakest letters of the current language (see
// coach/practice.hpp). Either way one integer draw from the rules' seeded stream.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/random.hpp"

/// The index of the word taken from `words` (not empty).
std::size_t DrawShipWord(platform::Random& random, const std::vector<std::string>& words,
                         const std::vector<std::string>& weakLetters);

/// The longest word a training ship carries, letters.
inline constexpr std::size_t kTrainingLongestWord = 5;
/// The words of `list` no longer than kTrainingLongestWord; the whole list when none is.
std::vector<std::string> TrainingWords(const std::vector<std::string>& list);

/// The letters practised now: the weakest of the current language when the switch is on,
/// none otherwise.
std::vector<std::string> PractisedLetters();
