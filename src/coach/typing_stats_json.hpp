// The stored form of the typing statistics: one JSON text,
//   {"version": 1, "languages": {"rus": {...}, "eng": {...}}}
// where each language holds "battles", "lettersTyped", "correct", "typingSeconds",
// "secondsPlayed", "bestWpm", "letters" {letter: {"presses", "correct", "recent" ("1"
// right, "0" wrong, oldest first), "typedInstead" {letter: count}}}, "missedWords" {word:
// count} and "history" [[wpm, accuracy, lettersTyped], ...] (oldest first).
#pragma once

#include <optional>
#include <string>

#include "coach/typing_stats.hpp"

std::string TypingStatsToJson(const TypingStats& stats);

/// The statistics of a stored text, or nothing with `problem` saying why the text cannot
/// be used (not JSON, another version, a value of the wrong kind or out of range).
std::optional<TypingStats> TypingStatsFromJson(const std::string& text, std::string& problem);
