// The letters of the game's two alphabets: Russian а–я with ё, English a–z, lower case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/language.hpp"

/// The code points of a UTF-8 text, each as a text of its own.
std::vector<std::string> SplitCodePoints(const std::string& utf8);
/// Upper-case Latin and Cyrillic letters (Ё included) turned to lower case; the rest kept.
std::string FoldToLower(const std::string& utf8);
/// True when `letter` is one lower-case letter of `language` (an unknown language has none).
bool IsLetterOf(std::string_view letter, const Language& language);
/// True when `letter` is a lower-case letter of either language.
bool IsGameLetter(const std::string& letter);
