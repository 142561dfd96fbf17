// The player's typing statistics over many battles, per language: totals, counters for
// every letter (with its last presses, for the heatmap), the words missed most, and the
// last battles' speed and accuracy (for the progress chart).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "state/key_stroke.hpp"
#include "state/typing_figures.hpp"

/// What is kept of one letter across battles.
struct LetterRecord {
    static constexpr std::size_t kRecentPresses = 200;

    std::int64_t presses = 0;
    std::int64_t correct = 0;
    /// The last presses while this letter was wanted, oldest first: '1' right, '0' wrong.
    std::string recent;
    std::map<std::string, std::int64_t> typedInstead;

    /// Share of right presses among `recent`; 0 with none.
    double RecentAccuracy() const;
    /// The wrong letter typed most often for this one (the first in order on a tie); empty
    /// when it was never mistyped.
    std::string MostTypedInstead() const;
    bool operator==(const LetterRecord&) const = default;
};

/// One battle on the progress chart.
struct BattlePoint {
    double wpm = 0;
    double accuracy = 0;
    std::int64_t lettersTyped = 0;
    bool operator==(const BattlePoint&) const = default;
};

struct LanguageStats {
    static constexpr std::size_t kHistory = 200;      ///< battles kept for the chart
    static constexpr std::size_t kMissedWords = 300;  ///< words kept, the most missed

    std::int64_t battles = 0;
    std::int64_t lettersTyped = 0;
    std::int64_t correct = 0;
    double typingSeconds = 0;
    double secondsPlayed = 0;  ///< battle time, pauses included
    double bestWpm = 0;
    std::map<std::string, LetterRecord> letters;
    std::map<std::string, std::int64_t> missedWords;
    std::vector<BattlePoint> history;  ///< oldest first, at most kHistory

    bool operator==(const LanguageStats&) const = default;
};

/// A letter on the "weakest" list, with its accuracy over its last presses.
struct WeakLetter {
    std::string letter;
    double accuracy = 0;
    bool operator==(const WeakLetter&) const = default;
};

/// Letters need this many recent presses before their accuracy says anything.
constexpr std::size_t kMinPressesToJudge = 10;

struct TypingStats {
    static constexpr int kVersion = 1;
    std::map<std::string, LanguageStats> languages;  ///< "rus", "eng"

    /// Adds one battle of `language`: its key strokes (in order) and figures.
    void AddBattle(const std::string& language, const std::vector<KeyStroke>& strokes,
                   const TypingFigures& figures, double battleSeconds);
    /// The language's statistics; empty ones when it has none yet.
    const LanguageStats& Of(const std::string& language) const;
    bool operator==(const TypingStats&) const = default;
};

/// Up to `count` letters with at least kMinPressesToJudge recent presses, weakest first,
/// only those with some mistake (ties: more presses first, then letter order).
std::vector<WeakLetter> WeakestLetters(const LanguageStats& stats, std::size_t count);
/// Up to `count` letters mistyped among their recent presses that have fewer than
/// kMinPressesToJudge of them (too few to call weak yet), least accurate first.
std::vector<std::string> MistypedTooFewToJudge(const LanguageStats& stats, std::size_t count);
/// Up to `count` words, most missed first (ties: word order).
std::vector<std::pair<std::string, std::int64_t>> MostMissedWords(const LanguageStats& stats,
                                                                  std::size_t count);
/// The letters of one battle that went wrong most, by their share of right presses (ties:
/// more wrong presses first, then letter order); letters never mistyped are left out.
std::vector<std::string> WeakestInBattle(const TypingFigures& figures, std::size_t count);
