#include "battle/ship_word_draw.hpp"

#include <cstdint>

#include "coach/practice.hpp"
#include "coach/practice_setting.hpp"
#include "coach/typing_stats_store.hpp"
#include "state/arg.hpp"
#include "words/utf8.hpp"

namespace {
// The weights of the last list drawn from, kept while the list and the letters stay.
struct Cache {
    const std::vector<std::string>* words = nullptr;
    std::size_t size = 0;
    std::vector<std::string> letters;
    std::vector<std::int64_t> cumulative;
};
Cache cache;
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

std::size_t DrawShipWord(platform::Random& random, const std::vector<std::string>& words,
                         const std::vector<std::string>& weakLetters) {
    if (weakLetters.empty())
        return static_cast<std::size_t>(random.Index(static_cast<int>(words.size())));
    if (cache.words != &words || cache.size != words.size() || cache.letters != weakLetters) {
        cache = {&words, words.size(), weakLetters,
                 practice::Cumulative(practice::Weights(words, weakLetters))};
    }
    const std::int64_t total = cache.cumulative.back();
    return practice::Pick(cache.cumulative, random.Index(static_cast<int>(total)));
}

std::vector<std::string> TrainingWords(const std::vector<std::string>& list) {
    std::vector<std::string> shortOnes;
    for (const std::string& w : list)
        if (CodePointCount(w) <= kTrainingLongestWord) shortOnes.push_back(w);
    return shortOnes.empty() ? list : shortOnes;
}
