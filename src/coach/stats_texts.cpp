#include "coach/stats_texts.hpp"

#include <algorithm>
#include <cmath>

#include "coach/typing_line.hpp"

namespace stats_texts {

namespace {
std::string Num(std::int64_t n) { return std::to_string(n); }
// A no-break space: a wrapped line never parts a letter or word from its figure.
constexpr const char* kNbsp = "\u00a0";
std::string Percent(double share) { return Num(typing_line::ShownPercent(share)) + kNbsp + "%"; }
}  // namespace

std::string LastBattle(const LanguageStats& stats, bool russian) {
    if (stats.history.empty())
        return russian ? "Боёв на русском пока не было" : "No battles in English yet";
    const BattlePoint& last = stats.history.back();
    return (russian ? "Последний бой: " : "Last battle: ") +
           typing_line::SpeedAndAccuracy(last.wpm, last.accuracy, russian);
}

std::string KeyDetail(const std::string& letter, const LanguageStats& stats, bool russian) {
    const auto it = stats.letters.find(letter);
    if (it == stats.letters.end() || it->second.presses == 0)
        return letter + (russian ? ": ещё не встречалась" : ": not typed yet");
    const LetterRecord& r = it->second;
    const auto recent = static_cast<std::int64_t>(r.recent.size());
    std::string text = letter + ": ";
    if (r.recent.size() < kMinPressesToJudge) {
        text += russian ? "нажатий пока " + Num(recent) + ", мало для оценки (нужно " +
                              Num(kMinPressesToJudge) + ")"
                        : Num(recent) + " presses so far, too few to judge (" +
                              Num(kMinPressesToJudge) + " needed)";
    } else {
        text += russian ? "верно " + Percent(r.RecentAccuracy()) + " последних нажатий (" +
                              Num(recent) + ")"
                        : Percent(r.RecentAccuracy()) + " right over the last " + Num(recent) +
                              " presses";
    }
    text += russian ? " · всего нажатий: " + Num(r.presses) : " · " + Num(r.presses) + " in all";
    if (const std::string instead = r.MostTypedInstead(); !instead.empty())
        text += russian ? " · вы часто нажимаете " + instead + " вместо " + letter
                        : " · you often press " + instead + " for " + letter;
    return text;
}

std::string WeakestLetters(const LanguageStats& stats, bool russian) {
    std::string text = russian ? "Слабые буквы: " : "Weakest letters: ";
    const auto weakest = ::WeakestLetters(stats, kWeakestShown);
    if (weakest.empty() && !MistypedTooFewToJudge(stats, 1).empty())
        return text + (russian ? "мало нажатий для оценки" : "too few presses to judge");
    if (weakest.empty()) return text + (russian ? "пока нет" : "none yet");
    for (std::size_t i = 0; i < weakest.size(); ++i)
        text += (i ? ", " : "") + weakest[i].letter + kNbsp + Percent(weakest[i].accuracy);
    return text;
}

std::string MissedWords(const LanguageStats& stats, bool russian) {
    std::string text = russian ? "Больше всего ошибок: " : "Missed most: ";
    const auto words = MostMissedWords(stats, kMissedWordsShown);
    if (words.empty()) return text + (russian ? "пока нет" : "none yet");
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? ", " : "") + words[i].first + kNbsp + Num(words[i].second);
    return text;
}

std::string Duration(double seconds, bool russian) {
    const auto total = static_cast<std::int64_t>(std::max(0.0, std::floor(seconds)));
    // No-break spaces: a duration is never split over two lines.
    const std::string s = kNbsp;
    if (total < 60) return Num(total) + s + (russian ? "с" : "s");
    const std::int64_t minutes = total / 60;
    if (minutes < 60) return Num(minutes) + s + (russian ? "мин" : "min");
    const std::int64_t rest = minutes % 60;
    return Num(minutes / 60) + s + (russian ? "ч" : "h") + s + (rest < 10 ? "0" : "") + Num(rest) +
           s + (russian ? "мин" : "min");
}

std::string Totals(const LanguageStats& stats, bool russian) {
    const std::string best = Num(typing_line::ShownWpm(stats.bestWpm));
    if (russian)
        return "Боёв: " + Num(stats.battles) + " · букв набрано: " + Num(stats.lettersTyped) +
               " · лучшая скорость: " + best + kNbsp +
               "сл/мин · время в игре: " + Duration(stats.secondsPlayed, true);
    return "Battles: " + Num(stats.battles) + " · letters typed: " + Num(stats.lettersTyped) +
           " · best speed: " + best + kNbsp +
           "WPM · time played: " + Duration(stats.secondsPlayed, false);
}

}  // namespace stats_texts
