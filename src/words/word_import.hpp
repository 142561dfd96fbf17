// Reading a player's word file: UTF-8 text, words split on whitespace, commas and
// semicolons, folded to lower case and kept when made of 1 to 24 letters of the list's
// language (Russian а–я and ё, English a–z). Duplicates are dropped; every other entry that
// is not kept is reported with its line number.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "state/language.hpp"

struct RejectedEntry {
    int line = 0;  ///< 1 for the first line
    std::string entry;
    bool operator==(const RejectedEntry&) const = default;
};

/// Why a file cannot be a word list.
enum class WordFileProblem {
    None,
    TooBig,
    NotUtf8,
    NoWords,
    CannotRead,
    BadName,
    NameTaken,
    NoDataFolder,
    CannotWrite
};

struct WordFileRead {
    WordFileProblem problem = WordFileProblem::None;
    std::string language;            ///< "rus" or "eng"
    std::vector<std::string> words;  ///< in file order, each once
    std::vector<RejectedEntry> rejected;
    int duplicates = 0;
};

constexpr std::size_t kMaxWordFileBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxWordLetters = 24;

/// True when `folded` (already lower case) is 1 to kMaxWordLetters letters of `language`.
bool IsWordOf(const std::string& folded, const Language& language);

/// Reads `bytes` as a word list of `language` ("rus", "eng"; empty: the language most
/// entries are written in, `fallbackLanguage` on a tie).
WordFileRead ReadWordFile(const std::string& bytes, const std::string& language,
                          const std::string& fallbackLanguage);

/// What to tell the player about an import, in Russian or English: why it was refused, or
/// how many words were taken and which entries were not (the first ten with their lines,
/// then how many more).
std::string DescribeWordFileRead(const WordFileRead& read, const std::string& listName,
                                 bool russian);
