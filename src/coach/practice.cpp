/*
 * Turns a word list and the weak letters into a weighted choice of word. Weights gives each word
 * its weight, Cumulative turns the weights into running sums, and Pick searches those sums for a
 * draw, so indexes match the word list throughout.
 */
#include "coach/practice.hpp"

#include <algorithm>
#include <set>

#include "words/letters.hpp"

namespace practice {

std::vector<std::int64_t> Weights(const std::vector<std::string>& words,
                                  const std::vector<std::string>& weakLetters) {
    const std::set<std::string> weak(weakLetters.begin(), weakLetters.end());
    std::vector<std::int64_t> out;
    out.reserve(words.size());
    for (const std::string& word : words) {
        // A set, so a repeated letter counts once: a word with one weak letter twice weighs 6, not
        // 11.
        std::set<std::string> held;
        for (const std::string& letter : SplitCodePoints(word))
            if (weak.count(letter)) held.insert(letter);
        out.push_back(1 + kBoostPerLetter * static_cast<std::int64_t>(held.size()));
    }
    return out;
}

std::vector<std::int64_t> Cumulative(const std::vector<std::int64_t>& weights) {
    std::vector<std::int64_t> out;
    out.reserve(weights.size());
    std::int64_t sum = 0;
    for (std::int64_t w : weights) out.push_back(sum += w);
    return out;
}

std::size_t Pick(const std::vector<std::int64_t>& cumulative, std::int64_t draw) {
    // With sums 1, 7, 8, draw 0 gives index 0, draws 1 to 6 give 1 and draw 7 gives 2. A draw past
    // the end falls to the last word; the list must not be empty.
    const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), draw);
    return it == cumulative.end() ? cumulative.size() - 1
                                  : static_cast<std::size_t>(it - cumulative.begin());
}

}  // namespace practice
