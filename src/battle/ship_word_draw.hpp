// Which word an ordinary ship takes: uniformly from its list, or, with the practice switch
// on, weighted towards the player's weakest letters of the current language (see
// coach/practice.hpp). Either way integer draws from the rules' seeded stream: one, or a few
// more when the word drawn is on a ship already.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.hpp"

/// The index of the word taken from `words` (not empty). A word that is in `taken` (the
/// words of the ships in the battle) is drawn again, a few times, and then the next word of
/// the list that is not taken is used; only a list with no other word gives a taken one.
std::size_t DrawShipWord(platform::Random& random, const std::vector<std::string>& words,
                         const std::vector<std::string>& weakLetters,
                         const std::vector<std::string_view>& taken = {});

/// The longest word a training ship carries, letters.
inline constexpr std::size_t kTrainingLongestWord = 5;
/// The words of `list` no longer than kTrainingLongestWord; the whole list when none is.
std::vector<std::string> TrainingWords(const std::vector<std::string>& list);

/// The letters practised now: the weakest of the current language when the switch is on,
/// none otherwise.
std::vector<std::string> PractisedLetters();
