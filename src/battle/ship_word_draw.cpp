/*
 * Picks the index of a ship's next word. DrawShipWord calls DrawOnce until it gets a word that is
 * not taken, and after a limited number of tries walks the list instead. DrawOnce is uniform
 * without weak letters and otherwise draws against running sums of weights cached in the game
 * session. The same stream state, list, letters and taken words give the same index, which replays
 * depend on.
 */
#include "battle/ship_word_draw.hpp"

#include <algorithm>
#include <cstdint>

#include "coach/practice.hpp"
#include "coach/practice_setting.hpp"
#include "coach/typing_stats_store.hpp"
#include "state/arg.hpp"
#include "state/game_session.hpp"
#include "words/utf8.hpp"

namespace {
// The weights of the last list drawn from, kept while the list and the letters stay; a
// part of the game session.
struct Cache {
    // Compared by address and never read through. Together with the size it stands for the whole
    // list, so a list must not be edited in place between draws.
    const std::vector<std::string>* words = nullptr;
    std::size_t size = 0;
    std::vector<std::string> letters;
    std::vector<std::int64_t> cumulative;
};
}  // namespace

std::vector<std::string> PractisedLetters() {
    std::vector<std::string> out;
    if (!PracticeSetting::on()) return out;
    const std::string language = Arg::storage.language.Shown().stored();
    for (const WeakLetter& weak :
         WeakestLetters(TypingStatsStore::Stats().Of(language), practice::kLettersPractised))
        out.push_back(weak.letter);
    return out;
}

namespace {

// Draws again this many times before walking the list: the chances stay the list's.
constexpr int kRedraws = 8;

std::size_t DrawOnce(platform::Random& random, const std::vector<std::string>& words,
                     const std::vector<std::string>& weakLetters) {
    if (weakLetters.empty())
        return static_cast<std::size_t>(random.Index(static_cast<int>(words.size())));
    Cache& cache = GameSession::Part<Cache>();
    if (cache.words != &words || cache.size != words.size() || cache.letters != weakLetters) {
        cache = {&words, words.size(), weakLetters,
                 practice::Cumulative(practice::Weights(words, weakLetters))};
    }
    // The last running sum is the total weight. Weights 1, 3, 1 give sums 1, 4, 5, so of the draws
    // 0 to 4 the values 1 to 3 belong to the second word.
    const std::int64_t total = cache.cumulative.back();
    return practice::Pick(cache.cumulative, random.Index(static_cast<int>(total)));
}

}  // namespace

std::size_t DrawShipWord(platform::Random& random, const std::vector<std::string>& words,
                         const std::vector<std::string>& weakLetters,
                         const std::vector<std::string_view>& taken) {
    const auto isTaken = [&](std::size_t i) {
        return std::find(taken.begin(), taken.end(), std::string_view(words[i])) != taken.end();
    };
    std::size_t at = DrawOnce(random, words, weakLetters);
    for (int i = 0; i < kRedraws && isTaken(at); ++i) at = DrawOnce(random, words, weakLetters);
    // Wraps past the end and tries every other index once: from index 2 of three words it goes to
    // 0, then 1. When all are taken, it ends on a taken one.
    for (std::size_t step = 1; step < words.size() && isTaken(at); ++step)
        at = (at + 1) % words.size();
    return at;
}

std::vector<std::string> TrainingWords(const std::vector<std::string>& list) {
    std::vector<std::string> shortOnes;
    // Counts code points, not bytes, so a five-letter Cyrillic word of ten UTF-8 bytes still
    // qualifies.
    for (const std::string& w : list)
        if (CodePointCount(w) <= kTrainingLongestWord) shortOnes.push_back(w);
    return shortOnes.empty() ? list : shortOnes;
}
