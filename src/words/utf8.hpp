// Letters of UTF-8 texts, counted in code points: a Russian letter is two bytes, one letter.
// Built on the platform's UTF-8 helper (platform/utf8.hpp).
// The game counts and removes a word's letters one code point at a time. A stray
// continuation byte counts as a letter of its own, so the counting functions agree on any
// byte string; IsValidUtf8 says whether a text is well formed in the first place.
#pragma once

#include <cstddef>
#include <string>

/// Number of code points ("корабль" has 7).
std::size_t CodePointCount(const std::string& utf8);
/// The text without its first `n` code points (empty when it has no more than `n`).
std::string DropCodePoints(const std::string& utf8, std::size_t n);
/// The first code point as a text (empty for the empty text).
std::string FirstCodePoint(const std::string& utf8);
/// True for well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text);
