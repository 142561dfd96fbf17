/*
 * Turns the typing statistics into the sentences shown to the player, in Russian or the other
 * language according to the flag. Each function reads the statistics without changing them, takes
 * its wording from the text table and fills in figures formatted by the small helpers here. Where
 * there is nothing to report, a text saying so replaces the figures.
 */
#include "coach/stats_texts.hpp"

#include <algorithm>
#include <cmath>

#include "coach/typing_line.hpp"
#include "state/texts.hpp"

namespace stats_texts {

namespace {
std::string Num(std::int64_t n) { return std::to_string(n); }
// A no-break space: a wrapped line never parts a letter or word from its figure.
constexpr const char* kNbsp = "\u00a0";
std::string Percent(double share) { return Num(typing_line::ShownPercent(share)) + kNbsp + "%"; }
}  // namespace

std::string LastBattle(const LanguageStats& stats, bool russian) {
    if (stats.history.empty()) return std::string(texts::Get(TextId::NoBattlesYet, russian));
    const BattlePoint& last = stats.history.back();
    return texts::Get(TextId::LastBattle, russian,
                      {typing_line::SpeedAndAccuracy(last.wpm, last.accuracy, russian)});
}

std::string KeyDetail(const std::string& letter, const LanguageStats& stats, bool russian) {
    const auto it = stats.letters.find(letter);
    // A letter can have an entry and still no presses; both cases read as not typed yet.
    if (it == stats.letters.end() || it->second.presses == 0)
        return texts::Get(TextId::LetterNotTypedYet, russian, {letter});
    const LetterRecord& r = it->second;
    const auto recent = static_cast<std::int64_t>(r.recent.size());
    // The recent presses decide, not the total: with fewer than kMinPressesToJudge of them the
    // text gives the count and the minimum instead of a percentage. The sentence added next uses
    // the full total.
    std::string text = r.recent.size() < kMinPressesToJudge
                           ? texts::Get(TextId::LetterTooFewPresses, russian,
                                        {letter, Num(recent), Num(kMinPressesToJudge)})
                           : texts::Get(TextId::LetterRecentAccuracy, russian,
                                        {letter, Percent(r.RecentAccuracy()), Num(recent)});
    text += texts::Get(TextId::LetterPressesInAll, russian, {Num(r.presses)});
    if (const std::string instead = r.MostTypedInstead(); !instead.empty())
        text += texts::Get(TextId::LetterTypedInstead, russian, {instead, letter});
    return text;
}

std::string WeakestLetters(const LanguageStats& stats, bool russian) {
    std::string text(texts::Get(TextId::WeakestLetters, russian));
    // The leading :: picks the global function that ranks the letters, not this one of the same
    // name.
    const auto weakest = ::WeakestLetters(stats, kWeakestShown);
    // Must come before the plain empty check, which would otherwise also catch mistyped letters
    // that have too few presses to be ranked and report them as none.
    if (weakest.empty() && !MistypedTooFewToJudge(stats, 1).empty())
        return text + std::string(texts::Get(TextId::TooFewToJudge, russian));
    if (weakest.empty()) return text + std::string(texts::Get(TextId::NoneYet, russian));
    for (std::size_t i = 0; i < weakest.size(); ++i)
        text += (i ? ", " : "") + weakest[i].letter + kNbsp + Percent(weakest[i].accuracy);
    return text;
}

std::string MissedWords(const LanguageStats& stats, bool russian) {
    std::string text(texts::Get(TextId::MissedMost, russian));
    const auto words = MostMissedWords(stats, kMissedWordsShown);
    if (words.empty()) return text + std::string(texts::Get(TextId::NoneYet, russian));
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? ", " : "") + words[i].first + kNbsp + Num(words[i].second);
    return text;
}

std::string Duration(double seconds, bool russian) {
    // Rounds down to whole seconds, so 59.9 still reads as 59 seconds, and a negative time becomes
    // 0.
    const auto total = static_cast<std::int64_t>(std::max(0.0, std::floor(seconds)));
    if (total < 60) return texts::Get(TextId::Seconds, russian, {Num(total)});
    const std::int64_t minutes = total / 60;
    if (minutes < 60) return texts::Get(TextId::Minutes, russian, {Num(minutes)});
    // Leftover seconds are dropped and the minutes padded to two digits: 3725 seconds make 62
    // minutes, shown as 1 hour and 02 minutes.
    const std::int64_t rest = minutes % 60;
    return texts::Get(TextId::HoursMinutes, russian,
                      {Num(minutes / 60), (rest < 10 ? "0" : "") + Num(rest)});
}

std::string Totals(const LanguageStats& stats, bool russian) {
    const std::string best = Num(typing_line::ShownWpm(stats.bestWpm));
    return texts::Get(TextId::Totals, russian,
                      {Num(stats.battles), Num(stats.lettersTyped), best,
                       Duration(stats.secondsPlayed, russian)});
}

}  // namespace stats_texts
