// The texts of the statistics screen, in Russian and English, from the player's statistics
// of one language.
#pragma once

#include <string>

#include "coach/typing_stats.hpp"

namespace stats_texts {

/// "Last battle: 34 WPM · 92 %", or that there was none yet.
std::string LastBattle(const LanguageStats& stats, bool russian);
/// What a key's figures are: its accuracy over its recent presses, its presses in all and
/// the letter most often typed instead ("you often press л for д").
std::string KeyDetail(const std::string& letter, const LanguageStats& stats, bool russian);
/// "Weakest letters: к 40 %, ш 70 %".
std::string WeakestLetters(const LanguageStats& stats, bool russian);
/// "Missed most: ракета 12, …", the ten most-missed words.
std::string MissedWords(const LanguageStats& stats, bool russian);
/// Battles, letters typed, best speed and time played.
std::string Totals(const LanguageStats& stats, bool russian);
/// "45 s", "12 min", "1 h 05 min" (Russian: "с", "мин", "ч").
std::string Duration(double seconds, bool russian);

/// How many weakest letters and most-missed words the screen names.
constexpr std::size_t kWeakestShown = 5;
constexpr std::size_t kMissedWordsShown = 10;

}  // namespace stats_texts
