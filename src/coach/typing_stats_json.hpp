// The stored form of the typing statistics: one JSON text,
//   {"version": 1, "languages": {"rus": {...}, "eng": {...}}}
// where each language holds "battles", "lettersTyped", "correct", "typingSeconds",
// "secondsPlayed", "bestWpm", "letters" {letter: {"presses", "correct", "recent" ("1"
// right, "0" wrong, oldest first), "typedInstead" {letter: count}}}, "missedWords" {word:
// count} and "history" [[wpm, accuracy, lettersTyped], ...] (oldest first).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "coach/typing_stats.hpp"

std::string TypingStatsToJson(const TypingStats& stats);

struct TypingStatsRead {
    /// Nothing when the text is no statistics at all (not JSON, not an object, another
    /// version; `problem` says which).
    std::optional<TypingStats> stats;
    std::string problem;
    /// What could not be used, each "language.value" ("rus.bestWpm", "eng.letters.q",
    /// "rus.history") or a language dropped whole; empty when the text was read whole.
    std::vector<std::string> mended;
};

/// Reads a stored text value by value and language by language, like the save record: a
/// value of the wrong kind or out of range takes its default (a count or time 0; a letter
/// whose counts are unusable, a word or a battle that cannot be read is dropped; unusable
/// recent presses or confusions of a letter are dropped, its counts kept), an unknown
/// language is dropped, and each is named in `mended`; the rest stays. Bad UTF-8 and
/// numbers too large for a double cost their own value only.
TypingStatsRead ReadTypingStats(const std::string& text);

/// The statistics of a stored text read whole, or nothing with `problem` saying why the
/// text cannot be used as it stands (not JSON, another version, or anything ReadTypingStats
/// had to mend).
std::optional<TypingStats> TypingStatsFromJson(const std::string& text, std::string& problem);
