/*
 * Folds finished battles into lasting statistics per language, and ranks letters and words out of
 * them. AddBattle does the writing: it adds the totals, replays the strokes into the letter
 * records and trims whatever has a size limit. The ranking functions copy candidates out of a map,
 * sort them and cut the list to `count`. Maps iterate in key order and the sorts are stable, so
 * entries the comparison calls equal stay in key order.
 */
#include "coach/typing_stats.hpp"

#include <algorithm>

double LetterRecord::RecentAccuracy() const {
    if (recent.empty()) return 0;
    const auto right = std::count(recent.begin(), recent.end(), '1');
    return static_cast<double>(right) / static_cast<double>(recent.size());
}

std::string LetterRecord::MostTypedInstead() const {
    std::string best;
    std::int64_t most = 0;
    // Strictly greater, so on equal counts the earlier key stays.
    for (const auto& [typed, count] : typedInstead)
        if (count > most) {
            most = count;
            best = typed;
        }
    return best;
}

void TypingStats::AddBattle(const std::string& language, const std::vector<KeyStroke>& strokes,
                            const TypingFigures& figures, double battleSeconds) {
    LanguageStats& s = languages[language];
    ++s.battles;
    s.lettersTyped += figures.lettersTyped;
    s.correct += figures.correct;
    s.typingSeconds += figures.typingSeconds;
    s.secondsPlayed += std::max(0.0, battleSeconds);
    s.bestWpm = std::max(s.bestWpm, figures.wpm);
    for (const KeyStroke& k : strokes) {
        const bool right = k.outcome == KeyOutcome::Right;
        // Only strokes judged right or wrong count for a letter. Pending strokes and misfires are
        // passed over, and so is one without an expected letter, which would open a record under
        // an empty key.
        if ((!right && k.outcome != KeyOutcome::Wrong) || k.expected.empty()) continue;
        LetterRecord& letter = s.letters[k.expected];
        ++letter.presses;
        letter.correct += right;
        letter.recent += right ? '1' : '0';
        // The oldest marks stand at the front: at 201 marks the first is erased and 200 remain.
        // The lifetime counts above are not trimmed, so `presses` can exceed the length of
        // `recent`.
        if (letter.recent.size() > LetterRecord::kRecentPresses)
            letter.recent.erase(0, letter.recent.size() - LetterRecord::kRecentPresses);
        if (!right) ++letter.typedInstead[k.typed];
    }
    for (const auto& [word, misses] : figures.missedWords) s.missedWords[word] += misses;
    // Trimmed only after the whole battle is added, so a word missed before and again now is
    // judged by its new sum. Among equally missed words min_element picks the first in key order,
    // and that one goes.
    while (s.missedWords.size() > LanguageStats::kMissedWords) {
        auto least =
            std::min_element(s.missedWords.begin(), s.missedWords.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        s.missedWords.erase(least);
    }
    // A battle without a key typed has no speed or accuracy to chart.
    if (figures.lettersTyped > 0)
        s.history.push_back({figures.wpm, figures.accuracy, figures.lettersTyped});
    if (s.history.size() > LanguageStats::kHistory)
        s.history.erase(s.history.begin(),
                        s.history.end() - static_cast<std::ptrdiff_t>(LanguageStats::kHistory));
}

const LanguageStats& TypingStats::Of(const std::string& language) const {
    // A shared empty object lets a reference be returned without adding the language to the map,
    // which a const method could not do.
    static const LanguageStats kNone;
    auto it = languages.find(language);
    return it == languages.end() ? kNone : it->second;
}

std::vector<WeakLetter> WeakestLetters(const LanguageStats& stats, std::size_t count) {
    std::vector<std::pair<WeakLetter, std::size_t>> judged;
    for (const auto& [letter, record] : stats.letters) {
        if (record.recent.size() < kMinPressesToJudge) continue;
        const double accuracy = record.RecentAccuracy();
        if (accuracy >= 1) continue;
        judged.push_back({{letter, accuracy}, record.recent.size()});
    }
    // Equal accuracy is settled by the amount of evidence: 5 right of 10 and 50 of 100 are both
    // 0.5, and the letter with 100 recent presses comes first.
    std::stable_sort(judged.begin(), judged.end(), [](const auto& a, const auto& b) {
        if (a.first.accuracy != b.first.accuracy) return a.first.accuracy < b.first.accuracy;
        return a.second > b.second;
    });
    std::vector<WeakLetter> out;
    for (std::size_t i = 0; i < judged.size() && i < count; ++i) out.push_back(judged[i].first);
    return out;
}

std::vector<std::string> MistypedTooFewToJudge(const LanguageStats& stats, std::size_t count) {
    std::vector<std::pair<std::string, double>> few;
    for (const auto& [letter, record] : stats.letters) {
        if (record.recent.empty() || record.recent.size() >= kMinPressesToJudge) continue;
        if (const double accuracy = record.RecentAccuracy(); accuracy < 1)
            few.push_back({letter, accuracy});
    }
    std::stable_sort(few.begin(), few.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < few.size() && i < count; ++i) out.push_back(few[i].first);
    return out;
}

std::vector<std::pair<std::string, std::int64_t>> MostMissedWords(const LanguageStats& stats,
                                                                  std::size_t count) {
    std::vector<std::pair<std::string, std::int64_t>> words(stats.missedWords.begin(),
                                                            stats.missedWords.end());
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (words.size() > count) words.resize(count);
    return words;
}

std::vector<std::string> WeakestInBattle(const TypingFigures& figures, std::size_t count) {
    struct Candidate {
        std::string letter;
        double accuracy;
        int wrong;
    };
    std::vector<Candidate> candidates;
    for (const auto& [letter, f] : figures.perLetter) {
        const int wrong = f.presses - f.correct;
        // This also keeps the division below sound: a letter with no presses and none correct has
        // wrong = 0 and is skipped before anything is divided by its presses.
        if (wrong <= 0) continue;
        candidates.push_back({letter, static_cast<double>(f.correct) / f.presses, wrong});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.accuracy != b.accuracy) return a.accuracy < b.accuracy;
                         return a.wrong > b.wrong;
                     });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < candidates.size() && i < count; ++i)
        out.push_back(candidates[i].letter);
    return out;
}
